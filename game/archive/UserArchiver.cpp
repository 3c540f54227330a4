#include "game/archive/UserArchiver.h"

#include <algorithm>
#include <utility>

#include "framework/crypto/CryptoUtility.h"
#include "framework/native/NativeRuntime.h"
#include "framework/net/NetworkUtility.h"
#include "framework/serialization/BinaryReader.h"
#include "framework/text/Utf16.h"
#include "game/archive/ArchiveSection.h"
#include "platform/runtime/Format.h"

namespace CorvaGame
{

using CorvaFramework::BinaryReader;
using CorvaFramework::BinaryWriter;
using CorvaFramework::CryptoUtility;

namespace
{
constexpr const char* Nil = "nil";

bool Missing(const std::optional<std::string>& field)
{
    return !field || field->empty();
}

// The field's counted string, its default written (and stored) when the field is empty.
void WriteWithDefault(BinaryWriter& writer, std::optional<std::string>& field, const char* fallback)
{
    if (Missing(field))
    {
        field = fallback;
    }
    ArchiveSection::WriteCounted(writer, *field);
}

std::string ReadWithDefault(BinaryReader& reader, const char* fallback)
{
    std::optional<std::string> text = ArchiveSection::ReadCounted(reader);
    return text ? std::move(*text) : std::string(fallback);
}

const std::string* TextOf(const Archiver::Boxed& value)
{
    return value.AsString();
}

Archiver::Boxed BoxField(const std::optional<std::string>& field)
{
    return field ? Archiver::Boxed(*field) : Archiver::Boxed();
}

std::string Mask(const std::string& password)
{
    return std::string(CorvaFramework::Utf16::Length(password), '*');
}
} // namespace

UserArchiver::UserArchiver() : m_Clock([] { return CorvaFramework::NetworkUtility::GetTickCount(); }) {}

std::string UserArchiver::OrNil(const std::optional<std::string>& field)
{
    return Missing(field) ? std::string(Nil) : *field;
}

UserArchiver::Bytes UserArchiver::Encrypt(const std::string& password)
{
    const std::span<const uint8_t> plain(reinterpret_cast<const uint8_t*>(password.data()), password.size());
    return CryptoUtility::AESEncryptData(plain, CryptoUtility::Key(), CryptoUtility::IvKey());
}

std::string UserArchiver::Decrypt(const std::optional<Bytes>& bytes)
{
    if (!bytes || bytes->empty())
    {
        return {};
    }
    // The native decryptor logs its own failure (its error text only) and gives nothing.
    const std::optional<Bytes> plain = CorvaFramework::NativeRuntime::AESDecryptData(
        std::span<const uint8_t>(*bytes), CryptoUtility::Key(), CryptoUtility::IvKey());
    return plain ? std::string(plain->begin(), plain->end()) : std::string();
}

std::string UserArchiver::GetAccount() const
{
    return OrNil(m_SelectAccount);
}
std::string UserArchiver::GetToggle() const
{
    return OrNil(m_toggle);
}
std::string UserArchiver::GetGroupID() const
{
    return OrNil(m_groupID);
}
std::string UserArchiver::GetServerIndex() const
{
    return OrNil(m_serverIndex);
}
std::string UserArchiver::GetServerName() const
{
    return OrNil(m_serverName);
}
std::string UserArchiver::GetRoleName() const
{
    return OrNil(m_roleName);
}
std::string UserArchiver::GetRoleSchool() const
{
    return OrNil(m_roleSchool);
}
std::string UserArchiver::GetRoleGuid() const
{
    return OrNil(m_roleGuid);
}
std::string UserArchiver::GetLoginType() const
{
    return OrNil(m_loginType);
}

std::vector<std::string> UserArchiver::GetAccounts() const
{
    return m_Accounts.KeysSnapshot();
}

std::string UserArchiver::GetPasswordKana() const
{
    if (!m_Password || m_Password->empty())
    {
        return {};
    }
    return Mask(Decrypt(m_Password));
}

std::string UserArchiver::GetPassword() const
{
    return Decrypt(m_Password);
}

std::optional<std::string> UserArchiver::GetServerInfo() const
{
    for (const auto* field : {&m_groupID, &m_serverName, &m_areaID})
    {
        if (!*field || **field == Nil)
        {
            return std::nullopt;
        }
    }
    return Platform::Runtime::Format("{0}_{1}_{2}", *m_groupID, *m_serverName, *m_areaID);
}

std::vector<SaveServerListInfo> UserArchiver::SortedServers() const
{
    std::vector<SaveServerListInfo> list;
    for (const auto& [name, entry] : m_LastLoginServerList)
    {
        if (entry)
        {
            list.push_back(*entry);
        }
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const SaveServerListInfo& a, const SaveServerListInfo& b)
                     { return a.saveTime > b.saveTime; });
    return list;
}

