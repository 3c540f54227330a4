// The crafting pages' red points: whether a recipe, an enhancement step, a repair, a gem merge, an
// embedding or a reel's refinery could be done now with what the bag holds and the player can pay.
// Nothing here sends anything.

#include <algorithm>
#include <cstdint>
#include <string>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/growth/EnhanceDataManager.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemDefine.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleManager.h"
#include "platform/runtime/NumberText.h"
#include "tables/items.h"
#include "tables/world.h"

namespace CorvaGame
{

namespace
{

using container_type = Logic_define::container_type;
using item_attr = NetworkProtocol::Logic_define::item_attr;

// Answers whether a crafting action is possible now, from single recipes and pieces up to
// sub-pages and whole pages. Page checks call sub-page checks, which walk table keys or item
// GUIDs, filter them cheaply and ask the check for one recipe or piece; the first success ends the
// walk. Player values are read afresh through SelfPurse, and item values are parsed from attribute
// text. The enhancement and embedding sub-pages share m_firstRedPointGuid, which holds the piece
// of the latest success of either, so those checks are not const.
constexpr auto GemMaterialType = static_cast<uint8_t>(Logic_define::material_type::material_gem_item);
constexpr auto ManualSkillReelType =
    static_cast<uint8_t>(Logic_define::material_type::material_equip_manual_skill);
constexpr auto PassiveSkillReelType =
    static_cast<uint8_t>(Logic_define::material_type::material_equip_passive_skill);
constexpr uint8_t EquipItemType = 1; // item_type_equip
constexpr uint8_t PetEquipType = 7;  // equip_pet_equip
// These two are keys of function_open rows, whose Level decides when the equipment recipes and the
// gem page may show a point.
constexpr uint16_t EquipPageFunction = 33;
constexpr uint16_t GemPageFunction = 49;

// A row a check needs is missing: that recipe or piece answers false, with one line (bounded), since a
// table that lacks a row it names is a damaged table file, which the client reports once and drops.
template <class Row> bool Present(const Row& row, const char* table, uint32_t key)
{
    if (row == nullptr)
    {
        // A static inside a template exists once per Row type, so warnings about one type of row
        // do not use up the limit of another.
        static CorvaFramework::ReceivedValueLine s_noRow;
        s_noRow.Warning("EnhanceDataManager: no {0} row {1}; skipped", std::string(table), key);
        return false;
    }
    return true;
}

ItemDataManager& Items()
{
    return ItemDataManager::Instance();
}

// Null when the role manager, the player's role or its attributes do not exist yet. SelfPurse
// turns that into nullopt.
const RoleAttribute* SelfAttributes()
{
    RoleManager* roles = Managers::Role();
    const Role* self = roles != nullptr ? roles->Self() : nullptr;
    return self != nullptr ? self->Attribute() : nullptr;
}

// What the player can pay with, read once per check.
struct Purse
{
    int64_t level = 0;
    int64_t vitality = 0;
    int64_t gold = 0;

