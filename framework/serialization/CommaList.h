#pragma once
// The items of a comma list (the text form of rows and values) as views, for readers that take each
// item once: "(" and "（" open a level, ")" and "）" close one, only a comma at level 0 separates, a
// comma right at an item's start belongs to the item, carriage returns are dropped, and each item loses
// its blanks at both ends and one enclosing pair of "(" ")".
#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace CorvaFramework::CommaList
{

// The text, or the text without its carriage returns held in `scratch`.
std::string_view WithoutReturns(std::string_view text, std::string& scratch);
// Whether `rest` starts with the full-width opening (or closing) bracket.
bool StartsWideBracket(std::string_view rest, bool open);

// The item without its blanks at both ends and one enclosing pair of "(" ")".
inline std::string_view Trimmed(std::string_view item)
{
    while (!item.empty() && item.front() == ' ')
    {
        item.remove_prefix(1);
    }
    while (!item.empty() && item.back() == ' ')
    {
        item.remove_suffix(1);
    }
    if (item.size() >= 2 && item.front() == '(' && item.back() == ')')
    {
        item = item.substr(1, item.size() - 2);
    }
    return item;
}

// Calls `take` with each item in turn until it answers false. The items point into `text`, or into
// `scratch` when the text holds carriage returns.
template <class Take> void EachItem(std::string_view text, std::string& scratch, Take take)
{
    const std::string_view s = WithoutReturns(text, scratch);
    int level = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i)
    {
        const char c = s[i];
        if (c == '(')
        {
            ++level;
        }
        else if (c == ')')
        {
            --level;
        }
        else if (c == ',')
        {
            if (level == 0 && i > start)
            {
                if (!take(Trimmed(s.substr(start, i - start))))
                {
                    return;
                }
                start = i + 1;
            }
        }
        else if (c == '\xEF') // the first byte of both full-width brackets
        {
            level += StartsWideBracket(s.substr(i), true) ? 1 : StartsWideBracket(s.substr(i), false) ? -1 : 0;
        }
    }
    if (start < s.size())
    {
        take(Trimmed(s.substr(start)));
    }
}

// The first items (as many as `items` holds); answers how many there are. Since an item's bounds
// depend only on the text before it, the items past the span need not be found.
size_t SplitInto(std::string_view text, std::span<std::string_view> items, std::string& scratch);

} // namespace CorvaFramework::CommaList
