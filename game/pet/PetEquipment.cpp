/*
 * Answers which pet equipment the player has for a site, which of it is missing, and which
 * ornament a carried pet wears. Both list calls build one EquipFit for the site and pet kind, then
 * test bag items or catalogue rows against it, so they agree on what fits. The list of missing
 * items also needs LoadAllPetEquipment to have run, as it stays empty without the catalogue. For
 * the ornament site the fitting key comes from the scripts, so these lists depend on a running
 * script state.
 */
#include <algorithm>
#include <tuple>

#include "framework/kernel/Modules.h"
#include "framework/lua/LuaModule.h"
#include "game/item/ItemDataManager.h"
#include "game/pet/PetDataManager.h"
#include "game/pet/PetSupport.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tables/skills.h"

namespace CorvaGame
{

namespace
{

using Logic_define::container_type;
using Logic_define::item_type;
using Logic_define::pet_equip_type;

// Also the last site that gets a catalogue list in LoadAllPetEquipment.
constexpr int32_t OrnamentSite = static_cast<int32_t>(pet_equip_type::pet_equip_accessory);

std::string PetOrnamentsInfo(const std::string& keyName, const char* field)
{
    // Without a script state the answer is empty. EquipFit refuses an empty ornament key, so the
    // ornament site then matches nothing.
    CorvaFramework::LuaModule* lua = CorvaFramework::Modules::Script();
    if (lua == nullptr || lua->GetMainState() == nullptr)
    {
        return {};
    }
    const CorvaFramework::LuaModule::Args args{Platform::Runtime::Boxed(keyName),
                                               Platform::Runtime::Boxed(std::string(field))};
    return lua->CallFunctionAndReturn<std::string>("MainUI.GetPetOrnamentsInfoByKeyName", &args);
}

// The ornament key of the pet kind's first row; empty when the kind has no row or no ornament.
std::string OrnamentKeyOf(const PetDataManager& manager, int32_t petId)
{
    // Checked before the cast to 16 bits, which would otherwise wrap: 65537 would become 1 and
    // find the row of another pet kind.
    if (petId < 0 || petId > UINT16_MAX)
    {
        return {};
    }
    const std::shared_ptr<pet> row = petDataPool::Instance().GetOnce(static_cast<uint16_t>(petId));
    return row != nullptr ? manager.GetPetOrnamentsItemByKeyName(row->KeyName) : std::string();
}

// What a list call asks of a bag item: its site, and for the ornament site the pet kind's ornament key.
struct EquipFit
{
    uint8_t site = 0;
    std::string ornamentKey;

