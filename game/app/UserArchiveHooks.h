#pragma once
// What the game states read and write of the device archive's user record. The archive layer, which is
// built on the game shell, installs them when it registers; without them no account is stored and
// nothing is saved.

#include <functional>
#include <string>
#include <utility>

namespace CorvaGame
{

struct UserArchiveHooks
{
    // The stored account and password.
    std::function<std::pair<std::string, std::string>()> StoredLogin;
    // Adds the server (name, group id) to the last-login list and saves the archive.
    std::function<void(const std::string& serverName, const std::string& groupId)> SaveLastLoginServer;
    // SetArchiver of "UserArchiver": stores the text under the key (not saved until the next save).
    std::function<void(const std::string& key, const std::string& value)> SetArchiver;
    // UnRemindPwd of "UserArchiver" ("pwd": forgets the selected account's password).
    std::function<void(const std::string& key)> UnRemindPwd;
    // Clears the archived server, role and login-type texts.
    std::function<void()> ClearRoleInfo;
    // The stored login type and role name ("nil" when none).
    std::function<std::string()> GetLoginType;
    std::function<std::string()> GetRoleName;
    // The stored role GUID text, as the archive keeps it.
    std::function<std::string()> StoredRoleGuid;
    // Writes every local archive to disk.
    std::function<void()> SaveArchives;

    // Class-wide; reset with the class-wide state.
    static UserArchiveHooks& Current();
};

} // namespace CorvaGame
