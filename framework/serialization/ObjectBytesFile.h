#pragma once
// Whole-file reads and writes of the object byte and text forms.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace CorvaFramework::ObjectBytes
{

// The file's bytes, or none when there is no such file; throws std::runtime_error when it
// exists but cannot be read or is larger than the whole-file read cap (FileUtility::ReadAllBytes).
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path);
// Writes a temporary file beside `path` and renames it over, so a failure keeps the old file.
void ReplaceFile(const std::string& path, std::span<const uint8_t> bytes);
// The file's text as UTF-8: a byte-order mark selects UTF-8, UTF-16 or UTF-32, else UTF-8.
std::string FileText(std::span<const uint8_t> bytes);

} // namespace CorvaFramework::ObjectBytes