    bool Fits(const ItemData& item) const
    {
        if (item.Info() == nullptr)
        {
            return false;
        }
        const uint16_t id = item.Info()->id;
        // The item table and the equipment table are read with the same id. The item must be of
        // the equip type in the first before its row in the second is considered.
        const auto itemRow = itemDataPool::Instance().Get(id);
        if (itemRow == nullptr || itemRow->Type != static_cast<uint8_t>(item_type::item_type_equip))
        {
            return false;
        }
        const auto equipRow = item_equipDataPool::Instance().Get(id);
        return equipRow != nullptr && FitsRow(*equipRow) && equipRow->SubType == site;
    }
    // The ornament site takes only the pet kind's own ornament.
    bool FitsRow(const item_equip& row) const
    {
        // SubType is not tested here: Fits compares it itself, and GetNotGainEquip passes rows
        // from a catalogue list already split by SubType.
        if (row.Type != PetDataManager::PET_EQUIP_TYPE)
        {
            return false;
        }
        // The key must not be empty, or an ornament row without a KeyName would match a pet kind
        // that has no ornament.
        return site != OrnamentSite || (!ornamentKey.empty() && ornamentKey == row.KeyName);
    }
};

EquipFit FitFor(const PetDataManager& manager, int32_t equipSite, int32_t petId)
{
    EquipFit fit;
    // Only the low byte of the site counts, so 257 is read as 1.
    fit.site = static_cast<uint8_t>(equipSite & 0xFF);
    if (fit.site == OrnamentSite)
    {
        // The script is asked once per list call and only for the ornament site; testing the items
        // afterwards needs no further script calls.
        fit.ornamentKey = OrnamentKeyOf(manager, petId);
    }
    return fit;
}

// The fitting bag items below the usable slot count, in slot order.
std::vector<std::shared_ptr<ItemData>> FittingBagItems(const Bag& bag, const EquipFit& fit)
{
    std::vector<std::shared_ptr<ItemData>> items;
    // The usable count comes from the server; past the slot array every slot is empty.
    const int64_t usable =
        std::min<int64_t>(bag.limitIndex, static_cast<int64_t>(bag.BagKeyNameIndexList.size()));
    // A limit of zero or below gives an empty list, since the loop does not run.
    for (int32_t slot = 0; slot < usable; ++slot)
    {
        std::shared_ptr<ItemData> item = bag.getItemInfoByIndex(slot);
        if (item != nullptr && fit.Fits(*item))
        {
            items.push_back(std::move(item));
        }
    }
    return items;
}

// Item level, then id: a total order on ids.
std::tuple<uint16_t, uint16_t> LevelKey(uint16_t id)
{
    // An id without a row sorts as level 0. With ids 30 and 25 at level 10 and 12 at level 20, the
    // order is 25, 30, 12.
    const auto row = itemDataPool::Instance().Get(id);
    return {row != nullptr ? row->Level : uint16_t{0}, id};
}

} // namespace

void PetDataManager::LoadAllPetEquipment()
{
    // A filled map means that the catalogue is built, so repeated calls cost nothing and add no
    // duplicates.
    if (!m_PetEquipments.empty())
    {
        return;
    }
    for (int32_t site = 1; site <= OrnamentSite; ++site)
    {
        // The access creates an empty list for each site up front. The lookup below can then tell
        // known sites from others, and the map counts as built even if no row qualifies.
        m_PetEquipments[site];
    }
    const item_equipDataPool& pool = item_equipDataPool::Instance();
    for (const uint16_t key : pool.GetAllKeys())
    {
        const auto row = pool.Get(key);
        if (row == nullptr || row->Type != PET_EQUIP_TYPE)
        {
            continue;
        }
        // Sites beyond the four have no list.
        if (auto site = m_PetEquipments.find(row->SubType); site != m_PetEquipments.end())
        {
            site->second.push_back(row->Id);
        }
    }
}

std::shared_ptr<std::vector<uint64_t>> PetDataManager::GetAvailableEquip(int32_t equipSite, int32_t petId,
                                                                         int32_t petLevel) const
{
    (void)petLevel;
    // Null means that there is no bag, while a bag in which nothing fits gives an empty list;
    // callers must tell the two apart.
    const auto bag = ItemDataManager::Instance().GetBag(container_type::container_type_bag);
    if (bag == nullptr)
    {
        return nullptr;
    }
    // Fits has already refused items without Info, which is why the sort can read the id
    // unchecked.
    std::vector<std::shared_ptr<ItemData>> items = FittingBagItems(*bag, FitFor(*this, equipSite, petId));
    // Stacks of one item keep their slot order.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b)
                     { return LevelKey(a->Info()->id) < LevelKey(b->Info()->id); });
    auto guids = std::make_shared<std::vector<uint64_t>>();
    guids->reserve(items.size());
    for (const auto& item : items)
    {
        // Each stack adds its own GUID, so an item lying in two slots appears twice.
        guids->push_back(item->guid);
    }
    return guids;
}

