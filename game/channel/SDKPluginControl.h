#pragma once
// The base of every plugin a build's channel row can name: the channel plugins (login, payment, role
// uploads, exit dialog) and the analytics plugins. It holds the channel id and the parameters of the
// row; every operation a plugin does not override does nothing. Plugins are made by class name from
// SDKPluginRegistry. Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CorvaGame
{

class AnalyticsPluginTools;
class SharePluginTools;

// The plugin kinds a channel row can name; each member's name is its plugin's class name.
enum class SDKPluginType : int32_t
{
    None = -1,
    AggregatorSDKPlugin = 0,
    SmallSevenSDKPlugin = 1,
    SYSSDKPlugin = 2,
    UsageAnalyticsSdkPlugin = 3,
    GameAnalyticsSdkPlugin = 4,
    DualAnalyticsSdkPlugin = 5,
    Count = 6,
};
// The member's name, empty for None and Count.
std::string_view SDKPluginTypeName(SDKPluginType type);

// Role information uploaded to the channel SDKs; texts that are absent are none.
struct UpRoleInfo_Aggregator
{
    uint64_t guid = 0;
    uint32_t roleId = 0;
    std::optional<std::string> roleName;
    std::optional<std::string> roleLevel;
    std::optional<std::string> roleVipLevel = std::string("1");
    std::optional<std::string> roleBalance;
    std::optional<std::string> roleCreateTime;
    std::optional<std::string> rolePartyName = std::string("无");
    std::optional<std::string> rolePower = std::string("0");
    uint8_t sex = 0;
    std::optional<std::string> roleGender;
    std::optional<std::string> rolePartyId = std::string("0");
    std::optional<std::string> roleSchoolId;
    std::optional<std::string> roleSchoolName;
    std::optional<std::string> partyRoleId = std::string("0");
    std::optional<std::string> partyRoleName = std::string("无");
    std::optional<std::string> friendList = std::string("无");
};

class SDKPluginControl
{
public:
    virtual ~SDKPluginControl() = default;

    virtual void SetChannelID(int64_t channelId) { m_ChannelID = channelId; }
    virtual std::string GetPlatformName() { return m_PlatformName; }
    // The channel row's Param split on "#": the class name, then key and value pairs.
    virtual void SetParams(const std::vector<std::string>& paras);
    virtual void InitializationPlugin() = 0;
    virtual void ExitPlugin() {}
    // The player asked to leave the game.
    virtual void OnApplicationQuit() = 0;
    // The game asks the SDK side to quit.
    virtual void OnSdkQuit() {}
    // The connection to the game server stands; the plugin may log in.
    virtual void OnConnectServerSuccess() {}
    // Starts or resumes the channel login.
    virtual void RequestLogin() {}
    virtual void OnLoginSucessed() {}
    virtual void OnLoginFailed() {}
    virtual void OnEnterGame() {}
    virtual void OnExitGame() {}
    virtual void OnBackServer(bool changeAccount) { (void)changeAccount; }
    virtual void UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info) { (void)info; }
    virtual void UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info) { (void)info; }
    virtual void UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info) { (void)info; }
    virtual void OnRegisterAccountSuccess(const std::string& account) { (void)account; }
    virtual void OnLogoutAccount() {}
    virtual void RequestPay() {}
    virtual void RequestPay(const std::string& id, const std::string& name, double amount, int32_t count,
                            const std::string& parms)
    {
        (void)id, (void)name, (void)amount, (void)count, (void)parms;
    }
    // The channel user name of the game-server login; none when the plugin has none.
    virtual std::optional<std::string> GetUserName() = 0;

    int64_t GetChannelId() const { return m_ChannelID; }

    const std::string& ProductCode() const { return m_ProductCode; }
    int64_t ProductKey() const { return m_ProductKey; }
    int64_t CallbackKey() const { return m_Callback_Key; }
    const std::string& CallbackUrl() const { return m_Callback_Url; }
    const std::string& AgentId() const { return m_agentId; }
    const std::shared_ptr<AnalyticsPluginTools>& AnalyticsTools() const { return m_AnalyticsTools; }
    const std::shared_ptr<SharePluginTools>& ShareTools() const { return m_ShareTools; }

protected:
    // The agent id of the first OEM server-list row ("config_agentid"), else "0".
    virtual void GetAgentId();
    // Moves index onto the next element and, when it is inside the list, stores it.
    static void ParseOutString(const std::vector<std::string>& paras, size_t& index, std::string& target);
    // The same, read as a decimal 64-bit number; a text that is no number stores 0.
    static void ParseOutLong(const std::vector<std::string>& paras, size_t& index, int64_t& target);

    int64_t m_ChannelID = 0;
    std::string m_ProductCode;
    int64_t m_ProductKey = 0;
    // The channel's signing key: never logged.
    std::string m_Md5_Key;
    int64_t m_Callback_Key = 0;
    std::string m_Callback_Url;
    std::string m_PlatformName;
    std::string m_GameAnalyticsAppKey;
    std::string m_UsageAppKey;
    std::string m_AdTrackKey;
    std::string m_ShareParas;
    std::string m_ChannelName;
    std::string m_agentId = "0";
    std::shared_ptr<AnalyticsPluginTools> m_AnalyticsTools;
    std::shared_ptr<SharePluginTools> m_ShareTools;
};

// The plugin classes by their full names ("CorvaGame.SYSSDKPlugin"), and the script plugin for a
// channel row that names a listed SDK script. Only what is registered here can be created.
class SDKPluginRegistry
{
public:
    using Factory = std::function<std::unique_ptr<SDKPluginControl>()>;
    // Whether the script tables hold the SDK script of that file name ("X.lua").
    using ScriptCheck = std::function<bool(const std::string& scriptName)>;
    using ScriptFactory = std::function<std::unique_ptr<SDKPluginControl>(const std::string& scriptName)>;

    static SDKPluginRegistry& Instance();

    void Register(const std::string& fullName, Factory factory);
    void RegisterScriptPlugin(ScriptCheck hasScript, ScriptFactory factory);
    // Null for a name no class was registered under.
    std::unique_ptr<SDKPluginControl> Create(const std::string& fullName) const;
    bool HasScript(const std::string& scriptName) const;
    // Null when no script plugin is registered.
    std::unique_ptr<SDKPluginControl> CreateScriptPlugin(const std::string& scriptName) const;

private:
    std::map<std::string, Factory, std::less<>> m_Factories;
    ScriptCheck m_HasScript;
    ScriptFactory m_ScriptFactory;
};

} // namespace CorvaGame
