#include "framework/serialization/CommaList.h"

namespace CorvaFramework::CommaList
{

namespace
{
// UTF-8 of the full-width parentheses U+FF08 and U+FF09.
constexpr std::string_view kWideOpen = "\xEF\xBC\x88";
constexpr std::string_view kWideClose = "\xEF\xBC\x89";
} // namespace

std::string_view WithoutReturns(std::string_view text, std::string& scratch)
{
    // Most texts hold no carriage return and are split where they lie.
    if (text.find('\r') == std::string_view::npos)
    {
        return text;
    }
    scratch.clear();
    scratch.reserve(text.size());
    for (const char c : text)
    {
        if (c != '\r')
        {
            scratch += c;
        }
    }
    return scratch;
}

bool StartsWideBracket(std::string_view rest, bool open)
{
    return rest.starts_with(open ? kWideOpen : kWideClose);
}

size_t SplitInto(std::string_view text, std::span<std::string_view> items, std::string& scratch)
{
    size_t count = 0;
    if (items.empty())
    {
        return 0;
    }
    EachItem(text, scratch,
             [&](std::string_view item)
             {
                 items[count++] = item;
                 return count < items.size();
             });
    return count;
}

} // namespace CorvaFramework::CommaList
