#pragma once

#include "framework/utility/detail/ChangeDetectionHolder.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaFramework
{

// A role's local position, (0, 0, 0) at first, telling its listeners (old, new) on every real change.
// Components compare exactly, without tolerance: not-a-number equals not-a-number, +0 equals -0.
class DataChangeDetectionVector3 final : public detail::ChangeDetectionHolder<Platform::Engine::Vector3>
{
public:
    using OnDataChanged = void(Platform::Engine::Vector3 oldValue, Platform::Engine::Vector3 newValue);

    explicit DataChangeDetectionVector3(int maxPoolCount);

    void SetXYZ(float x, float y, float z);
    // Each compares and stores its own component only.
    void SetX(float x);
    void SetY(float y);
    void SetZ(float z);

private:
    void SetComponent(float Platform::Engine::Vector3::*component, float value);
};

} // namespace CorvaFramework
