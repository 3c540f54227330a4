#pragma once
// What "LD" (described in Game.bind) adds of its own over the activity, exam, ladder, exchange and game
// data managers: the exchange goods to show as a read-only view of the manager's list. Every other face
// of those managers is a row over the manager. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "framework/config/RowMapView.h"

namespace CorvaGame::ActivitiesScriptAPI
{

using ExchangeGoods = CorvaFramework::KeyListView<uint16_t>;

// The exchange manager's list of goods to show (its catalogue's own list without a search text), whose
// prices it asks the server for.
ExchangeGoods GetShowExchangeItems(uint16_t mainType, uint16_t subtype,
                                   const std::optional<std::string>& searchContent);

} // namespace CorvaGame::ActivitiesScriptAPI
