#pragma once
// The mail manager: the system and user mailboxes as the server listed them, the body of the mail opened
// last, the deletion and attachment answers (the refresh after pick-ups coalesced over 200 ms) and the
// new-mail and full-mailbox notices; the cache of other players' base information, kept by name, and its
// queries; composing and sending a mail. At most "mail.headers.max" headers and "mail.baseinfo.max"
// records are held, the one stored longest ago going first. Everything handed out is the manager's own
// record, never a received message. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class FullMailNtf;
class MailAttachmentGetAck;
class MailDeleteAck;
class MailOpenAck;
class MaillistAck;
class NewMailNtf;
class RoleBaseInfoQueryAck;
} // namespace NetworkProtocol

namespace CorvaGame
{

class ItemData;
class MailPetData;

// One listed mail.
struct ClientMailHeaderInfo
{
    uint64_t mail_id = 0;
    uint32_t send_time = 0; // larger is newer
    uint32_t left_time = 0;
    std::string sender;
    uint64_t senderGuid = 0;
    std::string subject;
    uint32_t status = 0; // MailRules::StatusUnread, MailRules::StatusAttachment, other bits as received
    uint8_t type = 0;    // Logic_define::eMail_Type
};

// The opened mail's content; its items are pooled item records of no container.
struct ClientMailBody
{
    std::string text;
    int64_t gold = 0;
    int64_t yuanbao = 0;
    uint8_t count = 0;
    std::vector<std::shared_ptr<ItemData>> items;
    uint8_t attrs_count = 0;
    std::vector<uint16_t> attr_name;
    std::vector<int64_t> attr_value;
};

// Another player's base facts as the server answered them; sn without the offset players see.
struct ClientRoleBaseInfo
{
    int32_t sn = 0;
    std::string name;
    uint64_t player_guid = 0;
    uint16_t role = 0;
    uint16_t job = 0;
    uint32_t level = 0;
    uint8_t online = 0;
};

class MailDataManager : public BaseDataManager<MailDataManager>
{
public:
    using HeaderPtr = std::shared_ptr<ClientMailHeaderInfo>;
    using BodyPtr = std::shared_ptr<ClientMailBody>;
    using BaseInfoPtr = std::shared_ptr<ClientRoleBaseInfo>;
    using Mailbox = Platform::Runtime::OrderedDictionary<uint64_t, HeaderPtr>;

    static constexpr std::string_view HeadersMaxSetting = "mail.headers.max";
    static constexpr int64_t DefaultHeadersMax = 1000;
    static constexpr std::string_view BaseInfoMaxSetting = "mail.baseinfo.max";
    static constexpr int64_t DefaultBaseInfoMax = 2000;
    // The offset between a serial number and the number players see and type.
    static constexpr int32_t SnOffset = 1000000;
    static constexpr int64_t AttachmentRefreshMs = 200;
    static constexpr const char* AttachmentTimer = "MailAttachmentUpdate";
    static constexpr size_t TextMaxUnits = 300;
    static constexpr const char* NoPlayerText = "找不到玩家，请确认输入是否正确";
    static constexpr const char* NoReceiverText = "请您选择一个收件人";
    static constexpr const char* EmptyMailText = "您发送的邮件内容为空，请输入后再发送邮件";
    static constexpr const char* LongMailText = "您发送的邮件过长，请不要超过150个字符";

    MailDataManager();

    void Initialization() override;
    void Clear() override;

    // ---- the mailbox (MailDataManager.cpp) ------------------------------------------------------------
    HeaderPtr GetMailHeaderInfo(const std::string& mailIdStr) const;
    HeaderPtr GetMailHeaderInfo(uint64_t mailId) const;
    BodyPtr GetMailBodyInfo() const { return m_MailBody; }
    uint64_t GetReadingMailId() const;
    void SetReadingMailId(const std::string& mailIdStr);
    bool IsExistUnreadMail(uint16_t type) const;
    bool IsExistAttachment(const std::string& mailIdStr) const;
    bool IsUnreadMail(const std::string& mailIdStr) const;
    // Mails needing attention (unread or attachments left) first, then the newer first.
    std::vector<uint64_t> GetMailGUIDs(uint16_t type) const;
    int32_t GetMailCount(uint16_t type) const;
    // None for a negative index, an index past the attachments or before any body arrived, so a script
    // reads nil there and never an error: the mailbox answers for its own lookups.
    std::shared_ptr<MailPetData> GetMailItemAttrByAttachIndex(int32_t attachmentIndex) const;
    uint64_t GetLastestUnreadMailId() const { return m_LastestUnreadMailId; }
    int32_t GetMailRedPointCount() const;

