// The seat windows' NOTIFY.BattleSeatUpgrade: learning a formation with its book from the bag, feeding
// seat items to the selected formation and activating a formation on the lineup, with the two requests.

#include <string_view>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/app/RequestParam.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/item/ItemDefine.h"
#include "game/team/TeamSeatData.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

constexpr auto MaterialSeat = static_cast<uint8_t>(Logic_define::material_type::material_seat);
constexpr auto ConsumableActiveSeat =
    static_cast<uint8_t>(Logic_define::consumable_type::consumable_active_seat);
constexpr uint8_t LineupSetSeat = 3; // eLineupSetOpeType.LINEUP_SET_SEAT

// The numbers the seat windows send as the first value of the message. Select and SelectToo are
// handled alike, and a number not listed here is ignored.
enum class SeatOperation : int32_t
{
    Learn = 0,
    Select = 3,
    Upgrade = 4,
    Activate = 5,
    SelectToo = 7,
};

// Returns null both for an unknown item and for a material of another type, so callers need a
// single test.
std::shared_ptr<item_material> SeatBook(uint16_t itemId)
{
    const auto row = item_materialDataPool::Instance().Get(itemId);
    return row != nullptr && row->Type == MaterialSeat ? row : nullptr;
}

// The bag's items with data, in the item map's order; none without a bag.
std::vector<TeamSeatHooks::ItemPtr> BagItems()
{
    const TeamSeatHooks& hooks = TeamSeatHooks::Current();
    // An unset hook is an empty std::function, and calling that would throw; it is treated like an
    // absent bag.
    std::optional<std::vector<TeamSeatHooks::ItemPtr>> bag = hooks.BagItems ? hooks.BagItems() : std::nullopt;
    std::vector<TeamSeatHooks::ItemPtr> items;
    // value_or yields a temporary that lives as long as the loop, so its pointers can be moved
    // out.
    for (TeamSeatHooks::ItemPtr& item : bag.value_or(std::vector<TeamSeatHooks::ItemPtr>{}))
    {
        if (item != nullptr)
        {
            items.push_back(std::move(item));
        }
    }
    return items;
}

void ShowMissingBookBox()
{
    GameGeneralScriptUtility::MessageBox(MessageBoxType::DonotNeedSure, "提示", "缺少阵法道具，无法学习！",
                                         "", "", "", MessageBoxStyle::Basic, "确定", "取消", "提示", 130, 46,
                                         "178,92,30,255", 0, "", MessageBoxTimeDownPosition::TopLeft);
}

} // namespace

// A second call changes nothing. Without a bus m_Registered stays false, so a later call can still
// register.
void TeamSeatData::RegisterBusHandlers()
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus(); bus != nullptr && !m_Registered)
    {
        bus->Register(NOTIFY::BattleSeatUpgrade,
                      CorvaFramework::OnMessage(this, &TeamSeatData::OnBattleSeatUpgrade));
        m_Registered = true;
    }
}

void TeamSeatData::Release()
{
    if (!m_Registered)
    {
        return;
    }
    // Cleared even when the bus is already gone, so the destructor's call after an explicit
    // Release does nothing.
    m_Registered = false;
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->UnRegister(NOTIFY::BattleSeatUpgrade,
                        CorvaFramework::OnMessage(this, &TeamSeatData::OnBattleSeatUpgrade));
    }
}

