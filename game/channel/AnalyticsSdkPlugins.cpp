/*
 * Sends account, role and level events to the analytics SDKs through three plugins: one for the
 * game-analytics SDK with the ad tracker, one for the usage SDK, and one driving both sides.
 * InitializationPlugin creates the listener object, stores the channel name, starts the SDKs and
 * builds the analytics and share tools. The event hooks do nothing while that stored name is
 * empty; otherwise they call shared helpers in the unnamed namespace. Several helpers read the
 * saved account or parse the role level, and drop their own report when that input is missing.
 */
#include "game/channel/AnalyticsSdkPlugins.h"

#include <functional>
#include <map>

#include "framework/log/CDebug.h"
#include "game/app/GameDataManager.h"
#include "game/channel/AnalyticsTools.h"
#include "game/channel/SocialShareTools.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/NumberText.h"
#include "platform/sdk/AdTracker.h"
#include "platform/sdk/GameAnalyticsSdk.h"
#include "platform/sdk/UsageAnalyticsSdk.h"
#include "tables/launcher.h"

namespace CorvaGame
{

namespace
{

using Platform::Engine::ObjectRef;
using Platform::Engine::SceneObject;
using Platform::Sdk::AdTracker;
using Platform::Sdk::GameAnalyticsSdk;
using Platform::Sdk::UsageAnalyticsSdk;

constexpr const char* kShareToolsClass = "CorvaGame.SocialShareTools";

// "channel_" and the build's agent id, or "0" when the client-version row has none.
std::string ChannelName(const std::string& prefix)
{
    ClientVersionDataPool& pool = ClientVersionDataPool::Instance();
    const ClientVersionDataPool::Row row = pool.Count() > 0 ? pool.Get(0) : nullptr;
    // The literal text "#AgentID#" counts as no id. With prefix "channel_", agent id "12" gives
    // "channel_12" and the other cases give "channel_0". The result is never empty, which lets the
    // plugins use a non-empty tmpChannelName as the sign that initialization has run.
    if (row == nullptr || row->AgentID.empty() || row->AgentID == "#AgentID#")
    {
        return prefix + "0";
    }
    return prefix + row->AgentID;
}

// The plugin's scene object; none without a running engine.
ObjectRef<SceneObject> MakeListener(const char* name)
{
    if (Platform::Engine::EngineInstance::Current() == nullptr)
    {
        return nullptr;
    }
    SceneObject* object = SceneObject::Create(name);
    // The object has to outlive scene changes, because the lifecycle component attached to it
    // serves the SDKs for as long as the plugin exists.
    Platform::Engine::Object::DontDestroyOnLoad(object);
    return object;
}

// Adds the lifecycle component Hook to the listener; does nothing when MakeListener returned none
// for lack of an engine.
template <class Hook> void Attach(const ObjectRef<SceneObject>& listener)
{
    if (SceneObject* object = listener.Get())
    {
        object->AddComponent<Hook>();
    }
}

// Called from the plugin destructors, since an object kept across scene loads is not removed by a
// scene change.
void DropListener(const ObjectRef<SceneObject>& listener)
{
    if (SceneObject* object = listener.Get())
    {
        Platform::Engine::Object::Destroy(object);
    }
}

// Replaces whatever the slot held. An unknown class name leaves the slot null, so OnInit runs only
// on tools that were really created.
void MakeTools(std::shared_ptr<AnalyticsPluginTools>& slot, const std::string& fullName)
{
    slot = CreateAnalyticsTools(fullName);
    if (slot != nullptr)
    {
        slot->OnInit();
    }
}

void MakeShareTools(std::shared_ptr<SharePluginTools>& slot, const std::string& paras)
{
    slot = CreateShareTools(kShareToolsClass);
    if (slot != nullptr)
    {
        slot->OnInit(paras);
    }
}

// Gives the role level as a number, or none when the text is absent or does not parse: "12" gives
// 12, "abc" gives none. Callers skip the level report on none instead of sending 0.
std::optional<int32_t> Level(const UpRoleInfo_Aggregator& info)
{
    int32_t level = 0;
    if (!info.roleLevel || !Platform::Runtime::TryParse(*info.roleLevel, level))
    {
        return std::nullopt;
    }
    return level;
}

// Builds the id the game-analytics SDK knows a role by: serial 25 with an offset of 1000 in area 3
// gives "1025_3". The same inputs must keep giving the same text, or later reports land on a
// different account.
std::string AccountIdBySn(uint32_t serial, int64_t addSnNum)
{
    // The serial is widened before the addition, so a large one cannot wrap at 32 bits: 4294967295
    // plus 1 gives 4294967296.
    return Platform::Runtime::Format("{0}_{1}", static_cast<int64_t>(serial) + addSnNum,
                                     GameDataManager::Instance().AreaID());
}

// ---- the game-analytics side (with the tracker) -----------------------------------------------------

void GameLogin()
{
    // The tracker is told the saved account, so that must be stored before the login hook fires;
    // otherwise the login is only logged here.
    const std::string account = AnalyticsSavedAccount();
    if (account.empty())
    {
        CorvaFramework::CDebug::Log("OnLoginSucessed account == null ");
        return;
    }
    AdTracker::OnLogin(account);
}

// Needs a saved account, which becomes the display name, while accountId identifies the role. A
// missing role name still reaches the tracker, as an empty string.
void GameCreateRole(const UpRoleInfo_Aggregator& info, const std::string& accountId)
{
    const std::string account = AnalyticsSavedAccount();
    if (account.empty())
    {
        return;
    }
    // SetAccount comes first here and in the two functions below: the other setters carry no
    // account id, so they rely on the account chosen before them.
    GameAnalyticsSdk::SetAccount(accountId);
    // A new role is reported at level 1; info.roleLevel is not read, so a missing level does not
    // block this report.
    GameAnalyticsSdk::SetLevel(1);
    GameAnalyticsSdk::SetAccountName(account);
    GameAnalyticsSdk::SetGameServer(GameDataManager::Instance().ServerName);
    AdTracker::OnCreateRole(info.roleName.value_or(std::string()));
}

void GameEnterGame(const UpRoleInfo_Aggregator& info, const std::string& accountId)
{
    const std::string account = AnalyticsSavedAccount();
    const std::optional<int32_t> level = Level(info);
    // Both inputs are checked before the first setter, so an unreadable level drops the whole
    // report, server name included, and never leaves it half sent.
    if (account.empty() || !level)
    {
        return;
    }
    GameAnalyticsSdk::SetAccount(accountId);
    GameAnalyticsSdk::SetAccountName(account);
    GameAnalyticsSdk::SetLevel(*level);
    GameAnalyticsSdk::SetGameServer(GameDataManager::Instance().ServerName);
}

// Sends only the account and the new level; name and server were set when the role was created or
// entered the game.
void GameLevelUp(const UpRoleInfo_Aggregator& info, const std::string& accountId)
{
    const std::optional<int32_t> level = Level(info);
    if (AnalyticsSavedAccount().empty() || !level)
    {
        return;
    }
    GameAnalyticsSdk::SetAccount(accountId);
    GameAnalyticsSdk::SetLevel(*level);
}

// ---- the usage side -----------------------------------------------------------------------------------

void UsageRegister(const std::string& account)
{
    UsageAnalyticsSdk::Event("__register", {{"userid", account}});
}

void UsageLogin()
{
    const std::string account = AnalyticsSavedAccount();
    if (!account.empty())
    {
        UsageAnalyticsSdk::Event("__login", {{"userid", account}});
    }
}

void UsageCreateRole(const UpRoleInfo_Aggregator& info)
{
    // The event goes out even without a role name, with an empty "role" value, and needs no saved
    // account.
    UsageAnalyticsSdk::Event("__create_role", {{"role", info.roleName.value_or(std::string())}});
}

// Signs in with the login user id, not with the role or the saved account. The OnBackServer hooks
// end this sign-in.
void UsageEnterGame()
{
    UsageAnalyticsSdk::ProfileSignIn(std::to_string(GameDataManager::Instance().LoginUserID));
}

void UsageLevelUp(const UpRoleInfo_Aggregator& info)
{
    if (const std::optional<int32_t> level = Level(info))
    {
        UsageAnalyticsSdk::SetUserLevel(*level);
    }
}

} // namespace

// Each call makes a new tools object; the table of makers is built once, on the first call. An
// unlisted name gives null, which MakeTools accepts.
std::shared_ptr<AnalyticsPluginTools> CreateAnalyticsTools(const std::string& fullName)
{
    static const std::map<std::string, std::function<std::shared_ptr<AnalyticsPluginTools>()>, std::less<>>
        kTools{
            {"CorvaGame.GameAnalyticsTools", [] { return std::make_shared<GameAnalyticsTools>(); }},
            {"CorvaGame.UsageAnalyticsTools", [] { return std::make_shared<UsageAnalyticsTools>(); }},
            {"CorvaGame.DualAnalyticsTools", [] { return std::make_shared<DualAnalyticsTools>(); }},
        };
    const auto found = kTools.find(fullName);
    return found != kTools.end() ? found->second() : nullptr;
}

// Knows a single class name and returns null for any other, so callers must check the result.
std::shared_ptr<SharePluginTools> CreateShareTools(const std::string& fullName)
{
    return fullName == kShareToolsClass ? std::make_shared<SocialShareTools>() : nullptr;
}

// Makes the three plugins available by class name. Nothing is constructed here; the registry gets
// functions that build a plugin when called.
void RegisterAnalyticsPlugins()
{
    SDKPluginRegistry& registry = SDKPluginRegistry::Instance();
    registry.Register("CorvaGame.UsageAnalyticsSdkPlugin",
                      [] { return std::make_unique<UsageAnalyticsSdkPlugin>(); });
    registry.Register("CorvaGame.GameAnalyticsSdkPlugin",
                      [] { return std::make_unique<GameAnalyticsSdkPlugin>(); });
    registry.Register("CorvaGame.DualAnalyticsSdkPlugin",
                      [] { return std::make_unique<DualAnalyticsSdkPlugin>(); });
}

// ---- DualAnalyticsLifeCircle ------------------------------------------------------------------------

void DualAnalyticsLifeCircle::OnApplicationPause(bool paused)
{
    // Only the usage SDK is told about pause and resume here; the game-analytics SDK hears from
    // this component only when it is destroyed.
    if (paused)
    {
        UsageAnalyticsSdk::OnPause();
    }
    else
    {
        UsageAnalyticsSdk::OnResume();
    }
}

void DualAnalyticsLifeCircle::OnApplicationQuit()
{
    UsageAnalyticsSdk::OnKillProcess();
}

void DualAnalyticsLifeCircle::OnDestroy()
{
    GameAnalyticsSdk::OnEnd();
}

// ---- GameAnalyticsSdkPlugin -------------------------------------------------------------------------

GameAnalyticsSdkPlugin::~GameAnalyticsSdkPlugin()
{
    DropListener(m_Listener);
}

// Sets the channel name before anything else uses it: both Init calls and the share setup pass it
// on, and the event hooks test it. The lifecycle component is attached last, once
// GameAnalyticsSdk::Init has run.
void GameAnalyticsSdkPlugin::InitializationPlugin()
{
    m_Listener = MakeListener("GameAnalyticsSdkPlugin");
    tmpChannelName = GetChannelName();
    GameAnalyticsSdk::Init(m_GameAnalyticsAppKey, tmpChannelName);
    AdTracker::Init(m_AdTrackKey, tmpChannelName);
    MakeTools(m_AnalyticsTools, "CorvaGame.GameAnalyticsTools");
    InitShareSdk(tmpChannelName);
    Attach<Platform::Sdk::GameAnalyticsLifecycle>(m_Listener);
}

std::string GameAnalyticsSdkPlugin::GetChannelName() const
{
    return ChannelName(channelPreFix);
}

void GameAnalyticsSdkPlugin::InitShareSdk(const std::string& channelId)
{
    // The share SDK rides on the usage SDK's common part.
    UsageAnalyticsSdk::Start(m_UsageAppKey, channelId, UsageAnalyticsSdk::Mode::Common);
    // Must follow the Start call above, because sharing depends on the part of the usage SDK
    // started there.
    MakeShareTools(m_ShareTools, m_ShareParas);
}

std::string GameAnalyticsSdkPlugin::GetAccountIdBySn(uint32_t sn) const
{
    return AccountIdBySn(sn, addSnNum);
}

void GameAnalyticsSdkPlugin::OnRegisterAccountSuccess(const std::string& account)
{
    // An empty channel name means InitializationPlugin has not set it, so the tracker has not been
    // started by this plugin.
    if (!tmpChannelName.empty())
    {
        AdTracker::OnRegister(account);
    }
}

void GameAnalyticsSdkPlugin::OnLoginSucessed()
{
    if (!tmpChannelName.empty())
    {
        GameLogin();
    }
}

void GameAnalyticsSdkPlugin::UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info)
{
    if (!tmpChannelName.empty())
    {
        GameCreateRole(info, GetAccountIdBySn(info.roleId));
    }
}

