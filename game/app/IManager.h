#pragma once
// The face of a game manager in the client kernel's slots.

#include "platform/engine/Routine.h"

namespace CorvaGame
{

class IManager
{
public:
    virtual ~IManager() = default;
    virtual bool IsCreated() const = 0;
    virtual bool IsRuning() const = 0;
    virtual void Initialization() = 0;
    virtual void Reset() = 0;
    virtual void Release() = 0;
    // Runs across frames; the kernel waits for it, one manager after the other.
    virtual Platform::Routine Start() = 0;
    virtual void Stop() = 0;
    virtual void Update() = 0;
};

} // namespace CorvaGame
