#pragma once
// The code page 936 tables, generated at build time from the C library's converter
// (tools/gen_cp936_tables.cpp) and held as constant data. An entry packs a character's UTF-8 bytes
// (low byte first) with their count in the top byte; 0 where the code page decodes nothing.

#include <cstddef>
#include <cstdint>

namespace CorvaFramework::Cp936
{

constexpr unsigned FirstLead = 0x81, LastLead = 0xFE, FirstTrail = 0x40, LastTrail = 0xFE;
// A row of 256 per lead byte, so that a pair's entry is found by shifting; trail bytes outside
// 0x40-0xFE have entry 0 there.
constexpr std::size_t Row = 256;

// The bytes 0x80-0xFF on their own.
extern const uint32_t Singles[0x80];
// Lead byte and trail byte at (lead - FirstLead) * Row + trail.
extern const uint32_t Pairs[(LastLead - FirstLead + 1) * Row];
// Code page 936 bytes per basic-plane code point in output order (little-endian: a pair's lead byte low,
// a single byte with high byte 0); "?" where the code page has none.
extern const uint16_t Reverse[0x10000];

} // namespace CorvaFramework::Cp936
