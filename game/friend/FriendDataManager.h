#pragma once
// The friend manager: the four contact groups as role ids, a detail and a role-information record per
// contact, the stamps that order a group, the batched detail requests and the merged detail notice, the
// contact operations and notices; the contact messages with their time lines, the automatic reply and
// the red dots; the player's chat settings and gifts. Older messages live in the chat-record store.
// Everything handed out is the manager's own client record, never a received message. Main thread.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "game/friend/FriendChatRecordStore.h"
#include "game/friend/FriendRecords.h"
#include "game/item/ItemDefine.h"
#include "platform/engine/Routine.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class ContactDetailAck;
class ContactGuidListNtf;
class ContactLoginNtf;
class ContactMessageNtf;
class ContactOperateAck;
class ContactOperateNtf;
class ContactRoleInfoNtf;
class GiftGivingAck;
} // namespace NetworkProtocol

namespace CorvaGame
{

class FriendDataManager : public BaseDataManager<FriendDataManager>
{
public:
    using GroupList = std::vector<uint64_t>;
    using DetailPtr = std::shared_ptr<ClientContactDeatilInfo>;
    using RoleInfoPtr = std::shared_ptr<ClientContactRoleInfo>;
    using Messages = FriendChatRecordStore::Messages;
    using MessageList = FriendChatRecordStore::MessageList;
    template <class V> using ById = Platform::Runtime::OrderedDictionary<uint64_t, V>;

    static constexpr int32_t FRIENDSHIP_ITEM_TYPE =
        static_cast<int32_t>(Logic_define::material_type::material_friendly);
    static constexpr int32_t MESSAGE_INTEV_TIME = 300;
    // Ids of one detail request, one request a frame.
    static constexpr size_t DetailBatch = 20;
    // Detail answers this close to the one before, or to the last notice, start no notice of their own.
    static constexpr int64_t DetailMergeMs = 300;
    static constexpr float DetailNoticeDelay = 0.3f;
    static constexpr uint64_t NoTarget = UINT64_MAX;
    static constexpr size_t MaxGiftItems = 255;
    static constexpr std::string_view DefaultAutoReply = "您好，我现在有事不在，一会再和您联系。";
    static constexpr std::string_view PlayerLinkHead = "#UILINK<WND:playerName,STR:";
    static constexpr std::string_view PlayerLinkTail = ">#";
    // Shape: the chat-record store's fields and operations (m_ChatRecordPath, the stored lists,
    // m_AutoReplyContent, InitChatRecordData ... SaveFriendChatRecord) live in FriendChatRecordStore, held
    // here as m_ChatRecord; its constants are the manager's too.
    static constexpr int32_t MAX_RECORD_NUM = FriendChatRecordStore::MAX_RECORD_NUM;
    static constexpr std::string_view CHAT_RECORD_EXT = FriendChatRecordStore::CHAT_RECORD_EXT;
    static constexpr std::string_view CHAT_CFG = FriendChatRecordStore::CHAT_CFG;
    static constexpr std::string_view CHAT_RECORD_MARK = FriendChatRecordStore::CHAT_RECORD_MARK;

    // Caps from the deployment settings; the oldest entries go first.
    static constexpr std::string_view GroupMaxSetting = "friend.group.max";
    static constexpr int64_t DefaultGroupMax = 1000;
    static constexpr std::string_view MessagesMaxSetting = "friend.messages.max";
    static constexpr int64_t DefaultMessagesMax = 500;
    static constexpr std::string_view ConversationsMaxSetting = "friend.conversations.max";
    static constexpr int64_t DefaultConversationsMax = 1000;

    FriendDataManager();
    ~FriendDataManager() override;

    // ---- life cycle, groups and details (FriendDataManager.cpp) ---------------------------------------
    void Initialization() override;
    // Groups, details, role information, current messages, red dots and stored records go, and the
    // open conversation; the stamps, the copied name and id and the auto-reply text stay.
    void Clear() override;
    void OnEnterGameMessage(const CorvaFramework::BaseMessage& message);