void GameAnalyticsSdkPlugin::UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info)
{
    if (!tmpChannelName.empty())
    {
        GameEnterGame(info, GetAccountIdBySn(info.roleId));
    }
}

void GameAnalyticsSdkPlugin::UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info)
{
    if (!tmpChannelName.empty())
    {
        GameLevelUp(info, GetAccountIdBySn(info.roleId));
    }
}

// ---- DualAnalyticsSdkPlugin -------------------------------------------------------------------------

DualAnalyticsSdkPlugin::~DualAnalyticsSdkPlugin()
{
    DropListener(m_Listener);
}

// Follows the same order as GameAnalyticsSdkPlugin, but the usage SDK is started inside
// InitShareSdk and the attached component serves both SDKs.
void DualAnalyticsSdkPlugin::InitializationPlugin()
{
    m_Listener = MakeListener("DualAnalyticsSdkPlugin");
    tmpChannelName = GetChannelName();
    GameAnalyticsSdk::Init(m_GameAnalyticsAppKey, tmpChannelName);
    AdTracker::Init(m_AdTrackKey, tmpChannelName);
    MakeTools(m_AnalyticsTools, "CorvaGame.DualAnalyticsTools");
    InitShareSdk(tmpChannelName);
    Attach<DualAnalyticsLifeCircle>(m_Listener);
}

