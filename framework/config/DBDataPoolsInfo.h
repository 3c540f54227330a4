#pragma once
// The 85 game-rule tables (path type DB), in the order the configuration loading walks them.

#include "framework/config/DataPoolsInfo.h"

namespace CorvaGame
{

class DBDataPoolsInfo : public CorvaFramework::DataPoolsRegistry<DBDataPoolsInfo>
{
public:
    static const std::vector<std::string>& SlotNames();
};

} // namespace CorvaGame