std::optional<std::vector<SaveServerListInfo>> UserArchiver::GetLastLoginServerList() const
{
    if (m_LastLoginServerList.Count() == 0)
    {
        return std::nullopt;
    }
    return SortedServers();
}

void UserArchiver::AddLastLoginServerList(const std::string& serverName, const std::string& groupId)
{
    if (m_LastLoginServerList.Count() >= m_SaveMaxCount)
    {
        // The oldest goes by its map key: an archive may hold an entry whose name is not its key, and
        // removing by name would then leave the list over its capacity for good.
        std::vector<std::pair<std::string, int64_t>> sorted;
        for (const auto& [key, entry] : m_LastLoginServerList)
        {
            sorted.emplace_back(key, entry ? entry->saveTime : 0);
        }
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& a, const auto& b) { return a.second > b.second; });
        if (!sorted.empty())
        {
            m_LastLoginServerList.Remove(sorted.back().first);
        }
    }
    const int64_t now = m_Clock();
    if (std::optional<SaveServerListInfo>* entry = m_LastLoginServerList.Find(serverName);
        entry != nullptr && *entry)
    {
        (*entry)->saveTime = now;
        return;
    }
    m_LastLoginServerList.Set(serverName, SaveServerListInfo{serverName, now, groupId});
}

void UserArchiver::ClearRoleInfo()
{
    for (auto* field : {&m_groupID, &m_serverName, &m_serverIndex, &m_areaID, &m_roleName, &m_roleSchool,
                        &m_roleGuid, &m_loginType})
    {
        field->reset();
    }
}

void UserArchiver::SetData(const std::string& key, const Boxed& value)
{
    const std::string* text = TextOf(value);
    if (key == "account")
    {
        if (text != nullptr && !m_Accounts.ContainsKey(*text))
        {
            m_Accounts.Add(*text, std::nullopt);
        }
    }
    else if (key == "del_account")
    {
        if (text != nullptr && m_Accounts.Remove(*text) && m_SelectAccount == *text)
        {
            m_SelectAccount = "";
            m_Password.reset();
        }
    }
    else if (key == "current")
    {
        if (text == nullptr)
        {
            m_SelectAccount = "";
        }
        else if (m_Accounts.ContainsKey(*text))
        {
            m_SelectAccount = *text;
        }
    }
    else if (key == "pwd")
    {
        if (!Missing(m_SelectAccount) && text != nullptr)
        {
            m_Password = Encrypt(*text);
            m_Accounts.Set(*m_SelectAccount, m_Password);
        }
    }
    else if (key == "loginType")
    {
        m_loginType = text != nullptr ? *text : "0";
    }
    else if (key == "toggle")
    {
        m_toggle = text != nullptr ? *text : "true";
    }
    else
    {
        std::optional<std::string>* field = key == "groupID"      ? &m_groupID
                                            : key == "serverName" ? &m_serverName
                                            : key == "areaID"     ? &m_areaID
                                            : key == "roleName"   ? &m_roleName
                                            : key == "roleSchool" ? &m_roleSchool
                                            : key == "roleGuid"   ? &m_roleGuid
                                                                  : nullptr;
        if (field != nullptr)
        {
            *field = text != nullptr ? *text : Nil;
        }
    }
}

