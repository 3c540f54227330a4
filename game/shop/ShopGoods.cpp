// The shop's goods records and their pools, the open shop's copy of a shop message, the goods the windows
// read, the default selection and a pet shop's goods by carry level.

#include <algorithm>
#include <stdexcept>
#include <string>

#include "framework/base/ClassStatic.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "game/item/ItemPools.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/shop/ShopDataManager.h"
#include "protocol/messages/gs_shop.h"
#include "tables/skills.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

// The goods pools, class-wide and put back to new between tests; they keep as many idle records as
// the item pools do.
struct ShopPools
{
    CorvaFramework::ObjectPool<m_SHOP_ITEM_INFO> goods = m_SHOP_ITEM_INFO::ResettingPool(ItemPools::MaxIdle);
    CorvaFramework::ObjectPool<m_Faction_SHOP_ITEM_INFO> factionGoods =
        m_Faction_SHOP_ITEM_INFO::ResettingPool(ItemPools::MaxIdle);
};

ShopPools& Pools()
{
    return CorvaFramework::ClassStatic<ShopPools>();
}

template <class Record> void CleanAll(std::vector<std::shared_ptr<Record>>& records)
{
    // Taken out first, so the list is empty whatever a release does.
    std::vector<std::shared_ptr<Record>> taken;
    // The swap hands the caller's list over whole and leaves it a fresh empty vector. Clean then
    // acts on the record itself, not on this list's share of it, so a record that another list
    // still holds by shared_ptr is cleaned for that list too.
    taken.swap(records);
    for (const std::shared_ptr<Record>& record : taken)
    {
        if (record != nullptr)
        {
            record->Clean();
        }
    }
}

} // namespace

// ---- goods records -------------------------------------------------------------------------------------

CorvaFramework::ObjectPool<m_SHOP_ITEM_INFO>& m_SHOP_ITEM_INFO::Pool()
{
    return Pools().goods;
}

// Copies the message's fields into a record of the client's own, so the shop's list does not hold
// on to the message. A field added to the record needs a line here and one in Reset.
std::shared_ptr<m_SHOP_ITEM_INFO> m_SHOP_ITEM_INFO::Create(const NetworkProtocol::SHOP_ITEM_INFO& info)
{
    std::shared_ptr<m_SHOP_ITEM_INFO> copy = Create();
    copy->id = info.id;
    copy->num = info.num;
    copy->last_refresh_time = info.last_refresh_time;
    copy->refresh_time = info.refresh_time;
    copy->price = info.price;
    copy->discount = info.discount;
    return copy;
}

// Zeroes each field that Create fills. A field left out here could carry its old value into the
// next good that uses the record.
void m_SHOP_ITEM_INFO::Reset(m_SHOP_ITEM_INFO& info)
{
    info.id = 0;
    info.num = 0;
    info.last_refresh_time = 0;
    info.refresh_time = 0;
    info.price = 0;
    info.discount = 0;
}

CorvaFramework::ObjectPool<m_Faction_SHOP_ITEM_INFO>& m_Faction_SHOP_ITEM_INFO::Pool()
{
    return Pools().factionGoods;
}

// A faction good is paid in gold_bind and contribution, so unlike a plain good it carries no
// price, discount or refresh times.
std::shared_ptr<m_Faction_SHOP_ITEM_INFO>
m_Faction_SHOP_ITEM_INFO::Create(const NetworkProtocol::FACTION_SHOP_ITEM_INFO& info)
{
    std::shared_ptr<m_Faction_SHOP_ITEM_INFO> copy = Create();
    copy->id = info.id;
    copy->num = info.num;
    copy->gold_bind = info.gold_bind;
    copy->contribution = info.contribution;
    return copy;
}

void m_Faction_SHOP_ITEM_INFO::Reset(m_Faction_SHOP_ITEM_INFO& info)
{
    info.id = 0;
    info.num = 0;
    info.gold_bind = 0;
    info.contribution = 0;
}

// ---- the open shop -------------------------------------------------------------------------------------

void ShopInfo::Clear()
{
    // The counts go to zero along with the lists, because readers such as GoodsCount take the
    // smaller of the two and both must say that nothing is open.
    select_item_id = 0;
    shop_id = 0;
    shop_type = 0;
    cost_type = 0;
    item_count = 0;
    buy_back_item_count = 0;
    reset_count = 0;
    CleanAll(item_list);
    CleanAll(buy_back_item_list);
    CleanAll(factionItem_list);
}

