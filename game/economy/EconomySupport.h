#pragma once
// What the economy managers share: the chat line and the windows.

#include <string>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "game/chat/ChatDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"

namespace CorvaGame::EconomySupport
{

inline void Notify(NOTIFY id, std::vector<Platform::Runtime::Boxed> args)
{
    GameGeneralScriptUtility::SendNotify(static_cast<int32_t>(id), args);
}

inline void OpenWnd(const std::string& window)
{
    Notify(NOTIFY::OpenWnd, {Platform::Runtime::Boxed(window)});
}

// A local system line in the chat, also shown as a bubble.
inline void Say(const std::string& text)
{
    ChatDataManager::Instance().OnSendChatMsg_ClientLocal(text, true);
}

inline void Bubble(const std::string& text)
{
    Notify(NOTIFY::ShowMessageBubble, {Platform::Runtime::Boxed(text)});
}

} // namespace CorvaGame::EconomySupport
