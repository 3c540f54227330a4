#pragma once
// The scripts' global "CL" (described in Game.bind): the game operations window scripts call. Each
// function forwards its arguments unchanged to its namesake in GameGeneralScriptUtility (or the shell
// service named) and returns its result; it keeps nothing. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "framework/resource/AudioModule.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/gui/MessageBoxManger.h"
#include "game/script/SystemSettingEnums.h"
#include "platform/lua/LuaBoxed.h"
#include "platform/runtime/Boxed.h"

namespace CorvaFramework
{
class GUIInputField;
}

namespace CorvaGame
{

class GameScriptAPI
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using UM = CorvaFramework::UM;

    // ---- script messaging ------------------------------------------------------------------------
    static void RegisterMessage(GM msgType, const std::string& script, const std::string& method);
    static void UnRegisterMessage(GM msgType, const std::string& script, const std::string& method);
    static void SendMessage(UM msgType, const std::vector<Boxed>& parameter);
    static void SendMessageToScript(UM msgType, const std::string& scriptName,
                                    const std::vector<Boxed>& parameter);
    static void SendMessageToScriptEx(UM msgType, const std::string& scriptName,
                                      const std::string& methodName, const std::vector<Boxed>& parameter);
    static void SendNotify(NOTIFY notifyType);
    static void SendNotify(NOTIFY notifyType, const std::vector<Boxed>& parameter);

    // ---- message boxes and bubbles (defaults as scripts see them) ---------------------------------
    static void MessageBox(MessageBoxType type, const std::string& messageKey, const std::string& message,
                           const std::string& scriptName = "", const std::string& okFunc = "",
                           const std::string& cancleFunc = "",
                           MessageBoxStyle messageBoxStyle = MessageBoxStyle::Basic,
                           const std::string& okBtnTxt = "", const std::string& cancleBtnTxt = "",
                           const std::string& titleTxt = "", int32_t w = 130, int32_t h = 46,
                           const std::string& colorStr = "178,92,30,255", int32_t timeDown = 0,
                           const std::string& timeEndFunction = "",
                           MessageBoxTimeDownPosition timeDownPosition = MessageBoxTimeDownPosition::TopLeft);
    static void MessageListBox(const std::string& messageKey, const std::string& scriptName,
                               const std::string& otherScriptName = "", const std::string& okFunc = "",
                               const std::string& cancleFunc = "");
    static void MessageBoxRemove(const std::string& info);
    static void RemoveMessageBoxByMessageKey(const std::string& messageKey);
    static void RemoveSeverBoxByDialogueId(const std::string& dialogueId);
    static void MessageBoxReSend(const std::string& info);
    static void ReleaseBubbleByIndex(int32_t index);

    // ---- archives, accounts and servers (AccountsScriptAPI.cpp) -----------------------------------
    // Archivers by their class names; nothing (or null) for an empty key or an unknown name, and
    // without the archive manager. The user archive's results read none without the manager.
    static void SetArchiver(const std::string& name, const std::string& key, const Boxed& obj);
    static Boxed GetArchiver(const std::string& name, const std::string& key);
    static void UnRemindPwd(const std::string& name, const std::string& key);
    // The remembered account names, a new list whatever the arguments; none when there is none.
    static std::optional<std::vector<std::string>> GetAccounts(int32_t gender_type, int32_t count);
    static int32_t GetAccountsCount();
    static std::optional<std::string> GetAccount();
    // A secret: callers never log it.
    static std::optional<std::string> GetPassword();
    static void SetAccountPassword(const std::shared_ptr<CorvaFramework::GUIInputField>& ele);
    // "0" when the archive holds none.
    static std::optional<std::string> GetLoginType();
    static bool GetIsBindPhone();
    // "true" without the user archive.
    static std::optional<std::string> GetToggle();
    static std::optional<std::string> GetGroupID();
    // The recently used servers, newest first: "group_server" joined with ",".
    static std::optional<std::string> GetServerName();
    static std::optional<std::string> GetServerInfo();
    static std::optional<std::string> GetRoleName();
    static std::optional<std::string> GetRoleSchool();
    static void ClearRoleInfo();

