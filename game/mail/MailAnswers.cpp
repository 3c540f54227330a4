// The server's mail answers and notices, the mailbox requests and the mail windows' requests for them.

#include <algorithm>
#include <cstddef>
#include <initializer_list>

#include "framework/kernel/Modules.h"
#include "framework/kernel/TimerModule.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "game/app/PlayerTextGate.h"
#include "game/item/ItemData.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/mail/MailDataManager.h"
#include "game/mail/MailSupport.h"
#include "game/world/SceneTool.h"
#include "protocol/errors/Error.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/MailRules.h"
#include "protocol/messages/ScriptIdList.h"

namespace CorvaGame
{

using CorvaFramework::BaseMessage;
using CorvaFramework::CDebug;
using NetworkProtocol::MailRules;

namespace
{

// How many entries a message really carries: its count, or fewer when an array is shorter.
size_t Carried(std::string_view what, int64_t count, std::initializer_list<size_t> arrays)
{
    size_t carried = count > 0 ? static_cast<size_t>(count) : 0;
    for (const size_t size : arrays)
    {
        carried = std::min(carried, size);
    }
    if (count > 0 && carried != static_cast<size_t>(count))
    {
        static CorvaFramework::ReceivedValueLine s_shortList;
        s_shortList.Error("MailDataManager: {0} counts {1} but carries {2}; the carried ones are read",
                          std::string(what), count, static_cast<int64_t>(carried));
    }
    return carried;
}

// Player mails carry what another player wrote; the others are the server's, mark-up included.
bool ByPlayer(uint8_t type)
{
    return type == NetworkProtocol::Logic_define::eMail_Type_User;
}

void SayErrorCode(uint32_t code)
{
    const std::optional<std::string>& text = Error::GetErrorCodeDesc(static_cast<int32_t>(code));
    MailSupport::Say(text.value_or(std::string()));
}

// The window's count and GUID text ("11;;12"); none unless the count matches the GUIDs.
std::optional<std::pair<uint16_t, std::vector<uint64_t>>> CountedGuids(const BaseMessage& message)
{
    if (message.Params().Count() < 1)
    {
        return std::nullopt;
    }
    const uint16_t count = message.Get<uint16_t>(0);
    const std::string text = message.Get<std::string>(1);
    std::optional<std::vector<uint64_t>> ids = NetworkProtocol::ScriptIdList::Parse(text, ';', count);
    if (!ids)
    {
        return std::nullopt;
    }
    return std::make_pair(count, std::move(*ids));
}

} // namespace

// ---- answers ------------------------------------------------------------------------------------------

void MailDataManager::OnRecv_MaillistAck(const NetworkProtocol::MaillistAck& protocol)
{
    CDebug::Test("收到{0}封邮件", protocol.num);
    m_LastestUnreadMailId = 0;
    uint32_t newest = 0;
    const size_t count = Carried("MaillistAck", protocol.num, {protocol.mails.size()});
    for (size_t i = 0; i < count; ++i)
    {
        const NetworkProtocol::MAIL_HEADER_INFO* record = protocol.mails[i].get();
        if (record == nullptr)
        {
            continue;
        }
        auto header = std::make_shared<ClientMailHeaderInfo>();
        header->mail_id = record->mail_id;
        header->send_time = record->send_time;
        header->left_time = record->left_time;
        header->sender = record->sender;
        header->senderGuid = record->sender_guid;
        header->status = record->status;
        header->type = record->type;
        header->subject = ByPlayer(header->type) ? PlayerTextGate::Pass(record->subject) : record->subject;
        if (StoreHeader(header->type, header) &&
            header->type == NetworkProtocol::Logic_define::eMail_Type_User)
        {
            SendRoleBaseInfoQueryReq(header->sender, 0, header->senderGuid);
        }
        // Any kind counts, also one held in neither mailbox; the first of equal times wins, and a time of
        // 0 never wins. The mailbox's own rule holds over the message's looser "greatest time".
        if ((header->status & MailRules::StatusUnread) != 0 && header->send_time > newest)
        {
            newest = header->send_time;
            m_LastestUnreadMailId = header->mail_id;
        }
    }
    MailSupport::Raise(GM::MailListUpdate);
}

void MailDataManager::OnRecv_MailOpenAck(const NetworkProtocol::MailOpenAck& protocol)
{
    if (m_MailBody == nullptr)
    {
        m_MailBody = std::make_shared<ClientMailBody>();
    }
    ReleaseBodyItems();
    ClientMailBody& body = *m_MailBody;
    body = ClientMailBody{};
    if (const NetworkProtocol::MAIL_BODY_INFO* mail = protocol.mail.get())
    {
        // A body whose header is not held may be a player's too.
        const HeaderPtr header = GetMailHeaderInfo(protocol.mail_id);
        body.text =
            header == nullptr || ByPlayer(header->type) ? PlayerTextGate::Pass(mail->text) : mail->text;
        body.gold = mail->gold;
        body.yuanbao = mail->yuanbao;
        const size_t items = Carried("MailOpenAck items", mail->count, {mail->items.size()});
        body.items.reserve(items);
        for (size_t i = 0; i < items; ++i)
        {
            if (const NetworkProtocol::ITEM_INFO* record = mail->items[i].get())
            {
                body.items.push_back(ItemData::Create(Logic_define::container_type::container_type_unknow,
                                                      m_ITEM_INFO::Create(*record)));
            }
        }
        body.count = static_cast<uint8_t>(body.items.size());
        const size_t attrs = Carried("MailOpenAck attributes", mail->attrs_count, {mail->attrs.size()});
        for (size_t i = 0; i < attrs; ++i)
        {
            const NetworkProtocol::ITEM_ATTR_EXT* attr = mail->attrs[i].get();
            body.attr_name.push_back(attr != nullptr ? attr->attr_name : uint16_t{0});
            body.attr_value.push_back(attr != nullptr ? attr->attr_value : int64_t{0});
        }
        body.attrs_count = static_cast<uint8_t>(attrs);
    }
    else
    {
        static CorvaFramework::ReceivedValueLine s_noBody;
        s_noBody.Error("MailDataManager: the open answer of mail {0} carries no body", protocol.mail_id);
    }
    m_ReadingMailId = protocol.mail_id;
    if (const HeaderPtr header = GetMailHeaderInfo(protocol.mail_id))
    {
        header->status &= ~MailRules::StatusUnread;
    }
    MailSupport::Raise(GM::MailBodyUpdate, protocol.mail_id);
}

void MailDataManager::OnRecv_MailDeleteAck(const NetworkProtocol::MailDeleteAck& protocol)
{
    CDebug::Test("删除邮件个数:{0}", protocol.mail_cnt);
    if (!MailRules::IsDeleteAnswerApplied(protocol))
    {
        return;
    }
    const size_t count =
        Carried("MailDeleteAck", protocol.mail_cnt, {protocol.mail_ids.size(), protocol.errcodes.size()});
    for (size_t i = 0; i < count; ++i)
    {
        if (protocol.errcodes[i] != 0)
        {
            SayErrorCode(protocol.errcodes[i]);
            continue;
        }
        const uint64_t mailId = protocol.mail_ids[i];
        ForgetHeader(NetworkProtocol::Logic_define::eMail_Type_System, mailId);
        ForgetHeader(NetworkProtocol::Logic_define::eMail_Type_User, mailId);
        if (mailId == m_ReadingMailId)
        {
            m_ReadingMailId = 0;
            MailSupport::Raise(GM::MailStatusUpdate,
                               static_cast<int32_t>(NetworkProtocol::MailStatus::eMail_DeleteMail));
        }
    }
    MailSupport::Raise(GM::MailListUpdate);
}

void MailDataManager::OnRecv_MailAttachmentGetAck(const NetworkProtocol::MailAttachmentGetAck& protocol)
{
    CDebug::Test("提取附件:{0}, errorCode:{1}", protocol.mail_id, protocol.errcode);
    if (protocol.errcode != 0)
    {
        SayErrorCode(protocol.errcode);
        MailSupport::Raise(GM::MailAttachmentUpdate);
        return;
    }
    const HeaderPtr header = GetMailHeaderInfo(protocol.mail_id);
    if (header == nullptr)
    {
        return;
    }
    header->status &= ~(MailRules::StatusUnread | MailRules::StatusAttachment);
    const int64_t now = SceneTool::GetTickCountM();
    if (now - m_LastGetAttachUpdateTick < AttachmentRefreshMs)
    {
        return;
    }
    m_LastGetAttachUpdateTick = now;
    // The module refuses the name while one refresh is pending, so a burst gives one refresh. Real time,
    // not game time: the refresh must come while the time scale is 0 too.
    if (CorvaFramework::TimerModule* timers = CorvaFramework::Modules::Timer())
    {
        timers->AddTimer(
            AttachmentTimer, [](const std::string& key) { Instance().OnAttachmentTimer(key); },
            static_cast<int>(AttachmentRefreshMs), CorvaFramework::TimerEventType::Once);
    }
}

void MailDataManager::OnAttachmentTimer(const std::string& /*key*/)
{
    MailSupport::Raise(GM::MailAttachmentUpdate);
}

void MailDataManager::OnRecv_NewMailNtf(const NetworkProtocol::NewMailNtf& /*protocol*/)
{
    MailSupport::Raise(GM::MailStatusUpdate,
                       static_cast<int32_t>(NetworkProtocol::MailStatus::eMail_NewMail));
    SendMailListReq(0);
}

void MailDataManager::OnRecv_FullMailNtf(const NetworkProtocol::FullMailNtf& /*protocol*/)
{
    MailSupport::Raise(GM::MailStatusUpdate,
                       static_cast<int32_t>(NetworkProtocol::MailStatus::eMail_FullMail));
}

// ---- requests -----------------------------------------------------------------------------------------

void MailDataManager::SendMailListReq(uint64_t mailId)
{
    auto request = NetworkProtocol::MaillistReq::Create();
    request->mail_id = mailId;
    MailSupport::Send(request);
}

void MailDataManager::SendMailOpenReq(uint64_t mailId)
{
    auto request = NetworkProtocol::MailOpenReq::Create();
    request->id = mailId;
    MailSupport::Send(request);
}

void MailDataManager::SendMailAttachmentGetReq(uint16_t mailCount, const std::vector<uint64_t>& mailIds)
{
    auto request = NetworkProtocol::MailAttachmentGetReq::Create();
    request->mail_cnt = mailCount;
    request->mail_ids.assign(mailIds.begin(), mailIds.begin() + std::min<size_t>(mailCount, mailIds.size()));
    MailSupport::Send(request);
}

void MailDataManager::SendMailDeleteReq(uint16_t mailCount, const std::vector<uint64_t>& mailIds)
{
    auto request = NetworkProtocol::MailDeleteReq::Create();
    request->mail_cnt = mailCount;
    request->mail_ids.assign(mailIds.begin(), mailIds.begin() + std::min<size_t>(mailCount, mailIds.size()));
    MailSupport::Send(request);
}

// ---- the windows' requests ----------------------------------------------------------------------------

void MailDataManager::OnMailOpenMsg(const BaseMessage& message)
{
    if (message.Params().Count() < 1)
    {
        return;
    }
    if (const std::optional<uint64_t> mailId = MailSupport::ParseGuid(message.Get<std::string>(0)))
    {
        SendMailOpenReq(*mailId);
    }
}

void MailDataManager::OnMailQueryMsg(const BaseMessage& message)
{
    if (message.Params().Count() < 1)
    {
        return;
    }
    if (const std::optional<uint64_t> mailId = MailSupport::ParseGuid(message.Get<std::string>(0)))
    {
        SendMailListReq(*mailId);
    }
}

void MailDataManager::OnMailDeleteMsg(const BaseMessage& message)
{
    if (const auto ids = CountedGuids(message))
    {
        SendMailDeleteReq(ids->first, ids->second);
    }
}

void MailDataManager::OnMailAttachmentGetMsg(const BaseMessage& message)
{
    if (const auto ids = CountedGuids(message))
    {
        SendMailAttachmentGetReq(ids->first, ids->second);
    }
}

} // namespace CorvaGame