std::string DualAnalyticsSdkPlugin::GetChannelName() const
{
    return ChannelName(channelPreFix);
}

void DualAnalyticsSdkPlugin::InitShareSdk(const std::string& channelId)
{
    // Full mode, not Common, since this plugin also sends usage events. This is its only Start
    // call, so dropping the share setup would also stop usage reporting.
    UsageAnalyticsSdk::Start(m_UsageAppKey, channelId, UsageAnalyticsSdk::Mode::Full);
    MakeShareTools(m_ShareTools, m_ShareParas);
}

std::string DualAnalyticsSdkPlugin::GetAccountIdBySn(uint32_t sn) const
{
    return AccountIdBySn(sn, addSnNum);
}

// Closes the usage profile opened by OnUsageEnterGame when the player goes back to server choice;
// the flag is ignored.
void DualAnalyticsSdkPlugin::OnBackServer(bool)
{
    if (!tmpChannelName.empty())
    {
        UsageAnalyticsSdk::ProfileSignOff();
    }
}

void DualAnalyticsSdkPlugin::OnRegisterAccountSuccess(const std::string& account)
{
    if (!tmpChannelName.empty())
    {
        OnUsageRegisterSuccess(account);
        AdTracker::OnRegister(account);
    }
}

void DualAnalyticsSdkPlugin::OnLoginSucessed()
{
    if (!tmpChannelName.empty())
    {
        // The two sides are independent. Without a saved account both send nothing, but only
        // GameLogin writes a log line.
        OnUsageLoginSuccess();
        GameLogin();
    }
}

