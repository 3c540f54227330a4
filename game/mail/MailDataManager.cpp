// The mail manager's life and its mailbox: the held headers with their cap, and the windows' getters.

#include "game/mail/MailDataManager.h"

#include <algorithm>

#include "framework/log/CDebug.h"
#include "framework/message/OnMessage.h"
#include "framework/settings/DeploymentSettings.h"
#include "game/item/ItemData.h"
#include "game/mail/MailSupport.h"
#include "protocol/messages/MailRules.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using NetworkProtocol::MailRules;

namespace
{

constexpr int64_t LargestCap = 1'000'000;

bool NeedsAttention(const ClientMailHeaderInfo* header)
{
    return header != nullptr &&
           (header->status & (MailRules::StatusUnread | MailRules::StatusAttachment)) != 0;
}

} // namespace

MailDataManager::MailDataManager()
    : m_HeadersMax(static_cast<size_t>(
          CorvaFramework::DeploymentSettings::GetPositive(HeadersMaxSetting, DefaultHeadersMax, LargestCap))),
      m_BaseInfoMax(static_cast<size_t>(CorvaFramework::DeploymentSettings::GetPositive(
          BaseInfoMaxSetting, DefaultBaseInfoMax, LargestCap)))
{
}

void MailDataManager::Initialization()
{
    m_MailBody = std::make_shared<ClientMailBody>();
    if (CorvaFramework::MessageModule* bus = MailSupport::Bus())
    {
        using CorvaFramework::OnMessage;
        bus->Register(NOTIFY::MailOpen, OnMessage(this, &MailDataManager::OnMailOpenMsg));
        bus->Register(NOTIFY::MailDelete, OnMessage(this, &MailDataManager::OnMailDeleteMsg));
        bus->Register(NOTIFY::MailQuery, OnMessage(this, &MailDataManager::OnMailQueryMsg));
        bus->Register(NOTIFY::MailAttachmentGet, OnMessage(this, &MailDataManager::OnMailAttachmentGetMsg));
        bus->Register(NOTIFY::CommonInput, OnMessage(this, &MailDataManager::OnCommonInputMsg));
        bus->Register(NOTIFY::MailSend, OnMessage(this, &MailDataManager::OnMailSendMsg));
        bus->Register(NOTIFY::QueryRoleBaseInfo, OnMessage(this, &MailDataManager::OnQueryRoleBaseInfoMsg));
    }
}

// The newest-unread GUID stays: the next list answer resets it.
void MailDataManager::Clear()
{
    m_SystemMails.Clear();
    m_UserMails.Clear();
    m_HeaderAge.clear();
    m_HeaderStamps.clear();
    m_HeadersCapLogged = false;
    m_ReadingMailId = 0;
    ReleaseBodyItems();
    m_MailBody = nullptr;
    m_LastGetAttachUpdateTick = 0;

    m_QueryPlayer.Clear();
    m_roleInfos.clear();
    m_curReqRoleGuids.clear();
    m_BaseInfoAge.clear();
    m_BaseInfoStamps.clear();
    m_BaseInfoCapLogged = false;

    m_SearchContent.clear();
}

void MailDataManager::ReleaseBodyItems()
{
    if (m_MailBody == nullptr)
    {
        return;
    }
    std::vector<std::shared_ptr<ItemData>> items;
    items.swap(m_MailBody->items);
    for (const auto& item : items)
    {
        if (item != nullptr)
        {
            item->Clean();
        }
    }
}

// ---- held headers -------------------------------------------------------------------------------------

MailDataManager::Mailbox* MailDataManager::MailboxOf(uint8_t type)
{
    switch (type)
    {
    case NetworkProtocol::Logic_define::eMail_Type_System:
        return &m_SystemMails;
    case NetworkProtocol::Logic_define::eMail_Type_User:
        return &m_UserMails;
    default:
        return nullptr;
    }
}

bool MailDataManager::StoreHeader(uint8_t type, HeaderPtr header)
{
    Mailbox* mailbox = MailboxOf(type);
    if (mailbox == nullptr)
    {
        return false;
    }
    const HeaderKey key{type, header->mail_id};
    if (const auto held = m_HeaderStamps.find(key); held != m_HeaderStamps.end())
    {
        m_HeaderAge.erase(held->second);
    }
    const uint64_t stamp = ++m_HeaderStamp;
    m_HeaderStamps[key] = stamp;
    m_HeaderAge[stamp] = key;
    mailbox->Set(key.second, std::move(header));

    bool kept = true;
    while (m_HeaderAge.size() > m_HeadersMax)
    {
        if (!m_HeadersCapLogged)
        {
            m_HeadersCapLogged = true;
            CDebug::LogWarning("MailDataManager: {0} mail headers are held; the oldest go",
                               static_cast<int64_t>(m_HeadersMax));
        }
        const HeaderKey oldest = m_HeaderAge.begin()->second;
        kept = kept && oldest != key;
        ForgetHeader(oldest.first, oldest.second);
    }
    return kept;
}

