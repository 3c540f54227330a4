// The player's contact settings, kept by the server in a role attribute, and gifts of friendship items.

#include <string_view>

#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/serialization/TextSegments.h"
#include "framework/utility/Logic_define.h"
#include "game/friend/FriendDataManager.h"
#include "game/friend/FriendDataManagerSupport.h"
#include "game/item/Bag.h"
#include "game/item/ItemDataManager.h"
#include "game/role/core/Role.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace FriendSupport;

namespace
{

// Reads the player's contact settings from one role attribute, where each setting is a bit, and
// sends changed settings and gifts to the server. The setting readers decode that attribute on
// each call, and sending new settings does not alter it here, so they show a change only once the
// attribute itself has changed. Gifts start from the bag's friendship items; a window sends its
// choice back as text, which is parsed into two parallel lists and then packed into one request.
int32_t ContactConfig()
{
    return SelfAttr(static_cast<int>(Logic_define::role_attr::role_contact_config));
}

} // namespace

// ---- settings ----------------------------------------------------------------------------------------

std::array<bool, 5> FriendDataManager::GetFriendChatSystemConfig() const
{
    const int32_t config = ContactConfig();
    std::array<bool, 5> flags{};
    for (size_t i = 0; i < flags.size(); ++i)
    {
        // Flag i is bit i of the attribute: a value of 5 (binary 00101) gives true, false, true,
        // false, false.
        flags[i] = (config & (1 << i)) != 0;
    }
    return flags;
}

bool FriendDataManager::IsNewMessageRemind() const
{
    const Role* self = Self();
    // Without a role or its attributes there is no setting to read, and the answer is no reminder.
    if (self == nullptr || self->Attribute() == nullptr)
    {
        return false;
    }
    return (ContactConfig() & NetworkProtocol::CONTACT_CONFIG_NEW_MESSAGE_REMIND) != 0;
}

void FriendDataManager::SendContactConfigReq(uint8_t isFriendSee, uint8_t noStrangerMsg, uint8_t newMsgRemind,
                                             uint8_t friendRemind, uint8_t isAutoReply)
{
    auto request = NetworkProtocol::ContactConfigReq::Create();
    // The request carries the settings as separate bytes, not as the bit mask that the attribute
    // uses.
    request->only_friend_see = isFriendSee;
    request->no_stranger_msg = noStrangerMsg;
    request->new_msg_remind = newMsgRemind;
    request->online_remind = friendRemind;
    request->auto_reply_msg = isAutoReply;
    Send(request);
}

void FriendDataManager::OnRequestContactConfig(const CorvaFramework::BaseMessage& message)
{
    if (message.Params().Count() < 5)
    {
        return;
    }
    // Window messages carry the settings as 32-bit integers; each is narrowed to the byte that the
    // request holds.
    const auto byte = [&](int32_t i) { return static_cast<uint8_t>(message.Get<int32_t>(i)); };
    SendContactConfigReq(byte(0), byte(1), byte(2), byte(3), byte(4));
}

// ---- gifts -------------------------------------------------------------------------------------------

std::optional<std::vector<uint64_t>> FriendDataManager::GetCanGivePresent() const
{
    const auto bag = ItemDataManager::Instance().GetBag(Logic_define::container_type::container_type_bag);
    // No bag gives nullopt, while a bag without friendship items gives an empty list, so callers
    // can tell the two apart.
    if (bag == nullptr)
    {
        return std::nullopt;
    }
    std::vector<uint64_t> items;
    for (int32_t slot = 0; slot < bag->limitMax; ++slot)
    {
        const auto item = bag->getItemInfoByIndex(slot);
        // Empty slots within the limit are passed over, so the result can be shorter than the bag.
        if (item == nullptr || item->Info() == nullptr)
        {
            continue;
        }
        const auto row = item_materialDataPool::Instance().Get(item->Info()->id);
        if (row != nullptr && row->Type == FRIENDSHIP_ITEM_TYPE)
        {
            // The item's own GUID is listed, not its table id, because SendGiftGivingReq names the
            // items by GUID.
            items.push_back(item->guid);
        }
    }
    return items;
}

void FriendDataManager::SendGiftGivingReq(uint64_t guid, const std::vector<uint64_t>& itemGuids,
                                          const std::vector<uint16_t>& itemCounts)
{
    // The lists are parallel, with itemCounts[k] belonging to itemGuids[k]. Lists of different
    // lengths cannot be paired, so nothing is sent.
    if (itemGuids.size() != itemCounts.size())
    {
        return;
    }
    // The count travels in one byte.
    if (itemGuids.size() > MaxGiftItems)
    {
        CDebug::LogError("a gift of {0} items refused: at most {1} fit one request",
                         static_cast<int64_t>(itemGuids.size()), static_cast<int64_t>(MaxGiftItems));
        return;
    }
    auto request = NetworkProtocol::GiftGivingReq::Create();
    request->target_guid = guid;
    // This cast relies on the limit check above: 256 items would be announced as 0 while 256
    // records followed.
    request->stuff_num = static_cast<uint8_t>(itemGuids.size());
    request->stuff_list.reserve(itemGuids.size());
    for (size_t k = 0; k < itemGuids.size(); ++k)
    {
        auto stuff = NetworkProtocol::STUFF_INFO::Create();
        stuff->stuff_guid = itemGuids[k];
        stuff->stuff_count = itemCounts[k];
        request->stuff_list.push_back(std::move(stuff));
    }
    Send(request);
}

void FriendDataManager::OnRequestGiftGiving(const CorvaFramework::BaseMessage& message)
{
    if (message.Params().Count() < 2)
    {
        return;
    }
    const uint64_t target = ParseGuid(message.Get<std::string>(0)).value_or(0);
    const std::string text = message.Get<std::string>(1);
    std::vector<uint64_t> guids;
    std::vector<uint16_t> counts;
    // "guid,count" pieces joined by ";"; a piece of another shape or with no count is skipped.
    for (std::string_view piece : CorvaFramework::TextSegments::SplitAny(text, ";"))
    {
        // For "7,2;8,0;9" only item 7 with count 2 is kept: 8 has a zero count and 9 has no count
        // part.
        const std::vector<std::string_view> parts = CorvaFramework::TextSegments::SplitAny(piece, ",");
        if (parts.size() != 2)
        {
            continue;
        }
        uint64_t guid = 0;
        uint16_t count = 0;
        // A GUID that does not parse is set to 0 and its piece is kept, whereas a bad count drops
        // the whole piece.
        if (!Platform::Runtime::TryParse(parts[0], guid))
        {
            guid = 0;
        }
        if (!Platform::Runtime::TryParse(parts[1], count) || count == 0)
        {
            continue;
        }
        // Both lists grow together, after the last check that can skip a piece, which keeps the
        // equal lengths SendGiftGivingReq requires.
        guids.push_back(guid);
        counts.push_back(count);
    }
    SendGiftGivingReq(target, guids, counts);
}

void FriendDataManager::OnRecv_GiftGivingAck(const NetworkProtocol::GiftGivingAck& protocol)
{
    // Success and failure take the same path: the code and text go to the listeners and nothing is
    // changed here.
    Raise(GM::ContactGiftGivingAck, protocol.errcode, protocol.errmsg);
}

} // namespace CorvaGame
