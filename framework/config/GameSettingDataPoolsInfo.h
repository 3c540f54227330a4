#pragma once
// The 32 game-setting tables (path type GameSetting), in the order the client loads them.

#include "framework/config/DataPoolsInfo.h"

namespace CorvaGame
{

class GameSettingDataPoolsInfo : public CorvaFramework::DataPoolsRegistry<GameSettingDataPoolsInfo>
{
public:
    static const std::vector<std::string>& SlotNames();
};

} // namespace CorvaGame
