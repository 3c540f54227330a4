#pragma once
// What the server list, role and quick login states ask of the layers built on the shell: the network
// manager's enter-game request, the channel SDK manager and its current adapter, the account web service
// and the scene's jump-point bundles.
// Each layer installs its part when it registers; an empty hook does nothing (and answers empty), so
// a state never depends on a layer that is not there.

#include <cstdint>
#include <functional>
#include <string>

namespace CorvaGame
{

struct Role_Brief_Info;

struct GameStateHooks
{
    // NetManager.RequestEnterGame.
    std::function<void(uint64_t guid)> RequestEnterGame;

    // The channel SDK manager: picks the build's channel plugin once the config tables are loaded.
    std::function<void()> ConfirmSDKPlatform;
    std::function<void()> BackServer;
    std::function<void()> RequestLogin;
    std::function<void(bool)> SetChangeAccount;
    // SDKPluginsManager.isConnectServerSuccess.
    std::function<void(bool)> SetConnectServerSuccess;
    std::function<std::string()> GetPlatformName;
    std::function<std::string()> GetUerName;
    // GetQuickUpInfo of the role with rolePower and roleCreateTime set, then UpdateRoleInfo_CreateRole.
    std::function<void(const Role_Brief_Info& briefInfo, const std::string& rolePower,
                       const std::string& roleCreateTime)>
        UpdateRoleInfo_CreateRole;
    // The current channel adapter; nothing when there is none.
    std::function<void()> OnConnectServerSuccess;
    std::function<void()> OnLoginSucessed;
    std::function<void()> OnLoginFailed;

    // The account web service.
    std::function<void(const std::string& account, const std::string& token)> RequestRefreshLoginToken;
    // Its current login token.
    std::function<std::string()> LoginToken;
    std::function<void(const std::string& account)> OnRequestBindState;

    // The resource module destroys the bundles of the two jump-point resource keys.
    std::function<void()> DestroyJumpPointBundles;

    // Class-wide; reset with the class-wide state.
    static GameStateHooks& Current();
};

} // namespace CorvaGame
