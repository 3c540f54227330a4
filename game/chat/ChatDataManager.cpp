/*
 * Takes in chat lines from server notices and local callers, stores them and reads them back by
 * position. Lines for the channel lists pass through OnRecvChatMsgProtocol, which applies the
 * black list, adds the line to its channel's list and to the all-channel list, may raise a bubble
 * over the speaker and then announces the change on the message bus. Private chat goes to a hook
 * instead. The read side picks a list, or filters the System list by sender name for the personal
 * and system views, and PlaceOf turns a window position and the lock into a place in it.
 */
#include "game/chat/ChatDataManager.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/settings/DeploymentSettings.h"
#include "framework/text/LogText.h"
#include "framework/utility/Logic_define.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/app/PlayerTextGate.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/chat/ChatHooks.h"
#include "game/chat/ChatMarkup.h"
#include "game/fight/FightDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/core/FightState.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleName.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/GlobalMessages.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using Platform::Runtime::Boxed;

namespace
{

constexpr uint8_t SystemChannel = static_cast<uint8_t>(ChatChannel::System);

using FeatureSupport::Bus;

void ShowMessageBubble(const std::string& text)
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, std::vector<Boxed>{Boxed(text)});
}

// A byte that names no channel is still a valid value of the enum's fixed underlying type and
// falls to the default, so it gets no bubble. The channels listed here need a colour in
// chatChannelColor, because ShowChatHuble looks it up without a test.
bool HasBubble(uint8_t type)
{
    switch (static_cast<ChatChannel>(type))
    {
    case ChatChannel::Current:
    case ChatChannel::Team:
    case ChatChannel::Faction:
    case ChatChannel::Trumpet:
    case ChatChannel::School:
    case ChatChannel::World:
        return true;
    default:
        return false;
    }
}

// The chat setting that hides a channel; none for a channel without one.
std::optional<int32_t> ShieldSwitch(uint8_t type)
{
    switch (static_cast<ChatChannel>(type))
    {
    case ChatChannel::Current:
        return 6;
    case ChatChannel::Team:
        return 9;
    case ChatChannel::Faction:
        return 7;
    case ChatChannel::Trumpet:
        return 11;
    case ChatChannel::School:
        return 10;
    case ChatChannel::World:
        return 8;
    default:
        return std::nullopt;
    }
}

constexpr int32_t RecruitLevelFilter = 13;

// Answers -1 when there is no archiver or no settings record. The shield test compares with 1, so
// without a record no channel is hidden.
int32_t ChatSetting(int32_t type)
{
    ArchiverManager* archives = Managers::Archiver();
    SaveRecordArchiver* record = archives != nullptr ? archives->Get<SaveRecordArchiver>() : nullptr;
    return record != nullptr ? record->GetSystemSetting(static_cast<int32_t>(SystemSetting::ChatSetting), type) : -1;
}

const RoleData* SelfData()
{
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    return self != nullptr ? self->Data() : nullptr;
}

int32_t SelfAttribute(Logic_define::role_attr attr)
{
    RoleManager* roles = Managers::Role();
    Role* self = roles != nullptr ? roles->Self() : nullptr;
    return self != nullptr && self->Attribute() != nullptr ? self->Attribute()->Get(attr) : 0;
}

// Cuts a name at its first colon, so "abc:12" gives "abc"; a name without a colon comes back
// whole.
std::string BeforeColon(const std::string& name)
{
    const size_t colon = name.find(':');
    return colon == std::string::npos ? name : name.substr(0, colon);
}

// The separator must hold at least one character, since the scan moves on by its length. With ";"
// the text "a;;b" gives "a", "" and "b", or just "a" and "b" when empty pieces are dropped. A text
// that ends in the separator yields a last empty piece, because substr accepts a start equal to
// the size.
std::vector<std::string> Split(std::string_view text, std::string_view separator, bool dropEmpty)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;)
    {
        const size_t at = text.find(separator, start);
        const std::string_view piece = text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        if (!dropEmpty || !piece.empty())
        {
            pieces.emplace_back(piece);
        }
        if (at == std::string_view::npos)
        {
            return pieces;
        }
        start = at + separator.size();
    }
}

// New items go to the back and the oldest leave from the front, the order PlaceOf relies on. With
// a cap of 3, adding 4 to 1, 2, 3 leaves 2, 3, 4.
template <class List, class Item> void AppendCapped(List& list, Item item, size_t max)
{
    list.push_back(std::move(item));
    while (list.size() > max)
    {
        list.pop_front();
    }
}

} // namespace