// The first value selects the operation; the second is a seat id, or the item list for Upgrade.
// Values 3 and 2001 select seat 2001, and a following Upgrade then applies to it.
void TeamSeatData::OnBattleSeatUpgrade(const CorvaFramework::BaseMessage& message)
{
    // Numbers read as the typed read converts them: one that does not is logged and reads 0.
    static CorvaFramework::ReceivedValueLine s_unreadable;
    const auto number = [&message](int32_t index)
    { return RequestParam::Converted<int32_t>(s_unreadable, "OnBattleSeatUpgrade", message, index); };
    const auto operation = static_cast<SeatOperation>(number(0));
    switch (operation)
    {
    case SeatOperation::Learn:
    {
        // The seat stays selected even when no book is found and only the message box appears.
        m_CurUpgradeSeatID = static_cast<uint16_t>(number(1));
        uint64_t book = 0;
        if (IsCanLearnSeat(m_CurUpgradeSeatID, book))
        {
            OnReqLearnSeat(m_CurUpgradeSeatID, book);
        }
        else
        {
            ShowMissingBookBox();
        }
        break;
    }
    case SeatOperation::Select:
    case SeatOperation::SelectToo:
        m_CurUpgradeSeatID = static_cast<uint16_t>(number(1));
        break;
    case SeatOperation::Upgrade:
        // The text names only items, so the target is the seat chosen by an earlier Learn or
        // Select.
        UpgradeFromText(message.Get<std::string>(1));
        break;
    case SeatOperation::Activate:
        OnReqActiveSeat(static_cast<uint16_t>(number(1)));
        break;
    default:
        break;
    }
}

bool TeamSeatData::IsCanLearnSeat(uint16_t _CurUpgradeSeatID) const
{
    uint64_t unused = 0;
    return IsCanLearnSeat(_CurUpgradeSeatID, unused);
}

// True when the formation is in the catalogue, is still at level 0 and the bag holds a book for
// exactly this seat id. The first such book in bag order supplies ItemGUID.
bool TeamSeatData::IsCanLearnSeat(uint16_t _CurUpgradeSeatID, uint64_t& ItemGUID) const
{
    // Reset first, so that every false answer leaves 0 behind.
    ItemGUID = 0;
    // FindSeat does not build the catalogue, so the answer is false until something else has built
    // it.
    const SeatPtr seat = FindSeat(_CurUpgradeSeatID);
    if (seat == nullptr || seat->Level != 0)
    {
        return false;
    }
    for (const ItemPtr& item : BagItems())
    {
        if (const auto book = SeatBook(item->id); book != nullptr && book->Seat == _CurUpgradeSeatID)
        {
            ItemGUID = item->guid;
            return true;
        }
    }
    return false;
}

std::vector<TeamSeatData::ItemPtr> TeamSeatData::GetSeatUpgradeItems() const
{
    std::vector<ItemPtr> items;
    for (const ItemPtr& item : BagItems())
    {
        bool seatItem = false;
        // The material table takes precedence: the consumable table is consulted only for an id
        // without a material row.
        if (const auto material = item_materialDataPool::Instance().Get(item->id))
        {
            seatItem = material->Type == MaterialSeat;
        }
        else if (const auto consumable = item_consumableDataPool::Instance().Get(item->id))
        {
            seatItem = consumable->Type == ConsumableActiveSeat;
        }
        if (seatItem)
        {
            items.push_back(item);
        }
    }
    return items;
}

// Experience that one item gives to the target seat. Unknown items and ids outside 16 bits give 0.
int32_t TeamSeatData::GetSeatUpdateExp(int32_t TargetItemID, int32_t UseItemID)
{
    const auto itemId = static_cast<uint16_t>(UseItemID);
    if (UseItemID < 0 || UseItemID > 0xFFFF)
    {
        return 0;
    }
    if (const auto material = item_materialDataPool::Instance().Get(itemId))
    {
        // Dividing by 100 compares formations without their level: target 2003 and book seat 2001
        // both give 20 and yield Att1Min, while target 2101 gives 21 and yields Att2Min.
        return TargetItemID / 100 == material->Seat / 100 ? material->Att1Min : material->Att2Min;
    }
    if (const auto consumable = item_consumableDataPool::Instance().Get(itemId))
    {
        return consumable->Att1Min;
    }
    return 0;
}

// Builds the catalogue if needed, so a selection made before the first build still finds its
// record. Null when nothing is selected.
TeamSeatData::SeatPtr TeamSeatData::GetSelectSeatInfo()
{
    OnInitSeatConfigData();
    return m_CurUpgradeSeatID == 0 ? nullptr : FindSeat(m_CurUpgradeSeatID);
}

