/*
 * Builds two lists for pet training: guids of fitting items in the bag, and ids of fitting
 * catalogue items the bag lacks. LoadAllEduItems groups the catalogue by kind, and both update
 * methods take their missing ids from it, so while it is empty nothing is reported as missing.
 * Each update scans the bag first, strikes the found ids from the catalogue copy and finally moves
 * one requested item to the front. The two lists are shared state: an update for one purpose
 * overwrites the result of the other.
 */
#include <algorithm>
#include <array>
#include <tuple>

#include "framework/log/CDebug.h"
#include "game/item/ItemDataManager.h"
#include "game/pet/PetDataManager.h"
#include "game/pet/PetSupport.h"
#include "platform/runtime/NumberText.h"
#include "tables/items.h"
#include "tables/skills.h"

namespace CorvaGame
{

namespace
{

using CorvaFramework::CDebug;
using Logic_define::container_type;

// The kinds the training order lists, in their order; every other kind follows them.
constexpr std::array<int32_t, 6> TrainingOrder{1, 6, 3, 4, 2, 7};
// One past the last listed index, here 6, so an unlisted kind sorts behind the listed ones.
constexpr int32_t UnlistedRank = static_cast<int32_t>(TrainingOrder.size());
// Material ids without a row read as an unlisted kind no row can bear.
constexpr int32_t NoKind = 256;

// The rank is the position in TrainingOrder, not the kind's number: kind 6 gives 1, kind 2 gives
// 4, and kind 5, which is not listed, gives 6.
int32_t RankOf(int32_t kind)
{
    const auto found = std::find(TrainingOrder.begin(), TrainingOrder.end(), kind);
    return found != TrainingOrder.end() ? static_cast<int32_t>(found - TrainingOrder.begin()) : UnlistedRank;
}

int32_t KindOf(uint32_t itemId)
{
    // The table is keyed by 16-bit ids. Without this check the cast would wrap, and id 65537 would
    // read the row of id 1.
    if (itemId > UINT16_MAX)
    {
        return NoKind;
    }
    const auto row = item_materialDataPool::Instance().Get(static_cast<uint16_t>(itemId));
    return row != nullptr ? row->SubType : NoKind;
}

// A total order that agrees with CompareTo wherever CompareTo orders two ids, and keeps unlisted kinds
// grouped by kind.
std::tuple<int32_t, int32_t, uint32_t> TrainingKey(uint32_t itemId)
{
    const int32_t kind = KindOf(itemId);
    // Tuples compare left to right: rank, then kind, then id. Kinds 5 and 8 share rank 6, so the
    // kind in second place keeps their items from mixing.
    return {RankOf(kind), kind, itemId};
}

// The training material row of a bag item, or null.
std::shared_ptr<item_material> TrainingRowOf(const ItemData& item)
{
    if (item.Info() == nullptr)
    {
        return nullptr;
    }
    auto row = item_materialDataPool::Instance().Get(item.Info()->id);
    return row != nullptr && row->Type == PetDataManager::PET_TRAINING ? row : nullptr;
}

// Every slot of the bag, 0 to limitMax - 1.
template <class Visit> void ForEachBagItem(const Bag& bag, Visit&& visit)
{
    for (int32_t slot = 0; slot < bag.limitMax; ++slot)
    {
        // The local shared pointer keeps the item alive while it is visited; slots that yield null
        // are skipped.
        if (const std::shared_ptr<ItemData> item = bag.getItemInfoByIndex(slot))
        {
            visit(*item);
        }
    }
}

uint32_t IdOfGuid(uint64_t guid)
{
    return ItemDataManager::Instance().GetItemIdByGuid(guid);
}

// Erases each occurrence of an owned id. Several stacks of one item are harmless, as the later
// passes find nothing left to erase.
void RemoveOwned(std::vector<uint32_t>& ids, const std::vector<uint64_t>& owned)
{
    for (const uint64_t guid : owned)
    {
        const uint32_t id = IdOfGuid(guid);
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    }
}

void SortByTrainingOrder(std::vector<uint32_t>& ids)
{
    std::stable_sort(ids.begin(), ids.end(),
                     [](uint32_t a, uint32_t b) { return TrainingKey(a) < TrainingKey(b); });
}

void SortByTrainingOrder(std::vector<uint64_t>& guids)
{
    // Each key costs a guid lookup and a table lookup, so it is computed once per guid instead of
    // in each comparison. Comparing the key alone leaves stacks of the same item in bag order.
    std::vector<std::pair<std::tuple<int32_t, int32_t, uint32_t>, uint64_t>> keyed;
    keyed.reserve(guids.size());
    for (const uint64_t guid : guids)
    {
        keyed.emplace_back(TrainingKey(IdOfGuid(guid)), guid);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
    {
        guids[i] = keyed[i].second;
    }
}

// An id of 0 asks for no item. The partition is stable, so the rest keep their order: ids 5, 9, 7
// with 7 requested become 7, 5, 9.
void ToFront(std::vector<uint64_t>& guids, std::vector<uint32_t>& ids, uint16_t toTopItemId)
{
    if (toTopItemId == 0)
    {
        return;
    }
    std::stable_partition(guids.begin(), guids.end(),
                          [toTopItemId](uint64_t guid) { return IdOfGuid(guid) == toTopItemId; });
    std::stable_partition(ids.begin(), ids.end(), [toTopItemId](uint32_t id) { return id == toTopItemId; });
}

} // namespace

void PetDataManager::LoadAllEduItems()
{
    if (!m_EduItems.empty())
    {
        return;
    }
    // Indexing creates an empty list for each kind. The map is then no longer empty even if no row
    // qualifies, which is what makes later calls return at the top.
    for (int32_t kind = 0; kind < static_cast<int32_t>(PetEduSubType::EduSubType_Count); ++kind)
    {
        m_EduItems[static_cast<PetEduSubType>(kind)];
    }
    const item_materialDataPool& pool = item_materialDataPool::Instance();
    for (const uint16_t key : pool.GetAllKeys())
    {
        const auto row = pool.Get(key);
        if (row == nullptr || row->Type != PET_TRAINING)
        {
            continue;
        }
        // Rows without an item row, or with a Silhouette of 0, stay out of the catalogue and so
        // are not reported as missing. Bag items are not put to this test.
        const auto itemRow = itemDataPool::Instance().Get(row->Id);
        if (itemRow == nullptr || itemRow->Silhouette == 0)
        {
            continue;
        }
        const int32_t kind = row->SubType;
        // Kinds 1 to 8 are pooled in one list; the same range is tested for bag items in
        // UpdateItemList, and the two must change together.
        if (kind >= 1 && kind <= 8)
        {
            m_EduItems[PetEduSubType::EduSubType_Edu].push_back(row->Id);
        }
        else if (kind == 0 || (kind >= 9 && kind < static_cast<int32_t>(PetEduSubType::EduSubType_Count)))
        {
            m_EduItems[static_cast<PetEduSubType>(kind)].push_back(row->Id);
        }
        else
        {
            CDebug::Test("{0}这个类型在宠物培养subType的枚举中尚未定义", std::to_string(kind));
        }
    }
}

void PetDataManager::UpdateItemList(PetEduSubType subtype, uint16_t toTopItemId)
{
    m_vecItems->clear();
    const auto bag = ItemDataManager::Instance().GetBag(container_type::container_type_bag);
    if (bag == nullptr)
    {
        return;
    }
    const bool all = subtype == PetEduSubType::EduSubType_Edu;
    const bool bind = subtype == PetEduSubType::EduSubType_Skill_Bind;
    // Narrowed to eight bits to be compared with the row's SubType.
    const auto wanted = static_cast<uint8_t>(static_cast<int32_t>(subtype) & 0xFF);
    ForEachBagItem(*bag,
                   [&](const ItemData& item)
                   {
                       const auto row = TrainingRowOf(item);
                       if (row == nullptr)
                       {
                           return;
                       }
                       // The bind list also takes unbound items, while the pooled list takes the
                       // whole range 1 to 8; any other subtype must match exactly.
                       const bool take =
                           all ? row->SubType >= 1 && row->SubType <= 8
                               : row->SubType == wanted ||
                                     (bind && row->SubType == static_cast<uint8_t>(
                                                                  PetEduSubType::EduSubType_Skill_Unbind));
                       if (take)
                       {
                           m_vecItems->push_back(item.guid);
                       }
                   });
    // Returns a copy, so striking owned ids from it leaves m_EduItems intact for the next call.
    const auto catalogue = [this](PetEduSubType kind)
    {
        const auto found = m_EduItems.find(kind);
        return found != m_EduItems.end() ? found->second : std::vector<uint32_t>();
    };
    std::vector<uint32_t> missing = catalogue(subtype);
    RemoveOwned(missing, *m_vecItems);
    if (all)
    {
        SortByTrainingOrder(*m_vecItems);
        SortByTrainingOrder(missing);
    }
    else if (bind)
    {
        // Missing unbound items go behind the missing bound ones; this list is not sorted by
        // training order.
        std::vector<uint32_t> unbind = catalogue(PetEduSubType::EduSubType_Skill_Unbind);
        RemoveOwned(unbind, *m_vecItems);
        missing.insert(missing.end(), unbind.begin(), unbind.end());
    }
    // The training-kind build makes the missing list a new one; a kept old list keeps the last build.
    m_vecNotGainItems = std::make_shared<std::vector<uint32_t>>(std::move(missing));
    // Must follow the sorting, which would otherwise move the requested item back to its ranked
    // place.
    ToFront(*m_vecItems, *m_vecNotGainItems, toTopItemId);
}

void PetDataManager::UpdateRestoreItemList(uint16_t petId, uint16_t toTopItemId)
{
    m_vecItems->clear();
    // Both lists are emptied before the early returns, so an unknown pet or a missing bag leaves
    // no result of an earlier pet behind.
    m_vecNotGainItems->clear();
    std::shared_ptr<pet> base;
    // The first row of level 0 or 1 supplies the three kinds; later rows are not looked at.
    for (const auto& row : petDataPool::Instance().GetByKey1(petId))
    {
        if (row != nullptr && (row->Level == 0 || row->Level == 1))
        {
            base = row;
            break;
        }
    }
    if (base == nullptr)
    {
        return;
    }
    // A kind of 0 names no kind.
    const std::array<uint32_t, 3> kinds{base->ResetPetItem, base->ResetPetItem2, base->Extra1};
    const auto bag = ItemDataManager::Instance().GetBag(container_type::container_type_bag);
    if (bag == nullptr)
    {
        return;
    }
    ForEachBagItem(*bag,
                   [&](const ItemData& item)
                   {
                       // Kind 0 is refused explicitly, because an unused entry in kinds is also 0
                       // and would match it.
                       const auto row = TrainingRowOf(item);
                       if (row != nullptr && row->SubType != 0 &&
                           std::find(kinds.begin(), kinds.end(), row->SubType) != kinds.end())
                       {
                           m_vecItems->push_back(item.guid);
                       }
                   });
    std::vector<uint32_t> missing;
    for (const uint32_t kind : kinds)
    {
        if (kind == 0 || kind > static_cast<uint32_t>(INT32_MAX))
        {
            continue;
        }
        // A lookup with find adds no entry for a kind the catalogue does not know.
        if (auto found = m_EduItems.find(static_cast<PetEduSubType>(kind)); found != m_EduItems.end())
        {
            missing.insert(missing.end(), found->second.begin(), found->second.end());
        }
    }
    RemoveOwned(missing, *m_vecItems);
    // Appended to the emptied list itself.
    m_vecNotGainItems->insert(m_vecNotGainItems->end(), missing.begin(), missing.end());
    ToFront(*m_vecItems, *m_vecNotGainItems, toTopItemId);
}

int32_t PetDataManager::CompareTo(uint64_t itemGuidA, uint64_t itemGuidB) const
{
    return CompareTo(IdOfGuid(itemGuidA), IdOfGuid(itemGuidB));
}

// Unlisted items of different kinds compare as 0, so equality is not transitive: with ids 10 and
// 12 of kind 5 and id 11 of kind 8, 10 equals 11 and 11 equals 12, yet 10 comes before 12. Sorting
// therefore goes through TrainingKey.
int32_t PetDataManager::CompareTo(uint32_t itemIdM, uint32_t itemIdN)
{
    if (itemIdM == itemIdN)
    {
        return 0;
    }
    const int32_t kindM = KindOf(itemIdM);
    const int32_t kindN = KindOf(itemIdN);
    if (kindM == kindN)
    {
        return itemIdN < itemIdM ? 1 : -1;
    }
    const int32_t rankM = RankOf(kindM);
    const int32_t rankN = RankOf(kindN);
    if (rankM == UnlistedRank && rankN == UnlistedRank)
    {
        return 0;
    }
    // The ranks cannot be equal here: the kinds differ, at least one is listed, and listed kinds
    // have distinct ranks.
    return rankM < rankN ? -1 : 1;
}

// An unknown pet and an item not yet recorded for it both read as 0, and the lookup adds no entry.
int32_t PetDataManager::GetItemUseCount(uint64_t petGuid, uint16_t itemId) const
{
    const auto pet = m_mapItemUseInfo.find(petGuid);
    if (pet == m_mapItemUseInfo.end())
    {
        return 0;
    }
    const auto item = pet->second.find(itemId);
    return item != pet->second.end() ? item->second : 0;
}

// A text that is no GUID is the calling script's mistake: the runtime's parse throws, and the script
// sees the error.
int32_t PetDataManager::GetItemUseCount(const std::optional<std::string>& petGuid, uint16_t itemId) const
{
    return GetItemUseCount(Platform::Runtime::Parse<uint64_t>(petGuid.value_or(std::string())), itemId);
}

} // namespace CorvaGame