std::vector<std::string> ChatSplit(std::string_view text, std::string_view separator, bool dropEmpty)
{
    return Split(text, separator, dropEmpty);
}

ChatDataManager::ChatDataManager()
{
    // The keys are ChatChannel bytes, the same six that HasBubble accepts; the values go straight
    // behind the "#" of the colour tag.
    chatChannelColor = {{1, "ffffff"}, {2, "FFDF29"}, {3, "FF7A75"}, {7, "FFA730"}, {9, "03F6FF"}, {10, "3BFF52"}};
    m_ListMax = static_cast<size_t>(
        CorvaFramework::DeploymentSettings::GetPositive(ListMaxSetting, DefaultListMax, 1000000));
    m_BroadcastQueueMax = static_cast<size_t>(CorvaFramework::DeploymentSettings::GetPositive(
        BroadcastQueueMaxSetting, DefaultBroadcastQueueMax, 100000));
}

void ChatDataManager::Initialization()
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        using CorvaFramework::OnMessage;
        bus->Register(NOTIFY::SendChatMsg, OnMessage(this, &ChatDataManager::OnSendMessage));
        bus->Register(NOTIFY::SendChatMsgWithoutSave, OnMessage(this, &ChatDataManager::OnSendMessageWithoutSave));
        bus->Register(NOTIFY::SystemBroadCastFinished, OnMessage(this, &ChatDataManager::OnSystemBroadCastStop));
        bus->Register(NOTIFY::QueryPlayerInfo, OnMessage(this, &ChatDataManager::OnQueryPlayerInfo));
    }
    // Starting as running would make CheckSystemBroadCast return at once, and no first broadcast
    // would be played.
    m_CurSystemBroadCastStatus = SystemBroadCastStatus::stop;
    m_BottomSystemBroadCastContext = std::string();
}

// Drops the stored lines and caches but leaves the channel colours and the two caps alone: the
// constructor loads them, and Initialization would not bring them back.
void ChatDataManager::Clear()
{
    m_MsgWithIndex.clear();
    allChannelMsg.clear();
    personalMsg.clear();
    emojDic.Clear();
    m_SendItemInfoDic.clear();
    emoj_Owner.Clear();
    m_SystemBroadCasts.clear();
    m_QueryPlayerInfoDic.clear();
    m_CopyedName.clear();
    m_CopyedGuid.clear();
    m_BottomSystemBroadCastContext.reset();
    m_CurSystemBroadCastStatus = SystemBroadCastStatus::stop;
}

// ---- storing ---------------------------------------------------------------------------------------

void ChatDataManager::OnRecvChatMsgProtocol(uint8_t type, const std::string& roleName, const std::string& msg,
                                            uint8_t roleId, bool showBubble)
{
    const std::string name = roleName.empty() ? std::string(SystemName) : roleName;
    // The test stands before both appends, so a blocked speaker leaves no line, no bubble and no
    // update message. Only the part of the name before the colon is compared.
    if (IsRoleInBlackList(BeforeColon(name)))
    {
        return;
    }
    auto line = std::make_shared<Chat_Msg>(Chat_Msg{name, roleId, msg});
    // The line is stored twice as separate objects, once under its own channel and once in the
    // all-channel list. Each list has its own cap, so a busy channel can push a line out of the
    // shared list while its own channel still keeps it.
    AppendCapped(m_MsgWithIndex[type], std::move(line), m_ListMax);
    auto data = std::make_shared<ChatMsgData>(ChatMsgData{name, type, msg, 1, roleId});
    AppendCapped(allChannelMsg[allChannelType], std::move(data), m_ListMax);
    if (showBubble)
    {
        ShowChatHuble(type, name, msg);
    }
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        // The channel stands as a decimal number before the first underscore, so "hi" on channel 2
        // is sent as "2_hi". The text may hold more underscores of its own.
        bus->Send(GM::ChatMessageUpdate, std::to_string(type) + "_" + msg, name);
    }
}

// The line goes to whatever channel the caller passes, not just to System, with role 0 and no
// bubble.
void ChatDataManager::AddSysMsg(const std::string& msg, const std::string& name, uint8_t type)
{
    OnRecvChatMsgProtocol(type, name, msg, 0, false);
}

