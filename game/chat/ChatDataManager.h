#pragma once
// The chat manager: the lines of every channel and the all-channel list, read back by the chat windows
// by position (1 = newest) under the windows' lock; the speech bubble over a speaking role; the sending
// of the player's lines with their mark-up and the game-master commands; the server's top broadcasts and
// the owned emoji bags; the chat black list and the player-query cache.
// Each list keeps at most "chat.list.max" lines and the broadcast queue at most
// "chat.broadcast.queue.max" entries; the oldest go first. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/config/RowMapView.h"
#include "game/app/BaseDataManager.h"
#include "game/chat/ChatChannel.h"
#include "game/chat/QueryRoleAttr.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
struct RegexMatch;
} // namespace CorvaFramework

namespace NetworkProtocol
{
class BottomMsgNtf;
class CHAT_MSG;
class CSSysMsgNtf;
class EmojiBagInfoNtf;
class ErrorAck;
class PlayerQueryNtf;
class PrivateChatNtf;
class RelationChatAck;
class RelationChatNtf;
class SpeakerMsgNtf;
class SysMsgNtf;
class TipsMsgNtf;
class TopMsgNtf;
class WorldMsgNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

// One line of one channel; the windows read its fields.
struct Chat_Msg
{
    std::string role_name;
    uint8_t role = 0;
    std::string message;
};

// One line of the all-channel list.
struct ChatMsgData
{
    std::string name;
    uint8_t type = 0;
    std::string msg;
    int32_t count = 1;
    uint8_t role = 0;
};

// An item or pet the player put into the input line.
struct SendItemInfo
{
    std::string name;
    std::string itemGuid;
    std::string ownerGuid;
    uint8_t type = 0;
};

class ChatDataManager : public BaseDataManager<ChatDataManager>
{
public:
    static constexpr std::string_view ListMaxSetting = "chat.list.max";
    static constexpr int64_t DefaultListMax = 2000;
    static constexpr std::string_view BroadcastQueueMaxSetting = "chat.broadcast.queue.max";
    static constexpr int64_t DefaultBroadcastQueueMax = 50;
    static constexpr const char* SystemName = "系统";
    static constexpr const char* PersonalName = "GM_#define个人";
    static constexpr const char* BroadcastWindow = "SystemBroadCastUI";

    using MsgPtr = std::shared_ptr<Chat_Msg>;
    using DataPtr = std::shared_ptr<ChatMsgData>;
    using BlackEntry = std::vector<std::optional<std::string>>;
    using BlackList = std::vector<BlackEntry>;
    using BlackListView = CorvaFramework::KeyListView<BlackEntry>;

    struct topMsgNtf
    {
        uint8_t foreground = 0;
        uint8_t background = 0;
        uint8_t count = 0;
        std::string msg;
    };
    enum class SystemBroadCastStatus : int32_t
    {
        running = 0,
        stop = 1,
    };

    ChatDataManager();

    void Initialization() override;
    void Clear() override;

    // ---- the store (ChatDataManager.cpp) -------------------------------------------------------------
    void AddSysMsg(const std::string& msg, const std::string& name, uint8_t type);
    void OnSendChatMsg_ClientLocal(const std::string& msg, bool ifSendBoard);

    void OnRecvRelationChatAc_CliensCS(const NetworkProtocol::RelationChatAck& protocol);
    void OnRecvRelationChatNtf_ClientGS(const NetworkProtocol::RelationChatNtf& protocol);
    void OnRecvWorldMsgNtf_ClientCS(const NetworkProtocol::WorldMsgNtf& protocol);
    void OnRecvSpeakerMsgNtf_ClientCS(const NetworkProtocol::SpeakerMsgNtf& protocol);
    void OnRecvCSSysMsgNtf_ClientCS(const NetworkProtocol::CSSysMsgNtf& protocol);
    void OnRecvCSSysMsgNtf_ClientGS(const NetworkProtocol::SysMsgNtf& protocol);
    void OnRecvTipsMsgNtf_Global(const NetworkProtocol::TipsMsgNtf& protocol);
    void OnRecv_BottomMsgNtf(const NetworkProtocol::BottomMsgNtf& protocol);
    void OnRecvErrorAck(const NetworkProtocol::ErrorAck& protocol);
    void OnRecvPrivateChatNtf(const NetworkProtocol::PrivateChatNtf& protocol);

    int32_t GetTypeCount(uint8_t type);
    MsgPtr GetMsgByType_WithIndex(uint8_t type, int32_t index);
    int32_t GetAllChannelCount(uint8_t type) const;
    DataPtr GetAllChannelMsgByType_WithIndex(uint8_t type, int32_t index, bool isChatLeft) const;
    void SetLockIndex(int32_t index) { chatChannel_LockIndex = index; }
    int32_t GetLockIndex() const { return chatChannel_LockIndex; }
    bool isShield_Channel(uint8_t type, const std::string& msg) const;

    // ---- sending and mark-up (ChatSending.cpp) -------------------------------------------------------
    void OnSendMessage(const CorvaFramework::BaseMessage& message);
    void OnSendMessageWithoutSave(const CorvaFramework::BaseMessage& message);
    std::string GetRealSendContent(const std::optional<std::string>& content);
    // `type` is the grade as a decimal byte; any other text throws FormatException (or OverflowException).
    void AddSendItemInfo(const std::string& tmpName, const std::string& name, const std::string& ownerGuid,
                         const std::string& itemGuid, const std::string& type);
    void SetCopyedName(const std::string& name);
    void SetCopyedGuid(const std::string& guid);
    void SaveEmojShortCut();
    std::optional<std::string> ExchangeEmoij(const std::optional<std::string>& msg) const;
    std::string GetMsgWithoutEmoj(const std::string& msg) const;
    // Orders two pattern matches by start: 1 when x starts later, -1 when earlier, 0 at the same place.
    // A missing match is refused with an error.
    static int32_t MatchListSort(const std::shared_ptr<CorvaFramework::RegexMatch>& x,
                                 const std::shared_ptr<CorvaFramework::RegexMatch>& y);