std::shared_ptr<std::vector<uint16_t>> PetDataManager::GetNotGainEquip(int32_t equipSite, int32_t petId,
                                                                       int32_t petLevel) const
{
    (void)petLevel;
    const EquipFit fit = FitFor(*this, equipSite, petId);
    std::vector<uint16_t> kept;
    // Without the catalogue of the site nothing is missing.
    if (auto catalogue = m_PetEquipments.find(equipSite); catalogue != m_PetEquipments.end())
    {
        for (const uint16_t id : catalogue->second)
        {
            // The catalogue holds only ids, so the row is fetched again for the type and ornament
            // tests.
            const auto row = item_equipDataPool::Instance().Get(id);
            // An id without an item row has no level to sort by and nothing a window could show.
            if (row != nullptr && fit.FitsRow(*row) && itemDataPool::Instance().Get(id) != nullptr)
            {
                kept.push_back(id);
            }
        }
    }
    const auto bag = ItemDataManager::Instance().GetBag(container_type::container_type_bag);
    // As in GetAvailableEquip, a missing bag gives null, whatever the catalogue holds.
    if (bag == nullptr)
    {
        return nullptr;
    }
    std::vector<uint16_t> owned;
    // Only the usable slots of the bag count as owned. A piece lying solely in another container,
    // such as the one for worn pet equipment, is still listed as missing.
    for (const auto& item : FittingBagItems(*bag, fit))
    {
        owned.push_back(item->Info()->id);
    }
    auto missing = std::make_shared<std::vector<uint16_t>>();
    for (const uint16_t id : kept)
    {
        // Ownership goes by item id, not by stack: with 12, 25 and 30 kept and two stacks of 25 in
        // the bag, 12 and 30 remain.
        if (std::find(owned.begin(), owned.end(), id) == owned.end())
        {
            missing->push_back(id);
        }
    }
    std::stable_sort(missing->begin(), missing->end(),
                     [](uint16_t a, uint16_t b) { return LevelKey(a) < LevelKey(b); });
    return missing;
}

std::string PetDataManager::GetPetOrnamentsItemByKeyName(const std::string& keyName) const
{
    // OrnamentKeyOf hands this value to EquipFit, which compares it with the KeyName of the
    // equipment row.
    return PetOrnamentsInfo(keyName, "Item_KeyName1");
}

std::string PetDataManager::GetPetEffectIdByKeyName(const std::string& keyName) const
{
    return PetOrnamentsInfo(keyName, "Effect1");
}

int32_t PetDataManager::IsPetWearOrnaments(uint64_t petGuid) const
{
    // Warehouse pets wear nothing.
    if (m_PetMap.find(petGuid) == m_PetMap.end())
    {
        return 0;
    }
    const auto worn = ItemDataManager::Instance().GetBag(container_type::container_type_pet_equip);
    if (worn == nullptr)
    {
        return 0;
    }
    // The container is asked with the pet's GUID in place of a role's, which limits the search to
    // what this pet wears.
    for (const uint64_t guid : worn->GetItemGUIDsByRole(petGuid))
    {
        const auto item = worn->getItemInfoByGuid(guid);
        if (item == nullptr || item->Info() == nullptr)
        {
            continue;
        }
        const uint16_t id = item->Info()->id;
        const auto itemRow = itemDataPool::Instance().Get(id);
        const auto equipRow = item_equipDataPool::Instance().Get(id);
        // Any ornament counts here: the pet kind's own key is not compared, so this check works
        // without the scripts.
        if (itemRow != nullptr && itemRow->Type == static_cast<uint8_t>(item_type::item_type_equip) &&
            equipRow != nullptr && equipRow->Type == PET_EQUIP_TYPE && equipRow->SubType == OrnamentSite)
        {
            // The result is the item id of the first ornament found, not a flag, so callers should
            // compare it with 0 rather than 1.
            return id;
        }
    }
    return 0;
}

int32_t PetDataManager::IsPetWearOrnaments(const std::optional<std::string>& petGuid) const
{
    const std::optional<uint64_t> guid =
        PetSupport::ParseGuid("IsPetWearOrnaments", petGuid.value_or(std::string()));
    // A refused text gives 0, the same answer as for a pet without an ornament.
    return guid ? IsPetWearOrnaments(*guid) : 0;
}

std::string PetDataManager::GetEffectMountNodeByModelId(int32_t modelId)
{
    if (const auto row = ModelBoneConfigDataPool::Instance().Get(modelId))
    {
        for (const auto& bone : row->BoneData)
        {
            // The first Spine1 bone in row order decides, and null entries are passed over.
            if (bone != nullptr && bone->BoneType == eModelBoneType::Spine1)
            {
                return bone->NodePath;
            }
        }
    }
    // The fallback node serves both a model without a row and a row without a Spine1 bone, so a
    // name is returned in either case.
    return "Bip001";
}

} // namespace CorvaGame
