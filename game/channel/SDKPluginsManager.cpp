/*
 * Connects the game to the one SDK plugin that the build's channel row names. ConfirmSDKPlatform
 * picks the row, then creates, configures and starts the plugin; the login, payment, exit and role
 * calls are afterwards passed to it, and without a plugin nearly all of them do nothing.
 * OnEnterGame takes a snapshot of the role, RegisterMsg watches the role's attributes, and their
 * notices update that snapshot and trigger uploads. Share pictures are resolved to an address or a
 * local file before they reach the plugin's tools. RegisterChannelServices installs the hooks that
 * bring these calls in, and each hook looks the manager up when it runs.
 */
#include "game/channel/SDKPluginsManager.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "framework/base/ClassStatic.h"
#include "framework/config/ContentFileLookup.h"
#include "framework/kernel/AppServices.h"
#include "framework/log/CDebug.h"
#include "framework/native/NativeRuntime.h"
#include "framework/serialization/StringSplitUtility.h"
#include "framework/utility/PathConfinement.h"
#include "game/app/GameDataManager.h"
#include "game/app/GameStateHooks.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/login/LoginManager.h"
#include "game/channel/ChannelSdk.h"
#include "game/net/GameServerHooks.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/world/SceneTool.h"
#include "platform/runtime/NumberText.h"
#include "tables/launcher.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

constexpr const char* QuitQuestionWindow = "MessageBoxUIOpposite";
constexpr const char* DefaultSharePicture = "DefaultShare.png";
// Remote share pictures only over https; anything else that looks like an address is no plain name.
constexpr std::string_view RemotePicturePrefix = "https://";
// Counted in bytes; it also limits how much of a refused name goes into the log.
constexpr size_t MaxPictureName = 128;
constexpr const char* NoneText = "无";

// None keeps a text that is no number apart from a real id of 0.
std::optional<int64_t> ParseInt64(const std::string& text)
{
    int64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
        return std::nullopt;
    return value;
}

// The parameters as the log shows them: the signing keys' values masked.
std::string LoggedParams(const std::vector<std::string>& pieces)
{
    std::string text;
    bool maskNext = false;
    for (const std::string& piece : pieces)
    {
        if (!text.empty())
            text += '#';
        text += maskNext ? std::string("***") : piece;
        // A piece that was just masked is a value, so it is not tested as a key itself. {"X",
        // "Md5_Key", "k", "platform"} is logged as "X#Md5_Key#***#platform".
        maskNext = !maskNext && (piece == "Md5_Key" || piece == "Callback_Key" || piece == "AppKey");
    }
    return text;
}

std::string NowText()
{
    return std::to_string(SceneTool::GetTickCount());
}

