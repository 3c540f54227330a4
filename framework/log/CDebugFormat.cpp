/*
 * Fills a format's numbered places with argument texts in one left-to-right pass, throwing
 * std::invalid_argument at a place it cannot fill.
 */
#include "framework/log/CDebugFormat.h"

#include <stdexcept>

namespace CorvaFramework
{

std::string FormatLogArgs(std::string_view format, const LogArgs& args)
{
    std::string out;
    out.reserve(format.size() + 16);
    for (size_t i = 0; i < format.size(); ++i)
    {
        char c = format[i];
        // Doubled braces are tested before a place is, so "{{0}}" gives "{0}" and reads no
        // argument.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{')
        {
            out.push_back('{');
            ++i;
            continue;
        }
        if (c == '}' && i + 1 < format.size() && format[i + 1] == '}')
        {
            out.push_back('}');
            ++i;
            continue;
        }
        if (c == '{')
        {
            size_t end = format.find('}', i);
            if (end == std::string_view::npos)
            {
                throw std::invalid_argument("Input string was not in a correct format.");
            }
            size_t index = 0;
            auto r = std::from_chars(format.data() + i + 1, format.data() + end, index);
            // The digits must run right up to the closing brace and index an existing argument:
            // "{}", "{1:X2}" and, with one argument, "{1}" all throw.
            if (r.ec != std::errc() || r.ptr != format.data() + end || index >= args.size())
            {
                throw std::invalid_argument("Input string was not in a correct format.");
            }
            out.append(args[index]);
            i = end;
            continue;
        }
        // A lone '}' also lands here and is copied unchanged.
        out.push_back(c);
    }
    return out;
}

} // namespace CorvaFramework
