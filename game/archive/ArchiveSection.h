#pragma once
// The field forms every archive section shares: a counted string is an int32 length in UTF-16 code
// units, then the length-prefixed UTF-8 string when the length is at least 1; a byte block is an int32
// length, then the bytes when it is at least 1. Readers stay inside their bytes (EndOfStreamError).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/serialization/BinaryReader.h"
#include "framework/serialization/BinaryWriter.h"

namespace CorvaGame::ArchiveSection
{

void WriteCounted(CorvaFramework::BinaryWriter& writer, std::string_view text);
// None when the count is below 1.
std::optional<std::string> ReadCounted(CorvaFramework::BinaryReader& reader);

// Null or empty bytes are written as the length 0 alone.
void WriteBlock(CorvaFramework::BinaryWriter& writer, const std::optional<std::vector<uint8_t>>& bytes);
// None when the length is below 1.
std::optional<std::vector<uint8_t>> ReadBlock(CorvaFramework::BinaryReader& reader);
// Exactly `count` bytes, or EndOfStreamError before anything is copied.
std::vector<uint8_t> ReadExact(CorvaFramework::BinaryReader& reader, int32_t count);

// A list line: its int32 UTF-16 length, then the string, present even when empty.
void WriteLine(CorvaFramework::BinaryWriter& writer, std::string_view text);
// The length is not trusted; the string's own prefix is.
std::string ReadLine(CorvaFramework::BinaryReader& reader);
// An int32 count of entries of at least `entryBytes` bytes each; below 0 reads as 0, and more than the
// bytes left could hold throws InvalidDataError naming `what`, before anything is made for them.
int32_t ReadCount(CorvaFramework::BinaryReader& reader, size_t entryBytes, std::string_view what);

} // namespace CorvaGame::ArchiveSection