// The launcher resource's bytes, or none.
std::optional<std::vector<uint8_t>> ReadLauncherResource(const std::string& name)
{
    std::string path;
    CorvaFramework::ContentFileLookup::GetRealPath(name, path, CorvaFramework::PathType::Launcher);
    if (path.empty())
        return std::nullopt;
    CorvaFramework::NativeRuntime::ByteArray data;
    // A resource that has a path but cannot be read gives an empty list, not none. GetImgPath
    // tries the default picture only for none, so a failed read ends there without a picture.
    if (!CorvaFramework::NativeRuntime::ReadAsset(path, data) || !data)
        return std::vector<uint8_t>();
    const auto bytes = data->Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// A plain file name: letters, digits, "_", "-" and "." only, not starting with a dot, no "..", at most
// MaxPictureName bytes. It has no separators, so it stays in the folder it is put in.
bool IsPlainPictureName(const std::string& name, std::string& why)
{
    // The name must not be empty, since front() below has no meaning on an empty text; GetImgPath
    // returns before this for one. `why` is written only when the name is refused.
    if (name.size() > MaxPictureName)
    {
        why = "longer than " + std::to_string(MaxPictureName) + " bytes";
        return false;
    }
    if (name.front() == '.' || name.find("..") != std::string::npos)
    {
        why = "it starts with a dot or holds \"..\"";
        return false;
    }
    const auto plain = [](char c)
    {
        // Only these ASCII characters pass: "share_1.png" is accepted, "a/b.png" fails at the
        // slash, and a name in Chinese characters fails at its first byte.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    };
    if (!std::all_of(name.begin(), name.end(), plain))
    {
        why = "it is not a plain file name";
        return false;
    }
    return true;
}

// The channel service of the application: the manager when it exists, else the official channel.
class ChannelSDKService final : public CorvaFramework::IChannelSDK
{
public:
    int ChannelPlatform() const override
    {
        // The manager is looked up on every call, so this service can be installed before the
        // manager exists and keeps working after it is gone.
        const SDKPluginsManager* manager = Managers::ChannelSDK();
        return manager != nullptr ? manager->ChannelPlatform() : 0;
    }
    void RequestExit() override
    {
        if (SDKPluginsManager* manager = Managers::ChannelSDK())
            manager->RequestExit();
    }
};

// Runs the call at once or not at all, never later, which is why the hooks below can capture their
// arguments by reference.
template <class F> void WithManager(F&& call)
{
    if (SDKPluginsManager* manager = Managers::ChannelSDK())
        call(*manager);
}

} // namespace

SDKPluginsManager* Managers::ChannelSDK()
{
    return Client::Exists() ? Get<SDKPluginsManager>(ManagerType::SDKPluginsManager) : nullptr;
}

SDKPluginsManager::SDKPluginsManager(SDKPluginRegistry& registry) : m_Registry(registry)
{
    // Kept as a replaceable function, and asked anew at each use because the player's role can be
    // absent; callers must handle null.
    SelfRole = []() -> Role*
    {
        RoleManager* roles = Managers::Role();
        return roles != nullptr ? roles->Self() : nullptr;
    };
}

SDKPluginsManager::~SDKPluginsManager() = default;

SDKPluginsHooks& SDKPluginsHooks::Current()
{
    return CorvaFramework::ClassStatic<SDKPluginsHooks>();
}

std::optional<std::string> SDKPluginsManager::SelfGuildName()
{
    const auto& name = SDKPluginsHooks::Current().SelfGuildName;
    return name ? name() : std::nullopt;
}

bool SDKPluginsManager::OnInitialization()
{
    EnableMono();
    m_ChannelPlatform = 0;
    return true;
}

void SDKPluginsManager::OnRelease()
{
    // The watch is dropped first, because the attributes were given this manager as the receiver
    // of their notices. The plugin then gets ExitPlugin and OnApplicationQuit, in that order,
    // while it still exists.
    WatchSelf(SelfRole ? SelfRole() : nullptr, false);
    if (m_CurrentChannelPlugin)
    {
        m_CurrentChannelPlugin->ExitPlugin();
        m_CurrentChannelPlugin->OnApplicationQuit();
        m_CurrentChannelPlugin.reset();
    }
}

void SDKPluginsManager::ConfirmSDKPlatform()
{
    // A plugin that was made is kept for the manager's life until OnRelease. While there is none,
    // each further call repeats the whole selection.
    if (m_CurrentChannelPlugin)
        return;
    const int32_t channelIndex = BootConfigDataPool::Instance().GetChannelIndex();
    CDebug::Log("channelIndex = {0}", channelIndex);
    m_CurrentChannelConfig.reset();
    for (const auto& row : ChannelConfigDataPool::Instance().Data())
    {
        // Empty rows are skipped and the first row with the index wins.
        if (row && row->Index == channelIndex)
        {
            m_CurrentChannelConfig = row;
            CDebug::Log("channelIndex = {0}", channelIndex);
            break;
        }
    }
    if (!m_CurrentChannelConfig)
    {
        CDebug::LogError(
            "Cannot match the correct channel id, switching to official channels! [Channel: {0}]",
            channelIndex);
        m_ChannelPlatform = 0;
        return;
    }
    // Index 0 is the official channel: its row stays stored as the current configuration, but no
    // plugin is made and its Param is not read.
    if (channelIndex == 0)
        return;
    const auto pieces = CorvaFramework::StringSplitUtility::SplitArray(m_CurrentChannelConfig->Param, "#");
    CDebug::Log("{0}", pieces ? LoggedParams(*pieces) : std::string());
    if (!pieces || pieces->empty())
        return;
    std::unique_ptr<SDKPluginControl> plugin = CreatePlugin(pieces->front());
    const std::optional<int64_t> channelId = ParseInt64(m_CurrentChannelConfig->ChannelID);
    if (plugin)
    {
        // The id and the parameters go in before InitializationPlugin, so the plugin can use them
        // while it starts. SetParams gets the whole list, class name included.
        if (channelId)
            plugin->SetChannelID(*channelId);
        plugin->SetParams(*pieces);
        plugin->InitializationPlugin();
    }
    // The plugin becomes current only after it has started. A call that comes back into this
    // manager during InitializationPlugin still finds no plugin and is dropped.
    m_CurrentChannelPlugin = std::move(plugin);
    // The platform number needs both a plugin and a readable ChannelID. With "12" it becomes 12;
    // with a text that is no number the plugin still runs, but the platform stays 0 as on the
    // official channel.
    m_ChannelPlatform = m_CurrentChannelPlugin && channelId ? static_cast<int32_t>(*channelId) : 0;
}

std::unique_ptr<SDKPluginControl> SDKPluginsManager::CreatePlugin(const std::string& firstPiece) const
{
    for (int32_t kind = 0; kind < static_cast<int32_t>(SDKPluginType::Count); ++kind)
    {
        const std::string_view name = SDKPluginTypeName(static_cast<SDKPluginType>(kind));
        CDebug::Log("{0}", std::string(name));
        // The kind's name only has to occur in the piece, so "CorvaGame.SYSSDKPlugin" matches
        // SYSSDKPlugin. The registry is then asked for the whole piece, which must equal the
        // registered name exactly.
        if (firstPiece.find(name) == std::string::npos)
            continue;
        std::unique_ptr<SDKPluginControl> plugin = m_Registry.Create(firstPiece);
        if (!plugin)
            CDebug::LogError("Channel plugin class {0} is not registered, switching to official channels!",
                             firstPiece);
        // Once a kind matches, the result is final: null is returned for an unregistered class and
        // the scripts are not tried.
        return plugin;
    }
    // "MySdk" and "MySdk.lua" both lead to the script "MySdk.lua". HasScript is asked first, so
    // the script factory only runs for a listed script.
    std::string script = firstPiece;
    if (!script.ends_with(".lua"))
        script += ".lua";
    std::unique_ptr<SDKPluginControl> plugin =
        m_Registry.HasScript(script) ? m_Registry.CreateScriptPlugin(script) : nullptr;
    if (!plugin)
        CDebug::LogError(
            "Channel plugin {0} is no plugin class nor SDK script, switching to official channels!",
            firstPiece);
    return plugin;
}

int64_t SDKPluginsManager::GetChannelId() const
{
    return m_CurrentChannelPlugin ? m_CurrentChannelPlugin->GetChannelId() : 0;
}

std::string SDKPluginsManager::GetPlatformName() const
{
    return m_CurrentChannelPlugin ? m_CurrentChannelPlugin->GetPlatformName() : std::string();
}

std::string SDKPluginsManager::GetUerName() const
{
    // No plugin and a plugin without a user name both give an empty text, so callers cannot tell
    // the two apart.
    return m_CurrentChannelPlugin ? m_CurrentChannelPlugin->GetUserName().value_or(std::string())
                                  : std::string();
}

void SDKPluginsManager::RequestLogin()
{
    if (!m_CurrentChannelPlugin)
    {
        CDebug::Log("m_CurrentChannelPlugin == null");
        return;
    }
    CDebug::Log("RequestLogin");
    m_CurrentChannelPlugin->RequestLogin();
}

void SDKPluginsManager::BackServer()
{
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->OnBackServer(m_ChangeAccount);
}

void SDKPluginsManager::OnReqLoginAccountServer()
{
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->OnConnectServerSuccess();
}

void SDKPluginsManager::OnLoginAccountSuccess()
{
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->OnLoginSucessed();
}

void SDKPluginsManager::OnLoginAccountFailed()
{
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->OnLoginFailed();
}

void SDKPluginsManager::OnRegisterAccountSuccess(const std::string& userId)
{
    if (m_CurrentChannelPlugin && !userId.empty())
        m_CurrentChannelPlugin->OnRegisterAccountSuccess(userId);
}

void SDKPluginsManager::RequestPay(const std::string& id, const std::string& name, double amount,
                                   int32_t count, const std::string& param)
{
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->RequestPay(id, name, amount, count, param);
}

void SDKPluginsManager::UpdateRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info)
{
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->UpRoleInfo_CreateRole(info);
}

