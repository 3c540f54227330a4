#pragma once
// The plugins a channel row names for an analytics build instead of a channel login: the usage-analytics
// SDK alone, the game-analytics SDK with the advertising tracker, or both. Each starts its SDKs with the
// row's application keys and the build's channel name, makes its analytics and share tools by class name
// and reports the account and role events. Nothing is reported before InitializationPlugin. Main thread
// only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "game/channel/AnalyticsPluginTools.h"
#include "game/channel/SDKPluginControl.h"
#include "game/channel/SharePluginTools.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/ObjectRef.h"

namespace Platform::Engine
{
class SceneObject;
}

namespace CorvaGame
{

// Tools by full class name ("CorvaGame.GameAnalyticsTools"); null for a name that is no tools class.
std::shared_ptr<AnalyticsPluginTools> CreateAnalyticsTools(const std::string& fullName);
std::shared_ptr<SharePluginTools> CreateShareTools(const std::string& fullName);

// Registers the three plugins under "CorvaGame.<class name>" in SDKPluginRegistry::Instance().
void RegisterAnalyticsPlugins();

// The dual plugin's lifecycle hook: the usage SDK hears pauses, resumes and the quit; the game-analytics
// SDK ends with the behaviour.
class DualAnalyticsLifeCircle : public Platform::Engine::Behaviour
{
protected:
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;
};

class GameAnalyticsSdkPlugin : public SDKPluginControl
{
public:
    ~GameAnalyticsSdkPlugin() override;

    void InitializationPlugin() override;
    std::string GetPlatformName() override { return tmpChannelName; }
    std::optional<std::string> GetUserName() override { return std::nullopt; }
    void OnApplicationQuit() override {}
    void OnConnectServerSuccess() override {}
    void OnLogoutAccount() override {}
    void OnRegisterAccountSuccess(const std::string& account) override;
    void OnLoginSucessed() override;
    void UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info) override;

private:
    std::string GetChannelName() const;
    // Starts the usage SDK's common part, which the share SDK needs, and makes the share tools.
    void InitShareSdk(const std::string& channelId);
    // "{serial + addSnNum}_{area id now}".
    std::string GetAccountIdBySn(uint32_t sn) const;

    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> m_Listener;
    std::string channelPreFix = "channel_";
    std::string tmpChannelName;
    int64_t addSnNum = 1000000;
};

class DualAnalyticsSdkPlugin : public SDKPluginControl
{
public:
    ~DualAnalyticsSdkPlugin() override;

    void InitializationPlugin() override;
    std::string GetPlatformName() override { return tmpChannelName; }
    std::optional<std::string> GetUserName() override { return std::nullopt; }
    void OnApplicationQuit() override {}
    void OnConnectServerSuccess() override {}
    void OnLogoutAccount() override {}
    void OnBackServer(bool changeAccount) override;
    void OnRegisterAccountSuccess(const std::string& account) override;
    void OnLoginSucessed() override;
    void UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info) override;

private:
    std::string GetChannelName() const;
    // Starts the whole usage SDK and makes the share tools.
    void InitShareSdk(const std::string& channelId);
    std::string GetAccountIdBySn(uint32_t sn) const;
    void OnUsageEnterGame();
    void OnUsageCreateRole(const UpRoleInfo_Aggregator& info);
    void OnUsageLevelUp(const UpRoleInfo_Aggregator& info);
    void OnUsageRegisterSuccess(const std::string& account);
    void OnUsageLoginSuccess();

    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> m_Listener;
    std::string channelPreFix = "channel_";
    std::string tmpChannelName;
    int64_t addSnNum = 1000000;
};

class UsageAnalyticsSdkPlugin : public SDKPluginControl
{
public:
    ~UsageAnalyticsSdkPlugin() override;

    void InitializationPlugin() override;
    std::string GetPlatformName() override { return tmpChannelName; }
    std::optional<std::string> GetUserName() override { return std::nullopt; }
    void OnApplicationQuit() override {}
    void OnConnectServerSuccess() override {}
    void OnBackServer(bool changeAccount) override;
    void OnRegisterAccountSuccess(const std::string& account) override;
    void OnLoginSucessed() override;
    void UpRoleInfo_CreateRole(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_EnterGame(const UpRoleInfo_Aggregator& info) override;
    void UpRoleInfo_LevelUp(const UpRoleInfo_Aggregator& info) override;

private:
    std::string GetChannelName() const;

    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> m_Listener;
    std::string channelPreFix = "channel_";
    std::string tmpChannelName;
};

} // namespace CorvaGame