// Clears first, since both loops below append. The faction goods list is emptied by that as well
// and stays empty, as this message fills only the plain goods and the buy-back items.
void ShopInfo::SetShopInfo(const NetworkProtocol::TradeNpcShopNtf& protocol)
{
    Clear();
    shop_id = protocol.shop_id;
    shop_type = protocol.shop_type;
    cost_type = protocol.cost_type;
    select_item_id = protocol.select_item_id;
    // Neither the count nor the list is taken alone: a count of 5 with 3 carried entries reads 3,
    // and a count of 2 with 3 carried entries reads the first 2.
    const size_t goods = std::min<size_t>(protocol.item_count, protocol.item_list.size());
    for (size_t i = 0; i < goods; ++i)
    {
        // A null entry is dropped and the later goods close up, so an index into item_list can be
        // lower than the good's index in the message.
        if (protocol.item_list[i] != nullptr)
        {
            item_list.push_back(m_SHOP_ITEM_INFO::Create(*protocol.item_list[i]));
        }
    }
    // The count is taken again from what was copied, so it agrees with the list. With 5 announced,
    // 4 carried and one of those null, it becomes 3.
    item_count = static_cast<uint8_t>(item_list.size());
    const size_t buyBack = std::min<size_t>(protocol.buy_back_item_count, protocol.buy_back_item_list.size());
    for (size_t i = 0; i < buyBack; ++i)
    {
        if (protocol.buy_back_item_list[i] != nullptr)
        {
            buy_back_item_list.push_back(m_ITEM_INFO::Create(*protocol.buy_back_item_list[i]));
        }
    }
    buy_back_item_count = static_cast<uint8_t>(buy_back_item_list.size());
    // The clipped count differs from the announced one only when the message carries too few
    // entries. Entries beyond the count, and null ones, raise no line.
    if (goods != protocol.item_count || buyBack != protocol.buy_back_item_count)
    {
        static CorvaFramework::ReceivedValueLine s_short;
        s_short.Error("TradeNpcShopNtf: shop {0} counts {1} goods and {2} buy-back items but carries {3} "
                      "and {4}; the carried ones are kept",
                      shop_id, static_cast<int32_t>(protocol.item_count),
                      static_cast<int32_t>(protocol.buy_back_item_count),
                      static_cast<int64_t>(protocol.item_list.size()),
                      static_cast<int64_t>(protocol.buy_back_item_list.size()));
    }
}

// ---- goods the windows read ----------------------------------------------------------------------------

size_t ShopDataManager::GoodsCount() const
{
    // The smaller of count and list size, so that a loop up to this value may index item_list
    // without a further check.
    return std::min<size_t>(m_ShopData.item_count, m_ShopData.item_list.size());
}

// Empties what is derived from m_ShopData and leaves m_ShopData alone. It has to come before
// AnalyzePetInfo and FillBuyBackList on a new shop, since both append to what they find.
void ShopDataManager::ForgetShopViews()
{
    m_PetInfos.Clear();
    m_CarryLevels->clear();
    m_BuyBackList.clear();
}

// The index counts from 0 and is held against the list's size alone. Anything outside, negative
// included, gives null rather than an error.
ShopDataManager::GoodPtr ShopDataManager::GetItemInfoByIndex(int32_t index) const
{
    const auto& goods = m_ShopData.item_list;
    return index >= 0 && static_cast<size_t>(index) < goods.size() ? goods[static_cast<size_t>(index)]
                                                                   : nullptr;
}

// Searches in list order and returns the first match, so if two goods share an id the later one
// can't be reached this way.
ShopDataManager::GoodPtr ShopDataManager::GetItemInfoById(int32_t id) const
{
    for (const auto& good : m_ShopData.item_list)
    {
        if (good != nullptr && good->id == id)
        {
            return good;
        }
    }
    return nullptr;
}

// item_count serves the faction goods too, so an index must lie below both that count and the
// list's size.
ShopDataManager::FactionGoodPtr ShopDataManager::GetFactionShopItemInfoByIndex(int32_t index) const
{
    const auto& goods = m_ShopData.factionItem_list;
    const size_t count = std::min<size_t>(m_ShopData.item_count, goods.size());
    return index >= 0 && static_cast<size_t>(index) < count ? goods[static_cast<size_t>(index)] : nullptr;
}

// Reads the manager's own m_BuyBackList, not the list in m_ShopData, so it finds nothing until
// FillBuyBackList has run.
ShopDataManager::ItemInfoPtr ShopDataManager::GetBuyBackItemInfoByIndex(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_BuyBackList.size()
               ? m_BuyBackList[static_cast<size_t>(index)]
               : nullptr;
}

// ---- default selection ---------------------------------------------------------------------------------

void ShopDataManager::SortByDefaultId()
{
    // An id of 0 stands for no default selection, and the goods keep the order they came in.
    if (m_DefaultSelectItemID == 0)
    {
        return;
    }
    auto& goods = m_ShopData.item_list;
    const auto found = std::find_if(goods.begin(), goods.end(),
                                    [this](const auto& good)
                                    { return good != nullptr && good->id == m_DefaultSelectItemID; });
    if (found != goods.end())
    {
        // Rotating moves the default good to the front and keeps the others in their order, which
        // a swap would not: A, B, C, D with C as default becomes C, A, B, D.
        std::rotate(goods.begin(), found, found + 1);
    }
}

