#pragma once
// What the mail manager's files share: the bus, the timers and the game server while the kernel has
// them, the local chat line with its bubble, and the reading of decimal GUID texts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/chat/ChatDataManager.h"
#include "game/role/core/FeatureSupport.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame::MailSupport
{

using namespace FeatureSupport;

// A personal line in the chat, also shown as a bubble.
inline void Say(const std::string& text)
{
    ChatDataManager::Instance().OnSendChatMsg_ClientLocal(text, true);
}

// The decimal unsigned 64-bit number of the text; none for an empty or other text.
inline std::optional<uint64_t> ParseGuid(std::string_view text)
{
    uint64_t value = 0;
    if (text.empty() || !Platform::Runtime::TryParse(text, value))
    {
        return std::nullopt;
    }
    return value;
}

} // namespace CorvaGame::MailSupport