void ChatDataManager::OnSendChatMsg_ClientLocal(const std::string& msg, bool ifSendBoard)
{
    // PersonalName as the sender is what makes View list the line under PersonalView instead of
    // SystemView.
    OnRecvChatMsgProtocol(SystemChannel, PersonalName, msg, 0, false);
    if (ifSendBoard)
    {
        ShowMessageBubble(msg);
    }
}

void ChatDataManager::OnRecvPlayerLine(uint8_t type, const NetworkProtocol::CHAT_MSG* line)
{
    if (line == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noLine;
        s_noLine.Error("ChatDataManager: a chat notice of channel {0} carries no line; dropped",
                       static_cast<int32_t>(type));
        return;
    }
    // The gated text is what goes in, so both lists, the bubble and the update message carry the
    // same wording.
    OnRecvChatMsgProtocol(type, line->role_name, PlayerTextGate::Pass(line->message), line->role, true);
}

void ChatDataManager::OnRecvRelationChatAc_CliensCS(const NetworkProtocol::RelationChatAck& protocol)
{
    OnRecvPlayerLine(protocol.type, protocol.chat_message.get());
}

void ChatDataManager::OnRecvRelationChatNtf_ClientGS(const NetworkProtocol::RelationChatNtf& protocol)
{
    OnRecvPlayerLine(protocol.type, protocol.chat_message.get());
}

void ChatDataManager::OnRecvWorldMsgNtf_ClientCS(const NetworkProtocol::WorldMsgNtf& protocol)
{
    OnRecvPlayerLine(static_cast<uint8_t>(ChatChannel::World), protocol.msg.get());
}

void ChatDataManager::OnRecvSpeakerMsgNtf_ClientCS(const NetworkProtocol::SpeakerMsgNtf& protocol)
{
    OnRecvPlayerLine(static_cast<uint8_t>(ChatChannel::Trumpet), protocol.msg.get());
}

void ChatDataManager::OnRecvCSSysMsgNtf_ClientCS(const NetworkProtocol::CSSysMsgNtf& protocol)
{
    // HasBubble answers false for the System channel, so the true flag raises no bubble over a
    // role.
    OnRecvChatMsgProtocol(SystemChannel, SystemName, protocol.msg, 0, true);
}

void ChatDataManager::OnRecvCSSysMsgNtf_ClientGS(const NetworkProtocol::SysMsgNtf& protocol)
{
    OnRecvChatMsgProtocol(SystemChannel, SystemName, protocol.msg, 0, true);
}

void ChatDataManager::OnRecvTipsMsgNtf_Global(const NetworkProtocol::TipsMsgNtf& protocol)
{
    OnRecvChatMsgProtocol(SystemChannel, PersonalName, protocol.msg, 0, true);
    // This notice is separate from the bubble over a role and is sent whether or not the line
    // above was stored.
    ShowMessageBubble(protocol.msg);
}

void ChatDataManager::OnRecv_BottomMsgNtf(const NetworkProtocol::BottomMsgNtf& protocol)
{
    OnRecvChatMsgProtocol(SystemChannel, PersonalName, protocol.msg, 0, false);
}

void ChatDataManager::ShowErrorBox(const std::string& detail)
{
    GameGeneralScriptUtility::MessageBox(MessageBoxType::DonotNeedSure, "test", detail, "", "", "",
                                         MessageBoxStyle::Basic, "", "", "", 130, 46, "178,92,30,255", 0, "",
                                         MessageBoxTimeDownPosition::TopLeft);
}

void ChatDataManager::OnRecvErrorAck(const NetworkProtocol::ErrorAck& protocol)
{
    CDebug::Test(CorvaFramework::LogSafeText(protocol.detail));
    // The prompt type chooses where the detail appears: 1 a system line, 2 a box, 3 both, 4 a
    // message bubble, 5 a personal line and a bubble. Any other value leaves just the log entry.
    switch (protocol.prompt_type)
    {
    case 1:
        OnRecvChatMsgProtocol(SystemChannel, SystemName, protocol.detail, 0, false);
        break;
    case 2:
        ShowErrorBox(protocol.detail);
        break;
    case 3:
        OnRecvChatMsgProtocol(SystemChannel, SystemName, protocol.detail, 0, false);
        ShowErrorBox(protocol.detail);
        break;
    case 4:
        ShowMessageBubble(protocol.detail);
        break;
    case 5:
        OnRecvChatMsgProtocol(SystemChannel, PersonalName, protocol.detail, 0, false);
        ShowMessageBubble(protocol.detail);
        break;
    default:
        break;
    }
}

