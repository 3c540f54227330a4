#pragma once
// Formatting of the log's format forms ("{0}", "{1}" ...), kept apart so the log shares the
// client's one composite formatter.

#include <string>
#include <string_view>
#include <vector>
#include <charconv>
#include <type_traits>

namespace CorvaFramework
{

using LogArgs = std::vector<std::string>;

namespace LogFormatDetail
{
template <class T> std::string ToText(const T& value)
{
    if constexpr (std::is_same_v<T, bool>)
    {
        return value ? "True" : "False";
    }
    else if constexpr (std::is_integral_v<T>)
    {
        char buffer[32];
        auto r = std::to_chars(buffer, buffer + sizeof(buffer), value);
        return std::string(buffer, r.ptr);
    }
    else if constexpr (std::is_enum_v<T>)
    {
        return ToText(static_cast<std::underlying_type_t<T>>(value));
    }
    else
    {
        return std::string(value);
    }
}
} // namespace LogFormatDetail

std::string FormatLogArgs(std::string_view format, const LogArgs& args);

template <class... A> std::string FormatLogText(std::string_view format, const A&... args)
{
    return FormatLogArgs(format, LogArgs{LogFormatDetail::ToText(args)...});
}

} // namespace CorvaFramework
