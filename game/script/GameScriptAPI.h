#pragma once
// The scripts' global "CL" (described in Game.bind): the game operations window scripts call. Each
// function forwards its arguments unchanged to its namesake in GameGeneralScriptUtility (or the shell
// service named) and returns its result; it keeps nothing. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "framework/message/MessageIds.h"
#include "game/gui/MessageBoxManger.h"
#include "platform/runtime/Boxed.h"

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

    // ---- archives -------------------------------------------------------------------------------
    static void SetArchiver(const std::string& name, const std::string& key, const Boxed& obj);
    static std::optional<std::string> GetAccount();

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
    static void AddLoadingUICreate(const std::string& wndName, const Boxed& par = {});
    static void AddLoadingUICreateEx(const std::string& wndName, bool isVisable = true, const Boxed& par = {},
                                     bool isTop = true);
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