    bool IsMyFriend(uint64_t guid) const;
    bool IsStranger(uint64_t guid) const;
    bool IsInBlackList(uint64_t guid) const;
    bool IsRoleOnline(uint64_t guid) const;
    RoleInfoPtr GetContactRoleInfoByGuid(uint64_t guid) const;
    DetailPtr GetContactDeatilInfoByGuid(uint64_t guid) const;
    // Text that does not parse counts as role id 0.
    bool IsMyFriend(const std::string& guid) const;
    bool IsStranger(const std::string& guid) const;
    bool IsInBlackList(const std::string& guid) const;
    bool IsRoleOnline(const std::string& guid) const;
    RoleInfoPtr GetContactRoleInfoByGuid(const std::string& guid) const;
    DetailPtr GetContactDeatilInfoByGuid(const std::string& guid) const;

    // A new list of the group's ids whose detail name holds the search text (every id for an empty
    // text), in the contact order; none when the group does not exist. Contacts without a detail go
    // last, by id.
    std::optional<GroupList> GetGroupGuids(int32_t group, const std::string& searchContent) const;
    // Details of the group's online contacts; of every stored detail when the group does not exist.
    std::vector<DetailPtr> GetOnlineFriends(int32_t type) const;

    void SetCopyedName(const std::string& name);
    void SetCopyedGuid(const std::string& guid);

    // Id 0 asks for the whole group, 20 ids a frame, walking a copy of it.
    void SendRoleBriefInfoReq(int32_t group, uint64_t guid);
    void OnRecv_ContactGuidListNtf(const NetworkProtocol::ContactGuidListNtf& protocol);
    void OnRecv_ContactDetailAck(const NetworkProtocol::ContactDetailAck& protocol);
    void OnRecv_ContactRoleInfoNtf(const NetworkProtocol::ContactRoleInfoNtf& protocol);

    // ---- operations and notices (FriendOperations.cpp) ------------------------------------------------
    void SendContactOperateReq(uint64_t guid, const std::string& name, int32_t opType, int32_t contactType);
    void SendContactRoleInfoReq(uint64_t guid, const std::string& name, uint16_t sn);
    void OnRequestRoleBriefInfo(const CorvaFramework::BaseMessage& message);
    void OnRequestContactOperate(const CorvaFramework::BaseMessage& message);
    void OnRequestContactRoleInfo(const CorvaFramework::BaseMessage& message);
    void OnRecv_ContactOperateAck(const NetworkProtocol::ContactOperateAck& protocol);
    void OnRecv_ContactOperateNtf(const NetworkProtocol::ContactOperateNtf& protocol);
    void OnRecv_ContactLoginNtf(const NetworkProtocol::ContactLoginNtf& protocol);

    // ---- messages and red dots (FriendMessages.cpp) ---------------------------------------------------
    void OnRecv_ContactMessageNtf(const NetworkProtocol::ContactMessageNtf& protocol);
    void SendContactMessageReq(uint64_t guid, const std::string& msg, uint8_t isAutoReply,
                               uint8_t isAutoSave);
    // A line addressed to the own role (the chat manager's private chats).
    void SendContactMessageReq(const std::string& msg);
    void OnRequestContactMessage(const CorvaFramework::BaseMessage& message);
    // A new list of the archived records and a marker line, the stored list, then the current messages:
    // the records themselves, so a kept one sees later changes and a write to one reaches its list.
    Messages GetMsgDataByGuid(uint64_t guid) const;
    Messages GetMsgDataByGuid(const std::string& guid) const;
    // Id 0 clears every archived and stored list, and contact 0's current messages.
    void ClearChatContent(uint64_t guid);
    void ClearChatContent(const std::string& guid);
    void SetChattingTargetId(const std::string& targetIdStr);
    void SetFriendReddotState(uint64_t guid, bool isShow);
    void SetFriendReddotState(const std::string& guidStr, int32_t isShow);
    void CheckFriendReddotState() const;
    bool GetFriendReddotState(const std::string& guidStr) const;
    bool IsGroupHasRedPoint(int32_t groupId) const;

