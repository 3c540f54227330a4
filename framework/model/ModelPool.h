#pragma once
// The pool of plain scene objects built from resource keys: a caller asks for an object of a key and
// receives it through a resume callback, gives it back with Destroy, and the pool keeps it, inactive and
// detached, for the next request of the key. A key keeps its first pool count of idle objects; further
// idle ones go once they have been idle longer than their delay (tested when one of the key goes idle,
// never per frame). Class-level state only; main thread.
// Shapes: a record's transform is its GO's (no `Trans` member), its `Initial...` fields are the members of
// `Initial`, and the pending resume and suspend callbacks live together in one pending-calls map.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/model/ModelInitialState.h"
#include "framework/resource/BundleObject.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/SceneObject.h"

namespace CorvaFramework
{

class ModelPool
{
public:
    using OnModelObject = std::function<void(int32_t resKey, Platform::Engine::SceneObject* model, uint64_t dataID)>;

    static constexpr Platform::Engine::HideFlags UseFlags = static_cast<Platform::Engine::HideFlags>(48);
    static constexpr Platform::Engine::HideFlags DirtyFlags = static_cast<Platform::Engine::HideFlags>(48);

    class ModelData
    {
    public:
        uint64_t DataID = 0;
        bool IsInvalid = true;
        int32_t ResKey = 0;
        Platform::Engine::ObjectRef<Platform::Engine::SceneObject> GO;
        int InstanceID = 0;
        // The booked copy of the template the object was built from.
        EngineAsset Source;
        OnModelObject OnResume;
        OnModelObject OnSuspend;
        float useTime = 0.0f;
        float destroyTime = 60.0f;
        ModelInitialState Initial;

        void Resume(bool active);
        void Suspend();
        void Destroy() { Suspend(); }
        void Release();
        void Reset();
        void CollectInitial();
        void ResetInitial();
        void CheckRedundancy();
    };

    // 0 for key 0; the creation id of a reused record; else the id of the pending creation.
    static uint64_t Create(int32_t resKey, bool active, OnModelObject resumeCall, OnModelObject suspendCall,
                           int poolCountByFirst, CacheType cacheByFirst, bool bImmediately, float destroyDelayTime);
    static void CancelCreate(uint64_t id);
    static void Destroy(int32_t resKey, Platform::Engine::SceneObject* go);
    static void ReleasePool(int32_t resKey);
    static void ReleasePoolInTime();
    static void Clear();
    static bool Has(int32_t resKey, Platform::Engine::SceneObject* go);
    static bool Has(int32_t resKey);
    static bool HasCache(int32_t resKey);
    // Records of the key, idle or handed out; for inspection.
    static std::size_t RecordCount(int32_t resKey);
    // Every key's records, idle or handed out.
    static std::map<int32_t, std::size_t> RecordCounts();
    // Releases idle records of the key now, the last made first, until it holds no more than `keep` or its
    // first pool count, whichever is larger; handed-out records stay. For a burst that outgrew the pool.
    static void ReleaseIdleBeyond(int32_t resKey, std::size_t keep);

private:
    static void OnLoad(int32_t key, class Asset& asset, bool active);
};

} // namespace CorvaFramework
