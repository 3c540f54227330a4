#pragma once
// The log's format forms ("{0}", "{1:X2}" ...) go through the client's one composite formatter.

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Format.h"

namespace CorvaFramework
{

// The argument array of the log's format forms.
using LogArgs = std::vector<Platform::Runtime::FormatArg>;

inline std::string FormatLogArgs(std::string_view format, const LogArgs& args)
{
    return Platform::Runtime::Format(format, std::span<const Platform::Runtime::FormatArg>(args));
}

template <class... A> std::string FormatLogText(std::string_view format, const A&... args)
{
    return Platform::Runtime::Format(format, args...);
}

} // namespace CorvaFramework