    // ---- settings and gifts (FriendSettingsGifts.cpp) -------------------------------------------------
    // The contact switches 1, 2, 4, 8 and 16 of the own role, in that order.
    std::array<bool, 5> GetFriendChatSystemConfig() const;
    bool IsNewMessageRemind() const;
    void SendContactConfigReq(uint8_t isFriendSee, uint8_t noStrangerMsg, uint8_t newMsgRemind,
                              uint8_t friendRemind, uint8_t isAutoReply);
    void OnRequestContactConfig(const CorvaFramework::BaseMessage& message);
    // The bag's friendship items in slot order; none without a bag.
    std::optional<std::vector<uint64_t>> GetCanGivePresent() const;
    // Nothing is sent for lists of different lengths or of more than 255 items.
    void SendGiftGivingReq(uint64_t guid, const std::vector<uint64_t>& itemGuids,
                           const std::vector<uint16_t>& itemCounts);
    void OnRequestGiftGiving(const CorvaFramework::BaseMessage& message);
    void OnRecv_GiftGivingAck(const NetworkProtocol::GiftGivingAck& protocol);

    // State read by tests and the hooks.
    const Platform::Runtime::OrderedDictionary<int32_t, GroupList>& GroupGuids() const
    {
        return m_GroupGuids;
    }
    const ById<MessageList>& MsgData() const { return m_MsgData; }
    const ById<int64_t>& LastestLoginData() const { return m_LastestLoginData; }
    const ById<int64_t>& LastestBeFriendData() const { return m_LastestBeFriendData; }
    const ById<int64_t>& LastestChattingData() const { return m_LastestChattingData; }
    const std::string& CopyedName() const { return m_CopyedName; }
    const std::string& CopyedGuid() const { return m_CopyedGuid; }
    uint64_t CurrentTargetId() const { return m_CurrentTargetId; }
    FriendChatRecordStore& RecordStore() { return m_ChatRecord; }
    const FriendChatRecordStore& RecordStore() const { return m_ChatRecord; }

    // The client clock of the last detail answer or delayed detail notice; 0 before any.
    int64_t LASTEST_DETAIL_UPDATE_TICK = 0;

private:
    bool GroupHolds(int32_t group, uint64_t guid) const;
    // Appends under the group cap, the oldest id dropping.
    void AppendToGroup(GroupList& group, uint64_t guid);
    // The stamp becomes `stamp` and the contact leaves the other two maps.
    static void StampOnly(ById<int64_t>& stamped, ById<int64_t>& other1, ById<int64_t>& other2, uint64_t guid,
                          int64_t stamp);
    void AskBaseInfo(uint64_t guid) const;
    void AskBaseInfoUnlessKnown(const std::string& name, uint64_t guid) const;
    void StoreRoleInfo(uint64_t guid, RoleInfoPtr info);
    // The contact's current list, made (under the conversation cap) when missing.
    Messages& CurrentList(uint64_t contact);
    void AppendMessage(Messages& list, ContactMsgPtr message);
    // Once per cap until the next Clear.
    void LogCapReached(bool& logged, std::string_view what, int64_t cap);
    static Platform::Routine DelayedDetailNotice(std::weak_ptr<int> life, int32_t count, std::string ids);
    // A paced detail walk over one group's list: the list in the map while it is there, so a new list
    // or an addition meanwhile is walked on from the same index; the list as Clear took it out after.
    struct DetailWalk
    {
        int32_t group = 0;
        std::optional<GroupList> detached;
    };
    static Platform::Routine DetailRequests(std::weak_ptr<int> life, std::shared_ptr<DetailWalk> walk);

    Platform::Runtime::OrderedDictionary<int32_t, GroupList> m_GroupGuids;
    ById<MessageList> m_MsgData;
    ById<RoleInfoPtr> m_RoleInfoData;
    ById<DetailPtr> m_ContactDeatilData;
    ById<bool> m_FriendReddotStates;
    ById<int64_t> m_LastestLoginData;
    ById<int64_t> m_LastestBeFriendData;
    ById<int64_t> m_LastestChattingData;
    std::string m_CopyedName;
    std::string m_CopyedGuid;
    uint64_t m_CurrentTargetId = NoTarget;
    FriendChatRecordStore m_ChatRecord;

    size_t m_GroupMax;
    size_t m_MessagesMax;
    size_t m_ConversationsMax;
    bool m_GroupCapLogged = false;
    bool m_MessagesCapLogged = false;
    bool m_ConversationsCapLogged = false;
    // The delayed notices end quietly once the manager is gone.
    std::shared_ptr<int> m_RoutineLife = std::make_shared<int>(0);
    std::vector<std::weak_ptr<DetailWalk>> m_DetailWalks;
};

} // namespace CorvaGame
