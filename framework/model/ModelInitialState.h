#pragma once
// The state a pooled model object had when it was built, collected once and written back each time the
// object goes back to its pool, so the next user finds it as it came out of its template.

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector3.h"

namespace CorvaFramework
{

struct ModelInitialState
{
    std::string Name;
    bool ActiveSelf = true;
    Platform::Engine::Vector3 Position{};
    Platform::Engine::Vector3 LocalPosition{};
    Platform::Engine::Quaternion Rotation = Platform::Engine::Quaternion::identity();
    Platform::Engine::Quaternion LocalRotation = Platform::Engine::Quaternion::identity();
    Platform::Engine::Vector3 LocalScale = Platform::Engine::Vector3::one();
    Platform::Engine::Vector3 Forward{};
    Platform::Engine::Vector3 Right{};
    Platform::Engine::Vector3 Up{};
    Platform::Engine::Vector3 EulerAngles{};
    Platform::Engine::Vector3 LocalEulerAngles{};
    bool IsStatic = false;

    // Before anything is collected the model object's local scale reads zero and the pool record's
    // one, as each class defaults it.
    static ModelInitialState WithLocalScale(Platform::Engine::Vector3 localScale)
    {
        ModelInitialState state;
        state.LocalScale = localScale;
        return state;
    }

    void Collect(const Platform::Engine::SceneObject& go);
    // Activity, name and static flag only where they differ (a change of activity runs hooks); the ten
    // placement values always, in the engine's order, so the last (local Euler angles) decides.
    void Restore(Platform::Engine::SceneObject& go) const;
};

} // namespace CorvaFramework