// Private lines enter neither the channel lists nor the all-channel list. They are handed to the
// contact hook after the black list and the text gate, and without a hook they are dropped.
void ChatDataManager::OnRecvPrivateChatNtf(const NetworkProtocol::PrivateChatNtf& protocol)
{
    const NetworkProtocol::CHAT_MSG* line = protocol.chat_message.get();
    if (line == nullptr)
    {
        return;
    }
    CDebug::Test(CorvaFramework::LogSafeText(line->role_name));
    if (IsRoleInBlackList(line->role_name))
    {
        return;
    }
    if (const auto& send = ChatHooks::Current().SendContactMessageReq)
    {
        send(PlayerTextGate::Pass(line->message));
    }
}

// ---- the speech bubble -------------------------------------------------------------------------------

void ChatDataManager::ShowChatHuble(uint8_t type, const std::string& name, const std::string& msg)
{
    // Lines with a record link get no bubble on any channel. The channel test also guards the
    // colour lookup below, where operator[] would add an empty colour for an unknown key.
    if (msg.find("#RECORDLINK<RecordName:") != std::string::npos || !HasBubble(type))
    {
        return;
    }
    const std::string text = "<color=#" + chatChannelColor[type] + ">" + msg + "</color>";
    const std::string speaker = BeforeColon(name);
    RoleManager* roles = Managers::Role();
    Role* role = nullptr;
    if (roles != nullptr)
    {
        // In a fight the speaker is matched by name among the fighters and fetched by fighter id;
        // the loop runs to the end, so the last fighter of that name decides. Otherwise the role
        // manager looks the name up itself.
        if (FightState::GetFightState("0"))
        {
            for (const auto& [id, fighter] : FightDataManager::Instance().FightersData())
            {
                if (fighter != nullptr && fighter->name == speaker)
                {
                    role = roles->GetRole(fighter->fighter_id, true);
                }
            }
        }
        else
        {
            role = roles->GetRoleByName(speaker);
        }
    }
    RoleName* plate = role != nullptr ? role->Name() : nullptr;
    // Reached both when no role was found and when the role has no RoleName to carry the text.
    if (plate == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noSpeaker;
        s_noSpeaker.Test("role == null");
        return;
    }
    plate->SetChat(text);
}

// ---- views -------------------------------------------------------------------------------------------

const std::deque<ChatDataManager::MsgPtr>* ChatDataManager::View(uint8_t type)
{
    // The two views are not stored lists: each call rebuilds personalMsg from the System list by
    // sender name. Both share that one buffer, so a returned pointer must be used up before the
    // next call for either view. System lines under a third sender name appear in neither.
    const bool personal = type == static_cast<uint8_t>(ChatChannel::PersonalView);
    if (personal || type == static_cast<uint8_t>(ChatChannel::SystemView))
    {
        personalMsg.clear();
        const auto system = m_MsgWithIndex.find(SystemChannel);
        if (system == m_MsgWithIndex.end())
        {
            return nullptr;
        }
        const std::string_view sender = personal ? PersonalName : SystemName;
        for (const MsgPtr& line : system->second)
        {
            if (line->role_name == sender)
            {
                personalMsg.push_back(line);
            }
        }
        return &personalMsg;
    }
    const auto found = m_MsgWithIndex.find(type);
    return found != m_MsgWithIndex.end() ? &found->second : nullptr;
}

namespace
{

// The zero-based place of position `index` among `count` lines under the lock; none for no line. A
// position below 1 reads no line, never an error: the chat store's rule holds over the script face's
// error for it.
std::optional<size_t> PlaceOf(size_t count, int32_t index, int32_t lock)
{
    // Position 0 has to be refused, since without a lock it would give count itself, one place
    // past the last line.
    if (index < 1 || static_cast<size_t>(index) > count)
    {
        return std::nullopt;
    }
    if (lock == 0)
    {
        // Without a lock positions count back from the newest line: among 5 lines, 1 gives place 4
        // and 5 gives place 0.
        return count - static_cast<size_t>(index);
    }
    if (lock < index)
    {
        return std::nullopt;
    }
    // The lock is the number of the line that position 1 shows. With 10 lines and lock 8, position
    // 1 gives place 7, and it keeps giving that place as lines are added at the back. A lock
    // beyond the list, such as 12 with 10 lines, gives place 11 and so no line.
    const size_t place = static_cast<size_t>(lock - index);
    return place < count ? std::optional<size_t>(place) : std::nullopt;
}

} // namespace

