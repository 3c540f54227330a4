#pragma once
// What the skill manager's files share: the bus, the network, the own role's attributes, the bag and
// the practice row of the function-open table.

#include <cstdint>
#include <memory>
#include <optional>

class function_open;

namespace CorvaFramework
{
class MessageModule;
class NetModule;
} // namespace CorvaFramework

namespace CorvaGame::SkillSupport
{

// The own role's level; 0 before the role exists.
int32_t SelfLevel();
// The own role's guild id attribute; 0 before the role exists.
int32_t SelfGuildId();
// The own role's experience and bound gold; none before the role exists.
std::optional<int64_t> SelfExp();
std::optional<int64_t> SelfBindGold();
// Whether the bag holds the item, and how many of it.
bool BagHolds(uint16_t itemId);
int32_t BagAmount(uint16_t itemId);
// The first function-open row named "修炼技能", in key order.
std::shared_ptr<const function_open> PracticeFunctionRow();

} // namespace CorvaGame::SkillSupport
