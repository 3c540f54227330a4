// What the login, server, role and settings windows read and write: the archivers by name, the user
// archive's accounts and servers, the record archive's system settings, random role names, the sound
// channels and the seven-day activity's form request. Every call reads the archives anew.

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/gui/controls/GUIInputField.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/net/NetModule.h"
#include "game/app/Client.h"
#include "game/app/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/UserArchiver.h"
#include "game/guild/FactionDataManager.h"
#include "game/login/LoginManager.h"
#include "game/script/GameScriptAPI.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"

namespace CorvaGame
{

namespace
{

// Field treats this text like an empty one: the archive holds no value.
constexpr const char* kNil = "nil";
constexpr const char* kNoRecordArchive = "SaveRecordArchiver 未创建！！！";

// Null covers both a missing archiver manager and a manager without a user archive, so callers
// test a single pointer.
UserArchiver* User()
{
    ArchiverManager* archives = Managers::Archiver();
    return archives != nullptr ? archives->Get<UserArchiver>() : nullptr;
}

SaveRecordArchiver* Record()
{
    ArchiverManager* archives = Managers::Archiver();
    SaveRecordArchiver* record = archives != nullptr ? archives->Get<SaveRecordArchiver>() : nullptr;
    // The miss is logged here, so Save and Read add no message of their own; the null still goes
    // back and they have to test it.
    if (record == nullptr)
    {
        CorvaFramework::CDebug::Test(kNoRecordArchive);
    }
    return record;
}

// A user archive field: none without the archive or when it holds the empty marker.
std::optional<std::string> Field(std::string (UserArchiver::*get)() const)
{
    const UserArchiver* user = User();
    if (user == nullptr)
    {
        return std::nullopt;
    }
    // The getter comes in as a member pointer, so one body serves the account, login type, toggle,
    // group, role name and school queries. It is called once, and the text that was tested is the
    // one returned.
    std::string value = (user->*get)();
    if (value.empty() || value == kNil)
    {
        return std::nullopt;
    }
    return value;
}

// All SaveSyatemSetting overloads end here. Without the record archive the value is dropped after
// Record has logged the miss.
void Save(int32_t sysSet, int32_t type, uint8_t value)
{
    if (SaveRecordArchiver* record = Record())
    {
        record->SaveSyatemSetting(sysSet, type, value, true);
    }
}

// The missing value answers only for an absent record archive. Whatever the archive itself returns
// passes through unchanged, so the default does not stand in for an unset entry.
int32_t Read(int32_t sysSet, int32_t type, int32_t missing)
{
    SaveRecordArchiver* record = Record();
    return record != nullptr ? record->GetSystemSetting(sysSet, type) : missing;
}

// The archive is addressed by plain numbers, so a typed overload reaches the same entry as the
// int32_t overload called with the enumerators' numeric values.
template <class E> int32_t Number(E value)
{
    return static_cast<int32_t>(value);
}

} // namespace

void GameScriptAPI::SetArchiver(const std::string& name, const std::string& key, const Boxed& obj)
{
    if (ArchiverManager* archives = Managers::Archiver())
    {
        archives->SetData(name, key, obj);
    }
}

GameScriptAPI::Boxed GameScriptAPI::GetArchiver(const std::string& name, const std::string& key)
{
    ArchiverManager* archives = Managers::Archiver();
    // Without the manager the script gets a default-constructed Boxed.
    return archives != nullptr ? archives->GetData(name, key) : Boxed();
}

void GameScriptAPI::UnRemindPwd(const std::string& name, const std::string& key)
{
    if (ArchiverManager* archives = Managers::Archiver())
    {
        archives->RemovePwd(name, key);
    }
}

// Both parameters are ignored: the whole account list comes back whatever count is asked for. An
// empty list is answered as none, so a list that does arrive has at least one entry.
std::optional<std::vector<std::string>> GameScriptAPI::GetAccounts(int32_t /*gender_type*/, int32_t /*count*/)
{
    const UserArchiver* user = User();
    if (user == nullptr)
    {
        return std::nullopt;
    }
    std::vector<std::string> accounts = user->GetAccounts();
    if (accounts.empty())
    {
        return std::nullopt;
    }
    return accounts;
}

// Counts the same list that GetAccounts returns; 0 here goes with none there, whether the archive
// is missing or holds no account.
int32_t GameScriptAPI::GetAccountsCount()
{
    const UserArchiver* user = User();
    return user != nullptr ? static_cast<int32_t>(user->GetAccounts().size()) : 0;
}

std::optional<std::string> GameScriptAPI::GetAccount()
{
    return Field(&UserArchiver::GetAccount);
}

// This does not go through Field: an empty password or the text "nil" comes back as it is stored,
// and none means only that there is no user archive.
std::optional<std::string> GameScriptAPI::GetPassword()
{
    const UserArchiver* user = User();
    return user != nullptr ? std::optional<std::string>(user->GetPassword()) : std::nullopt;
}

void GameScriptAPI::SetAccountPassword(const std::shared_ptr<CorvaFramework::GUIInputField>& ele)
{
    if (ele == nullptr)
    {
        return;
    }
    // Without the archive the input field keeps its present text, while an empty stored password
    // is still passed on to it.
    if (const std::optional<std::string> password = GetPassword())
    {
        ele->SetInputText(*password);
    }
}

std::optional<std::string> GameScriptAPI::GetLoginType()
{
    // Field answers none both for a missing archive and for an empty entry, so the archive has to
    // be tested first. A missing archive then gives none, and an existing one that holds an empty
    // text or "nil" gives "0".
    if (User() == nullptr)
    {
        return std::nullopt;
    }
    return Field(&UserArchiver::GetLoginType).value_or("0");
}

bool GameScriptAPI::GetIsBindPhone()
{
    return LoginManager::Instance().CheckIsBindPhone();
}

std::optional<std::string> GameScriptAPI::GetToggle()
{
    // The defaults run the other way round from GetLoginType: a missing archive answers "true",
    // and an empty or "nil" entry answers none.
    if (User() == nullptr)
    {
        return "true";
    }
    return Field(&UserArchiver::GetToggle);
}

std::optional<std::string> GameScriptAPI::GetGroupID()
{
    return Field(&UserArchiver::GetGroupID);
}

// Joins the last login servers into one text in list order. Entries with group 1, name A and group
// 2, name B give "1_A,2_B". A missing archive, a missing list and an empty list all give none.
std::optional<std::string> GameScriptAPI::GetServerName()
{
    const UserArchiver* user = User();
    const auto servers = user != nullptr ? user->GetLastLoginServerList() : std::nullopt;
    if (!servers || servers->empty())
    {
        return std::nullopt;
    }
    std::string joined;
    for (const SaveServerListInfo& entry : *servers)
    {
        // Each entry adds at least the underscore, so the text is empty only before the first
        // entry and the comma never leads.
        if (!joined.empty())
        {
            joined += ',';
        }
        joined += entry.groupId + "_" + entry.serverName;
    }
    return joined;
}

std::optional<std::string> GameScriptAPI::GetServerInfo()
{
    const UserArchiver* user = User();
    return user != nullptr ? user->GetServerInfo() : std::nullopt;
}

std::optional<std::string> GameScriptAPI::GetRoleName()
{
    return Field(&UserArchiver::GetRoleName);
}

std::optional<std::string> GameScriptAPI::GetRoleSchool()
{
    return Field(&UserArchiver::GetRoleSchool);
}

void GameScriptAPI::ClearRoleInfo()
{
    if (UserArchiver* user = User())
    {
        user->ClearRoleInfo();
    }
}

void GameScriptAPI::SaveSyatemSetting(int32_t sysSet, int32_t type, uint8_t value)
{
    Save(sysSet, type, value);
}

void GameScriptAPI::SaveSyatemSetting(SystemSetting sysSet, SystemSetting_BasicSetting type, uint8_t value)
{
    Save(Number(sysSet), Number(type), value);
}

void GameScriptAPI::SaveSyatemSetting(SystemSetting sysSet, SystemSetting_GameSetting type, uint8_t value)
{
    Save(Number(sysSet), Number(type), value);
}

void GameScriptAPI::SaveSyatemSetting(SystemSetting sysSet, SystemSetting_ChatSetting type, uint8_t value)
{
    Save(Number(sysSet), Number(type), value);
}

// The default for a missing record archive differs between the overloads: this one and the basic
// settings answer -1, the game and chat settings answer 0.
int32_t GameScriptAPI::GetSystemSetting(int32_t sysSet, int32_t type)
{
    return Read(sysSet, type, -1);
}

int32_t GameScriptAPI::GetSystemSetting(SystemSetting sysSet, SystemSetting_BasicSetting type)
{
    return Read(Number(sysSet), Number(type), -1);
}

int32_t GameScriptAPI::GetSystemSetting(SystemSetting sysSet, SystemSetting_GameSetting type)
{
    // With 0 as the default, a caller cannot tell a missing archive from an answer of 0; the same
    // holds for the chat settings.
    return Read(Number(sysSet), Number(type), 0);
}

int32_t GameScriptAPI::GetSystemSetting(SystemSetting sysSet, SystemSetting_ChatSetting type)
{
    return Read(Number(sysSet), Number(type), 0);
}

std::optional<std::vector<std::string>> GameScriptAPI::GetRandNames(int32_t gender_type, int32_t count)
{
    // Zero or a negative count is answered as none, whereas a count above the cap throws. A count
    // equal to RandNamesCap is still drawn.
    if (count <= 0)
    {
        return std::nullopt;
    }
    if (count > RandNamesCap)
    {
        throw std::out_of_range("GetRandNames: " + std::to_string(count) + " names asked, at most " +
                                std::to_string(RandNamesCap) + " are drawn at once");
    }
    std::vector<std::string> names;
    const auto sex = static_cast<randnameDataPool::gender_type>(gender_type);
    // A false result drops whatever the pool may have put into the list, so a script gets either
    // the names of a successful draw or none.
    if (!randnameDataPool::Instance().GetRandNames(sex, count, names))
    {
        return std::nullopt;
    }
    return names;
}

void GameScriptAPI::PlayBgm(const std::string& id)
{
    // The audio module can be absent; this call and the other sound calls below then do nothing.
    if (CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio())
    {
        audio->PlayBgm(id);
    }
}

void GameScriptAPI::PlayFightBgm(const std::string& id)
{
    if (CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio())
    {
        audio->PlayFightBgm(id);
    }
}

void GameScriptAPI::PlayEffect(const std::string& id)
{
    if (CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio())
    {
        audio->PlayEffect(id);
    }
}

void GameScriptAPI::SetVolume(CorvaFramework::AudioType type, float volume)
{
    if (CorvaFramework::AudioModule* audio = CorvaFramework::Modules::Audio())
    {
        audio->SetVolume(type, volume);
    }
}

int32_t GameScriptAPI::GetDifferenceTime()
{
    return FactionDataManager::Instance().m_timeInternal;
}

void GameScriptAPI::RequestActivity7Day()
{
    // Only sends the form: the function returns no result and does not wait for an answer.
    auto request = NetworkProtocol::SubmitForm::Create();
    request->num = 0;
    request->script_name = "SevenDaysForm";
    request->function_name = "Main";
    FeatureSupport::Send(request);
}

} // namespace CorvaGame
