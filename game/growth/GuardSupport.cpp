#include "game/growth/GuardSupport.h"

#include <algorithm>

#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaGame::GuardSupport
{

void Bubble(const std::string& text)
{
    GameGeneralScriptUtility::SendNotify(
        NOTIFY::ShowMessageBubble, std::vector<Platform::Runtime::Boxed>{Platform::Runtime::Boxed(text)});
}

bool IsWndOpen(const std::string& name)
{
    return CorvaFramework::Modules::GUI() != nullptr && CorvaFramework::GUIScript::HasWnd(name);
}

// The one warning is the client's own: the lookups answer as for a missing record, as the managers say,
// and the line names the caller, so the window script that passed a text that is no GUID can be found.
std::optional<uint64_t> ParseGuid(std::string_view caller, std::string_view text)
{
    uint64_t value = 0;
    if (!Platform::Runtime::TryParse(text, value))
    {
        CorvaFramework::CDebug::LogWarning("{0}: \"{1}\" is not a GUID", std::string(caller),
                                           std::string(text));
        return std::nullopt;
    }
    return value;
}

std::vector<const NetworkProtocol::LINEUP_INFO*> Lineups(const NetworkProtocol::LineupInfoNtf& protocol)
{
    std::vector<const NetworkProtocol::LINEUP_INFO*> lineups;
    const size_t count = std::min<size_t>(protocol.num, protocol.lineup_info.size());
    for (size_t i = 0; i < count; ++i)
    {
        if (protocol.lineup_info[i] != nullptr)
        {
            lineups.push_back(protocol.lineup_info[i].get());
        }
    }
    return lineups;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    for (;;)
    {
        const size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
        {
            return pieces;
        }
        text.remove_prefix(at + 1);
    }
}

} // namespace CorvaGame::GuardSupport
