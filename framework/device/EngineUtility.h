#pragma once
// Small operations on engine objects: unloading unused assets, resetting a scene object's placement,
// setting the layer of a scene object's descendants. Main thread.

#include <cstdint>
#include <memory>

namespace Platform::Engine
{
class AsyncOperation;
class SceneObject;
class Transform;
} // namespace Platform::Engine

namespace CorvaFramework
{

class EngineUtility
{
public:
    // Logs the warning "unloadunuse" and starts the engine's unloading; callers may wait on the handle.
    static std::shared_ptr<Platform::Engine::AsyncOperation> UnloadUnusedAssets();
    // Origin, no rotation, unit scale.
    static void Identity(Platform::Engine::SceneObject& go);
    // Every descendant of t, depth first; t's own layer stays.
    static void SetChildLayer(Platform::Engine::Transform& t, int32_t layer);
    // As above, but a direct child already in ignoreLayer keeps its layer and its whole subtree is left
    // alone; below a changed child every descendant is set, whatever its layer.
    static void SetChildLayer(Platform::Engine::Transform& t, int32_t layer, int32_t ignoreLayer);

    EngineUtility() = delete;
};

} // namespace CorvaFramework
