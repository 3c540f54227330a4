#pragma once
// What the guard manager's files share: the bubble, the window check and the checked reading of GUID
// texts and notice arrays.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace NetworkProtocol
{
class LINEUP_INFO;
class LineupInfoNtf;
} // namespace NetworkProtocol

namespace CorvaGame::GuardSupport
{

void Bubble(const std::string& text);
// GUIScriptAPI.GetWnd finds the window.
bool IsWndOpen(const std::string& name);
// None, with one warning naming the caller, for a text that is not an unsigned 64-bit decimal.
std::optional<uint64_t> ParseGuid(std::string_view caller, std::string_view text);
// The notice's lineups, at most num of them, without missing records.
std::vector<const NetworkProtocol::LINEUP_INFO*> Lineups(const NetworkProtocol::LineupInfoNtf& protocol);
// The pieces between the separators, empty ones included ("" gives one empty piece).
std::vector<std::string_view> Split(std::string_view text, char separator);

} // namespace CorvaGame::GuardSupport
