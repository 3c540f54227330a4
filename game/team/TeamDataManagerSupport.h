#pragma once
// What the team manager's files share: the roles, the bubble, GUID texts and global settings.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/role/core/FeatureSupport.h"

namespace CorvaGame
{

class Role;
class RoleData;

namespace TeamSupport
{

using FeatureSupport::Self;
const RoleData* SelfData();
int32_t SelfAttr(int attr);
// The role with this GUID in the scene; self included unless exceptSelf.
Role* FindRole(uint64_t guid, bool exceptSelf = false);
void Bubble(const std::string& text);
// The decimal text of an unsigned 64-bit GUID; none when it does not parse.
std::optional<uint64_t> ParseGuid(std::string_view text);
// The global setting's Value as int32: the default when the row is missing, 0 when it does not parse.
int32_t GlobalInt(const std::string& key, int32_t fallback);
// The Value text of a global setting; none when the row is missing.
std::optional<std::string> GlobalText(const std::string& key);

} // namespace TeamSupport

} // namespace CorvaGame
