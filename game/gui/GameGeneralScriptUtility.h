#pragma once
// What scripts reach of the message boxes and bubbles, as the Lua table "GameGeneralScriptUtility"
// (described in game/script/Game.bind):
// the box and bubble forwarders and the notification sender through which window scripts answer.
// Without the manager a forwarder does nothing. Main thread only.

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

class GameGeneralScriptUtility
{
public:
    using Boxed = Platform::Runtime::Boxed;

    // Sends the notification on the framework message bus (delivered in a later frame).
    static void SendNotify(int32_t id, const std::vector<Boxed>& parameters);

    static void MessageBox(MessageBoxType type, const std::string& messageKey, const std::string& message,
                           const std::string& scriptName, const std::string& okFunc,
                           const std::string& cancleFunc, MessageBoxStyle style, const std::string& okBtnTxt,
                           const std::string& cancleBtnTxt, const std::string& titleTxt, int32_t w, int32_t h,
                           const std::string& color, int32_t timeDown, const std::string& timeEndFunction,
                           MessageBoxTimeDownPosition timeDownPosition);
    static void MessageListBox(const std::string& messageKey, const std::string& scriptName,
                               const std::string& otherScriptName, const std::string& okFunc,
                               const std::string& cancleFunc);
    // These four skip an empty text.
    static void MessageBoxRemove(const std::string& message);
    static void RemoveMessageBoxByMessageKey(const std::string& messageKey);
    static void RemoveSeverBoxByDialogueId(const std::string& dialogueId);
    static void MessageBoxReSend(const std::string& message);

    static void ReleaseBubbleByIndex(int32_t index);

    // The longest head of the text within display width len: 2 for a character outside ASCII and for
    // "?", 1 for any other. A character outside the basic plane counts as one "?" and is never split;
    // a byte that is no UTF-8 counts as one such character.
    static std::string GetStringByLength(const std::string& str, int32_t len);

    GameGeneralScriptUtility() = delete;

    // ---- script messaging (GameGeneralScriptUtilityMessaging.cpp) ----------------------------------
    // The script module's message table: a (script, function) pair is listed once per id, in
    // registration order; sends call the listed functions at once. Without the module nothing happens.
    static void RegisterMessage(GM msgType, const std::string& script, const std::string& method);
    static void UnRegisterMessage(GM msgType, const std::string& script, const std::string& method);
    static void SendMessage(CorvaFramework::UM msgType, const std::vector<Boxed>& parameter);
    // Only pairs registered with exactly this script name ("MainUI" is not "MainUI.lua").
    static void SendMessageToScript(CorvaFramework::UM msgType, const std::string& scriptName,
                                    const std::vector<Boxed>& parameter);
    static void SendMessageToScriptEx(CorvaFramework::UM msgType, const std::string& scriptName,
                                      const std::string& methodName, const std::vector<Boxed>& parameter);
    static void SendNotify(NOTIFY notifyType);
    static void SendNotify(NOTIFY notifyType, const std::vector<Boxed>& parameter);
};

} // namespace CorvaGame
