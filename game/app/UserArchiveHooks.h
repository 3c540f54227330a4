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
    // The stored role GUID and login type texts, as the archive keeps them.
    std::function<std::string()> StoredRoleGuid;
    std::function<std::string()> StoredLoginType;

    // Class-wide; reset with the class-wide state.
    static UserArchiveHooks& Current();
};

} // namespace CorvaGame
