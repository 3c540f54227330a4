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

// What a date-time carries of its zone: its offset from UTC, and whether it is a UTC time.
struct DateTimeZone
{
    int offsetMinutes = 0;
    bool utc = false;
};

// The same, for a value that carries its zone: z ("+8"), zz ("+08") and zzz ("+08:00") write its offset,
// K writes "Z" for a UTC time and the zzz form otherwise.
std::string FormatDateTime(const LocalDateTime& value, std::string_view pattern, DateTimeZone zone);

} // namespace Platform::Engine