void SDKPluginsManager::UpdateRoleInfo_EnterGame()
{
    // Sends a new record that holds only the struct's defaults. The values gathered in
    // enterGameRoleInfo go out through CanUpRoleInfo instead.
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->UpRoleInfo_EnterGame(UpRoleInfo_Aggregator());
}

void SDKPluginsManager::UpdateRoleInfo_LevelUp()
{
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->UpRoleInfo_LevelUp(UpRoleInfo_Aggregator());
}

void SDKPluginsManager::RequestSdkQuit()
{
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->OnSdkQuit();
}

void SDKPluginsManager::RequestLogout()
{
    if (m_CurrentChannelPlugin)
        m_CurrentChannelPlugin->OnLogoutAccount();
}

void SDKPluginsManager::RequestExit()
{
    if (m_CurrentChannelPlugin)
    {
        // With a plugin the exit is left entirely to it, and the game's own quit question is not
        // shown.
        m_CurrentChannelPlugin->OnApplicationQuit();
        return;
    }
    CorvaFramework::IGUIWindows& windows = CorvaFramework::AppServices::GUIWindows();
    // A second exit request while the question is open closes it, so repeated requests switch
    // between asking and dismissing.
    if (windows.IsWndVisible(QuitQuestionWindow))
    {
        windows.CloseWnd(QuitQuestionWindow);
        return;
    }
    CorvaFramework::AppServices::Script().CallFunction("GUIDriver.OnApplicationQuit", {"您确定退出吗？"});
}

