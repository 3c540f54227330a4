/*
 * Writes a date-time as text by walking a pattern from left to right. Format handles quotes,
 * escapes and the percent sign itself and hands everything else to AppendSpecifier, which writes
 * one run of equal letters and answers how many pattern characters it used up. The zone travels as
 * a pointer that is null when the value carries none. A malformed pattern throws, and the partly
 * built text is dropped with it.
 */
#include "platform/engine/DateTimeText.h"

#include <array>
#include <cstdint>

#include "platform/runtime/FormatException.h"

namespace Platform::Engine
{

namespace
{

constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};
// Sunday comes first because DayOfWeek answers 0 for it.
constexpr std::array<const char*, 7> kDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};

// Pads but never cuts: 7 to two digits gives "07", while 2024 to two digits stays "2024".
void AppendPadded(std::string& out, long long value, std::size_t digits)
{
    std::string text = std::to_string(value);
    if (text.size() < digits)
    {
        out.append(digits - text.size(), '0');
    }
    out += text;
}

// `at` must lie inside the pattern; the result is then at least 1, which keeps the loop in Format
// moving forward.
std::size_t RunLength(std::string_view pattern, std::size_t at)
{
    std::size_t end = at;
    while (end < pattern.size() && pattern[end] == pattern[at])
    {
        ++end;
    }
    return end - at;
}

// 0001-01-01 was a Monday.
int DayOfWeek(const LocalDateTime& value)
{
    // Whole days since 0001-01-01, shifted by one: day 0 gives (0 + 1) % 7 = 1, the index of
    // Monday in kDays.
    constexpr std::int64_t ticksPerDay = 86'400 * TicksPerSecond;
    return static_cast<int>((value.ToTicks() / ticksPerDay + 1) % 7);
}

// The fraction of the second to `digits` places; the F form drops trailing zeros, and a zero field
// takes the decimal point before it along.
void AppendFraction(std::string& out, const LocalDateTime& value, std::size_t digits, bool trimZeros)
{
    std::string text;
    AppendPadded(text, value.millisecond, 3);
    text.append(4, '0'); // the value holds milliseconds; finer places are zero
    text.resize(digits);
    if (trimZeros)
    {
        while (!text.empty() && text.back() == '0')
        {
            text.pop_back();
        }
        // With 0 ms, "ss.FFF" has already written "07." by now, and losing the point leaves "07".
        if (text.empty() && !out.empty() && out.back() == '.')
        {
            out.pop_back();
        }
    }
    out += text;
}

// Writes the specifier run at `at`; answers its length.
void AppendZone(std::string& out, const DateTimeZone* zone, char c, std::size_t n)
{
    if (zone == nullptr)
    {
        return;
    }
    // Z belongs to K alone; the z forms write a numeric offset for a UTC time as well.
    if (c == 'K' && zone->utc)
    {
        out += 'Z';
        return;
    }
    // The sign is split off before dividing, because -30 / 60 is 0 and would lose it. An offset of
    // -330 writes "-05:30" in the long form.
    const int minutes = zone->offsetMinutes < 0 ? -zone->offsetMinutes : zone->offsetMinutes;
    out += zone->offsetMinutes < 0 ? '-' : '+';
    // The one-letter form leaves the minutes out, so an offset of 330 gives "+5".
    if (c == 'z' && n == 1)
    {
        AppendPadded(out, minutes / 60, 1);
        return;
    }
    AppendPadded(out, minutes / 60, 2);
    if (c == 'K' || n >= 3)
    {
        out += ':';
        AppendPadded(out, minutes % 60, 2);
    }
}

