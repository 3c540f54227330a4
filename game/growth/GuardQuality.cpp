// Whether a guard can raise its quality or be called with the bag's items, the red points made of
// these tests, and the guard list in display order.

#include <algorithm>
#include <array>

#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "game/growth/GuardDataManager.h"
#include "game/item/ItemDataManager.h"
#include "tables/skills.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

int64_t BagAmount(uint16_t itemId)
{
    return ItemDataManager::Instance().GetItemAmountByItemId(
        itemId, Logic_define::container_type::container_type_bag);
}

struct QualityTier
{
    uint32_t exp;
    uint16_t item;
    uint16_t amount;
};

// The cost of the next step up from the given quality: quality 0 reads the first set of columns, 2
// the third. From 3 on there is no further step, so the caller gets nothing.
std::optional<QualityTier> TierOf(const guard& row, uint8_t quality)
{
    switch (quality)
    {
    case 0:
        return QualityTier{row.UpExp1, row.UpItem1, row.UpItemNumber1};
    case 1:
        return QualityTier{row.UpExp2, row.UpItem2, row.UpItemNumber2};
    case 2:
        return QualityTier{row.UpExp3, row.UpItem3, row.UpItemNumber3};
    default:
        return std::nullopt;
    }
}

// Type 0 first, then 1, 4, 3, 2; any other type after them all.
int TypeRank(uint8_t type)
{
    static constexpr std::array<int, 5> ranks{0, 1, 4, 3, 2};
    return type < ranks.size() ? ranks[type] : 5;
}

} // namespace

// Needs an active guard, a further tier, enough experience and enough items in the bag, all
// together. With a tier of 400 experience and 5 items, 400 and 5 pass, while 900 experience with 4
// items fails.
bool GuardDataManager::CanUpdateGuardQuality(uint16_t templateId) const
{
    const GuardPtr info = GetGuardInfo_ById(templateId);
    if (info == nullptr || info->is_actived == 0)
    {
        return false;
    }
    const GuardRow row = GuardRowOf(templateId);
    if (row == nullptr)
    {
        return false;
    }
    const std::optional<QualityTier> tier = TierOf(*row, info->quality);
    return tier && info->quality_exp >= static_cast<int64_t>(tier->exp) &&
           BagAmount(tier->item) >= tier->amount;
}

bool GuardDataManager::CanCallGuard(uint16_t templateId) const
{
    const GuardPtr info = GetGuardInfo_ById(templateId);
    if (info == nullptr || info->is_actived != 0)
    {
        return false;
    }
    // Same choice of row as GuardRowOf, spelled out so that the step to level 200 can be logged.
    GuardRow row = guardDataPool::Instance().Get(templateId, 1u);
    if (row == nullptr)
    {
        CDebug::Test("CanCallGuard: no guard row of {0} at level 1", templateId);
        row = guardDataPool::Instance().Get(templateId, 200u);
    }
    if (row == nullptr)
    {
        return false;
    }
    // Items already handed in count together with those in the bag. With 30 needed and 12 handed
    // in, 18 in the bag are enough and 17 are not. The 64-bit sum cannot overflow at such sizes,
    // and the first test spares the bag lookup when the handed-in items suffice.
    const int64_t handedIn = info->active_item_cnt;
    return handedIn >= row->ItemNumber || handedIn + BagAmount(row->UpItem1) >= row->ItemNumber;
}

// Sets the red point of one guard. It can only raise canCallGuard, never lower it, so
// RefreshGuardQualityState has to reset that flag before going through the guards.
void GuardDataManager::RefreshGuardState(uint16_t templateId)
{
    const bool callable = CanCallGuard(templateId);
    const GuardRow row = GuardRowOf(templateId);
    // Without a table row the type is unknown, so both red point maps keep what they held for this
    // guard.
    if (row == nullptr)
    {
        return;
    }
    bool redPoint = false;
    if (callable)
    {
        canCallGuard = true;
        redPoint = true;
    }
    else
    {
        // Calling needs an inactive guard and raising an active one, so the two tests never both
        // hold and one red point can stand for either.
        redPoint = CanUpdateGuardQuality(templateId);
    }
    // Makes the type's inner map on its first guard, so that the lookup on the next line finds
    // one; an existing map is left as it is.
    redPointListDic_GuardType.TryAdd(row->Type, {});
    redPointListDic_GuardType.At(row->Type).Set(templateId, redPoint);
    redPointDic_Guard.Set(templateId, redPoint);
}

// Recomputes the flags and red points for every stored guard. The getters only read these results,
// so they reflect the bag and the records as of the last run.
void GuardDataManager::RefreshGuardQualityState()
{
    canUpdateQuality = false;
    canCallGuard = false;
    for (const uint16_t templateId : guardDic.KeysSnapshot())
    {
        RefreshGuardState(templateId);
        const bool raisable = CanUpdateGuardQuality(templateId);
        // One raisable guard is enough: results of false, true, false leave the flag true.
        canUpdateQuality = canUpdateQuality || raisable;
        updateGuardQualityDic.Set(templateId, raisable);
    }
}

