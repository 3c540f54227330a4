#pragma once
// What the item manager's files share: the own role and its attributes, GUID texts.

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/role/core/FeatureSupport.h"

namespace CorvaGame
{

class Role;

namespace ItemSupport
{

using FeatureSupport::Self;
// The own role's attribute; 0 without an own role.
int32_t SelfAttr(int32_t attr);
// A decimal uint64; none for anything else (signs, blanks, overflow, the empty text).
std::optional<uint64_t> ParseGuid(std::string_view text);
// A decimal uint16 under the same rules.
std::optional<uint16_t> ParseAmount(std::string_view text);

} // namespace ItemSupport

} // namespace CorvaGame