    // Both limits are inclusive: 100 gold pays a cost of 100.
    bool Affords(int64_t cost, int64_t vp) const { return gold >= cost && vitality >= vp; }
};

std::optional<Purse> SelfPurse()
{
    const RoleAttribute* attributes = SelfAttributes();
    if (attributes == nullptr)
    {
        return std::nullopt;
    }
    // Filled by position, so the order must match Purse's fields: level, vitality, gold. The gold
    // is the bound gold from the extended attributes.
    return Purse{attributes->Get(Logic_define::role_attr::role_level),
                 attributes->Get(Logic_define::role_attr::role_vp),
                 attributes->Get(Logic_define::role_attr_ext::role_bind_gold)};
}

bool BagHolds(uint16_t itemId, int64_t number)
{
    // An unused ingredient place of a recipe is 0 of item 0 and counts as met, which lets recipes
    // need fewer than three ingredients.
    if (itemId == 0 && number == 0)
    {
        return true;
    }
    return Items().GetItemAmountByItemId(itemId, container_type::container_type_bag) >= number;
}

// Attributes arrive as text. Text that is no number gives nullopt, so callers can tell an
// unreadable value from a real 0.
std::optional<int32_t> IntAttr(item_attr kind, uint64_t guid)
{
    int32_t value = 0;
    if (!Platform::Runtime::TryParse(Items().GetItemAttrByGuid(static_cast<int32_t>(kind), guid), value))
    {
        return std::nullopt;
    }
    return value;
}

bool LiesInBag(uint64_t guid)
{
    // An empty optional never equals a value, so a piece whose container cannot be read counts as
    // not in the bag.
    return IntAttr(item_attr::item_att_container, guid) ==
           static_cast<int32_t>(container_type::container_type_bag);
}

// No list for the container becomes an empty one, so the callers' loops simply find nothing.
std::vector<uint64_t> GuidsIn(container_type type)
{
    return Items().GetAllItemGuidByType(type).value_or(std::vector<uint64_t>{});
}

// False when the function's row exists, the player's role exists and its level is below the row's.
bool FunctionLevelReached(uint16_t functionId)
{
    const auto row = function_openDataPool::Instance().Get(functionId);
    const std::optional<Purse> purse = SelfPurse();
    // The gate stays open when the level or the row is unknown. With a row level of 30, a player
    // at 29 is held back and one at 30 passes.
    return row == nullptr || !purse || purse->level >= row->Level;
}

} // namespace

// ---- single recipes and pieces -----------------------------------------------------------------------

bool EnhanceDataManager::CheckCanPruduce(uint16_t formulaFoodId) const
{
    const std::optional<Purse> purse = SelfPurse();
    const auto row = formula_foodDataPool::Instance().Get(formulaFoodId);
    // The purse is tested first, so before the role exists the check fails without logging a
    // missing row.
    if (!purse || !Present(row, "formula_food", formulaFoodId))
    {
        return false;
    }
    // Cooking is checked for ingredients and vitality; unlike the equipment recipes, gold is not
    // looked at.
    return BagHolds(row->Item1, row->ItemNumber1) && BagHolds(row->Item2, row->ItemNumber2) &&
           BagHolds(row->Item3, row->ItemNumber3) && purse->vitality >= static_cast<int64_t>(row->VP);
}

bool EnhanceDataManager::CheckCanPruduceByType(uint8_t type) const
{
    const std::optional<Purse> purse = SelfPurse();
    if (!purse)
    {
        return false;
    }
    for (const uint16_t key : formula_foodDataPool::Instance().GetAllKeys())
    {
        // The type and the level range, inclusive at both ends, are compared before
        // CheckCanPruduce, which has to count items in the bag. The first recipe that can be made
        // ends the search.
        const auto row = formula_foodDataPool::Instance().Get(key);
        if (row != nullptr && row->Type == type && row->LevelMin <= purse->level &&
            purse->level <= row->LevelMax && CheckCanPruduce(key))
        {
            return true;
        }
    }
    return false;
}

bool EnhanceDataManager::CheckRedPointCanProduce(uint16_t formulaEquipId) const
{
    const std::optional<Purse> purse = SelfPurse();
    const auto row = formula_equipDataPool::Instance().Get(formulaEquipId);
    if (!purse || !Present(row, "formula_equip", formulaEquipId))
    {
        return false;
    }
    // All three ingredients, the gold and the vitality must be there at once; a single shortage
    // hides the point.
    return BagHolds(row->Item1, row->ItemNumber1) && BagHolds(row->Item2, row->ItemNumber2) &&
           BagHolds(row->Item3, row->ItemNumber3) && purse->Affords(row->Cost, row->VP);
}

bool EnhanceDataManager::CheckRedPointCanEnhance(uint64_t guid) const
{
    // Pieces lying in the bag never show an enhancement point.
    if (LiesInBag(guid))
    {
        return false;
    }
    const std::optional<Purse> purse = SelfPurse();
    const std::optional<int32_t> level = IntAttr(item_attr::item_equip_enhance, guid);
    const uint16_t itemId = Items().GetItemIdByGuid(guid);
    const auto equipRow = item_equipDataPool::Instance().Get(itemId);
    // The steps are keyed by one byte: a level outside 0..255 (from the server's attribute text) has no
    // step, where narrowing it would read another level's step and could show a false red point.
    if (!purse || !level || !Present(equipRow, "item_equip", itemId) || *level >= equipRow->EnhanceMax ||
        *level < 0 || *level > 255)
    {
        return false;
    }
    // The row is keyed by the current level, not the one to be reached: a piece at level 9 with a
    // maximum of 10 reads row 9, and at level 10 it was already refused above.
    const auto step = formula_enhanceDataPool::Instance().Get(static_cast<uint8_t>(*level));
    // Present must stay first, as it guards the reads of step that follow. This check compares
    // gold but not vitality.
    return Present(step, "formula_enhance", static_cast<uint32_t>(*level)) &&
           BagHolds(step->Item1, step->ItemNumber1) && purse->gold >= int64_t{step->Cost};
}

// A red point once durability is down to a fifth of the maximum, when the repair is affordable.
bool EnhanceDataManager::CheckRedPointCanRepair(uint64_t guid) const
{
    // As with enhancement, a piece in the bag never shows a repair point.
    if (LiesInBag(guid))
    {
        return false;
    }
    const std::optional<Purse> purse = SelfPurse();
    const std::optional<int32_t> durable = IntAttr(item_attr::item_equip_durable, guid);
    const std::optional<int32_t> maxDurable = IntAttr(item_attr::item_equip_max_durable, guid);
    const uint16_t itemId = Items().GetItemIdByGuid(guid);
    const auto equipRow = item_equipDataPool::Instance().Get(itemId);
    if (!purse || !durable || !maxDurable || !Present(equipRow, "item_equip", itemId))
    {
        return false;
    }
    // With a maximum of 100, durability 21 shows nothing, while 20 is not above the limit and goes
    // on to the cost check.
    if (static_cast<double>(*durable) > 0.2 * static_cast<double>(*maxDurable))
    {
        return false;
    }
    // In 64 bits: a 32-bit product wraps negative for a dear repair of a long-lasting piece (up to
    // 65535 x 65535) and would show the point to a player who cannot pay.
    const int64_t cost = int64_t{equipRow->RepairCost} * (int64_t{*maxDurable} - int64_t{*durable});
    return purse->gold >= cost;
}

bool EnhanceDataManager::CheckRedPointCanMerge(uint16_t id) const
{
    const std::optional<Purse> purse = SelfPurse();
    const auto row = formula_gemDataPool::Instance().Get(id);
    if (!purse || !Present(row, "formula_gem", id))
    {
        return false;
    }
    // A merge uses one kind of ingredient, and needs both the gold and the vitality of its row.
    return BagHolds(row->Item, row->ItemNumber) && purse->Affords(row->Cost, row->VP);
}

// ---- embedding ---------------------------------------------------------------------------------------

// Worth embedding: a drilled hole is empty or holds a gem of a lower level.
bool EnhanceDataManager::CheckRedPointCanEmbed(uint64_t EquipGuid, uint64_t GemGuid)
{
    const uint16_t equipId = Items().GetItemIdByGuid(EquipGuid);
    const uint16_t gemId = Items().GetItemIdByGuid(GemGuid);
    const auto gemRow = item_materialDataPool::Instance().Get(gemId);
    // The caller passes every item of the bag, so anything that is not a gem is turned away here.
    if (gemRow == nullptr || gemRow->Type != GemMaterialType)
    {
        return false;
    }
    const std::optional<int32_t> drilled = IntAttr(item_attr::item_equip_drillnum, EquipGuid);
    // A piece with no drilled hole has no place for a gem. The pairing of piece and gem is asked
    // last, after the simpler tests.
    if (!drilled || *drilled <= 0 || !CheckCanEmbedGem(equipId, gemId))
    {
        return false;
    }
    // The text lists gem ids separated by commas, one entry per hole, with 0 for an empty hole.
    // For "1203,0,1101" with two holes drilled, 1203 is compared by level, then the 0 answers
    // true; the third entry is never read.
    const std::string slots =
        Items().GetItemAttrByGuid(static_cast<int32_t>(item_attr::item_equip_gemslot), EquipGuid);
    size_t start = 0;
    // The bound on start ends the loop when the text has fewer entries than drilled holes. After
    // the last entry start is size + 1, and substr would throw there.
    for (int32_t hole = 0; hole < *drilled && start <= slots.size(); ++hole)
    {
        // The last entry has no comma after it; find then returns npos, which min brings down to
        // the end of the text.
        const size_t end = std::min(slots.find(',', start), slots.size());
        const std::string_view entry = std::string_view(slots).substr(start, end - start);
        start = end + 1;
        uint16_t held = 0;
        // An entry that is not a number is skipped, not taken for an empty hole.
        if (!Platform::Runtime::TryParse(entry, held))
        {
            continue;
        }
        if (held == 0)
        {
            return true;
        }
        const auto heldRow = item_materialDataPool::Instance().Get(held);
        // SubType serves as the gem's level. An equal or higher gem already in the hole gives no
        // reason to swap, so the search moves on to the next hole.
        if (Present(heldRow, "item_material", held) && heldRow->SubType < gemRow->SubType)
        {
            return true;
        }
    }
    return false;
}

bool EnhanceDataManager::CheckRedPointCanEmbed(uint64_t guid)
{
    const std::optional<int32_t> drilled = IntAttr(item_attr::item_equip_drillnum, guid);
    // Tested before the bag is walked, so a piece that lies in the bag or has no hole costs no
    // search through the gems.
    if (LiesInBag(guid) || !drilled || *drilled <= 0)
    {
        return false;
    }
    for (const uint64_t gem : GuidsIn(container_type::container_type_bag))
    {
        // One gem that improves one hole is enough, so the walk stops at the first.
        if (CheckRedPointCanEmbed(guid, gem))
        {
            return true;
        }
    }
    return false;
}

// ---- reels -------------------------------------------------------------------------------------------

std::vector<uint16_t> EnhanceDataManager::GetReelsInBag(int32_t type) const
{
    // Type 1 selects the passive skill reels; any other value selects the manual ones.
    const uint8_t wanted = type == 1 ? PassiveSkillReelType : ManualSkillReelType;
    std::vector<uint16_t> reels;
    for (const uint64_t guid : GuidsIn(container_type::container_type_bag))
    {
        const uint16_t id = Items().GetItemIdByGuid(guid);
        const auto row = item_materialDataPool::Instance().Get(id);
        if (row != nullptr && row->Type == wanted)
        {
            // An id is added for each GUID that holds it, so two stacks of the same reel appear
            // twice.
            reels.push_back(id);
        }
    }
    return reels;
}

// Every bag stack, as the reel list and the GUID lookup see them: a stack past the opened slots counts too.
int32_t EnhanceDataManager::GetReelsCountByID(int32_t reelID) const
{
    // Summed in 64 bits and capped at the end, so that a large total returns INT32_MAX and does
    // not wrap to a negative count.
    int64_t amount = 0;
    for (const uint64_t guid : GuidsIn(container_type::container_type_bag))
    {
        const ItemDataManager::ItemPtr item = Items().GetItemInfoInBag(guid);
        if (item && item->Info() && static_cast<int32_t>(item->Info()->id) == reelID)
        {
            amount += item->Info()->amount;
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX));
}

std::optional<std::string> EnhanceDataManager::GetReelsGuidByID(int32_t reelID) const
{
    std::optional<std::string> last;
    for (const uint64_t guid : GuidsIn(container_type::container_type_bag))
    {
        if (static_cast<int32_t>(Items().GetItemIdByGuid(guid)) == reelID)
        {
            // Each match replaces the one before, so the result is the last matching stack in the
            // container's order, or nullopt when there is none.
            last = std::to_string(guid);
        }
    }
    return last;
}

bool EnhanceDataManager::CheckRedPointCanRefineryReel(int32_t pos, int32_t type) const
{
    const std::vector<uint16_t> reels = GetReelsInBag(type);
    // Position 1 means worn equipment and 2 the bag. Any other position, or having no reel of the
    // wanted type, answers false.
    if (reels.empty() || (pos != 1 && pos != 2))
    {
        return false;
    }
    const std::vector<uint64_t> candidates =
        GuidsIn(pos == 1 ? container_type::container_type_equip : container_type::container_type_bag);
    for (const uint16_t reel : reels)
    {
        const auto reelRow = item_materialDataPool::Instance().Get(reel);
        if (reelRow == nullptr)
        {
            continue;
        }
        for (const uint64_t guid : candidates)
        {
            const ItemDataManager::ItemPtr item = Items().GetItemInfoInBag(guid);
            const auto itemRow =
                item && item->Info() ? itemDataPool::Instance().Get(item->Info()->id) : nullptr;
            // The bag also holds materials and other items; only equipment is considered for a
            // reel.
            if (itemRow == nullptr || itemRow->Type != EquipItemType)
            {
                continue;
            }
            const std::vector<uint16_t> skills = ItemDataManager::GetEquipSkillByItemInfo(item->Info(), type);
            // Only the first skill of the piece is compared. A piece with no skill, or with a
            // different one from the reel's, shows the point; if every pair already matches, there
            // is nothing to gain.
            if (skills.empty() || skills.front() != reelRow->Skill)
            {
                return true;
            }
        }
    }
    return false;
}

// ---- pages and sub-pages -----------------------------------------------------------------------------

bool EnhanceDataManager::CheckRedPointInProuceSubPage(int32_t level) const
{
    if (!FunctionLevelReached(EquipPageFunction))
    {
        return false;
    }
    for (const uint16_t key : formula_equipDataPool::Instance().GetAllKeys())
    {
        const auto row = formula_equipDataPool::Instance().Get(key);
        // Level 0 means recipes of all levels. The level is compared first because the recipe
        // check counts items in the bag.
        if (row != nullptr && (level == 0 || row->Level == level) && CheckRedPointCanProduce(key))
        {
            return true;
        }
    }
    return false;
}

bool EnhanceDataManager::CheckRedPointInEnhanceSubPage(int32_t type)
{
    // Types 0 and 1 are accepted and treated alike; any other type answers false.
    if (type != 0 && type != 1)
    {
        return false;
    }
    for (const uint64_t guid : GuidsIn(container_type::container_type_equip))
    {
        const auto row = item_equipDataPool::Instance().Get(Items().GetItemIdByGuid(guid));
        if (row != nullptr && row->Enhance == 1 && CheckRedPointCanEnhance(guid))
        {
            // Written only on success, so after a false answer the field still holds the piece of
            // an earlier one. Read it only after a true result.
            m_firstRedPointGuid = guid;
            return true;
        }
    }
    return false;
}

bool EnhanceDataManager::CheckRedPointInRepairSubPage(int32_t type) const
{
    if (type != 0 && type != 1)
    {
        return false;
    }
    for (const uint64_t guid : GuidsIn(container_type::container_type_equip))
    {
        const auto row = item_equipDataPool::Instance().Get(Items().GetItemIdByGuid(guid));
        // The table's Repair flag must be 1 before the durability and the cost are read. Unlike
        // the enhancement check, this one does not record which piece it found.
        if (row != nullptr && row->Repair == 1 && CheckRedPointCanRepair(guid))
        {
            return true;
        }
    }
    return false;
}

bool EnhanceDataManager::CheckRedPointInEquipPage()
{
    // Evaluation stops at the first true. When a recipe can be made, the enhancement check does
    // not run and m_firstRedPointGuid is left alone. The level gate lies inside the recipe
    // sub-page only, so enhancement and repair are checked at any level.
    return CheckRedPointInProuceSubPage(0) || CheckRedPointInEnhanceSubPage(0) ||
           CheckRedPointInRepairSubPage(0);
}

bool EnhanceDataManager::CheckRedPointInMergeSubPage(int32_t level) const
{
    for (const uint16_t key : formula_gemDataPool::Instance().GetAllKeys())
    {
        // A formula_gem key is also an item id: the same number finds the gem in item_material,
        // whose SubType is compared with the wanted level. Level 0 takes all.
        const auto gem = item_materialDataPool::Instance().Get(key);
        if (Present(gem, "item_material", key) && (level == 0 || gem->SubType == level) &&
            CheckRedPointCanMerge(key))
        {
            return true;
        }
    }
    return false;
}

bool EnhanceDataManager::CheckRedPointInEmbedSubPage(int32_t type)
{
    // Until m_InitGemInlayRule is set, the answer is false for every piece.
    if ((type != 0 && type != 1) || !m_InitGemInlayRule)
    {
        return false;
    }
    for (const uint64_t guid : GuidsIn(container_type::container_type_equip))
    {
        const auto row = item_equipDataPool::Instance().Get(Items().GetItemIdByGuid(guid));
        // Pet equipment is left out of embedding, even where it has drilled holes.
        if (row != nullptr && row->Type != PetEquipType && CheckRedPointCanEmbed(guid))
        {
            // The same field that the enhancement sub-page writes; a later success of either check
            // replaces it.
            m_firstRedPointGuid = guid;
            return true;
        }
    }
    return false;
}

bool EnhanceDataManager::CheckRedPointInGemPage()
{
    if (!FunctionLevelReached(GemPageFunction))
    {
        return false;
    }
    // The level gate above covers both sub-pages. Merging is asked only when no piece can take a
    // gem, and it records no GUID, so a true result here does not by itself mean that
    // m_firstRedPointGuid was set.
    return CheckRedPointInEmbedSubPage(0) || CheckRedPointInMergeSubPage(0);
}

} // namespace CorvaGame
