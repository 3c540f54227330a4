#pragma once
// What "LD" (described in Game.bind) adds of its own over the activity, exam, ladder, exchange and game
// data managers: the exchange goods to show as a list of their own. Every other face of those managers
// is a row over the manager. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CorvaGame::ActivitiesScriptAPI
{

// A copy of the exchange manager's list of goods to show, whose prices it asks the server for.
std::vector<uint16_t> GetShowExchangeItems(uint16_t mainType, uint16_t subtype,
                                           const std::optional<std::string>& searchContent);

} // namespace CorvaGame::ActivitiesScriptAPI
