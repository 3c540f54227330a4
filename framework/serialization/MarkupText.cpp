/*
 * Converts between UTF-16 positions and UTF-8 byte offsets, cuts marked spans out of text and
 * reads numbers without throwing. A caller turns its position into a byte offset with ByteAt,
 * matches with FindFramed and moves the position on with Advance. Failed lookups and parses come
 * back as an empty optional. Nothing here keeps state, and a Framed body is a view that lives only
 * as long as the searched text.
 */
#include "framework/serialization/MarkupText.h"

#include "framework/text/Utf16.h"
#include "platform/runtime/NumberText.h"

#include <cmath>
#include <limits>

namespace CorvaFramework::MarkupText
{
namespace
{
template <class T> std::optional<T> ParseNumber(std::string_view text) noexcept
{
    T value{};
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}
} // namespace

std::optional<size_t> ByteAt(std::string_view text, int32_t index) noexcept
{
    // Tested before the cast, because -1 would become a huge size_t.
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
    // The range test must come before substr, which throws beyond the end and would terminate this
    // noexcept function.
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
    return ParseNumber<int32_t>(text);
}

std::optional<uint32_t> ParseUInt32(std::string_view text) noexcept
{
    return ParseNumber<uint32_t>(text);
}

std::optional<uint64_t> ParseUInt64(std::string_view text) noexcept
{
    return ParseNumber<uint64_t>(text);
}

std::optional<float> ParseFloat(std::string_view text) noexcept
{
    // A mark-up float is digits with a point and an exponent; the runtime's names "NaN" and
    // "Infinity" are not among its forms.
    const std::optional<float> value = ParseNumber<float>(text);
    if (!value || !std::isfinite(*value))
    {
        return std::nullopt;
    }
    return value;
}

int32_t RoundToInt(double value) noexcept
{
    // Without this test fmax would turn NaN into the lower bound.
    if (std::isnan(value))
    {
        return 0;
    }
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    const double clamped = std::fmin(std::fmax(value, lo), hi);
    double r = std::round(clamped);
    // round takes halves away from zero, so they are redone at half scale: 2.5 gives 2 *
    // round(1.25) = 2 and 3.5 gives 2 * round(1.75) = 4.
    if (std::fabs(clamped - std::trunc(clamped)) == 0.5)
    {
        r = 2.0 * std::round(clamped / 2.0); // halves to the even neighbour
    }
    return static_cast<int32_t>(std::fmin(std::fmax(r, lo), hi));
}

} // namespace CorvaFramework::MarkupText
