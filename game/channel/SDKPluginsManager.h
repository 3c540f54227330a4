#pragma once
// The one door between the game and the build's channel SDK: it picks the plugin the build's channel
// row names, forwards the game flow's requests to it, decides when the role in play is uploaded, and
// passes analytics and share calls on to the tools an analytics plugin owns. Every forwarding is
// silent without a plugin. Main thread.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/utility/Logic_define.h"
#include "game/app/Manager.h"
#include "game/channel/AnalyticsPluginTools.h"
#include "game/channel/SDKPluginControl.h"
#include "game/channel/SharePluginTools.h"

class ChannelConfig;

namespace CorvaGame
{

class Role;
struct Role_Brief_Info;

// What the channel SDK manager asks of the guild manager, which is built on it.
struct SDKPluginsHooks
{
    // The own guild's name; none outside a guild (the uploads then say "无").
    std::function<std::optional<std::string>()> SelfGuildName;
    // Whether a path relative to the persistent data folder names the client's own state (the update
    // guard's list); a share picture is never written there. Unset, no share picture is written.
    std::function<bool(std::string_view relative)> IsClientState;

    // Class-wide; reset with the class-wide state.
    static SDKPluginsHooks& Current();
};

class SDKPluginsManager final : public Manager
{
public:
    // The watched role attributes and the watched extended attribute.
    enum class UpRoleAtt : int32_t
    {
        roleLevel = 0,
        role_power = 89,
        role_party = 159,
    };
    enum class UpRoleAttEx : int32_t
    {
        role_ignot = 1,
    };
    using role_attr = Logic_define::role_attr;
    using role_attr_ext = Logic_define::role_attr_ext;

    explicit SDKPluginsManager(SDKPluginRegistry& registry = SDKPluginRegistry::Instance());
    ~SDKPluginsManager() override;

    int32_t ChannelPlatform() const { return m_ChannelPlatform; }
    // Creates the plugin the build's channel row names, once; a row naming nothing that can be created
    // leaves the official channel (platform 0).
    void ConfirmSDKPlatform();

    int64_t GetChannelId() const;
    std::string GetPlatformName() const;
    std::string GetUerName() const;
    void RequestLogin();
    void BackServer();
    void OnReqLoginAccountServer();
    void OnLoginAccountSuccess();
    void OnLoginAccountFailed();
    void OnRegisterAccountSuccess(const std::string& userId);
    void RequestPay(const std::string& id, const std::string& name, double amount, int32_t count,
                    const std::string& param);
    void UpdateRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info);
    void UpdateRoleInfo_EnterGame();
    void UpdateRoleInfo_LevelUp();
    void RequestSdkQuit();
    void RequestLogout();
    // The plugin's exit; without one the quit question is closed when open, else asked.
    void RequestExit();
    void OnGetSelfAttrRefresh() {}
    void ClearEnterRoleInfo() { enterGameRoleInfo.reset(); }

    // The record of a role (none: a stand-in brief info, logged as an error).
    UpRoleInfo_Aggregator GetAggregatorUpInfo(const Role_Brief_Info* briefInfo) const;
    void OnEnterGame();
    // Watches the own role's uploaded attributes; a repeated call never watches twice.
    void RegisterMsg();
    void OnRoleAttChanged(role_attr att, uint64_t guid, int32_t oldValue, int32_t newValue);
    void OnAttrExChange(role_attr_ext att, uint64_t guid, int64_t oldValue, int64_t newValue);
    void OnSetCreateRoleTime(const std::string& time);
    void OnSetUpRolePartyName(const std::string& name);
    // Uploads the enter-game record once every field it needs is there.
    void CanUpRoleInfo();
    std::string GetRoleCreateTime() const;

    void OnShareWithBoard(const std::string& title, const std::string& content, const std::string& imgName,
                          const std::string& url, const std::vector<SharePlatform>& platforms);
    void OnShareWithNoBoard(const std::string& title, const std::string& content, const std::string& imgName,
                            const std::string& url, SharePlatform platform);
    // The picture to share: an https address as it is, a stored picture, or the launcher resource (else
    // the default picture) copied under the name into the share folder of the persistent data folder; ""
    // when there is none or the name is refused (not a plain file name, or a name of the client's state).
    std::string GetImgPath(const std::string& imgName) const;
    // The persistent data folder's sub-folder of the local share pictures.
    static constexpr const char* SharePictureFolder = "SharePictures";

    void OnBuyItem(const std::string& itemId, double price, int32_t count);
    void OnPaySuccess(double cash, PayType type, double coin);
    void OnPaySuccess(const std::string& userId, const std::string& orderId, const std::string& itemName,
                      int32_t amount);
    void OnPaySuccess(const std::string& userId, const std::string& orderId, const std::string& itemName,
                      int32_t amount, int32_t coin, PayType type);
    void OnRequestPay_Analytice(double cash, const std::string& itemName, const std::string& orderId,
                                double coin, PayType type);

    SDKPluginControl* CurrentChannelPlugin() const { return m_CurrentChannelPlugin.get(); }
    const std::shared_ptr<const ChannelConfig>& CurrentChannelConfig() const
    {
        return m_CurrentChannelConfig;
    }
    const std::optional<UpRoleInfo_Aggregator>& EnterGameRoleInfo() const { return enterGameRoleInfo; }

    // The watched role attributes (UpRoleAtt) and the watched extended attribute (UpRoleAttEx).
    const std::array<int32_t, 3> roleAttArr{0, 89, 159};
    const std::array<int32_t, 1> roleAttExArr{1};
    // The next channel login changes the account; plugins and the channel login state write it.
    bool m_ChangeAccount = false;
    // The game server connection stands; cleared whenever the server list opens.
    bool isConnectServerSuccess = false;

    // The player's own role (default: the role manager's); a test sets its own.
    std::function<Role*()> SelfRole;
    // The own guild's name (SDKPluginsHooks); none outside a guild.
    static std::optional<std::string> SelfGuildName();

protected:
    bool OnInitialization() override;
    void OnRelease() override;

private:
    // The plugin the first piece of the row's parameters names, or none (with one error line).
    std::unique_ptr<SDKPluginControl> CreatePlugin(const std::string& firstPiece) const;
    void WatchSelf(Role* self, bool watch);
    void UploadLevelUp();
    AnalyticsPluginTools* Analytics() const;
    SharePluginTools* Share() const;
    std::string SharePicture(const std::string& imgName) const;

    SDKPluginRegistry& m_Registry;
    int32_t m_ChannelPlatform = 0;
    bool firstUpRoleLevel = true;
    bool firstUpRolePower = true;
    bool firestUpRolePartName = true;
    bool firstUpRoleIgnort = true;
    std::shared_ptr<const ChannelConfig> m_CurrentChannelConfig;
    std::unique_ptr<SDKPluginControl> m_CurrentChannelPlugin;
    std::optional<UpRoleInfo_Aggregator> enterGameRoleInfo;
    std::optional<std::string> roleCreateTime;
};

// The manager's factory, the channel service of the application, and the game flow's hooks.
void RegisterChannelServices();

} // namespace CorvaGame
