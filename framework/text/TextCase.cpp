#include "framework/text/TextCase.h"

#include "framework/text/Utf16.h"

#include <algorithm>
#include <span>

namespace CorvaFramework::TextCase
{

char32_t ToLower(char32_t codePoint) noexcept
{
    if (codePoint < 0x80)
    {
        return codePoint >= U'A' && codePoint <= U'Z' ? codePoint + (U'a' - U'A') : codePoint;
    }
    const std::span<const Detail::LowerCaseRun> runs(Detail::kLowerCaseRuns, Detail::kLowerCaseRunCount);
    // The last run that starts at or before the code point.
    const auto after =
        std::upper_bound(runs.begin(), runs.end(), codePoint,
                         [](char32_t point, const Detail::LowerCaseRun& run) { return point < run.first; });
    if (after == runs.begin())
    {
        return codePoint;
    }
    const Detail::LowerCaseRun& run = *(after - 1);
    if (codePoint > run.last || (codePoint - run.first) % run.stride != 0)
    {
        return codePoint;
    }
    return static_cast<char32_t>(static_cast<int64_t>(codePoint) + run.delta);
}

std::string ToLower(std::string_view utf8)
{
    std::string lower;
    lower.reserve(utf8.size());
    size_t at = 0;
    while (at < utf8.size())
    {
        const Utf16::DecodedChar decoded = Utf16::DecodeAt(utf8, at);
        const char32_t mapped = decoded.wellFormed ? ToLower(decoded.codePoint) : decoded.codePoint;
        if (!decoded.wellFormed || mapped == decoded.codePoint)
        {
            lower.append(utf8.substr(at, decoded.byteLength));
        }
        else
        {
            Utf16::AppendUtf8(lower, mapped);
        }
        at += decoded.byteLength;
    }
    return lower;
}

} // namespace CorvaFramework::TextCase
