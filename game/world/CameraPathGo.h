#pragma once
// One camera path object: a scene object made from a model resource, loaded through the model pool,
// which fight playback places at the fight centre and runs while the role camera is off. Holders are
// pooled (at most 20 idle ones kept); a load that completes after its holder went back to the pool, or
// after the holder asked for another resource, gives its object straight back to the model pool.
// Main thread; the model pool may answer inside the request.

#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace CorvaGame
{

class CameraPathGo : public std::enable_shared_from_this<CameraPathGo>
{
public:
    using Vector3 = Platform::Engine::Vector3;
    using SceneObject = Platform::Engine::SceneObject;
    // Called with the resource id once the object is there.
    using OnLoaded = std::function<void(int key)>;

    static constexpr int PoolCapacity = 20;
    static constexpr int PoolCountByFirst = 3;
    static constexpr float DestroyDelayTime = 60.0f;

    // A holder from the pool; with a resource id other than 0 its load starts at once.
    static std::shared_ptr<CameraPathGo> Create(int resId, OnLoaded callback);
    // Idle holders in the pool (class-wide; reset with the class-wide state).
    static int IdleCount();

    // The listener replaces any earlier one; a load or object of an earlier resource is let go first.
    void LoadResource(int resId, OnLoaded callback);
    SceneObject* PathGo() const { return m_PathGo.Get(); }
    int AssetKey() const { return m_AssetKey; }
    bool IsLoading() const { return modelCallBackId != 0; }
    // The object's local position and Euler angles, when it is loaded.
    void SetCameraPathGo(Vector3 position, Vector3 angle);
    // At once when loaded, else with the load.
    void AddLoadedEvent(OnLoaded callback);
    // Back to the pool; a second call does nothing.
    void Destroy();

    // The pool contract.
    void Initialization();
    void Reset();
    void Release() {}

private:
    void OnLoadResource(int resId, SceneObject* go);
    void LetGo();

    int m_AssetKey = 0;
    Platform::Engine::ObjectRef<SceneObject> m_PathGo;
    uint64_t modelCallBackId = 0;
    std::vector<OnLoaded> m_OnLoadedCallback;
    bool m_IsDestroy = false;
    // Tells the current request's answer from a late one of an earlier request.
    uint64_t m_LoadSerial = 0;
};

} // namespace CorvaGame
