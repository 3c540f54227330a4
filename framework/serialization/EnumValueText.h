#pragma once

// Enumeration values as text for the stored forms: a member name (exact letter case) or the number
// behind it, nothing else.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/TypeRegistry.h"

namespace CorvaFramework::EnumValueText
{

// The value of the member named exactly `text`, else the integer that `text` holds (white space
// around it allowed) when it fits the underlying type; Platform::Runtime::FormatException otherwise.
int64_t Parse(const Platform::Runtime::TypeInfo& enumType, std::string_view text);

// The decimal text of a raw value, unsigned for an unsigned 64-bit underlying type.
std::string Number(const Platform::Runtime::TypeInfo& enumType, int64_t raw);

} // namespace CorvaFramework::EnumValueText
