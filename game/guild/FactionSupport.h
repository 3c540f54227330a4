#pragma once
// What the guild manager's files share: the own role, the bus and the game server while the kernel has
// them, and the reading of the windows' number texts.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/NetModule.h"
#include "game/app/Managers.h"
#include "game/role/core/FeatureSupport.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleManager.h"
#include "platform/runtime/NumberText.h"

namespace CorvaGame::FactionSupport
{

using namespace FeatureSupport;

// The decimal number of the text; none for a missing, empty or other text.
template <class T> std::optional<T> ParseNumber(const std::optional<std::string>& text)
{
    T value{};
    if (!text || text->empty() || !Platform::Runtime::TryParse(*text, value))
    {
        return std::nullopt;
    }
    return value;
}

// Window parameter `index` as text; none when it is missing.
inline std::optional<std::string> TextParameter(const CorvaFramework::BaseMessage& message, int32_t index)
{
    if (message.Get(index).IsNull())
    {
        return std::nullopt;
    }
    return message.Get<std::string>(index);
}

// Window parameter `index` as a decimal number; a missing or malformed one is logged and gives none,
// so that the handler sends nothing.
template <class T>
std::optional<T> NumberParameter(const CorvaFramework::BaseMessage& message, int32_t index,
                                 const char* handler)
{
    const std::optional<T> value = ParseNumber<T>(TextParameter(message, index));
    if (!value)
    {
        CorvaFramework::CDebug::LogError("{0}: parameter {1} is not a number of its width", handler, index);
    }
    return value;
}

} // namespace CorvaGame::FactionSupport