    // ---- broadcasts and emoji bags (ChatBroadcasts.cpp) ----------------------------------------------
    void OnRecv_TopMsgNtf(const NetworkProtocol::TopMsgNtf& protocol);
    void CheckSystemBroadCast();
    void OnSystemBroadCastStop(const CorvaFramework::BaseMessage& message);
    std::optional<std::string> GetCurSystemBroadMsgContext() const;
    bool isHaveBroadCastNtf() const { return m_CurSystemBroadCastNtf.has_value(); }
    std::pair<float, float> GetSystemBroadCastPos() const { return m_SystemBroadCastPos; }
    void CheckBottomSystemBroadCast() {}
    void OnRecv_EmojiBagInfoNtf(const NetworkProtocol::EmojiBagInfoNtf& protocol);
    int32_t GetEmojBagCount() const { return emoj_Owner.Count(); }
    int32_t GetEmojKeyByIndex(int32_t index) const;
    std::optional<std::string> GetEmojTime(int32_t key) const;
    SystemBroadCastStatus CurSystemBroadCastStatus() const { return m_CurSystemBroadCastStatus; }
    size_t QueuedSystemBroadCasts() const { return m_SystemBroadCasts.size(); }

    // ---- black list and player queries (ChatBlackList.cpp) -------------------------------------------
    void SetBlackListStr(const std::string& str);
    // Rebuilds the list from the last form's text into a new list; one kept earlier keeps its entries.
    const BlackList& GetBlackListData();
    // For an empty search the list itself, which a kept view follows through the windows' edits until
    // the next rebuild; otherwise a new list of the matches.
    BlackListView GetBlackList(const std::optional<std::string>& searchContent);
    bool IsRoleInBlackList(const std::optional<std::string>& name);
    void SendToBlackList(const std::string& info);
    std::optional<std::string> GetBlackPlayerGuidByName(const std::string& name);
    void OnQueryPlayerInfo(const CorvaFramework::BaseMessage& message);
    void OnRecv_PlayerQueryNtf(const NetworkProtocol::PlayerQueryNtf& protocol);
    static std::shared_ptr<QueryRoleAttr> TransformPlayerQueryNtf(const NetworkProtocol::PlayerQueryNtf& protocol);
    std::shared_ptr<QueryRoleAttr> GetQueryPlayerInfo(const std::string& guid) const;

private:
    void OnRecvChatMsgProtocol(uint8_t type, const std::string& roleName, const std::string& msg, uint8_t roleId,
                               bool showBubble);
    // A line another player wrote: it passes the player-text gate before it is stored.
    void OnRecvPlayerLine(uint8_t type, const NetworkProtocol::CHAT_MSG* line);
    void ShowChatHuble(uint8_t type, const std::string& name, const std::string& msg);
    const std::deque<MsgPtr>* View(uint8_t type);
    void ShowErrorBox(const std::string& detail);

    std::string TransformContent(const std::string& content);
    void SendChatRequest(uint8_t type, const std::string& message);
    // The "@" line on the Current channel; false when a client command ended the send.
    bool RunClientCommand(std::string& command);
    void SendGMCommand(const std::string& command);

    void PlaySystemBroad();

    std::unordered_map<uint8_t, std::deque<MsgPtr>> m_MsgWithIndex;
    std::unordered_map<uint8_t, std::deque<DataPtr>> allChannelMsg;
    uint8_t allChannelType = static_cast<uint8_t>(ChatChannel::AllChannels);
    int32_t chatChannel_LockIndex = 0;
    std::unordered_map<uint8_t, std::string> chatChannelColor;
    std::deque<MsgPtr> personalMsg;
    size_t m_ListMax = static_cast<size_t>(DefaultListMax);

    // Shape: the six item-token patterns (`s_ItemRegexs`) are one linear scanner, ChatMarkup::FindItemTokens,
    // so a crafted line cannot make a pattern run long; the reused text builder (`s_TextBuilder`) is the
    // output string of each transformation. The registry is one per manager, and the manager is single.
    std::unordered_map<std::string, SendItemInfo> m_SendItemInfoDic;
    Platform::Runtime::OrderedDictionary<std::string, std::string> emojDic;
    std::string m_CopyedName;
    std::string m_CopyedGuid;

    std::deque<topMsgNtf> m_SystemBroadCasts;
    std::optional<topMsgNtf> m_CurSystemBroadCastNtf;
    SystemBroadCastStatus m_CurSystemBroadCastStatus = SystemBroadCastStatus::stop;
    std::pair<float, float> m_SystemBroadCastPos{-20.4f, 259.0f};
    std::optional<std::string> m_BottomSystemBroadCastContext;
    size_t m_BroadcastQueueMax = static_cast<size_t>(DefaultBroadcastQueueMax);
    Platform::Runtime::OrderedDictionary<int32_t, std::string> emoj_Owner;

    std::string m_BlackListStr;
    std::shared_ptr<BlackList> m_BlackListInfos = std::make_shared<BlackList>();
    // A form arrived that the list has not been rebuilt from yet.
    bool m_BlackListStale = false;
    std::unordered_map<std::string, std::shared_ptr<QueryRoleAttr>> m_QueryPlayerInfoDic;
};

// Installs the manager in the registry, its message operations and the global module's notice hooks.
void RegisterChatServices();

} // namespace CorvaGame
