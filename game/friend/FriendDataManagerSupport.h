#pragma once
// What the friend manager's files share: the own role and GUID texts, beside the feature support.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/role/core/FeatureSupport.h"

namespace CorvaGame
{

class Role;

namespace FriendSupport
{

using FeatureSupport::Self;
// The own role's id; 0 without one.
uint64_t SelfId();
// An attribute of the own role; 0 without one.
int32_t SelfAttr(int attr);
std::string SelfNickName();
// The decimal text of an unsigned 64-bit id; none when it does not parse.
std::optional<uint64_t> ParseGuid(std::string_view text);

using FeatureSupport::Bus;
using FeatureSupport::Raise;
using FeatureSupport::Send;

} // namespace FriendSupport

} // namespace CorvaGame
