#pragma once
// Who plays on this device: the accounts with their stored passwords (only ever enciphered), the
// selected account, the login type, the server and role of the last game and the servers logged into
// most recently. "nil" is its empty marker. The first section of the archive. Main thread.
// Texts, passwords and last-login entries that may be null are held in std::optional.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/archive/Archiver.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaGame
{

struct SaveServerListInfo
{
    std::string serverName;
    int64_t saveTime = 0;
    std::string groupId;
};

class UserArchiver : public Archiver
{
public:
    using Bytes = std::vector<uint8_t>;

    UserArchiver();

    void GetArchiver(CorvaFramework::BinaryWriter& writer) override;
    void SetArchiver(CorvaFramework::BinaryReader& reader) override;
    void SetData(const std::string& key, const Boxed& value) override;
    Boxed GetData(const std::string& key) override;
    // Only "pwd": forgets the stored password of the selected account.
    void UnRemindPwd(const std::string& key) override;

    // The field, or "nil" when it is null or empty.
    std::string GetAccount() const;
    std::string GetToggle() const;
    std::string GetGroupID() const;
    std::string GetServerIndex() const;
    std::string GetServerName() const;
    std::string GetRoleName() const;
    std::string GetRoleSchool() const;
    std::string GetRoleGuid() const;
    std::string GetLoginType() const;

    std::vector<std::string> GetAccounts() const;
    // One "*" per UTF-16 code unit of the stored password; "" when none.
    std::string GetPasswordKana() const;
    // The stored password in clear, for the password field and the login request; "" when none.
    std::string GetPassword() const;
    // "groupID_serverName_areaID", or none when one of them is missing.
    std::optional<std::string> GetServerInfo() const;
    // Newest first; none when the list is empty.
    std::optional<std::vector<SaveServerListInfo>> GetLastLoginServerList() const;
    void AddLastLoginServerList(const std::string& serverName, const std::string& groupId);
    void ClearRoleInfo();

    // The clock of the last-login times, whole seconds since 1970; by default the network utility's, the
    // same count as the scene tool's, which sits above the archive.
    void SetClock(std::function<int64_t()> clock) { m_Clock = std::move(clock); }

private:
    static std::string OrNil(const std::optional<std::string>& field);
    static Bytes Encrypt(const std::string& password);
    static std::string Decrypt(const std::optional<Bytes>& bytes);
    std::vector<SaveServerListInfo> SortedServers() const;

    Platform::Runtime::OrderedDictionary<std::string, std::optional<Bytes>> m_Accounts;
    std::optional<std::string> m_toggle{"true"};
    std::optional<std::string> m_SelectAccount{""};
    std::optional<Bytes> m_Password;
    std::optional<std::string> m_groupID{"nil"};
    std::optional<std::string> m_serverName{""};
    std::optional<std::string> m_serverIndex{"nil"};
    std::optional<std::string> m_areaID{"nil"};
    std::optional<std::string> m_roleName{"nil"};
    std::optional<std::string> m_roleSchool{"nil"};
    std::optional<std::string> m_roleGuid{"nil"};
    std::optional<std::string> m_loginType{"0"};
    int32_t m_SaveMaxCount = 16;
    Platform::Runtime::OrderedDictionary<std::string, std::optional<SaveServerListInfo>>
        m_LastLoginServerList;
    std::function<int64_t()> m_Clock;
};

} // namespace CorvaGame