void MailDataManager::ForgetHeader(uint8_t type, uint64_t mailId)
{
    if (Mailbox* mailbox = MailboxOf(type))
    {
        mailbox->Remove(mailId);
    }
    const auto held = m_HeaderStamps.find({type, mailId});
    if (held != m_HeaderStamps.end())
    {
        m_HeaderAge.erase(held->second);
        m_HeaderStamps.erase(held);
    }
}

// ---- getters ------------------------------------------------------------------------------------------

MailDataManager::HeaderPtr MailDataManager::GetMailHeaderInfo(const std::string& mailIdStr) const
{
    const std::optional<uint64_t> mailId = MailSupport::ParseGuid(mailIdStr);
    return mailId ? GetMailHeaderInfo(*mailId) : nullptr;
}

MailDataManager::HeaderPtr MailDataManager::GetMailHeaderInfo(uint64_t mailId) const
{
    if (const HeaderPtr* header = m_SystemMails.Find(mailId))
    {
        return *header;
    }
    if (const HeaderPtr* header = m_UserMails.Find(mailId))
    {
        return *header;
    }
    return nullptr;
}

uint64_t MailDataManager::GetReadingMailId() const
{
    return GetMailHeaderInfo(m_ReadingMailId) != nullptr ? m_ReadingMailId : 0;
}

void MailDataManager::SetReadingMailId(const std::string& mailIdStr)
{
    if (const std::optional<uint64_t> mailId = MailSupport::ParseGuid(mailIdStr))
    {
        m_ReadingMailId = *mailId;
    }
}

bool MailDataManager::IsExistUnreadMail(uint16_t type) const
{
    const auto anyUnread = [](const Mailbox& mailbox)
    {
        for (const auto& [id, header] : mailbox)
        {
            if (header != nullptr && (header->status & MailRules::StatusUnread) != 0)
            {
                return true;
            }
        }
        return false;
    };
    switch (type)
    {
    case NetworkProtocol::Logic_define::eMail_Type_System:
        return anyUnread(m_SystemMails);
    case NetworkProtocol::Logic_define::eMail_Type_User:
        return anyUnread(m_UserMails);
    default:
        return anyUnread(m_SystemMails) || anyUnread(m_UserMails);
    }
}

bool MailDataManager::IsExistAttachment(const std::string& mailIdStr) const
{
    const HeaderPtr header = GetMailHeaderInfo(mailIdStr);
    return header != nullptr && (header->status & MailRules::StatusAttachment) != 0;
}

bool MailDataManager::IsUnreadMail(const std::string& mailIdStr) const
{
    const HeaderPtr header = GetMailHeaderInfo(mailIdStr);
    return header != nullptr && (header->status & MailRules::StatusUnread) != 0;
}

std::vector<uint64_t> MailDataManager::GetMailGUIDs(uint16_t type) const
{
    std::vector<uint64_t> guids;
    if (type != NetworkProtocol::Logic_define::eMail_Type_User)
    {
        for (const uint64_t id : m_SystemMails.Keys())
        {
            guids.push_back(id);
        }
    }
    if (type != NetworkProtocol::Logic_define::eMail_Type_System)
    {
        for (const uint64_t id : m_UserMails.Keys())
        {
            guids.push_back(id);
        }
    }
    // Sorted by a key, so that the order is a strict weak one: attention first, then the newer.
    struct Keyed
    {
        bool attention;
        uint32_t sendTime;
        uint64_t id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(guids.size());
    for (const uint64_t id : guids)
    {
        const HeaderPtr header = GetMailHeaderInfo(id);
        keyed.push_back({NeedsAttention(header.get()), header != nullptr ? header->send_time : 0u, id});
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const Keyed& a, const Keyed& b)
                     {
                         if (a.attention != b.attention)
                         {
                             return a.attention;
                         }
                         return a.sendTime > b.sendTime;
                     });
    for (size_t i = 0; i < keyed.size(); ++i)
    {
        guids[i] = keyed[i].id;
    }
    return guids;
}

int32_t MailDataManager::GetMailCount(uint16_t type) const
{
    switch (type)
    {
    case NetworkProtocol::Logic_define::eMail_Type_System:
        return m_SystemMails.Count();
    case NetworkProtocol::Logic_define::eMail_Type_User:
        return m_UserMails.Count();
    default:
        return m_SystemMails.Count() + m_UserMails.Count();
    }
}

std::shared_ptr<MailPetData> MailDataManager::GetMailItemAttrByAttachIndex(int32_t attachmentIndex) const
{
    if (m_MailBody == nullptr || attachmentIndex < 0 ||
        static_cast<size_t>(attachmentIndex) >= m_MailBody->items.size())
    {
        return nullptr;
    }
    const auto& item = m_MailBody->items[static_cast<size_t>(attachmentIndex)];
    return item != nullptr ? item->mailPetData : nullptr;
}

int32_t MailDataManager::GetMailRedPointCount() const
{
    int32_t count = 0;
    for (const Mailbox* mailbox : {&m_SystemMails, &m_UserMails})
    {
        for (const auto& [id, header] : *mailbox)
        {
            count += NeedsAttention(header.get()) ? 1 : 0;
        }
    }
    return count;
}

} // namespace CorvaGame