// Counts from 1, unlike GetItemInfoByIndex, which counts from 0. The answer is also 1 when there
// is no default or the shop lacks it, so 1 does not prove that the default good was found.
int32_t ShopDataManager::GetDefaultSelectItemIndex() const
{
    if (m_DefaultSelectItemID == 0)
    {
        return 1;
    }
    const size_t count = GoodsCount();
    for (size_t i = 0; i < count; ++i)
    {
        const auto& good = m_ShopData.item_list[i];
        if (good != nullptr && good->id == m_DefaultSelectItemID)
        {
            return static_cast<int32_t>(i) + 1;
        }
    }
    return 1;
}

// Gives three numbers: the carry level, the level's place in m_CarryLevels and the good's place
// within its level, both places from 1. With levels 5, 15 and 25 and the default as second pet of
// level 15, the answer is 15, 2, 2. It is empty when there is no default or no pet matches.
std::vector<int32_t> ShopDataManager::GetDefaultPetSelectIndex() const
{
    if (m_DefaultSelectItemID == 0)
    {
        return {};
    }
    for (const auto& [level, goods] : m_PetInfos)
    {
        for (size_t i = 0; i < goods.size(); ++i)
        {
            // No null check is needed for goods that AnalyzePetInfo grouped, because it skips null
            // ones.
            if (goods[i]->id != m_DefaultSelectItemID)
            {
                continue;
            }
            const auto place = std::find(m_CarryLevels->begin(), m_CarryLevels->end(), level);
            return {static_cast<int32_t>(level), static_cast<int32_t>(place - m_CarryLevels->begin()) + 1,
                    static_cast<int32_t>(i) + 1};
        }
    }
    return {};
}

// ---- pet goods by carry level --------------------------------------------------------------------------

void ShopDataManager::AnalyzePetInfo()
{
    // Adds to m_PetInfos without emptying it, so a second run with no ForgetShopViews in between
    // would list the pets twice.
    const size_t count = GoodsCount();
    for (size_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<m_SHOP_ITEM_INFO>& good = m_ShopData.item_list[i];
        if (good == nullptr)
        {
            continue;
        }
        const auto row = petDataPool::Instance().GetOnce(good->id);
        if (row == nullptr)
        {
            static CorvaFramework::ReceivedValueLine s_noRow;
            s_noRow.Warning("pet shop {0}: pet {1} has no pet row; the good is not shown", m_ShopData.shop_id,
                            good->id);
            continue;
        }
        // The first pet of a level creates its group and enters the level in m_CarryLevels; later
        // ones only join the group. That keeps each level in m_CarryLevels once. Pets of levels
        // 15, 5, 15 give a group of two and a group of one, and the levels 5, 15 after the sort.
        if (GoodList* level = m_PetInfos.Find(row->CarryLevel))
        {
            level->push_back(good);
        }
        else
        {
            m_PetInfos.Add(row->CarryLevel, GoodList{good});
            m_CarryLevels->push_back(row->CarryLevel);
        }
    }
    // Sorted last, so a level's index follows its height and not the order in which the shop sent
    // its pets.
    std::sort(m_CarryLevels->begin(), m_CarryLevels->end());
}

int32_t ShopDataManager::GetPetCountByLevel(uint32_t carryLevel) const
{
    const GoodList* goods = m_PetInfos.Find(carryLevel);
    return goods != nullptr ? static_cast<int32_t>(goods->size()) : 0;
}

// The two kinds of miss differ: a level without pets gives null, while an index outside an
// existing level's pets throws. Callers should keep the index below GetPetCountByLevel.
ShopDataManager::GoodPtr ShopDataManager::GetPetInfoByIndex(uint32_t carryLevel, int32_t index) const
{
    const GoodList* goods = m_PetInfos.Find(carryLevel);
    if (goods == nullptr)
    {
        return nullptr;
    }
    if (index < 0 || static_cast<size_t>(index) >= goods->size())
    {
        throw std::out_of_range("GetPetInfoByIndex: index " + std::to_string(index) + " outside the " +
                                std::to_string(goods->size()) + " pets of carry level " +
                                std::to_string(carryLevel));
    }
    return (*goods)[static_cast<size_t>(index)];
}

// Counts from 0, whereas GetDefaultPetSelectIndex reports the level's place from 1. An index
// outside the list throws, as 0 could be mistaken for a level.
uint32_t ShopDataManager::GetPetCarryLevelByIndex(int32_t index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_CarryLevels->size())
    {
        throw std::out_of_range("GetPetCarryLevelByIndex: index " + std::to_string(index) + " outside the " +
                                std::to_string(m_CarryLevels->size()) + " carry levels");
    }
    return (*m_CarryLevels)[static_cast<size_t>(index)];
}

// ---- buy-back list -------------------------------------------------------------------------------------

void ShopDataManager::FillBuyBackList()
{
    const size_t count =
        std::min<size_t>(m_ShopData.buy_back_item_count, m_ShopData.buy_back_item_list.size());
    // The entries are shared with m_ShopData, not copied. The end is limited by the list's size as
    // well as the count, so the iterator can't pass the end.
    m_BuyBackList.insert(m_BuyBackList.end(), m_ShopData.buy_back_item_list.begin(),
                         m_ShopData.buy_back_item_list.begin() + static_cast<std::ptrdiff_t>(count));
}

} // namespace CorvaGame