    // ---- answers, notices and requests (MailAnswers.cpp) ----------------------------------------------
    void OnRecv_MaillistAck(const NetworkProtocol::MaillistAck& protocol);
    void OnRecv_MailOpenAck(const NetworkProtocol::MailOpenAck& protocol);
    void OnRecv_MailDeleteAck(const NetworkProtocol::MailDeleteAck& protocol);
    void OnRecv_MailAttachmentGetAck(const NetworkProtocol::MailAttachmentGetAck& protocol);
    void OnRecv_NewMailNtf(const NetworkProtocol::NewMailNtf& protocol);
    void OnRecv_FullMailNtf(const NetworkProtocol::FullMailNtf& protocol);

    void SendMailListReq(uint64_t mailId);
    void SendMailOpenReq(uint64_t mailId);
    void SendMailAttachmentGetReq(uint16_t mailCount, const std::vector<uint64_t>& mailIds);
    void SendMailDeleteReq(uint16_t mailCount, const std::vector<uint64_t>& mailIds);

    void OnMailOpenMsg(const CorvaFramework::BaseMessage& message);
    void OnMailDeleteMsg(const CorvaFramework::BaseMessage& message);
    void OnMailQueryMsg(const CorvaFramework::BaseMessage& message);
    void OnMailAttachmentGetMsg(const CorvaFramework::BaseMessage& message);

    // ---- base information of other players (RoleBaseInfo.cpp) ----------------------------------------
    // Always asks the server, also for a player already cached.
    void SendRoleBaseInfoQueryReq(const std::string& name, int32_t sn, uint64_t guid);
    void OnRecv_RoleBaseInfoQueryAck(const NetworkProtocol::RoleBaseInfoQueryAck& protocol);
    BaseInfoPtr GetPlayerBaseInfoByName(const std::string& name) const;
    BaseInfoPtr GetPlayerBaseInfoByGUID(const std::string& guidStr) const;
    void ReqPlayerBaseInfoByGUID(const std::string& guidStr);
    void OnQueryRoleBaseInfoMsg(const CorvaFramework::BaseMessage& message);
    // The GUIDs asked for and not answered yet, in the order asked (0 for a query without one).
    const std::vector<uint64_t>& PendingRoleGuids() const { return m_curReqRoleGuids; }
    int32_t BaseInfoCount() const { return m_QueryPlayer.Count(); }

    // ---- composing and sending (MailSending.cpp) ------------------------------------------------------
    void OnMailSendMsg(const CorvaFramework::BaseMessage& message);
    void SendMailReq(const std::optional<std::string>& receiverGuid, const std::string& receiverName,
                     const std::string& subject, const std::optional<std::string>& text, uint16_t count,
                     const std::optional<std::vector<uint64_t>>& itemGUIDs,
                     const std::optional<std::vector<uint32_t>>& itemNum, int64_t gold, int64_t yuanbao);
    void OpenAddAttachmentUI();
    void OnCommonInputMsg(const CorvaFramework::BaseMessage& message);
    const std::string& GetSearchContent() const { return m_SearchContent; }

    // State read by tests.
    const Mailbox& SystemMails() const { return m_SystemMails; }
    const Mailbox& UserMails() const { return m_UserMails; }
    int64_t LastGetAttachUpdateTick() const { return m_LastGetAttachUpdateTick; }

private:
    // One held header's place in the age order.
    using HeaderKey = std::pair<uint8_t, uint64_t>; // kind, GUID

    Mailbox* MailboxOf(uint8_t type);
    // Stores or replaces; false when the cap dropped the header itself.
    bool StoreHeader(uint8_t type, HeaderPtr header);
    void ForgetHeader(uint8_t type, uint64_t mailId);
    void ReleaseBodyItems();
    void OnAttachmentTimer(const std::string& key);

    void StoreBaseInfo(BaseInfoPtr record);
    void RemoveBaseInfo(const std::string& name);

    Mailbox m_SystemMails;
    Mailbox m_UserMails;
    uint64_t m_ReadingMailId = 0;
    BodyPtr m_MailBody;
    uint64_t m_LastestUnreadMailId = 0;
    int64_t m_LastGetAttachUpdateTick = 0;
    size_t m_HeadersMax = static_cast<size_t>(DefaultHeadersMax);
    uint64_t m_HeaderStamp = 0;
    std::map<uint64_t, HeaderKey> m_HeaderAge;
    std::map<HeaderKey, uint64_t> m_HeaderStamps;
    bool m_HeadersCapLogged = false;

    Platform::Runtime::OrderedDictionary<std::string, BaseInfoPtr> m_QueryPlayer;
    // Kept so that m_roleInfos[g] names the one cached record of GUID g.
    std::unordered_map<uint64_t, std::string> m_roleInfos;
    std::vector<uint64_t> m_curReqRoleGuids;
    size_t m_BaseInfoMax = static_cast<size_t>(DefaultBaseInfoMax);
    uint64_t m_BaseInfoStamp = 0;
    std::map<uint64_t, std::string> m_BaseInfoAge;
    std::unordered_map<std::string, uint64_t> m_BaseInfoStamps;
    bool m_BaseInfoCapLogged = false;

    std::string m_SearchContent;
};

} // namespace CorvaGame
