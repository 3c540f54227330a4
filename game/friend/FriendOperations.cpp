// The contact requests, the windows' requests for details, operations and profiles, and the server's
// operation answers, operation notices and login notices.

#include <algorithm>

#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/utility/Logic_define.h"
#include "game/app/Managers.h"
#include "game/chat/ChatDataManager.h"
#include "game/friend/FriendDataManager.h"
#include "game/friend/FriendDataManagerSupport.h"
#include "game/gui/MainUICallbacks.h"
#include "game/gui/MessageBoxManger.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleName.h"
#include "game/world/SceneTool.h"
#include "platform/runtime/Format.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame
{

using namespace FriendSupport;
using NetworkProtocol::ContactType;

namespace
{

// Turns window messages into contact requests and applies the server's answers to the local
// contact groups. Each OnRequest handler checks the parameter count, reads the values and hands
// them to a Send method; sending changes no group here. The groups in m_GroupGuids change when a
// successful answer arrives, so a refused request leaves them as they were. The answer and login
// handlers also ask for fresh details of the contact. The two operation handlers end by raising a
// message for the windows, after any local change.
constexpr uint8_t AddOperation = 1;
constexpr uint8_t RemoveOperation = 2;
constexpr uint8_t Succeeded = 1;
constexpr int32_t ShownSerialBase = 1'000'000;
constexpr int32_t BeAddedCountdown = 30;

int32_t Group(ContactType type)
{
    return static_cast<int32_t>(type);
}

// GUIDs are 64-bit and cross the message system as text. Text that does not parse becomes 0, and
// the request still goes out with 0 as its target.
uint64_t GuidParameter(const CorvaFramework::BaseMessage& message, int32_t index)
{
    return ParseGuid(message.Get<std::string>(index)).value_or(0);
}

} // namespace

// ---- requests ----------------------------------------------------------------------------------------

void FriendDataManager::SendContactOperateReq(uint64_t guid, const std::string& name, int32_t opType,
                                              int32_t contactType)
{
    auto request = NetworkProtocol::ContactOperateReq::Create();
    request->target_guid = guid;
    request->target_name = name;
    // Both codes travel as one byte, so callers must pass values in 0..255; the casts keep the low
    // 8 bits.
    request->opr_type = static_cast<uint8_t>(opType);
    request->contact_type = static_cast<uint8_t>(contactType);
    Send(request);
}

void FriendDataManager::SendContactRoleInfoReq(uint64_t guid, const std::string& name, uint16_t sn)
{
    auto request = NetworkProtocol::ContactRoleInfoReq::Create();
    request->target_guid = guid;
    request->target_name = name;
    request->target_sn = sn;
    Send(request);
}

// ---- window requests ---------------------------------------------------------------------------------

void FriendDataManager::OnRequestRoleBriefInfo(const CorvaFramework::BaseMessage& message)
{
    // The count is checked before any Get, so a short message is dropped whole and nothing is
    // sent.
    if (message.Params().Count() < 2)
    {
        return;
    }
    SendRoleBriefInfoReq(message.Get<int32_t>(0), GuidParameter(message, 1));
}

void FriendDataManager::OnRequestContactOperate(const CorvaFramework::BaseMessage& message)
{
    if (message.Params().Count() < 4)
    {
        return;
    }
    // Parameter order is GUID text, name, operation, contact type; whoever raises the message must
    // keep it.
    SendContactOperateReq(GuidParameter(message, 0), message.Get<std::string>(1), message.Get<int32_t>(2),
                          message.Get<int32_t>(3));
}

void FriendDataManager::OnRequestContactRoleInfo(const CorvaFramework::BaseMessage& message)
{
    if (message.Params().Count() < 3)
    {
        return;
    }
    // Players see the serial number with 1,000,000 added; the server's number is 16 bits.
    const int32_t shown = message.Get<int32_t>(2);
    // Shown number 1,000,123 becomes 123. A number below 1,000,000 is not in the shown form and
    // becomes 0. The mask keeps 16 bits, so 1,065,536 also gives 0.
    const uint16_t sn =
        shown >= ShownSerialBase ? static_cast<uint16_t>((shown - ShownSerialBase) & 0xFFFF) : 0;
    SendContactRoleInfoReq(GuidParameter(message, 0), message.Get<std::string>(1), sn);
}

// ---- server answers and notices ----------------------------------------------------------------------

void FriendDataManager::OnRecv_ContactOperateAck(const NetworkProtocol::ContactOperateAck& protocol)
{
    const uint64_t guid = protocol.target_guid;
    // Widened from the wire field because the group map is keyed by the int32 value that Group()
    // also yields.
    const int32_t group = protocol.contact_type;
    // An answer with any other result matches neither branch: the lists stay, but the detail
    // request and the notice at the end still run.
    if (protocol.result == Succeeded && protocol.opr_type == RemoveOperation)
    {
        // A group that was never created has nothing to remove, and erasing a GUID that is not in
        // the list does nothing.
        if (GroupList* list = m_GroupGuids.Find(group))
        {
            std::erase(*list, guid);
        }
    }
    else if (protocol.result == Succeeded && protocol.opr_type == AddOperation)
    {
        // The be-friend record is passed first here, while OnRecv_ContactLoginNtf passes the login
        // record first. The order of the three is what tells the two events apart, so keep it.
        StampOnly(m_LastestBeFriendData, m_LastestChattingData, m_LastestLoginData, guid,
                  SceneTool::GetTickCountM());
        GroupList* list = m_GroupGuids.Find(group);
        if (list == nullptr)
        {
            // The first contact of a group creates its list. It is looked up again because the
            // append below must change the list held in the map.
            m_GroupGuids.Set(group, {});
            list = m_GroupGuids.Find(group);
        }
        // A repeated answer for the same contact must not list it twice.
        if (std::find(list->begin(), list->end(), guid) == list->end())
        {
            AppendToGroup(*list, guid);
        }
        // The stranger, friend and black-list groups exclude each other; recent contacts are apart.
        if (group != Group(ContactType::CONTACT_LATELY))
        {
            for (ContactType other :
                 {ContactType::CONTACT_STRANGER, ContactType::CONTACT_FRIEND, ContactType::CONTACT_BLACKLIST})
            {
                // The group just joined is passed over, or the loop would undo the append. Adding
                // to the black list, for example, clears the GUID from strangers and friends.
                if (Group(other) == group)
                {
                    continue;
                }
                if (GroupList* left = m_GroupGuids.Find(Group(other)))
                {
                    std::erase(*left, guid);
                }
            }
        }
    }
    // Runs for refused operations too.
    SendRoleBriefInfoReq(group, guid);
    AskBaseInfoUnlessKnown(protocol.target_name, guid);
    // Raised last, so a listener that reads the groups finds them already updated. The result goes
    // along so that it can tell a refusal.
    Raise(GM::ContactOperateAckNotify, std::to_string(guid), protocol.target_name,
          static_cast<int32_t>(protocol.opr_type), group, static_cast<int32_t>(protocol.result));
}

void FriendDataManager::OnRecv_ContactOperateNtf(const NetworkProtocol::ContactOperateNtf& protocol)
{
    const std::string sponsor = std::to_string(protocol.sponsor_guid);
    // The question to add the sponsor back appears only outside a fight, for an add to the friend
    // group, and when the sponsor is not yet a friend. In other cases only the notice below is
    // raised.
    if (!FightState::IsFighting() && protocol.opr_type == AddOperation &&
        protocol.contact_type == Group(ContactType::CONTACT_FRIEND) && !IsMyFriend(protocol.sponsor_guid))
    {
        if (MessageBoxManger* boxes = Managers::MessageBox())
        {
            // The player's name is escaped because the text around it uses colour tags, and markup
            // inside a name would otherwise be read as tags too.
            boxes->SendMessageBox(
                MessageBoxType::DonotNeedSure, sponsor,
                Platform::Runtime::Format("玩家<color=#02E8ED>{0}</color>将您加为好友，您是否也加他为好友？",
                                          RoleName::EscapeRichText(protocol.sponsor_name)),
                MainUI::Script, MainUI::OnBeAddedFriendConfirm, MainUI::OnRefuseAddFriend,
                MessageBoxStyle::NoCoverClose, "确定", "取消", "", 130, 46, "", BeAddedCountdown, "",
                MessageBoxTimeDownPosition::TopLeft);
        }
    }
    Raise(GM::ContactOperateNotify, sponsor, protocol.sponsor_name, static_cast<int32_t>(protocol.opr_type),
          static_cast<int32_t>(protocol.contact_type));
}

void FriendDataManager::OnRecv_ContactLoginNtf(const NetworkProtocol::ContactLoginNtf& protocol)
{
    const uint64_t guid = protocol.contact_guid;
    // The details are asked for under the recent-contacts group, whichever group the contact is
    // in.
    SendRoleBriefInfoReq(Group(ContactType::CONTACT_LATELY), guid);
    AskBaseInfoUnlessKnown(protocol.contact_name, guid);
    const int32_t config = SelfAttr(static_cast<int>(Logic_define::role_attr::role_contact_config));
    // Both the login stamp and the chat line depend on the player's reminder setting. With the bit
    // clear, or with another log type, the notice only refreshes the contact's details.
    if (protocol.log_type == 1 && (config & NetworkProtocol::CONTACT_CONFIG_FRIEND_ONLINE_REMIND) != 0)
    {
        StampOnly(m_LastestLoginData, m_LastestChattingData, m_LastestBeFriendData, guid,
                  SceneTool::GetTickCountM());
        ChatDataManager::Instance().OnSendChatMsg_ClientLocal(
            Platform::Runtime::Format("您的好友{0}上线了", RoleName::EscapeRichText(protocol.contact_name)),
            true);
    }
}

} // namespace CorvaGame
