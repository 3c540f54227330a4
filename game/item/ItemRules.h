#pragma once
// Item rules the item manager and the script face share.

#include <cstdint>

namespace CorvaGame::ItemRules
{

// Whether the own role may wear the equipment item: its level reaches the item's, the sex fits hats and
// armour, a weapon names the role's template.
bool CheckEquipCanUse(uint16_t id);

} // namespace CorvaGame::ItemRules
