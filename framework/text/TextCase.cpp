/*
 * Changes letter case one code point at a time, computing ASCII directly and looking the rest up
 * by binary search in sorted runs. The string functions go through MapText, which decodes a
 * character, maps it and re-encodes it only if it changed. The result may differ from the input in
 * byte length.
 */
#include "framework/text/TextCase.h"

#include "framework/text/Utf16.h"

#include <algorithm>
#include <span>

namespace CorvaFramework::TextCase
{

namespace
{

char32_t Map(std::span<const Detail::CaseRun> runs, char32_t codePoint) noexcept
{
    // The last run that starts at or before the code point.
    const auto after =
        std::upper_bound(runs.begin(), runs.end(), codePoint,
                         [](char32_t point, const Detail::CaseRun& run) { return point < run.first; });
    if (after == runs.begin())
    {
        return codePoint;
    }
    const Detail::CaseRun& run = *(after - 1);
    // Only this one run is checked, so runs must be sorted and not overlap. In a run from 0x100
    // with stride 2 and delta 1, 0x102 maps to 0x103, while 0x101 leaves remainder 1 and stays.
    if (codePoint > run.last || (codePoint - run.first) % run.stride != 0)
    {
        return codePoint;
    }
    return static_cast<char32_t>(static_cast<int64_t>(codePoint) + run.delta);
}

// Maps the characters of [from, end) of the text; the bytes before from are copied.
template <class MapPoint> std::string MapText(std::string_view utf8, size_t from, size_t end, MapPoint map)
{
    std::string mapped(utf8.substr(0, from));
    mapped.reserve(utf8.size());
    size_t at = from;
    while (at < utf8.size())
    {
        // Tests where a character starts, so one that begins before end is mapped whole even when
        // its bytes run past it.
        if (at >= end)
        {
            mapped.append(utf8.substr(at));
            break;
        }
        const Utf16::DecodedChar decoded = Utf16::DecodeAt(utf8, at);
        const char32_t result = decoded.wellFormed ? map(decoded.codePoint) : decoded.codePoint;
        if (!decoded.wellFormed || result == decoded.codePoint)
        {
            mapped.append(utf8.substr(at, decoded.byteLength));
        }
        else
        {
            Utf16::AppendUtf8(mapped, result);
        }
        at += decoded.byteLength;
    }
    return mapped;
}

} // namespace

char32_t ToLower(char32_t codePoint) noexcept
{
    if (codePoint < 0x80)
    {
        return codePoint >= U'A' && codePoint <= U'Z' ? codePoint + (U'a' - U'A') : codePoint;
    }
    return Map({Detail::kLowerCaseRuns, Detail::kLowerCaseRunCount}, codePoint);
}

char32_t ToUpper(char32_t codePoint) noexcept
{
    if (codePoint < 0x80)
    {
        return codePoint >= U'a' && codePoint <= U'z' ? codePoint - (U'a' - U'A') : codePoint;
    }
    return Map({Detail::kUpperCaseRuns, Detail::kUpperCaseRunCount}, codePoint);
}

std::string ToLower(std::string_view utf8)
{
    return MapText(utf8, 0, utf8.size(), [](char32_t point) { return ToLower(point); });
}

std::string ToUpper(std::string_view utf8)
{
    return MapText(utf8, 0, utf8.size(), [](char32_t point) { return ToUpper(point); });
}

std::string UpperFirst(std::string_view utf8)
{
    // An end of 1 is enough for a longer first character: with two bytes, it is mapped at 0 and
    // the rest is copied from 2.
    return MapText(utf8, 0, utf8.empty() ? 0 : 1, [](char32_t point) { return ToUpper(point); });
}

} // namespace CorvaFramework::TextCase
