/*
 * Connects window scripts to the game's services. Messages, notifies, message boxes and bubbles go
 * straight to GameGeneralScriptUtility, and preload keys to the LauncherPreLoad instance. Texts
 * take a longer path: the language text is fetched by id, the script's boxed values are turned
 * into format arguments, and ScriptFormat fills the placeholders. Values that do not fit the text
 * end in a Lua error, so the list a script passes has to match the placeholders of the row it
 * names.
 */
#include "game/script/GameScriptAPI.h"

#include "framework/kernel/FrameworkText.h"
#include "game/app/GameText.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/launcher/LauncherPreLoad.h"
#include "platform/lua/LuaException.h"
#include "platform/runtime/FormatException.h"

namespace CorvaGame
{

namespace
{

using Utility = GameGeneralScriptUtility;

// Numbers keep their kind so that numeric formats apply; other values format as their text.
Platform::Runtime::FormatArg FormatArgOf(const Platform::Runtime::Boxed& value)
{
    // Null is answered before the typed tests and gives a default-constructed argument, so it
    // never reaches ToString at the end.
    if (value.IsNull())
    {
        return {};
    }
    if (const auto* flag = value.PlainIf<bool>())
    {
        return *flag;
    }
    if (const auto* number = value.PlainIf<double>())
    {
        return *number;
    }
    if (const auto* number = value.PlainIf<float>())
    {
        return *number;
    }
    if (const auto* number = value.PlainIf<int32_t>())
    {
        return *number;
    }
    if (const auto* number = value.PlainIf<uint32_t>())
    {
        return *number;
    }
    // 64-bit numbers stay integers because double cannot hold them all: 9007199254740993 would
    // become 9007199254740992 on the way through it.
    if (const auto* number = value.PlainIf<int64_t>())
    {
        return *number;
    }
    if (const auto* number = value.PlainIf<uint64_t>())
    {
        return *number;
    }
    if (const std::string* text = value.AsString())
    {
        return *text;
    }
    // A new numeric kind needs its own test above this line, or it ends here as text and numeric
    // formats no longer apply to it.
    return value.ToString();
}

// Keeps order and count, nulls included, because placeholder {n} picks element n. Dropping the
// null from 7, null, 9 would make {1} show 9 and leave {2} without a value.
std::vector<Platform::Runtime::FormatArg> FormatArgsOf(const std::vector<Platform::Runtime::Boxed>& args)
{
    std::vector<Platform::Runtime::FormatArg> formatArgs;
    formatArgs.reserve(args.size());
    for (const Platform::Runtime::Boxed& arg : args)
    {
        formatArgs.push_back(FormatArgOf(arg));
    }
    return formatArgs;
}

// A language text filled for a script: placeholders the values cannot fill are the script's fault, so they
// raise its error; the game's own callers keep the logged, unformatted text.
std::string ScriptFormat(const std::string& text, const std::vector<Platform::Runtime::Boxed>& args)
{
    // A named local, because the span given to Format only views this storage. It is filled before
    // the try block, so only a FormatException from Format itself is translated.
    const std::vector<Platform::Runtime::FormatArg> formatArgs = FormatArgsOf(args);
    try
    {
        return Platform::Runtime::Format(text, std::span<const Platform::Runtime::FormatArg>(formatArgs));
    }
    catch (const Platform::Runtime::FormatException& e)
    {
        // Keeps the formatter's message; other exception types pass through untouched. For
        // example, "Level {0}" with the value 5 gives "Level 5", while an empty list leaves {0}
        // unfilled and ends here.
        throw Platform::Lua::LuaException(e.what());
    }
}

} // namespace

void GameScriptAPI::RegisterMessage(GM msgType, const std::string& script, const std::string& method)
{
    Utility::RegisterMessage(msgType, script, method);
}

void GameScriptAPI::UnRegisterMessage(GM msgType, const std::string& script, const std::string& method)
{
    Utility::UnRegisterMessage(msgType, script, method);
}

void GameScriptAPI::SendMessage(UM msgType, const std::vector<Boxed>& parameter)
{
    Utility::SendMessage(msgType, parameter);
}

void GameScriptAPI::SendMessageToScript(UM msgType, const std::string& scriptName,
                                        const std::vector<Boxed>& parameter)
{
    Utility::SendMessageToScript(msgType, scriptName, parameter);
}

void GameScriptAPI::SendMessageToScriptEx(UM msgType, const std::string& scriptName,
                                          const std::string& methodName, const std::vector<Boxed>& parameter)
{
    Utility::SendMessageToScriptEx(msgType, scriptName, methodName, parameter);
}

void GameScriptAPI::SendNotify(NOTIFY notifyType)
{
    Utility::SendNotify(notifyType);
}

void GameScriptAPI::SendNotify(NOTIFY notifyType, const std::vector<Boxed>& parameter)
{
    Utility::SendNotify(notifyType, parameter);
}

// Passes on all sixteen arguments, so the defaults in the class declaration decide what an omitted
// one means. Neighbouring strings share one type: swapping okFunc with cancleFunc, or the two
// button texts, would still compile, so both lists must keep the same order.
void GameScriptAPI::MessageBox(MessageBoxType type, const std::string& messageKey, const std::string& message,
                               const std::string& scriptName, const std::string& okFunc,
                               const std::string& cancleFunc, MessageBoxStyle messageBoxStyle,
                               const std::string& okBtnTxt, const std::string& cancleBtnTxt,
                               const std::string& titleTxt, int32_t w, int32_t h, const std::string& colorStr,
                               int32_t timeDown, const std::string& timeEndFunction,
                               MessageBoxTimeDownPosition timeDownPosition)
{
    Utility::MessageBox(type, messageKey, message, scriptName, okFunc, cancleFunc, messageBoxStyle, okBtnTxt,
                        cancleBtnTxt, titleTxt, w, h, colorStr, timeDown, timeEndFunction, timeDownPosition);
}

void GameScriptAPI::MessageListBox(const std::string& messageKey, const std::string& scriptName,
                                   const std::string& otherScriptName, const std::string& okFunc,
                                   const std::string& cancleFunc)
{
    Utility::MessageListBox(messageKey, scriptName, otherScriptName, okFunc, cancleFunc);
}

void GameScriptAPI::MessageBoxRemove(const std::string& info)
{
    Utility::MessageBoxRemove(info);
}

void GameScriptAPI::RemoveMessageBoxByMessageKey(const std::string& messageKey)
{
    Utility::RemoveMessageBoxByMessageKey(messageKey);
}

void GameScriptAPI::RemoveSeverBoxByDialogueId(const std::string& dialogueId)
{
    Utility::RemoveSeverBoxByDialogueId(dialogueId);
}

void GameScriptAPI::MessageBoxReSend(const std::string& info)
{
    Utility::MessageBoxReSend(info);
}

void GameScriptAPI::ReleaseBubbleByIndex(int32_t index)
{
    Utility::ReleaseBubbleByIndex(index);
}

// Skips ScriptFormat, so placeholders such as {0} stay in the result as they are.
std::string GameScriptAPI::GString(int32_t id)
{
    return GameText::String(id);
}

// An empty list is not the same as the form without values: the text is still formatted, so a {0}
// in it raises the script's error.
std::string GameScriptAPI::GString(int32_t id, const std::vector<Boxed>& args)
{
    // A missing row's decimal text holds no placeholder, so the values are ignored as they should be.
    return ScriptFormat(GameText::String(id), args);
}

std::string GameScriptAPI::FString(int32_t id)
{
    return CorvaFramework::FrameworkText::String(id);
}

// Follows the same rules as GString with values, but the id belongs to the framework's texts, not
// the game's.
std::string GameScriptAPI::FString(int32_t id, const std::vector<Boxed>& args)
{
    return ScriptFormat(CorvaFramework::FrameworkText::String(id), args);
}

void GameScriptAPI::AddLauncherPreLoadKey(int32_t key)
{
    LauncherPreLoad::Instance().AddLauncherPreLoadKey(key);
}

void GameScriptAPI::AddLauncherPreLoadSprite(int32_t key)
{
    LauncherPreLoad::Instance().AddLauncherPreLoadSprite(key);
}

} // namespace CorvaGame
