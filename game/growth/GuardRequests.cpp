// The windows' guard requests turned into wire requests, the hand-in window, and the answers of the
// guard and lineup operations.

#include <algorithm>
#include <type_traits>

#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/FeatureSupport.h"
#include "game/growth/GuardDataManager.h"
#include "game/growth/GuardSupport.h"
#include "game/item/ItemDataManager.h"
#include "game/role/core/FightState.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/skills.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace GuardSupport;
using container_type = Logic_define::container_type;

namespace
{

// One submission holds at most this many items: its count travels in 16 bits.
constexpr size_t MaxSubmitEntries = 0xFFFF;

using FeatureSupport::Send;

// Turns TryParse's success flag into an optional, so a caller can tell a parsed 0 from a text that
// did not parse. T is the type of the wire field the number is meant for, so callers do no
// narrowing of their own.
template <class T> std::optional<T> ParseNumber(std::string_view text)
{
    T value{};
    if (!Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

// Parameter `index` as T: a decimal text or a whole number in range. A GUID never comes from a
// floating-point value, which could not hold every 64-bit GUID. None when missing or unfit.
template <class T> std::optional<T> Param(const CorvaFramework::BaseMessage& message, int32_t index)
{
    const Platform::Runtime::Boxed& value = message.Get(index);
    if (value.IsNull())
    {
        return std::nullopt;
    }
    // Texts take the parser and never reach ConvertParam, so a list piece and a single text
    // parameter are read by the same rule.
    if (const std::string* text = value.AsString())
    {
        return ParseNumber<T>(*text);
    }
    // A double holds whole numbers exactly only up to 2^53: 9007199254740993 would arrive as
    // 9007199254740992 and name another guard or item. Narrower types have no such gap, so for
    // them a floating-point value goes on to ConvertParam.
    if (value.PlainIf<float>() != nullptr || value.PlainIf<double>() != nullptr)
    {
        if constexpr (std::is_same_v<T, uint64_t>)
        {
            return std::nullopt;
        }
    }
    // ConvertParam reports an unfit value by throwing. Catching it here makes that case look like
    // a missing parameter, so the handlers need a single check.
    try
    {
        return CorvaFramework::ConvertParam<T>(value);
    }
    catch (const std::exception&)
    {
        return std::nullopt;
    }
}

// Only a null counts as missing. A number is accepted through its text form, and an empty text
// comes back as present, so a handler that needs content must test for empty itself, as
// OnSubmitItem does.
std::optional<std::string> TextParam(const CorvaFramework::BaseMessage& message, int32_t index)
{
    const Platform::Runtime::Boxed& value = message.Get(index);
    if (value.IsNull())
    {
        return std::nullopt;
    }
    return value.ToString();
}

void ParameterError(std::string_view handler, int32_t index)
{
    CDebug::LogError("{0}: parameter {1} is missing or not a number of its kind; nothing is sent",
                     std::string(handler), index);
}

// Every piece as T; none when one does not parse.
template <class T>
std::optional<std::vector<T>> ParsePieces(const std::vector<std::string_view>& pieces, size_t count)
{
    // The loop indexes pieces without a check, so count must not exceed pieces.size().
    // OnGuardTrainReq compares the sizes first; OnSubmitItem passes the size itself.
    std::vector<T> values;
    values.reserve(count);
    for (size_t i = 0; i < count; ++i)
    {
        // One bad piece drops the whole list. Skipping it would shift the later entries and pair
        // GUIDs with the wrong amounts.
        const std::optional<T> value = ParseNumber<T>(pieces[i]);
        if (!value)
        {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

} // namespace

// Parameters are the guard's GUID and the operation type. The operation's value is passed on
// unchecked; only its 8-bit range is enforced by the read.
void GuardDataManager::OnGuardOperate(const CorvaFramework::BaseMessage& message)
{
    const std::optional<uint64_t> guid = Param<uint64_t>(message, 0);
    const std::optional<uint8_t> operation = Param<uint8_t>(message, 1);
    if (!guid || !operation)
    {
        // When both are unfit, the GUID's index 0 is the one logged.
        ParameterError("OnGuardOperate", !guid ? 0 : 1);
        return;
    }
    auto request = NetworkProtocol::GuardOpeReq::Create();
    request->guard_guid = *guid;
    request->operation_type = *operation;
    Send(request);
}

// Reads six parameters by fixed position and sends only when all are present. An empty lineup name
// is accepted, since TextParam refuses only null.
void GuardDataManager::OnGuardLineUpOperate(const CorvaFramework::BaseMessage& message)
{
    const std::optional<uint8_t> operation = Param<uint8_t>(message, 0);
    const std::optional<uint8_t> index = Param<uint8_t>(message, 1);
    const std::optional<std::string> name = TextParam(message, 2);
    const std::optional<uint16_t> seat = Param<uint16_t>(message, 3);
    const std::optional<uint64_t> first = Param<uint64_t>(message, 4);
    const std::optional<uint64_t> second = Param<uint64_t>(message, 5);
    // The flags must stay in parameter order, because the offset of the first false one is logged
    // as the parameter index: a missing name is the third flag, so index 2.
    const bool ok[] = {operation.has_value(), index.has_value(), name.has_value(),
                       seat.has_value(),      first.has_value(), second.has_value()};
    if (const auto bad = std::find(std::begin(ok), std::end(ok), false); bad != std::end(ok))
    {
        ParameterError("OnGuardLineUpOperate", static_cast<int32_t>(bad - std::begin(ok)));
        return;
    }
    auto request = NetworkProtocol::LineupSetReq::Create();
    request->operation_type = *operation;
    request->lineup_index = *index;
    request->lineup_name = *name;
    request->seat_id = *seat;
    request->guid = *first;
    request->guid2 = *second;
    Send(request);
}

// Parameters are the guard's GUID, the type, the number of items, and two texts of item GUIDs and
// amounts joined by '_'. Everything is checked before the request is built, so a refused call
// sends nothing and shows no bubble.
void GuardDataManager::OnGuardTrainReq(const CorvaFramework::BaseMessage& message)
{
    const std::optional<uint64_t> guid = Param<uint64_t>(message, 0);
    const std::optional<uint8_t> type = Param<uint8_t>(message, 1);
    const std::optional<uint16_t> num = Param<uint16_t>(message, 2);
    const std::optional<std::string> guidTexts = TextParam(message, 3);
    const std::optional<std::string> amountTexts = TextParam(message, 4);
    if (!guid || !type || !num || !guidTexts || !amountTexts)
    {
        ParameterError("OnGuardTrainReq", !guid ? 0 : !type ? 1 : !num ? 2 : !guidTexts ? 3 : 4);
        return;
    }
    // num entries are read from each list; a list shorter than num refuses the request, as a missing
    // parameter does, rather than sending fewer items than the window asked for.
    const std::vector<std::string_view> guidPieces = Split(*guidTexts, '_');
    // The pieces are views into guidTexts and amountTexts, which must stay alive and unchanged
    // until both lists are parsed.
    const std::vector<std::string_view> amountPieces = Split(*amountTexts, '_');
    const size_t count = *num;
    // Extra pieces are ignored: a num of 2 with "11_12_13" reads 11 and 12. A num of 0 always
    // passes, as Split gives at least one piece, and sends empty lists.
    if (guidPieces.size() < count || amountPieces.size() < count)
    {
        CDebug::LogError("OnGuardTrainReq: fewer item GUIDs or amounts than {0}; nothing is sent", count);
        return;
    }
    const auto guids = ParsePieces<uint64_t>(guidPieces, count);
    const auto amounts = ParsePieces<uint16_t>(amountPieces, count);
    if (!guids || !amounts)
    {
        CDebug::LogError("OnGuardTrainReq: an item GUID or amount is not a number; nothing is sent");
        return;
    }

    auto request = NetworkProtocol::GuardTrainReq::Create();
    request->guard_guid = *guid;
    request->type = *type;
    request->num = static_cast<uint16_t>(count);
    request->item_guid_array = *guids;
    request->item_num_array = *amounts;

    // Only the experience item is reported; its total is kept in 64 bits.
    uint64_t expItemTotal = 0;
    // Kept apart from the total, because an experience item with amount 0 is still found; the zero
    // experience then suppresses the bubble below.
    bool hasExpItem = false;
    const ItemDataManager& items = ItemDataManager::Instance();
    for (size_t j = 0; j < count; ++j)
    {
        if (items.GetItemIdByGuid((*guids)[j]) == GuardExpItemId)
        {
            hasExpItem = true;
            expItemTotal += (*amounts)[j];
        }
    }
    // Stays empty unless the experience item is among the entries and has an item row, whose name
    // the bubble needs.
    std::optional<std::string> used;
    uint64_t experience = 0;
    if (hasExpItem)
    {
        if (const auto itemRow = itemDataPool::Instance().Get(GuardExpItemId))
        {
            used = std::to_string(expItemTotal) + "个" + itemRow->Name + " ";
        }
        if (const auto material = item_materialDataPool::Instance().Get(GuardExpItemId))
        {
            // The cast makes the product 64-bit. An Exp of 100 and a total of 3 give 300
            // experience.
            experience = static_cast<uint64_t>(material->Exp) * expItemTotal;
        }
        else
        {
            CDebug::Test("获取物品经验信息错误: ID == {0}", GuardExpItemId);
        }
    }

    // Sent whatever the lookups above found: they only feed the bubble. The bubble that follows
    // reports what was asked for and does not wait for the server's answer.
    Send(request);

    // Zero experience covers several cases at once: no experience item, no material row, an Exp of
    // 0 or amounts that are all 0.
    if (!used || experience == 0)
    {
        return;
    }
    // The lookup takes the GUID as decimal text, so the parsed number is written back. A guard
    // without attributes leaves row null and gets no bubble.
    const AttrPtr attributes = GetGuardAttribute_ByGuid(std::to_string(*guid));
    const GuardRow row = attributes != nullptr ? GuardRowOf(attributes->id) : nullptr;
    if (row != nullptr && !FightState::GetFightState("0"))
    {
        Bubble("您使用了" + *used + "，为" + row->Name + "增加了" + std::to_string(experience) + "经验");
    }
}

// Collects the guard consumables from the bag and then the token container, and hands their GUIDs
// to the hand-in window as one text.
void GuardDataManager::CommitExpItem()
{
    const auto guardItem = [](const ItemData& item)
    {
        // An item without info, or without a consumable row, does not match, so the filter never
        // reads through a null.
        const auto info = item.Info();
        const auto row = info != nullptr ? item_consumableDataPool::Instance().Get(info->id) : nullptr;
        return row != nullptr && row->Type == consumable_active_guard;
    };
    std::string text;
    for (const container_type type :
         {container_type::container_type_bag, container_type::container_type_token})
    {
        const auto guids = ItemDataManager::Instance().GetItemGuidinBagByMatch(type, guardItem);
        if (!guids)
        {
            continue;
        }
        for (const uint64_t guid : *guids)
        {
            // The comma depends on the whole text, not on the container, so the two containers
            // join cleanly: 11 from the bag and 12 from the tokens give "11,12".
            text += (text.empty() ? "" : ",") + std::to_string(guid);
        }
    }
    // The suffix is added even when nothing matched, so the window then opens with "##1##" alone.
    text += "##1##";
    CorvaFramework::GUIScript::OpenWnd(CommitItemWnd, Platform::Runtime::Boxed(text), true);
}

// Takes two comma-separated texts, item GUIDs and amounts, paired by position. Each is refused
// when missing, empty or holding a piece that is not a number, and the GUIDs are checked first, so
// their error is the one logged.
void GuardDataManager::OnSubmitItem(const CorvaFramework::BaseMessage& message)
{
    const std::optional<std::string> guidTexts = TextParam(message, 0);
    if (!guidTexts || guidTexts->empty())
    {
        CDebug::Log("OnSubmitItem guid error");
        return;
    }
    const std::vector<std::string_view> guidPieces = Split(*guidTexts, ',');
    const auto guids = ParsePieces<uint64_t>(guidPieces, guidPieces.size());
    if (!guids)
    {
        CDebug::LogError("OnSubmitItem: an item GUID is not a number; nothing is sent");
        return;
    }
    const std::optional<std::string> amountTexts = TextParam(message, 1);
    if (!amountTexts || amountTexts->empty())
    {
        CDebug::Log("OnSubmitItem num error");
        return;
    }
    const std::vector<std::string_view> amountPieces = Split(*amountTexts, ',');
    const auto amounts = ParsePieces<uint16_t>(amountPieces, amountPieces.size());
    if (!amounts)
    {
        CDebug::LogError("OnSubmitItem: an amount is not a number; nothing is sent");
        return;
    }
    // The count, of the items, travels in 16 bits and describes both lists (the wire layout's rule holds
    // over a count cut to 8 bits, which would leave a frame that no longer matches its lists): the wire
    // carries that many amounts, so amounts past it are never read, while fewer amounts, or more items,
    // cannot be written.
    if (amounts->size() < guids->size() || guids->size() > MaxSubmitEntries)
    {
        CDebug::LogError("OnSubmitItem: {0} items and {1} amounts (at most {2} items); nothing is sent",
                         static_cast<int64_t>(guids->size()), static_cast<int64_t>(amounts->size()),
                         static_cast<int64_t>(MaxSubmitEntries));
        return;
    }
    auto request = NetworkProtocol::ExchangeAdventureReq::Create();
    // The cast loses nothing, since the check above limits the size to 65535.
    request->num = static_cast<uint16_t>(guids->size());
    request->item_guid = *guids;
    // Copies only as many amounts as there are items: two GUIDs with amounts 5, 6 and 7 send 5 and
    // 6. The size check above keeps the end iterator inside the list.
    request->item_count.assign(amounts->begin(), amounts->begin() + static_cast<std::ptrdiff_t>(guids->size()));
    Send(request);
}

// Only a failure is shown; a successful answer changes nothing here.
void GuardDataManager::OnRecv_LineupOpeAck(const NetworkProtocol::LineupOpeAck& protocol)
{
    if (protocol.errcode != 0)
    {
        Bubble(protocol.errmsg);
    }
}

// Both outcomes raise the same message, and listeners tell them apart by its parameter: a failure
// carries the operation type as text, a success carries none. The error bubble does not depend on
// the bus, which may be null.
void GuardDataManager::RecvGuardOpeAck(const NetworkProtocol::GuardOpeAck& protocol)
{
    CorvaFramework::MessageModule* bus = FeatureSupport::Bus();
    if (protocol.errcode != 0)
    {
        Bubble(protocol.errmsg);
        if (bus != nullptr)
        {
            bus->Send(GM::RecvGuardOpeAck, std::to_string(protocol.operation_type));
        }
        return;
    }
    if (bus != nullptr)
    {
        bus->Send(GM::RecvGuardOpeAck);
    }
}

} // namespace CorvaGame
