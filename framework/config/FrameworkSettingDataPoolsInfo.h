#pragma once
// The 13 framework-setting tables (path type FrameworkSetting), in the order the framework loads them.

#include "framework/config/DataPoolsInfo.h"

namespace CorvaFramework
{

class FrameworkSettingDataPoolsInfo : public DataPoolsRegistry<FrameworkSettingDataPoolsInfo>
{
public:
    static const std::vector<std::string>& SlotNames();
};

} // namespace CorvaFramework
