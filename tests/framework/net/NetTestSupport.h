#pragma once
// Small helpers shared by the wire tests: byte literals and a captured log.

#include "framework/log/CDebug.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace NetTest
{

using Bytes = std::vector<uint8_t>;

inline Bytes B(std::initializer_list<int> values)
{
    Bytes bytes;
    for (int v : values)
    {
        bytes.push_back(static_cast<uint8_t>(v));
    }
    return bytes;
}

inline Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
    {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

// Collects the bare log lines of one test, test-level lines included.
class CapturedLog
{
public:
    CapturedLog()
    {
        CorvaFramework::CDebug::ResetForTests();
        CorvaFramework::CDebug::IsEditorUse = true; // bare lines, no stamps or stacks
        CorvaFramework::CDebug::IsTestState = true;
        CorvaFramework::CDebug::SetConsole([this](CorvaFramework::LogKind kind, const std::string& line)
                                           { lines.emplace_back(kind, line); });
    }
    ~CapturedLog() { CorvaFramework::CDebug::ResetForTests(); }

    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (const auto& line : lines)
        {
            texts.push_back(line.second);
        }
        return texts;
    }
    void Clear() { lines.clear(); }

    std::vector<std::pair<CorvaFramework::LogKind, std::string>> lines;
};

} // namespace NetTest