void DualAnalyticsSdkPlugin::UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info)
{
    if (!tmpChannelName.empty())
    {
        OnUsageCreateRole(info);
        GameCreateRole(info, GetAccountIdBySn(info.roleId));
    }
}

void DualAnalyticsSdkPlugin::UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info)
{
    if (!tmpChannelName.empty())
    {
        // An early return in GameEnterGame, for example on an unreadable level, ends only that
        // helper, so the usage sign-in below still happens.
        GameEnterGame(info, GetAccountIdBySn(info.roleId));
        OnUsageEnterGame();
    }
}

void DualAnalyticsSdkPlugin::UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info)
{
    if (!tmpChannelName.empty())
    {
        // With an unreadable level neither side reports, as both helpers parse it through Level.
        GameLevelUp(info, GetAccountIdBySn(info.roleId));
        OnUsageLevelUp(info);
    }
}

void DualAnalyticsSdkPlugin::OnUsageEnterGame()
{
    UsageEnterGame();
}

void DualAnalyticsSdkPlugin::OnUsageCreateRole(const UpRoleInfo_Aggregator& info)
{
    UsageCreateRole(info);
}

void DualAnalyticsSdkPlugin::OnUsageLevelUp(const UpRoleInfo_Aggregator& info)
{
    UsageLevelUp(info);
}