Archiver::Boxed UserArchiver::GetData(const std::string& key)
{
    if (key == "account")
    {
        return BoxField(m_SelectAccount);
    }
    if (key == "pwd")
    {
        const std::optional<Bytes>* entry = m_SelectAccount ? m_Accounts.Find(*m_SelectAccount) : nullptr;
        if (entry == nullptr)
        {
            return {};
        }
        return Boxed(Mask(Decrypt(*entry)));
    }
    const std::optional<std::string>* field = key == "toggle"       ? &m_toggle
                                              : key == "loginType"  ? &m_loginType
                                              : key == "groupID"    ? &m_groupID
                                              : key == "serverName" ? &m_serverName
                                              : key == "areaID"     ? &m_areaID
                                              : key == "roleName"   ? &m_roleName
                                              : key == "roleSchool" ? &m_roleSchool
                                              : key == "roleGuid"   ? &m_roleGuid
                                                                    : nullptr;
    return field != nullptr ? BoxField(*field) : Boxed();
}

void UserArchiver::UnRemindPwd(const std::string& key)
{
    if (key != "pwd")
    {
        return;
    }
    m_Password.reset();
    if (m_SelectAccount)
    {
        m_Accounts.Set(*m_SelectAccount, std::nullopt);
    }
}

void UserArchiver::GetArchiver(BinaryWriter& writer)
{
    writer.WriteInt32(m_Accounts.Count());
    for (const auto& [name, password] : m_Accounts)
    {
        writer.WriteString(name);
        ArchiveSection::WriteBlock(writer, password);
    }
    ArchiveSection::WriteCounted(writer, m_SelectAccount.value_or(""));
    ArchiveSection::WriteBlock(writer, m_Password);
    WriteWithDefault(writer, m_loginType, "0");
    WriteWithDefault(writer, m_toggle, "true");
    for (auto* field : {&m_groupID, &m_serverName, &m_areaID, &m_roleName, &m_roleSchool, &m_roleGuid})
    {
        WriteWithDefault(writer, *field, Nil);
    }
    // An entry without a server name is written as skipped: its fields would follow a length of 0,
    // which no reader expects, and the rest of the archive would be lost.
    writer.WriteInt32(m_LastLoginServerList.Count());
    for (const auto& [name, entry] : m_LastLoginServerList)
    {
        writer.WriteString(name);
        const int32_t length =
            entry ? static_cast<int32_t>(CorvaFramework::Utf16::Length(entry->serverName)) : 0;
        writer.WriteInt32(length);
        if (length > 0)
        {
            writer.WriteString(entry->serverName);
            writer.WriteString(entry->groupId);
            writer.WriteInt64(entry->saveTime);
        }
    }
}

void UserArchiver::SetArchiver(BinaryReader& reader)
{
    const int32_t accounts = reader.ReadInt32();
    for (int32_t i = 0; i < accounts; ++i)
    {
        std::string name = reader.ReadString();
        if (std::optional<Bytes> password = ArchiveSection::ReadBlock(reader))
        {
            m_Accounts.Set(std::move(name), std::move(password));
        }
    }
    m_SelectAccount = ArchiveSection::ReadCounted(reader);
    m_Password = ArchiveSection::ReadBlock(reader);
    m_loginType = ReadWithDefault(reader, "0");
    m_toggle = ReadWithDefault(reader, "true");
    for (auto* field : {&m_groupID, &m_serverName, &m_areaID, &m_roleName, &m_roleSchool, &m_roleGuid})
    {
        *field = ReadWithDefault(reader, Nil);
    }
    const int32_t servers = reader.ReadInt32();
    for (int32_t i = 0; i < servers; ++i)
    {
        std::string key = reader.ReadString();
        if (reader.ReadInt32() <= 0)
        {
            continue;
        }
        SaveServerListInfo info;
        info.serverName = reader.ReadString();
        // The writer takes a nameless entry for a skipped one, so saving it would drop it.
        if (info.serverName.empty())
        {
            throw CorvaFramework::InvalidDataError("a last-login server entry under \"" + key +
                                                   "\" has a length but no server name");
        }
        info.groupId = reader.ReadString();
        info.saveTime = reader.ReadInt64();
        m_LastLoginServerList.Set(std::move(key), std::move(info));
    }
}

} // namespace CorvaGame
