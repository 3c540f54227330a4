#pragma once

// Helpers of the mark-up parser: UTF-16 positions over UTF-8 text, framed marks, and numbers read
// by the shared number text module with the runtime's invariant rules (blanks around, an optional
// sign, ASCII digits).
//
// Every mark of the mark-up is ASCII, and an ASCII byte is always a whole character in UTF-8, so marks
// are found byte for byte and positions are turned into UTF-16 units only at the edges.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace CorvaFramework::MarkupText
{

// Byte offset of a UTF-16 position; none when negative, past the end or inside a surrogate pair.
std::optional<size_t> ByteAt(std::string_view text, int32_t index) noexcept;

// Moves a UTF-16 position over the bytes [fromByte, toByte) of the text.
void Advance(std::string_view text, int32_t& index, size_t fromByte, size_t toByte) noexcept;

struct Framed
{
    std::string_view body; // between the marks
    size_t end;            // byte offset just behind the end mark
};

// `start` at byte `at`, then the first `end` behind it; none when a mark is empty or missing.
std::optional<Framed> FindFramed(std::string_view text, size_t at, std::string_view start,
                                 std::string_view end) noexcept;

std::optional<int32_t> ParseInt32(std::string_view text) noexcept;
std::optional<uint32_t> ParseUInt32(std::string_view text) noexcept;
std::optional<uint64_t> ParseUInt64(std::string_view text) noexcept;
// Also a decimal point and an exponent; unlike the runtime, no infinity or NaN names. Too large a
// value does not parse, too small a one reads as zero.
std::optional<float> ParseFloat(std::string_view text) noexcept;

// Rounds to the nearest whole number, halves to even, clamped to the 32-bit range (NaN gives 0).
int32_t RoundToInt(double value) noexcept;

} // namespace CorvaFramework::MarkupText
