#pragma once
// The action of a map's second task that reads the map's effect objects onto the effect node's flag and
// requests them all in its first frame; they hang under the node and are shown or hidden together by
// the class-wide switch the scene manager sets. What arrives after a stop, or for a list built since, is
// given back rather than left in the scene. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/resource/BundleObject.h"
#include "game/world/scene/ITaskAction.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace CorvaFramework
{
class Asset;
}

namespace Platform::Engine
{
class SceneObject;
}

namespace CorvaGame
{

class DynamicObjRule;
class SceneEffectObjsFlag;

// One effect object of the current map by object index; no object while it loads.
struct DynamicItem
{
    int32_t Index = 0;
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> Obj;
    bool IsShow = true;
    // The booked template copy the object was built from, handed back when the data is cleared.
    CorvaFramework::EngineAsset Source;
};

class SceneEffectLoadAction : public ISceneLoadAction
{
public:
    explicit SceneEffectLoadAction(std::string name = "EffectLoadAction");
    ~SceneEffectLoadAction() override;

    // Class-wide: shows or hides every effect object; objects loaded later follow it.
    static void SetIsShowEffect(bool IsShow);
    static bool IsShowEffect();
    // Class-wide: forgets the effect objects of the map (the scene manager's unload).
    static void ClearEffectData();
    static const std::map<int32_t, DynamicItem>& DynamicShowItems();

    SceneEffectObjsFlag* DynamicObjFlag() const { return m_DynamicObjFlag.Get(); }
    int64_t ZoneVersion() const { return m_ZoneVersion; }

protected:
    void OnStart() override;
    void OnStop() override;

private:
    Platform::Routine DoUpdateDynamic(std::weak_ptr<bool> alive);
    void DoUpdateObjCount();
    void DoUpdateShowItem();
    void LoadOneItemToShow(int32_t Index);
    void OnItemLoaded(int32_t Index, int64_t version, CorvaFramework::Asset& asset);
    void EnableShowItem(int32_t Index, bool bShow);

    std::shared_ptr<DynamicObjRule> m_Rule;
    std::vector<std::pair<int32_t, int64_t>> m_PreShowZones;
    int64_t m_ZoneVersion = 0;
    Platform::Engine::ObjectRef<SceneEffectObjsFlag> m_DynamicObjFlag;
    std::map<int32_t, bool> m_HaveLoadItem;
    Platform::RoutineHandle m_UpdateRoutine;
    // Set while running; late callbacks hold it weakly.
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
