/*
 * Decides from the table rows and the own role's attributes whether an equipment item can be worn,
 * how many gems it carries and what it adds to the fight value. For the fight value, each base
 * attribute is first priced alone through its power row, then attack and burst rate are priced
 * again by how far they lift the stronger of the physical and magical side. Nothing is cached:
 * each call reads the role and the item as they are at that moment. Sums and products are formed
 * in 64 bits and cut to 32 at the end.
 */
#include "game/item/ItemRules.h"

#include "framework/serialization/StringParseUtility.h"
#include "framework/utility/Logic_define.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemSupport.h"
#include "game/role/core/Role.h"
#include "tables/items.h"
#include "tables/world.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace CorvaGame::ItemRules
{

// Both table rows must exist, so an id that is an item but not equipment is refused.
bool CheckEquipCanUse(uint16_t id)
{
    const auto row = itemDataPool::Instance().Get(id);
    const auto equip = item_equipDataPool::Instance().Get(id);
    if (row == nullptr || equip == nullptr)
    {
        return false;
    }
    // An equal level is enough: an item of level 30 is refused at 29 and accepted at 30.
    if (ItemSupport::SelfAttr(static_cast<int32_t>(Logic_define::role_attr::role_level)) < row->Level)
    {
        return false;
    }
    const Role* self = ItemSupport::Self();
    // Without an own role the checks go on as for template 1.
    const uint16_t templateId = self != nullptr ? self->TemplateID() : 1;
    switch (equip->Type)
    {
    case 2:
        // Only these two subtypes are bound to a sex; the other subtypes of type 2 fit everyone. A
        // template without a role row is refused, since its sex cannot be compared.
        if (equip->SubType == 1 || equip->SubType == 2)
        {
            const auto role = roleDataPool::Instance().GetOnce(templateId);
            return role != nullptr && role->Sex == row->Sex;
        }
        return true;
    case 1:
        // The row names up to three templates, and matching one is enough.
        return templateId == equip->Role1 || templateId == equip->Role2 || templateId == equip->Role3;
    default:
        return true;
    }
}

} // namespace CorvaGame::ItemRules

