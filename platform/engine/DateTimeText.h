#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Clock.h"

namespace Platform::Engine
{

// A local date-time written with a custom date-and-time pattern, by the runtime's invariant rules:
// y..yyyyy, M, MM, MMM, MMMM, d, dd, ddd, dddd, h, hh, H, HH, m, mm, s, ss, f..fffffff, F..FFFFFFF, t, tt,
// ":" and "/" as themselves, 'quoted' and "quoted" literals, "\" escaping the next character and "%"
// before a single specifier. The time-zone specifiers (z, zz, zzz, K) write nothing: the value carries
// no offset. Any other character is copied. An unterminated quote or a trailing "\" raises
// Platform::Runtime::FormatException.
std::string FormatDateTime(const LocalDateTime& value, std::string_view pattern);

} // namespace Platform::Engine
