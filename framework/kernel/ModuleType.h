#pragma once

#include <cstdint>

namespace CorvaFramework
{

// The framework modules in creation, start and update order.
enum class ModuleType : int32_t
{
    TimerModule = 0,
    FrameTimerModule = 1,
    MessageModule = 2,
    BundleModule = 3,
    ResourceModule = 4,
    LuaModule = 5,
    AudioModule = 6,
    GUIModule = 7,
    NetModule = 8,
    AnimationModule = 9,
    ParticleModule = 10,
    InputModule = 11,
    RecordModule = 12,
    Count = 13,
};

const char* ToString(ModuleType type);

} // namespace CorvaFramework