// Reads alternating bag sites and amounts: "3,2,7,1" means 2 of the item at site 3 and 1 of the
// item at site 7.
void TeamSeatData::UpgradeFromText(const std::string& text)
{
    const TeamSeatHooks& hooks = TeamSeatHooks::Current();
    if (!hooks.BagItemAtSite)
    {
        return;
    }
    std::vector<std::string_view> parts;
    std::string_view rest(text);
    // The parts are views into text, so they are valid only while it lives; remove_prefix moves
    // past each comma.
    for (size_t comma; (comma = rest.find(',')) != std::string_view::npos; rest.remove_prefix(comma + 1))
    {
        parts.push_back(rest.substr(0, comma));
    }
    // What follows the last comma is a part as well. Empty text leaves one empty part, which forms
    // no pair.
    parts.push_back(rest);

    std::vector<uint64_t> guids;
    std::vector<uint16_t> nums;
    // Steps by pairs and ignores a trailing site without an amount.
    for (size_t i = 0; i + 1 < parts.size(); i += 2)
    {
        uint16_t site = 0;
        uint16_t count = 0;
        // A pair that cannot be read or whose site is empty is skipped alone; the rest still goes
        // out.
        if (!Platform::Runtime::TryParse(parts[i], site))
        {
            continue;
        }
        const ItemPtr item = hooks.BagItemAtSite(site);
        if (item == nullptr || !Platform::Runtime::TryParse(parts[i + 1], count))
        {
            continue;
        }
        // Both lists grow together, which keeps the equal lengths that OnReqUpgradeSeat checks
        // for.
        guids.push_back(item->guid);
        nums.push_back(count);
    }
    if (!guids.empty())
    {
        OnReqUpgradeSeat(m_CurUpgradeSeatID, guids, nums);
    }
}

// Learning uses the same request type as upgrading, with a single book and an amount of 1.
void TeamSeatData::OnReqLearnSeat(uint16_t SeatID, uint64_t ItemGuid)
{
    auto request = NetworkProtocol::LearnSeatReq::Create();
    request->seat_id = SeatID;
    request->num = 1;
    request->guid_array = {ItemGuid};
    request->num_array = {1};
    FeatureSupport::Send(request);
}

void TeamSeatData::OnReqUpgradeSeat(uint16_t SeatID, const std::vector<uint64_t>& GUIDs,
                                    const std::vector<uint16_t>& Nums)
{
    // The wire count is 16 bits and covers both arrays: a count that either array cannot fill is refused.
    if (GUIDs.size() > 0xFFFF || Nums.size() < GUIDs.size())
    {
        CDebug::LogError("seat upgrade refused: " + std::to_string(GUIDs.size()) + " items with " +
                         std::to_string(Nums.size()) + " amounts");
        return;
    }
    CDebug::Log("请求升级阵法：" + std::to_string(SeatID));
    auto request = NetworkProtocol::LearnSeatReq::Create();
    request->seat_id = SeatID;
    // The cast cannot lose anything, because the check above refuses more than 65535 items.
    request->num = static_cast<uint16_t>(GUIDs.size());
    request->guid_array = GUIDs;
    // Amounts beyond the number of items are left out, so num fits both arrays: 2 items with 3
    // amounts send the first 2.
    request->num_array.assign(Nums.begin(), Nums.begin() + static_cast<std::ptrdiff_t>(GUIDs.size()));
    FeatureSupport::Send(request);
}

void TeamSeatData::OnReqActiveSeat(uint16_t SeatID)
{
    CDebug::Log("请求激活阵法：" + std::to_string(SeatID));
    auto request = NetworkProtocol::LineupSetReq::Create();
    request->operation_type = LineupSetSeat;
    // While the lock is on, the seat is set on the other lineup instead of the current one.
    request->lineup_index = m_otherLineupLock ? m_OtherLineupIndex : m_CurLineupIndex;
    request->seat_id = SeatID;
    FeatureSupport::Send(request);
}

} // namespace CorvaGame