UpRoleInfo_Aggregator SDKPluginsManager::GetAggregatorUpInfo(const Role_Brief_Info* briefInfo) const
{
    // Declared outside the branch because briefInfo may point to it until the function returns.
    Role_Brief_Info standIn;
    if (briefInfo == nullptr)
    {
        CDebug::LogError("briefInfo == null");
        standIn.name = NoneText;
        standIn.job = 1;
        standIn.roleid = 1;
        briefInfo = &standIn;
    }
    UpRoleInfo_Aggregator info;
    info.guid = briefInfo->guid;
    // Two different numbers of the brief are used: sn becomes the uploaded role id, while roleid
    // below is only the key into the role table.
    info.roleId = briefInfo->sn;
    info.roleLevel = std::to_string(briefInfo->level);
    info.roleName = briefInfo->name;
    info.roleVipLevel = "1";
    info.roleBalance = "0";
    // No creation time is known at this point, so the current tick count stands in until a caller
    // or OnSetCreateRoleTime puts in another text.
    info.roleCreateTime = NowText();
    info.roleSchoolId = std::to_string(briefInfo->job);
    const auto school = role_schoolDataPool::Instance().Get(briefInfo->job);
    info.roleSchoolName = school ? school->Name : std::string(NoneText);
    const auto role = roleDataPool::Instance().Get(briefInfo->roleid, 1);
    // A role that is not in the table counts as sex 1. In the gender text only 2 gives "女"; every
    // other value, 0 included, gives "男".
    info.sex = role ? role->Sex : 1;
    info.roleGender = info.sex == 2 ? "女" : "男";
    return info;
}

// Starts a new snapshot and drops what an earlier entry gathered. Power, party id and party name
// hold the struct's defaults until notices arrive. Until this has run with a plugin, the notice
// handlers have nothing to fill and return.
void SDKPluginsManager::OnEnterGame()
{
    if (!m_CurrentChannelPlugin)
        return;
    const GameDataManager::RoleBrief& brief = GameDataManager::Instance().CurrentBriefInfo();
    enterGameRoleInfo = GetAggregatorUpInfo(brief.get());
}

void SDKPluginsManager::RegisterMsg()
{
    if (!m_CurrentChannelPlugin)
        return;
    // Each flag lets the first notice of its kind after this call trigger an entry upload, so they
    // are set again for every entry.
    firstUpRoleLevel = true;
    firstUpRolePower = true;
    firestUpRolePartName = true;
    firstUpRoleIgnort = true;
    Role* self = SelfRole ? SelfRole() : nullptr;
    // Removing the watch before adding it keeps a repeated call from registering the same handler
    // twice, which could upload one change two times.
    WatchSelf(self, false);
    WatchSelf(self, true);
}