    // ---- system settings: every form passes (group, number) on as two numbers ----------------------
    // Without the record archive they log "SaveRecordArchiver 未创建！！！"; reads then answer -1
    // (plain and basic forms) or 0 (game and chat forms).
    static void SaveSyatemSetting(int32_t sysSet, int32_t type, uint8_t value);
    static void SaveSyatemSetting(SystemSetting sysSet, SystemSetting_BasicSetting type, uint8_t value);
    static void SaveSyatemSetting(SystemSetting sysSet, SystemSetting_GameSetting type, uint8_t value);
    static void SaveSyatemSetting(SystemSetting sysSet, SystemSetting_ChatSetting type, uint8_t value);
    static int32_t GetSystemSetting(int32_t sysSet, int32_t type);
    static int32_t GetSystemSetting(SystemSetting sysSet, SystemSetting_BasicSetting type);
    static int32_t GetSystemSetting(SystemSetting sysSet, SystemSetting_GameSetting type);
    static int32_t GetSystemSetting(SystemSetting sysSet, SystemSetting_ChatSetting type);

    // ---- role names, sound, seven-day activity ------------------------------------------------------
    // count names from the name table, drawn from its own source (seeded from the engine's clock); none
    // for a count of 0 or less. A count above RandNamesCap raises the script's error instead of a list
    // that would hold the main thread and its memory (where the runtime would run out of memory): far
    // more than a window shows, since names repeat once the table's combinations are drawn.
    static constexpr int32_t RandNamesCap = 65536;
    static std::optional<std::vector<std::string>> GetRandNames(int32_t gender_type, int32_t count);
    static void PlayBgm(const std::string& id);
    static void PlayFightBgm(const std::string& id);
    static void PlayEffect(const std::string& id);
    static void SetVolume(CorvaFramework::AudioType type, float volume);
    // The form submit "SevenDaysForm"/"Main" without values, to the game server.
    static void RequestActivity7Day();
    // The server's clock minus the client's, in whole seconds, as the guild manager keeps it.
    static int32_t GetDifferenceTime();

    // ---- texts ----------------------------------------------------------------------------------
    // The game language row's text, filled with the values ({0} is the first); the id in decimal
    // when there is no row.
    static std::string GString(int32_t id);
    static std::string GString(int32_t id, const std::vector<Boxed>& args);

    // ---- launcher preload -----------------------------------------------------------------------
    static void AddLauncherPreLoadKey(int32_t key);
    static void AddLauncherPreLoadSprite(int32_t key);

    // ---- loading and texts (LoadingScriptAPI.cpp) ---------------------------------------------------
    // The framework language row's text, filled with the values; the id in decimal when there is no row.
    static std::string FString(int32_t id);
    static std::string FString(int32_t id, const std::vector<Boxed>& args);
    // Tasks of the loading batch, one step each.
    static void AddLoadingRes(int32_t key);
    static void AddLoadingUICreate(const std::string& wndName, const Platform::Lua::ScriptValue& par = {});
    static void AddLoadingUICreateEx(const std::string& wndName, bool isVisable = true,
                                     const Platform::Lua::ScriptValue& par = {}, bool isTop = true);
    static void AddLoadingPreInstantiateGo(int32_t resKey);
    static void AddLoadingPreInstantiateAnimationClip(int32_t resKey);
    static int32_t GetNowFPS();
    // The script state's memory in bytes; 0 without the script module.
    static int64_t GetTotalGCMemory();
    // A nil text is an error.
    static std::string GetStringByLength(const std::optional<std::string>& str, int32_t len);

    GameScriptAPI() = delete;
};

} // namespace CorvaGame
