#pragma once
// A placeholder single instance with no operations.

#include "framework/base/Singleton.h"

namespace CorvaGame
{

class MonitorUtility : public CorvaFramework::Singleton<MonitorUtility>
{
};

} // namespace CorvaGame
