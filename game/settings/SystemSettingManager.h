#pragma once
// Makes the stored system settings take effect: the switches the server is told the player refuses, the
// scene effects, quality level and frame rate, the server's switch values kept in step with the stored
// ones while the player is in the game, and the power-saving mode that dims the screen when the player
// is idle. Also the game's quit and screen-brightness operations, and the settings other parts of the
// client ask about as properties. Main thread.

#include <array>
#include <cstdint>
#include <functional>

#include "framework/message/BaseMessage.h"
#include "framework/utility/Logic_define.h"
#include "game/app/BaseDataManager.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/role/base/RoleTypes.h"
#include "platform/engine/Routine.h"

namespace CorvaGame
{

// What the settings ask of the layers built on them (the scene, the friends), which fill it from their
// registrations; an empty hook does nothing and answers as those layers would with nothing set.
struct SystemSettingHooks
{
    // GameSceneManager.SetShowSceneEffect: shows or hides the scene's effects.
    std::function<void(bool show)> SetShowSceneEffect;
    // FriendDataManager.GetFriendChatSystemConfig: the five contact switches; five false without it.
    std::function<std::array<bool, 5>()> GetFriendChatSystemConfig;

    // Class-wide; reset with the class-wide state.
    static SystemSettingHooks& Current();
};

class SystemSettingManager : public BaseDataManager<SystemSettingManager>
{
public:
    using role_attr = Logic_define::role_attr;

    static constexpr float SAVE_POWER_TIME = 300.0f;
    static constexpr eRoleType SHIELD_ROLE_TYPE = eRoleType::Player;
    static const int32_t HIGH_FRAME_RATE;
    static const int32_t LOW_FRAME_RATE;
    static constexpr int32_t SAME_SCREEN_NUM = 10;
    static constexpr float LOW_POWER_BRIGHTNESS = 0.1f;

    void Initialization() override;
    // Stops the idle routine.
    void Clear() override;

    // Applies one setting; settings without an effect here do nothing.
    void SetSystemSetting(SystemSetting sysType, int32_t option, int32_t value);
    // Applies the stored value again.
    void RevertSetting(SystemSetting sysType, int32_t option);
    // The server's switch values of the own role: follows them from now on and stores them, unapplied.
    void OnRecv_PlayerAppearNtf(uint64_t guid);
    // Clamped to 0..1; -1 gives the screen back to the system's brightness. Dropped without an activity.
    static void SetApplicationBrightness(float brightness);
    static void ApplicationQuit();

    // The settings others ask about; writing one stores it as the player's choice, applies and saves it.
    bool IsLimitSameScreen() { return Stored(SystemSetting::BasicSetting, 11) == 0; }
    void IsLimitSameScreen(bool value) { StoreInverse(SystemSetting::BasicSetting, 11, value); }
    bool ShieldOtherPlayer() { return Stored(SystemSetting::BasicSetting, 12) == 1; }
    void ShieldOtherPlayer(bool value) { Store(SystemSetting::BasicSetting, 12, value); }
    bool ShieldOtherPlayerPet() { return Stored(SystemSetting::BasicSetting, 13) == 1; }
    void ShieldOtherPlayerPet(bool value) { Store(SystemSetting::BasicSetting, 13, value); }
    bool RefuseInviteTeam() { return Stored(SystemSetting::GameSetting, 1) == 0; }
    void RefuseInviteTeam(bool value) { StoreInverse(SystemSetting::GameSetting, 1, value); }
    bool RefuseTransaction() { return Stored(SystemSetting::GameSetting, 0) == 0; }
    void RefuseTransaction(bool value) { StoreInverse(SystemSetting::GameSetting, 0, value); }
    bool RefuseCompetition() { return Stored(SystemSetting::GameSetting, 2) == 0; }
    void RefuseCompetition(bool value) { StoreInverse(SystemSetting::GameSetting, 2, value); }
    bool MakeSureEscape() { return Stored(SystemSetting::GameSetting, 3) == 1; }
    void MakeSureEscape(bool value) { Store(SystemSetting::GameSetting, 3, value); }
    bool RefuseAddFriend() { return Stored(SystemSetting::GameSetting, 7) == 0; }
    void RefuseAddFriend(bool value) { StoreInverse(SystemSetting::GameSetting, 7, value); }
    bool RefuseStrangerMsg() { return Stored(SystemSetting::GameSetting, 8) == 0; }
    void RefuseStrangerMsg(bool value) { StoreInverse(SystemSetting::GameSetting, 8, value); }
    bool SavePowerMode() { return Stored(SystemSetting::GameSetting, 5) == 1; }
    void SavePowerMode(bool value) { Store(SystemSetting::GameSetting, 5, value); }

    float m_LastSavePowerTime = SAVE_POWER_TIME;
    // The idle routine; nothing starts it, the profiler's low-power callback does its work.
    Platform::RoutineHandle m_UpdateCoroutine;
    bool m_IsSavePowerMode = true;

    // The bus and profiler handlers, public for the tests that drive them.
    void OnExitGame(const CorvaFramework::BaseMessage& message);
    void OnEnterGame(const CorvaFramework::BaseMessage& message);
    void OnEnterLowPower(const CorvaFramework::BaseMessage& message);
    void OnLowPower(bool isLowPower);
    void OnRoleAttributeChange(role_attr attr, uint64_t guid, int32_t oldValue, int32_t newValue);

private:
    // The stored value; 255 without the settings archiver.
    static int32_t Stored(SystemSetting group, int32_t type);
    static void Store(SystemSetting group, int32_t type, bool value);
    static void StoreInverse(SystemSetting group, int32_t type, bool value) { Store(group, type, !value); }
    static void StoreFromServer(int32_t type, int32_t value);
    static void SendPlayerSwitch(uint8_t id, int32_t value);
    void SetStrangerMessages(int32_t value);
    // "system settings applied: frame rate N, quality level M".
    static void LogApplied();
};

} // namespace CorvaGame