bool GuardDataManager::GetGuardRedPointByTemplateId(uint16_t templateId) const
{
    // A guard that no refresh has reached has no entry and shows no red point.
    const bool* found = redPointDic_Guard.Find(templateId);
    return found != nullptr && *found;
}

bool GuardDataManager::GetUpdateGuardQuality(uint16_t templateId) const
{
    const bool* found = updateGuardQualityDic.Find(templateId);
    return found != nullptr && *found;
}

bool GuardDataManager::ShowMainRedPoint() const
{
    for (const bool redPoint : redPointDic_Guard.Values())
    {
        if (redPoint)
        {
            return true;
        }
    }
    // With no red point set on any guard, the overall quality flag still decides.
    return canUpdateQuality;
}

bool GuardDataManager::ShowRedPoint_GuardType(uint8_t type) const
{
    const auto* points = redPointListDic_GuardType.Find(type);
    if (points == nullptr)
    {
        return false;
    }
    for (const bool redPoint : points->Values())
    {
        if (redPoint)
        {
            return true;
        }
    }
    return false;
}

// Orders by type rank, then higher quality, then lower Pic, then lower Id. The comparison reads
// through the row pointers, so the list must hold no null.
void GuardDataManager::SortGuards(std::vector<GuardRow>& rows) const
{
    // The key of the pairwise order: a type outside 0 to 4 ranks after all, so the order stays strict
    // and weak; stable, so that rows equal on every key keep the table's order.
    const auto quality = [this](const guard& row)
    {
        const GuardPtr info = GetGuardInfo_ById(row.Id);
        // A guard without a status record sorts as quality 0.
        return info != nullptr ? info->quality : uint8_t{0};
    };
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const GuardRow& a, const GuardRow& b)
                     {
                         const int rankA = TypeRank(a->Type);
                         const int rankB = TypeRank(b->Type);
                         if (rankA != rankB)
                         {
                             return rankA < rankB;
                         }
                         const uint8_t qualityA = quality(*a);
                         const uint8_t qualityB = quality(*b);
                         if (qualityA != qualityB)
                         {
                             return qualityA > qualityB;
                         }
                         if (a->Pic != b->Pic)
                         {
                             return a->Pic < b->Pic;
                         }
                         return a->Id < b->Id;
                     });
}

std::optional<std::vector<GuardDataManager::GuardRow>> GuardDataManager::GetGuardList_Have_Sorted() const
{
    const guardDataPool& pool = guardDataPool::Instance();
    const std::vector<uint16_t>& ids = pool.GetAllKey1s();
    const std::vector<uint32_t>& levels = pool.GetAllKey2s();
    // A, B, then the inactive guards by type: T0, T1, T2, T3, T4.
    std::array<std::vector<GuardRow>, 7> groups;
    // Id and level are matched by position, so the shorter list sets the end.
    const size_t pairs = std::min(ids.size(), levels.size());
    for (size_t k = 0; k < pairs; ++k)
    {
        const GuardPtr info = GetGuardInfo_ById(ids[k]);
        if (info == nullptr)
        {
            continue;
        }
        GuardRow row = pool.Get(ids[k], levels[k]);
        if (row == nullptr)
        {
            static CorvaFramework::ReceivedValueLine s_noRow;
            s_noRow.Warning("GetGuardList_Have_Sorted: no guard row of {0} at level {1}", ids[k], levels[k]);
            continue;
        }
        if (info->is_actived == 1)
        {
            // Seats hold GUIDs while rows carry template ids, so each seat is resolved to its
            // status record before comparing.
            const bool inLineup = std::any_of(lineInfo.begin(), lineInfo.end(),
                                              [&](uint64_t guid)
                                              {
                                                  const GuardPtr seated = GteInfoBy_Guid(guid);
                                                  return seated != nullptr && seated->template_id == row->Id;
                                              });
            groups[inLineup ? 0 : 1].push_back(std::move(row));
        }
        else if (row->Type <= 4)
        {
            // The test on the type keeps the index within the seven groups: type 4 lands in group
            // 6. An inactive guard of a higher type is left out of the list.
            groups[2 + row->Type].push_back(std::move(row));
        }
    }
    std::vector<GuardRow> sorted;
    // Lineup guards come first, then the other active ones. The inactive groups follow in the
    // order 2, 3, 6, 5, 4, which is types 0, 1, 4, 3, 2, the same order as TypeRank. Inside an
    // inactive group all types are equal, so quality decides first.
    for (const size_t group : {0u, 1u, 2u, 3u, 6u, 5u, 4u})
    {
        SortGuards(groups[group]);
        sorted.insert(sorted.end(), groups[group].begin(), groups[group].end());
    }
    if (sorted.empty())
    {
        return std::nullopt;
    }
    return sorted;
}

} // namespace CorvaGame