int32_t ChatDataManager::GetTypeCount(uint8_t type)
{
    const auto* view = View(type);
    return view != nullptr ? static_cast<int32_t>(view->size()) : 0;
}

ChatDataManager::MsgPtr ChatDataManager::GetMsgByType_WithIndex(uint8_t type, int32_t index)
{
    // For the two filtered views this filters the whole System list again on each call, and the
    // position and the lock then count within the filtered lines.
    const auto* view = View(type);
    if (view == nullptr)
    {
        return nullptr;
    }
    const auto place = PlaceOf(view->size(), index, chatChannel_LockIndex);
    return place ? (*view)[*place] : nullptr;
}

int32_t ChatDataManager::GetAllChannelCount(uint8_t type) const
{
    // OnRecvChatMsgProtocol fills the list under allChannelType. Using find keeps the method const
    // and creates no empty list for other types.
    const auto found = allChannelMsg.find(type);
    return found != allChannelMsg.end() ? static_cast<int32_t>(found->second.size()) : 0;
}

ChatDataManager::DataPtr ChatDataManager::GetAllChannelMsgByType_WithIndex(uint8_t type, int32_t index,
                                                                           bool isChatLeft) const
{
    const auto found = allChannelMsg.find(type);
    if (found == allChannelMsg.end())
    {
        return nullptr;
    }
    // Only the left chat follows the lock; other callers pass through with 0 and count from the
    // newest line.
    const auto place = PlaceOf(found->second.size(), index, isChatLeft ? chatChannel_LockIndex : 0);
    return place ? found->second[*place] : nullptr;
}

// ---- shield test ---------------------------------------------------------------------------------------

bool ChatDataManager::isShield_Channel(uint8_t type, const std::string& msg) const
{
    // A channel with its own switch is decided by that switch alone; the text of the line matters
    // just for Recruit.
    if (const auto shield = ShieldSwitch(type))
    {
        return ChatSetting(*shield) == 1;
    }
    if (type != static_cast<uint8_t>(ChatChannel::Recruit))
    {
        return false;
    }
    if (ChatSetting(RecruitLevelFilter) != 1 || msg.find("WND:申请入队,PARAM:") == std::string::npos)
    {
        return false;
    }
    const std::vector<std::string> afterParam = Split(msg, "PARAM:", true);
    // Keeps what stands between "PARAM:" and the next comma: "PARAM:abc;7;10;20,x" gives
    // "abc;7;10;20".
    const std::string payload = afterParam.size() > 1 ? afterParam[1].substr(0, afterParam[1].find(',')) : "";
    // Empty pieces are kept so that the fields hold their places: the level bounds are read from
    // pieces 2 and 3 even when piece 1 is empty.
    const std::vector<std::string> pieces = Split(payload, ";", false);
    if (pieces.size() >= 1)
    {
        const RoleData* self = SelfData();
        // The player's own recruit line stays visible whatever its level range.
        if (self != nullptr && pieces[0] == self->NickName())
        {
            return false;
        }
    }
    int32_t low = 0;
    int32_t high = 0;
    if (pieces.size() >= 4 && Platform::Runtime::TryParse(pieces[2], low))
    {
        const int32_t level = SelfAttribute(Logic_define::role_attr::role_level);
        // Both bounds are inclusive. For 10 to 20, level 9 is hidden here, 10 and 20 are shown,
        // and 21 is hidden by the test below. A level under the lower bound settles the answer
        // before the upper one is parsed.
        if (level < low)
        {
            return true;
        }
        if (Platform::Runtime::TryParse(pieces[3], high))
        {
            return high < level;
        }
    }
    // Reached when there are fewer than four fields or a needed bound is not a number; the line is
    // logged and stays visible.
    static CorvaFramework::ReceivedValueLine s_badRecruit;
    s_badRecruit.Test("招募格式解析错误：" + CorvaFramework::LogSafeText(msg));
    return false;
}

} // namespace CorvaGame