void DualAnalyticsSdkPlugin::OnUsageRegisterSuccess(const std::string& account)
{
    UsageRegister(account);
}

void DualAnalyticsSdkPlugin::OnUsageLoginSuccess()
{
    UsageLogin();
}

// ---- UsageAnalyticsSdkPlugin ------------------------------------------------------------------------

UsageAnalyticsSdkPlugin::~UsageAnalyticsSdkPlugin()
{
    DropListener(m_Listener);
}

// Here the lifecycle component is attached before the SDK starts, unlike in the other two plugins,
// which attach theirs last. The channel name must still be set before Start, which receives it.
void UsageAnalyticsSdkPlugin::InitializationPlugin()
{
    m_Listener = MakeListener("UsageAnalyticsSdkPlugin");
    Attach<Platform::Sdk::UsageAnalyticsLifecycle>(m_Listener);
    tmpChannelName = GetChannelName();
    UsageAnalyticsSdk::Start(m_UsageAppKey, tmpChannelName, UsageAnalyticsSdk::Mode::Full);
    MakeTools(m_AnalyticsTools, "CorvaGame.UsageAnalyticsTools");
    // Comes after Start, as in the other plugins, because the share tools build on the usage SDK.
    MakeShareTools(m_ShareTools, m_ShareParas);
}

std::string UsageAnalyticsSdkPlugin::GetChannelName() const
{
    return ChannelName(channelPreFix);
}

void UsageAnalyticsSdkPlugin::OnBackServer(bool)
{
    if (!tmpChannelName.empty())
    {
        UsageAnalyticsSdk::ProfileSignOff();
    }
}

void UsageAnalyticsSdkPlugin::OnRegisterAccountSuccess(const std::string& account)
{
    if (!tmpChannelName.empty())
    {
        UsageRegister(account);
    }
}

void UsageAnalyticsSdkPlugin::OnLoginSucessed()
{
    if (!tmpChannelName.empty())
    {
        UsageLogin();
    }
}

void UsageAnalyticsSdkPlugin::UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info)
{
    if (!tmpChannelName.empty())
    {
        UsageCreateRole(info);
    }
}

void UsageAnalyticsSdkPlugin::UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator&)
{
    if (!tmpChannelName.empty())
    {
        // The role info is not needed: the sign-in uses the login user id from GameDataManager,
        // which must be set by then.
        UsageEnterGame();
    }
}

void UsageAnalyticsSdkPlugin::UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info)
{
    if (!tmpChannelName.empty())
    {
        UsageLevelUp(info);
    }
}

} // namespace CorvaGame
