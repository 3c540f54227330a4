#pragma once
// What the economy managers share: the bus, the game server, the chat line and the windows, each
// dropped while the kernel lacks that module.

#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/chat/ChatDataManager.h"
#include "game/growth/GuardSupport.h"
#include "game/gui/GameGeneralScriptUtility.h"

namespace CorvaGame::EconomySupport
{

using GuardSupport::Bus;

// Sends the pooled request, which goes back to its pool once written.
template <class Request> void Send(Request&& request)
{
    if (CorvaFramework::NetModule* net = GuardSupport::Net())
    {
        net->Send(request);
    }
}

inline void Raise(GM id, std::vector<Platform::Runtime::Boxed> args)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(static_cast<int32_t>(id), std::move(args));
    }
}

template <class... A> void Raise(GM id, A&&... args)
{
    if (CorvaFramework::MessageModule* bus = Bus())
    {
        bus->Send(id, std::forward<A>(args)...);
    }
}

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
