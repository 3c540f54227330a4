#pragma once
// Small text edits shared by the config helpers, with the runtime's rules: Replace makes one pass from
// the left over the original text; letter case changes only ASCII letters, as in the paths and names
// these helpers touch.

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace CorvaFramework::ConfigText
{

inline std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to)
{
    if (from.empty())
    {
        return std::string(text);
    }
    std::string result;
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start))
    {
        result.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    return result.append(text.substr(start));
}

inline std::string RemoveAll(std::string_view text, std::string_view part)
{
    return ReplaceAll(text, part, {});
}

inline std::string LowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace CorvaFramework::ConfigText