// Adds or removes the same set of notices, so both directions must name the same ids and handlers.
// Without a role or its attributes there is nothing to do.
void SDKPluginsManager::WatchSelf(Role* self, bool watch)
{
    RoleAttribute* attribute = self != nullptr ? self->Attribute() : nullptr;
    if (attribute == nullptr)
        return;
    for (int32_t id : roleAttArr)
    {
        const auto att = static_cast<role_attr>(id);
        if (watch)
            attribute->RegisterNotify(att, this, &SDKPluginsManager::OnRoleAttChanged);
        else
            attribute->UnRegisterNotify(att, this, &SDKPluginsManager::OnRoleAttChanged);
    }
    // Of the extended attributes only the first listed id is watched, and OnAttrExChange accepts
    // only role_ignot.
    const auto ext = static_cast<role_attr_ext>(roleAttExArr[0]);
    if (watch)
        attribute->RegisterExtNotify(ext, this, &SDKPluginsManager::OnAttrExChange);
    else
        attribute->UnRegisterExtNotify(ext, this, &SDKPluginsManager::OnAttrExChange);
}

void SDKPluginsManager::OnRoleAttChanged(role_attr att, uint64_t /*guid*/, int32_t /*oldValue*/,
                                         int32_t newValue)
{
    // Notices can arrive before OnEnterGame has made the snapshot; those are dropped.
    if (!enterGameRoleInfo || !m_CurrentChannelPlugin)
        return;
    UpRoleInfo_Aggregator& info = *enterGameRoleInfo;
    // The attribute id is cast straight to UpRoleAtt, so that enum's numbers must stay equal to
    // the role_attr ids they stand for.
    switch (static_cast<UpRoleAtt>(att))
    {
    case UpRoleAtt::role_party:
        info.rolePartyId = std::to_string(newValue);
        // Leaving the party also resets its name. On joining only the id is known here; the name
        // comes later from OnSetUpRolePartyName or UploadLevelUp.
        if (newValue == 0)
            info.rolePartyName = NoneText;
        return;
    case UpRoleAtt::role_power:
        info.rolePower = std::to_string(newValue);
        // Only the first power notice uploads. Later ones just update the snapshot, and their
        // value goes out with the next upload.
        if (firstUpRolePower)
        {
            info.roleCreateTime = GetRoleCreateTime();
            firstUpRolePower = false;
            CanUpRoleInfo();
        }
        return;
    case UpRoleAtt::roleLevel:
        info.roleLevel = std::to_string(newValue);
        // The first level notice is taken as the level on entry, later ones as real level-ups. If
        // 30 arrives and then 31, 30 goes out through UpRoleInfo_EnterGame and 31 through
        // UpRoleInfo_LevelUp.
        if (firstUpRoleLevel)
        {
            info.roleCreateTime = GetRoleCreateTime();
            firstUpRoleLevel = false;
            CanUpRoleInfo();
            return;
        }
        UploadLevelUp();
        return;
    }
}

// Expects a snapshot and a plugin, both checked by OnRoleAttChanged, and a level already stored
// there. Power, party, balance and name are read again from the role, so the upload does not
// depend on the order in which their notices arrive.
void SDKPluginsManager::UploadLevelUp()
{
    UpRoleInfo_Aggregator& info = *enterGameRoleInfo;
    Role* self = SelfRole ? SelfRole() : nullptr;
    const RoleAttribute* attribute = self != nullptr ? self->Attribute() : nullptr;
    // Without a role or attributes these three become 0 and are uploaded as such, while the role
    // name keeps its last value.
    const int32_t power = attribute != nullptr ? attribute->Get(role_attr::role_fight_value) : 0;
    const int32_t party = attribute != nullptr ? attribute->Get(role_attr::role_has_guild_id) : 0;
    const int64_t ingot = attribute != nullptr ? attribute->Get(role_attr_ext::role_ingot) : 0;
    info.rolePower = std::to_string(power);
    if (self != nullptr && self->Data() != nullptr)
        info.roleName = self->Data()->NickName();
    info.roleBalance = std::to_string(ingot);
    info.roleCreateTime = GetRoleCreateTime();
    // A party whose name cannot be found is uploaded as "无". With party 0 the stored name is left
    // alone here.
    if (party != 0)
        info.rolePartyName = SelfGuildName().value_or(NoneText);
    info.rolePartyId = std::to_string(party);
    m_CurrentChannelPlugin->UpRoleInfo_LevelUp(info);
}