std::size_t AppendSpecifier(std::string& out, const LocalDateTime& value, std::string_view pattern,
                            std::size_t at, const DateTimeZone* zone)
{
    const char c = pattern[at];
    const std::size_t n = RunLength(pattern, at);
    // Hours 0 and 12 both show as 12, and 13 shows as 1.
    const int hour12 = value.hour % 12 == 0 ? 12 : value.hour % 12;
    switch (c)
    {
    case 'y':
        // For the year 2005, y gives "5", yy "05", yyy "2005" and yyyyy "02005".
        if (n <= 2)
        {
            AppendPadded(out, value.year % 100, n);
        }
        else
        {
            AppendPadded(out, value.year, n);
        }
        return n;
    case 'M':
        if (n <= 2)
        {
            AppendPadded(out, value.month, n);
        }
        else
        {
            // The array access is unchecked, so the month must be from 1 to 12.
            const std::string name = kMonths[static_cast<std::size_t>(value.month - 1)];
            out += n == 3 ? name.substr(0, 3) : name;
        }
        return n;
    case 'd':
        if (n <= 2)
        {
            AppendPadded(out, value.day, n);
        }
        else
        {
            const std::string name = kDays[static_cast<std::size_t>(DayOfWeek(value))];
            out += n == 3 ? name.substr(0, 3) : name;
        }
        return n;
    case 'h':
        // Two digits is the widest form, yet the whole run is used up: "hhh" writes the same as
        // "hh".
        AppendPadded(out, hour12, n >= 2 ? 2 : 1);
        return n;
    case 'H':
        AppendPadded(out, value.hour, n >= 2 ? 2 : 1);
        return n;
    case 'm':
        AppendPadded(out, value.minute, n >= 2 ? 2 : 1);
        return n;
    case 's':
        AppendPadded(out, value.second, n >= 2 ? 2 : 1);
        return n;
    case 'f':
    case 'F':
        if (n > 7)
        {
            throw Runtime::FormatException();
        }
        AppendFraction(out, value, n, c == 'F');
        return n;
    case 't':
        out += n == 1 ? std::string(value.hour < 12 ? "A" : "P") : std::string(value.hour < 12 ? "AM" : "PM");
        return n;
    case 'z':
        AppendZone(out, zone, c, n);
        return n;
    case 'K':
        // Each K writes the zone once.
        for (std::size_t k = 0; k < n; ++k)
        {
            AppendZone(out, zone, c, 1);
        }
        return n;
    default:
        out += c;
        // One character is used up, not the whole run, so "--" is copied by two calls instead of
        // shrinking to one dash.
        return 1;
    }
}

std::string Format(const LocalDateTime& value, std::string_view pattern, const DateTimeZone* zone)
{
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size())
    {
        const char c = pattern[i];
        if (c == '\'' || c == '"')
        {
            // The literal ends at the next quote of the same kind, so the other kind may stand
            // inside it, and a backslash in it is copied as it is. An empty pair writes nothing.
            const auto close = pattern.find(c, i + 1);
            if (close == std::string_view::npos)
            {
                throw Runtime::FormatException();
            }
            out.append(pattern.substr(i + 1, close - i - 1));
            i = close + 1;
        }
        else if (c == '\\')
        {
            if (i + 1 == pattern.size())
            {
                throw Runtime::FormatException();
            }
            out += pattern[i + 1];
            i += 2;
        }
        else if (c == '%')
        {
            if (i + 1 == pattern.size() || pattern[i + 1] == '%')
            {
                throw Runtime::FormatException();
            }
            // A single specifier: only the next character counts, however many follow.
            std::string one(1, pattern[i + 1]);
            AppendSpecifier(out, value, one, 0, zone);
            i += 2;
        }
        else
        {
            i += AppendSpecifier(out, value, pattern, i, zone);
        }
    }
    return out;
}

} // namespace

std::string FormatDateTime(const LocalDateTime& value, std::string_view pattern)
{
    return Format(value, pattern, nullptr);
}

std::string FormatDateTime(const LocalDateTime& value, std::string_view pattern, DateTimeZone zone)
{
    // The address of the parameter is enough, as Format uses it during the call and does not keep
    // it.
    return Format(value, pattern, &zone);
}

} // namespace Platform::Engine
