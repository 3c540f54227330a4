#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks) as the runtime's
// Convert.ToBase64String and Convert.FromBase64String use it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaFramework::ObjectBytes
{

std::string EncodeBase64(std::span<const uint8_t> bytes);
// White space (blank, tab, CR, LF) anywhere is ignored; none when the rest is not Base64.
std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text);
// The same, throwing the runtime's std::runtime_error text when the text is not Base64.
std::vector<uint8_t> FromBase64String(std::string_view text);

} // namespace CorvaFramework::ObjectBytes