void SDKPluginsManager::OnAttrExChange(role_attr_ext att, uint64_t /*guid*/, int64_t /*oldValue*/,
                                       int64_t newValue)
{
    if (static_cast<UpRoleAttEx>(att) != UpRoleAttEx::role_ignot || !enterGameRoleInfo ||
        !m_CurrentChannelPlugin)
        return;
    enterGameRoleInfo->roleBalance = std::to_string(newValue);
    if (firstUpRoleIgnort)
    {
        // The flag is cleared before the upload, so a notice raised from inside the plugin's call
        // would not upload a second time.
        firstUpRoleIgnort = false;
        enterGameRoleInfo->roleCreateTime = GetRoleCreateTime();
        CanUpRoleInfo();
    }
}

void SDKPluginsManager::OnSetCreateRoleTime(const std::string& time)
{
    // A time that arrives before the snapshot exists is lost, not kept for later. An accepted one
    // is stored twice: in the snapshot and as the answer of GetRoleCreateTime for later uploads.
    if (!enterGameRoleInfo)
        return;
    roleCreateTime = time;
    enterGameRoleInfo->roleCreateTime = time;
    CanUpRoleInfo();
}

void SDKPluginsManager::OnSetUpRolePartyName(const std::string& name)
{
    // Only the first name after RegisterMsg is taken. A later change of party name reaches the SDK
    // with the next level-up, which asks for the guild name itself.
    if (!m_CurrentChannelPlugin || !enterGameRoleInfo || !firestUpRolePartName)
        return;
    firestUpRolePartName = false;
    enterGameRoleInfo->rolePartyName = name;
    enterGameRoleInfo->roleCreateTime = GetRoleCreateTime();
    CanUpRoleInfo();
}

// Each first notice calls this on its own, so one entry can upload several times: for power,
// level, balance and party name, and again for each creation time. The plugin has to accept
// repeated UpRoleInfo_EnterGame calls.
void SDKPluginsManager::CanUpRoleInfo()
{
    if (!enterGameRoleInfo || !m_CurrentChannelPlugin)
        return;
    const UpRoleInfo_Aggregator& info = *enterGameRoleInfo;
    if (info.roleLevel && info.rolePower && info.rolePartyId && info.rolePartyName && info.roleBalance)
    {
        CDebug::Log("可以上传角色信息");
        m_CurrentChannelPlugin->UpRoleInfo_EnterGame(info);
    }
}

std::string SDKPluginsManager::GetRoleCreateTime() const
{
    return roleCreateTime ? *roleCreateTime : NowText();
}

void SDKPluginsManager::OnShareWithBoard(const std::string& title, const std::string& content,
                                         const std::string& imgName, const std::string& url,
                                         const std::vector<SharePlatform>& platforms)
{
    SharePluginTools* tools = Share();
    if (tools == nullptr || platforms.empty())
        return;
    // An empty picture path does not stop the share; the tools get the empty text and the rest of
    // the content.
    tools->ShareWithImgAndBoard(platforms, content, SharePicture(imgName), title, url);
}

void SDKPluginsManager::OnShareWithNoBoard(const std::string& title, const std::string& content,
                                           const std::string& imgName, const std::string& url,
                                           SharePlatform platform)
{
    SharePluginTools* tools = Share();
    if (tools == nullptr)
        return;
    tools->ShareWithImgNoBoard(platform, content, SharePicture(imgName), title, url);
}

std::string SDKPluginsManager::SharePicture(const std::string& imgName) const
{
    std::string path = GetImgPath(imgName);
    if (path.empty())
        CDebug::Log("未添加分享图片---------------------");
    return path;
}

