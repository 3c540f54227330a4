#pragma once
// The text helpers the update downloaders share: listed paths as the servers write them ("\\" or "//"
// separators, a leading "/"), lower case for names and digests, the window's "done/total" counter.
// Pure; any thread.

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/text/TextCase.h"

namespace CorvaGame::UpdateDownloadText
{

// Listed names and digests are compared lower-cased by the full rule, whatever the locale.
inline std::string Lower(std::string_view text)
{
    return CorvaFramework::TextCase::ToLower(text);
}

inline std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    {
        text.replace(at, from.size(), to);
    }
    return text;
}

inline std::string CleanPath(const std::string& path)
{
    return ReplaceAll(ReplaceAll(ReplaceAll(path, "//", "/"), "\\\\", "/"), "\\", "/");
}

// A listed path relative to a base address or folder: a leading "/" is only the separator.
inline std::string Relative(const std::string& path)
{
    return path.starts_with("/") ? path.substr(1) : path;
}

// The packages unpacked into their own subfolder of the save folder (given lower-cased).
inline bool IsStagedPackage(const std::string& lowerName)
{
    return lowerName == "config.zip" || lowerName == "script.zip" || lowerName == "scene.zip";
}

inline std::string Counter(int32_t done, int32_t total)
{
    return std::to_string(done) + "/" + std::to_string(total);
}

} // namespace CorvaGame::UpdateDownloadText
