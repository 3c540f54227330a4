#include "framework/serialization/MarkupText.h"

#include "framework/serialization/Utf16.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace CorvaFramework::MarkupText
{
namespace
{
constexpr bool IsBlank(char c) noexcept
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}
constexpr bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

std::string_view TrimBlanks(std::string_view s) noexcept
{
    while (!s.empty() && IsBlank(s.front()))
    {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back()))
    {
        s.remove_suffix(1);
    }
    return s;
}

// The text without surrounding blanks and without one leading sign, which `negative` reports.
std::string_view Unsigned(std::string_view text, bool& negative) noexcept
{
    std::string_view s = TrimBlanks(text);
    negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '+' || s.front() == '-'))
    {
        s.remove_prefix(1);
    }
    return s;
}

struct Magnitude
{
    uint64_t value;
    bool negative;
};

std::optional<Magnitude> ParseMagnitude(std::string_view text) noexcept
{
    bool negative = false;
    const std::string_view s = Unsigned(text, negative);
    if (s.empty() || !IsDigit(s.front()))
    {
        return std::nullopt;
    }
    uint64_t value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || ptr != s.data() + s.size())
    {
        return std::nullopt;
    }
    return Magnitude{value, negative};
}

template <class T> std::optional<T> ParseUnsigned(std::string_view text) noexcept
{
    const auto m = ParseMagnitude(text);
    if (!m || m->value > std::numeric_limits<T>::max() || (m->negative && m->value != 0))
    {
        return std::nullopt; // "-0" is still zero
    }
    return static_cast<T>(m->value);
}

// Whether a decimal text whose conversion was out of range is too large (rather than too small):
// its decimal exponent, from the exponent part and the position of the first significant digit.
bool IsOverflow(std::string_view digits) noexcept
{
    int64_t exponent = 0;
    const size_t e = digits.find_first_of("eE");
    if (e != std::string_view::npos)
    {
        std::string_view ex = digits.substr(e + 1);
        const bool negative = !ex.empty() && ex.front() == '-';
        if (!ex.empty() && (ex.front() == '-' || ex.front() == '+'))
        {
            ex.remove_prefix(1);
        }
        for (const char c : ex)
        {
            exponent = std::min<int64_t>(exponent * 10 + (c - '0'), 1'000'000);
        }
        exponent = negative ? -exponent : exponent;
        digits = digits.substr(0, e);
    }
    const size_t point = std::min(digits.find('.'), digits.size());
    const size_t firstSignificant = digits.find_first_of("123456789");
    if (firstSignificant == std::string_view::npos)
    {
        return false;
    }
    const int64_t position = firstSignificant < point ? static_cast<int64_t>(point - firstSignificant)
                                                      : -static_cast<int64_t>(firstSignificant - point - 1);
    return exponent + position > 0;
}
} // namespace

std::optional<size_t> ByteAt(std::string_view text, int32_t index) noexcept
{
    if (index < 0)
    {
        return std::nullopt;
    }
    return Utf16::ByteOffset(text, static_cast<size_t>(index));
}

void Advance(std::string_view text, int32_t& index, size_t fromByte, size_t toByte) noexcept
{
    index += static_cast<int32_t>(Utf16::Length(text.substr(fromByte, toByte - fromByte)));
}

std::optional<Framed> FindFramed(std::string_view text, size_t at, std::string_view start,
                                 std::string_view end) noexcept
{
    if (start.empty() || end.empty() || at > text.size() || !text.substr(at).starts_with(start))
    {
        return std::nullopt;
    }
    const size_t bodyBegin = at + start.size();
    const size_t endMark = text.find(end, bodyBegin);
    if (endMark == std::string_view::npos)
    {
        return std::nullopt;
    }
    return Framed{text.substr(bodyBegin, endMark - bodyBegin), endMark + end.size()};
}

std::optional<int32_t> ParseInt32(std::string_view text) noexcept
{
    const auto m = ParseMagnitude(text);
    if (!m)
    {
        return std::nullopt;
    }
    constexpr uint64_t max = std::numeric_limits<int32_t>::max();
    if (m->negative)
    {
        if (m->value > max + 1)
        {
            return std::nullopt;
        }
        return static_cast<int32_t>(-static_cast<int64_t>(m->value));
    }
    if (m->value > max)
    {
        return std::nullopt;
    }
    return static_cast<int32_t>(m->value);
}

std::optional<uint32_t> ParseUInt32(std::string_view text) noexcept
{
    return ParseUnsigned<uint32_t>(text);
}

std::optional<uint64_t> ParseUInt64(std::string_view text) noexcept
{
    return ParseUnsigned<uint64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) noexcept
{
    bool negative = false;
    const std::string_view s = Unsigned(text, negative);
    // A digit or a decimal point must come first: no second sign, no infinity or NaN names.
    if (s.empty() || !(IsDigit(s.front()) || s.front() == '.'))
    {
        return std::nullopt;
    }
    float value = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ptr != s.data() + s.size())
    {
        return std::nullopt;
    }
    if (ec == std::errc::result_out_of_range)
    {
        if (IsOverflow(s))
        {
            return std::nullopt;
        }
        value = 0;
    }
    else if (ec != std::errc())
    {
        return std::nullopt;
    }
    return negative ? -value : value;
}

int32_t RoundToInt(double value) noexcept
{
    if (std::isnan(value))
    {
        return 0;
    }
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    const double clamped = std::fmin(std::fmax(value, lo), hi);
    double r = std::round(clamped);
    if (std::fabs(clamped - std::trunc(clamped)) == 0.5)
    {
        r = 2.0 * std::round(clamped / 2.0); // halves to the even neighbour
    }
    return static_cast<int32_t>(std::fmin(std::fmax(r, lo), hi));
}

} // namespace CorvaFramework::MarkupText