// Resolves a picture name in steps: an https address is returned as it is, a plain name must pass
// the checks below, and then an existing file is used or one is made from the launcher's
// resources. An empty result means no picture.
std::string SDKPluginsManager::GetImgPath(const std::string& imgName) const
{
    if (imgName.empty())
        return {};
    if (imgName.starts_with(RemotePicturePrefix))
        return imgName;
    // The name comes from scripts and may come from the server: it only ever names a file of the share
    // folder, and never one the client keeps its own state in.
    std::string why;
    if (!IsPlainPictureName(imgName, why))
    {
        CDebug::LogError("Share picture {0} refused: {1}", imgName.substr(0, MaxPictureName), why);
        return {};
    }
    const std::string relative = std::string(SharePictureFolder) + "/" + imgName;
    const std::optional<std::string> stored = CorvaFramework::PathConfinement::Confine(
        CorvaFramework::NativeRuntime::persistentDataPath(), relative, &why);
    if (!stored)
    {
        CDebug::LogError("Share picture {0} refused: {1}", imgName, why);
        return {};
    }
    const auto& isClientState = SDKPluginsHooks::Current().IsClientState;
    // Without the hook nothing can be checked, so every local picture is refused. The name is
    // tested both with the share folder and alone, because either form could match a state file.
    if (!isClientState || isClientState(relative) || isClientState(imgName))
    {
        CDebug::LogError("Share picture {0} refused: it names the client's own state", imgName);
        return {};
    }
    // With the error code the test does not throw; a path that cannot be examined counts as
    // absent. A file already there is returned as it is, even if the launcher's resource has
    // changed since.
    std::error_code error;
    if (std::filesystem::is_regular_file(*stored, error))
        return *stored;
    std::optional<std::vector<uint8_t>> bytes = ReadLauncherResource(imgName);
    // The default picture is stored under the requested name, so the next request for that name
    // finds the file and no longer looks for the resource.
    if (!bytes)
        bytes = ReadLauncherResource(DefaultSharePicture);
    if (!bytes || bytes->empty())
        return {};
    // Written beside and renamed, so a failed write never leaves half a picture under the name.
    const std::filesystem::path target(*stored);
    std::filesystem::create_directories(target.parent_path());
    // The temporary file lies in the same folder as the target, so the rename does not have to
    // cross file systems. The inner block closes the stream before that rename.
    const std::filesystem::path temporary = target.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
        if (!out)
            throw std::runtime_error("cannot write the share picture " + target.string() + ": " +
                                     std::strerror(errno));
    }
    std::filesystem::rename(temporary, target);
    return *stored;
}

// The pointer is borrowed from the plugin, so use it within the call and do not keep it. It is
// null without a plugin and also for a plugin that has no analytics tools.
AnalyticsPluginTools* SDKPluginsManager::Analytics() const
{
    return m_CurrentChannelPlugin ? m_CurrentChannelPlugin->AnalyticsTools().get() : nullptr;
}

SharePluginTools* SDKPluginsManager::Share() const
{
    return m_CurrentChannelPlugin ? m_CurrentChannelPlugin->ShareTools().get() : nullptr;
}

void SDKPluginsManager::OnBuyItem(const std::string& itemId, double price, int32_t count)
{
    if (AnalyticsPluginTools* tools = Analytics())
        tools->OnBuy(itemId, price, count);
}

void SDKPluginsManager::OnPaySuccess(double cash, PayType type, double coin)
{
    if (AnalyticsPluginTools* tools = Analytics())
        tools->Pay(cash, type, coin);
}

void SDKPluginsManager::OnPaySuccess(const std::string& userId, const std::string& orderId,
                                     const std::string& itemName, int32_t amount)
{
    // The amount is passed as text, and the coin count is fixed at 0 because this form has none.
    if (AnalyticsPluginTools* tools = Analytics())
        tools->Pay(userId, orderId, itemName, std::to_string(amount), 0);
}

void SDKPluginsManager::OnPaySuccess(const std::string& userId, const std::string& orderId,
                                     const std::string& itemName, int32_t amount, int32_t coin, PayType type)
{
    AnalyticsPluginTools* tools = Analytics();
    if (tools == nullptr)
        return;
    // A payment without a type uses the tools' overload that takes none, so PayType::None is never
    // handed to them.
    if (type == PayType::None)
        tools->Pay(userId, orderId, itemName, std::to_string(amount), coin);
    else
        tools->Pay(userId, orderId, itemName, std::to_string(amount), coin, type);
}

void SDKPluginsManager::OnRequestPay_Analytice(double cash, const std::string& itemName,
                                               const std::string& orderId, double coin, PayType type)
{
    if (AnalyticsPluginTools* tools = Analytics())
        tools->OnRequestPay_Analytics(cash, itemName, orderId, coin, type, "CNY");
}

