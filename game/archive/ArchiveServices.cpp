/*
 * Connects the framework's services and the user archive hooks to the client's managers. The
 * installed functions look their manager up at each call instead of keeping a pointer, so they can
 * be installed before a client exists. Without a manager they do nothing or return an empty or
 * "nil" text. Config strings take their own path through LocalConfigArchive, which picks the
 * LocalArchiver or its own map under the shared archive lock.
 */
#include "game/archive/ArchiveServices.h"

#include <memory>
#include <mutex>

#include "framework/config/ConfigFileManager.h"
#include "framework/kernel/AppServices.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/app/UserArchiveHooks.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/net/NetManager.h"

namespace CorvaGame
{

// Null while there is no client, so callers must test the result.
ArchiverManager* Managers::Archiver()
{
    return Client::Exists() ? Get<ArchiverManager>(ManagerType::ArchiverManager) : nullptr;
}

namespace
{

class ManagersService final : public CorvaFramework::IManagers
{
public:
    void NetAutoReEnterGame(bool showNotice) override
    {
        if (NetManager* net = Managers::Net())
        {
            net->OnAutoReEnterGame(showNotice);
        }
    }
    void NetExitGame() override
    {
        if (NetManager* net = Managers::Net())
        {
            net->ExitGame();
        }
    }
    void LoadArchives() override
    {
        if (ArchiverManager* archiver = Managers::Archiver())
        {
            archiver->Load();
        }
    }
};

// Null without a manager or without a registered UserArchiver. Do not keep the pointer:
// registering the archivers again, or a damaged load, destroys the object and puts a new one in
// its place.
UserArchiver* User()
{
    ArchiverManager* archives = Managers::Archiver();
    return archives != nullptr ? archives->Get<UserArchiver>() : nullptr;
}

} // namespace

std::string LocalConfigArchive::GetString(const std::string& key)
{
    // Held over both the lookup and the read, because a load on another thread takes the same lock
    // and may replace the LocalArchiver in between.
    std::lock_guard guard(CorvaFramework::ConfigFileManager::ArchiveLock());
    if (LocalArchiver* local = Local())
    {
        return local->GetString(key);
    }
    // A key that was never set reads as an empty string.
    const auto found = m_Unsaved.find(key);
    return found != m_Unsaved.end() ? found->second : std::string();
}

void LocalConfigArchive::SetString(const std::string& key, const std::string& value)
{
    std::lock_guard guard(CorvaFramework::ConfigFileManager::ArchiveLock());
    if (LocalArchiver* local = Local())
    {
        local->SetString(key, value);
        return;
    }
    m_Unsaved[key] = value;
}

// Callers hold the archive lock. Null also when the manager exists but has not registered its
// archivers yet.
LocalArchiver* LocalConfigArchive::Local()
{
    ArchiverManager* archiver = Managers::Archiver();
    return archiver != nullptr ? archiver->LocalData() : nullptr;
}

void RegisterArchiveServices()
{
    ManagerFactory::Register<ArchiverManager>("CorvaGame.ArchiverManager");
    CorvaFramework::AppServices::Install(
        std::shared_ptr<CorvaFramework::IManagers>(std::make_shared<ManagersService>()));
    CorvaFramework::ConfigFileManager::SetLocalArchive(std::make_shared<LocalConfigArchive>());
    UserArchiveHooks& hooks = UserArchiveHooks::Current();
    hooks.StoredLogin = []() -> std::pair<std::string, std::string>
    {
        ArchiverManager* archives = Managers::Archiver();
        const UserArchiver* user = archives != nullptr ? archives->Get<UserArchiver>() : nullptr;
        return user != nullptr ? std::make_pair(user->GetAccount(), user->GetPassword())
                               : std::pair<std::string, std::string>();
    };
    // Makes a hook out of a UserArchiver getter. The inner lambda copies the member pointer, so
    // the hook stays valid after this function has returned.
    const auto storedText = [](std::string (UserArchiver::*get)() const)
    {
        return [get]
        {
            ArchiverManager* archives = Managers::Archiver();
            const UserArchiver* user = archives != nullptr ? archives->Get<UserArchiver>() : nullptr;
            return user != nullptr ? (user->*get)() : std::string();
        };
    };
    hooks.StoredRoleGuid = storedText(&UserArchiver::GetRoleGuid);
    hooks.SaveLastLoginServer = [](const std::string& serverName, const std::string& groupId)
    {
        ArchiverManager* archives = Managers::Archiver();
        if (archives == nullptr)
        {
            return;
        }
        if (UserArchiver* user = archives->Get<UserArchiver>())
        {
            user->AddLastLoginServerList(serverName, groupId);
        }
        // Runs even when no UserArchiver was found, since the other sections can still be written.
        archives->Save();
    };
    hooks.SaveArchives = []
    {
        if (ArchiverManager* archives = Managers::Archiver())
        {
            archives->Save();
        }
    };
    hooks.SetArchiver = [](const std::string& key, const std::string& value)
    {
        if (ArchiverManager* archives = Managers::Archiver())
        {
            // The text must equal the class's short name, under which the manager registered the
            // archiver. The manager does not save here; SaveArchives does that.
            archives->SetData("UserArchiver", key, Archiver::Boxed(value));
        }
    };
    hooks.UnRemindPwd = [](const std::string& key)
    {
        if (ArchiverManager* archives = Managers::Archiver())
        {
            archives->RemovePwd("UserArchiver", key);
        }
    };
    hooks.ClearRoleInfo = []
    {
        if (UserArchiver* user = User())
        {
            user->ClearRoleInfo();
        }
    };
    hooks.GetLoginType = []
    {
        const UserArchiver* user = User();
        // A missing user gives "nil" here and for the role name, while StoredRoleGuid gives an
        // empty string.
        return user != nullptr ? user->GetLoginType() : std::string("nil");
    };
    hooks.GetRoleName = []
    {
        const UserArchiver* user = User();
        return user != nullptr ? user->GetRoleName() : std::string("nil");
    };
}

} // namespace CorvaGame
