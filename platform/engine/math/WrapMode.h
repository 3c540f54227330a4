#pragma once

namespace Platform::Engine
{

// The engine's wrap modes; the numbers are the engine's own.
enum class WrapMode : int
{
    Default = 0,
    Once = 1,
    Loop = 2,
    PingPong = 4,
    ClampForever = 8,
};

} // namespace Platform::Engine