// Meant to run once: a second run would wrap OnEnterGame and RegisterMsg around their own earlier
// wrappers, and the manager would handle each event twice.
void RegisterChannelServices()
{
    ManagerFactory::Register<SDKPluginsManager>("CorvaGame.SDKPluginsManager");
    CorvaFramework::AppServices::Install(
        std::shared_ptr<CorvaFramework::IChannelSDK>(std::make_shared<ChannelSDKService>()));

    GameStateHooks& states = GameStateHooks::Current();
    states.ConfirmSDKPlatform = [] { WithManager([](SDKPluginsManager& m) { m.ConfirmSDKPlatform(); }); };
    states.BackServer = [] { WithManager([](SDKPluginsManager& m) { m.BackServer(); }); };
    states.RequestLogin = [] { WithManager([](SDKPluginsManager& m) { m.RequestLogin(); }); };
    states.SetChangeAccount = [](bool change)
    { WithManager([&](SDKPluginsManager& m) { m.m_ChangeAccount = change; }); };
    states.SetConnectServerSuccess = [](bool connected)
    { WithManager([&](SDKPluginsManager& m) { m.isConnectServerSuccess = connected; }); };
    states.GetPlatformName = []
    {
        const SDKPluginsManager* manager = Managers::ChannelSDK();
        return manager != nullptr ? manager->GetPlatformName() : std::string();
    };
    states.GetUerName = []
    {
        const SDKPluginsManager* manager = Managers::ChannelSDK();
        return manager != nullptr ? manager->GetUerName() : std::string();
    };
    states.UpdateRoleInfo_CreateRole =
        [](const Role_Brief_Info& brief, const std::string& rolePower, const std::string& createTime)
    {
        WithManager(
            [&](SDKPluginsManager& m)
            {
                // The brief holds neither power nor creation time, so the caller's two texts
                // replace the "0" and the tick count that GetAggregatorUpInfo leaves there.
                UpRoleInfo_Aggregator info = m.GetAggregatorUpInfo(&brief);
                info.rolePower = rolePower;
                info.roleCreateTime = createTime;
                m.UpdateRoleInfo_CreateRole(info);
            });
    };
    states.OnConnectServerSuccess = []
    { WithManager([](SDKPluginsManager& m) { m.OnReqLoginAccountServer(); }); };
    states.OnLoginSucessed = [] { WithManager([](SDKPluginsManager& m) { m.OnLoginAccountSuccess(); }); };
    states.OnLoginFailed = [] { WithManager([](SDKPluginsManager& m) { m.OnLoginAccountFailed(); }); };

    // The account web service sends the channel's names and tells the SDK of a new account.
    LoginManagerHooks& login = LoginManagerHooks::Current();
    // These are copies, so the state hooks must be set before this point, and replacing one later
    // does not change the login's hook.
    login.GetPlatformName = states.GetPlatformName;
    login.GetUerName = states.GetUerName;
    login.OnRegisterAccountSuccess = [](const std::string& account)
    { WithManager([&](SDKPluginsManager& m) { m.OnRegisterAccountSuccess(account); }); };

    // The channel plugins read and set the manager's account-change flag through the bridge's hooks.
    ChannelSdk::ManagerHooks& plugins = ChannelSdk::ManagerHooks::Current();
    plugins.GetChangeAccount = []
    {
        const SDKPluginsManager* manager = Managers::ChannelSDK();
        return manager != nullptr && manager->m_ChangeAccount;
    };
    plugins.SetChangeAccount = [](bool change)
    { WithManager([&](SDKPluginsManager& m) { m.m_ChangeAccount = change; }); };

    GameServerHooks& server = GameServerHooks::Current();
    // The hook already installed is captured and still runs, after the manager has taken its
    // snapshot. Assigning without it would cut off whatever was registered earlier.
    server.OnEnterGame = [previous = server.OnEnterGame]
    {
        WithManager([](SDKPluginsManager& m) { m.OnEnterGame(); });
        if (previous)
            previous();
    };
    server.RegisterMsg = [previous = server.RegisterMsg]
    {
        WithManager([](SDKPluginsManager& m) { m.RegisterMsg(); });
        if (previous)
            previous();
    };
}

} // namespace CorvaGame