namespace CorvaGame::ItemRules
{

namespace
{

using Logic_define::role_attr;
using NetworkProtocol::Logic_define::item_attr;

// The 32-bit result the arithmetic of the original wraps to.
int32_t Narrow(int64_t value)
{
    // Going through unsigned keeps the low 32 bits, so an overflow wraps instead of being clamped:
    // 2147483648 becomes -2147483648.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

int32_t Attr(role_attr attr)
{
    return ItemSupport::SelfAttr(static_cast<int32_t>(attr));
}

int32_t DecimalAttr(const ItemDataManager::ItemPtr& item, item_attr kind)
{
    const std::string text = ItemDataManager::GetItemAttr(static_cast<int32_t>(kind), item);
    int32_t value = 0;
    // Empty text is tested on its own, so it raises whatever the parser makes of it. A 0 here
    // would pass for a real attribute value.
    if (text.empty() || !CorvaFramework::StringParseUtility::TryParse<int32_t>(text, value))
    {
        throw std::invalid_argument("the equipment attribute text \"" + text + "\" is not a decimal integer");
    }
    return value;
}

} // namespace

// An unknown item and an empty slot hold no gem: the windows show 0 for them rather than one phantom gem.
int32_t GetInlayGemCount(uint64_t guid)
{
    const ItemDataManager::ItemPtr item = ItemDataManager::Instance().GetItemInfoInBag(guid);
    if (item == nullptr)
    {
        return 0;
    }
    const std::string slots =
        ItemDataManager::GetItemAttr(static_cast<int32_t>(item_attr::item_equip_gemslot), item);
    int32_t count = 0;
    size_t start = 0;
    // The bound includes the size, so a trailing comma yields one last empty part, which counts
    // nothing. Example: "0,12,,7" splits into "0", "12", "" and "7" and gives 2.
    while (start <= slots.size() && !slots.empty())
    {
        // The last part has no comma after it: find then returns npos, which the minimum brings
        // down to the text's end. The step past that end is what stops the loop.
        const size_t end = std::min(slots.find(',', start), slots.size());
        const std::string_view part = std::string_view(slots).substr(start, end - start);
        count += !part.empty() && part != "0" ? 1 : 0;
        start = end + 1;
    }
    return count;
}

int32_t GetEquipAttFightValue(uint16_t basicId, int32_t value, bool)
{
    const auto power = powerDataPool::Instance().Get(basicId);
    if (power == nullptr)
    {
        return 0;
    }
    // The product in 64 bits: in 32 it would wrap for a large attribute and give a wrong fight value.
    return Narrow(int64_t{power->Coef} * value / 10);
}

void CorrectEquipAttFightValue(uint16_t basicId, uint16_t attId, int32_t phyAtk, int32_t magAtk,
                               int32_t phyBurst, int32_t magBurst, int32_t& fightValue)
{
    if (ItemSupport::Self() == nullptr)
    {
        return;
    }
    const int32_t p = Attr(role_attr::role_phy_atk);
    const int32_t m = Attr(role_attr::role_mag_atk);
    // The stronger attack the role has now, before the item's values; the parameters hold the
    // totals with the item on.
    const int32_t strongerAttack = p < m ? m : p;
    const int32_t pb = Attr(role_attr::role_phy_burst_rate);
    const int32_t mb = Attr(role_attr::role_mag_burst_rate);
    const int32_t strongerBurst = pb < mb ? mb : pb;
    // The weaker side with the item on is worth 0, otherwise only the gain over the present
    // stronger side counts. With 100 physical and 80 magical attack, 30 more magical gives 110 and
    // counts 10 points, while 10 more gives 90 and counts none. On a tie neither side is the
    // weaker one.
    const auto counted = [basicId](bool weaker, int32_t with, int32_t stronger)
    { return weaker ? 0 : GetEquipAttFightValue(basicId, Narrow(int64_t{with} - stronger)); };
    switch (static_cast<role_attr>(attId))
    {
    case role_attr::role_phy_atk:
        fightValue = counted(phyAtk < magAtk, phyAtk, strongerAttack);
        break;
    case role_attr::role_mag_atk:
        fightValue = counted(magAtk < phyAtk, magAtk, strongerAttack);
        break;
    case role_attr::role_phy_burst_rate:
        fightValue = counted(phyBurst < magBurst, phyBurst, strongerBurst);
        break;
    case role_attr::role_mag_burst_rate:
        fightValue = counted(magBurst < phyBurst, magBurst, strongerBurst);
        break;
    default:
        break;
    }
}

int32_t GetEquipFightValue(uint64_t guid)
{
    const ItemDataManager::ItemPtr item = ItemDataManager::Instance().GetItemInfoInBag(guid);
    if (item == nullptr || item->Info() == nullptr || item->Info()->id == 0)
    {
        return 0;
    }
    const auto equip = item_equipDataPool::Instance().Get(item->Info()->id);
    if (equip == nullptr || ItemSupport::Self() == nullptr)
    {
        return 0;
    }
    // Both texts are read before the base rows are looked up, so a bad text raises even when the
    // correction below would be skipped.
    const int32_t x1 = DecimalAttr(item, item_attr::item_equip_att1);
    const int32_t x2 = DecimalAttr(item, item_attr::item_equip_att2);
    int32_t f1 = GetEquipAttFightValue(equip->Att1, x1);
    int32_t f2 = GetEquipAttFightValue(equip->Att2, x2);
    const auto basic1 = basicDataPool::Instance().Get(equip->Att1);
    const auto basic2 = basicDataPool::Instance().Get(equip->Att2);
    // Without both base rows it is unknown which role attributes the values feed, so the
    // uncorrected sum stands.
    if (basic1 == nullptr || basic2 == nullptr)
    {
        return Narrow(int64_t{f1} + f2);
    }
    // The four attack values as they would be with this item's two values added.
    const auto with = [&](role_attr attr)
    {
        const auto id = static_cast<uint16_t>(attr);
        // A value is added only to the role attribute its base row names: with 100 physical attack
        // and x1 = 30 feeding it, this gives 130, and the other three stay as they are.
        return Narrow(int64_t{Attr(attr)} + (basic1->AttId == id ? x1 : 0) + (basic2->AttId == id ? x2 : 0));
    };
    const int32_t p = with(role_attr::role_phy_atk);
    const int32_t m = with(role_attr::role_mag_atk);
    const int32_t pb = with(role_attr::role_phy_burst_rate);
    const int32_t mb = with(role_attr::role_mag_burst_rate);
    // Both calls get the same four totals, and each writes only its own value, so their order does
    // not matter.
    CorrectEquipAttFightValue(equip->Att1, basic1->AttId, p, m, pb, mb, f1);
    CorrectEquipAttFightValue(equip->Att2, basic2->AttId, p, m, pb, mb, f2);
    return Narrow(int64_t{f1} + f2);
}

} // namespace CorvaGame::ItemRules
