#pragma once
// The action of a map's second task that shows a marker on each jump point of the running map and
// switches it with the point's state: one batch of changed points at a time, from the highest id down,
// on open ground or, under a dynamic scene object, in the shelter's space. The two marker templates are
// loaded once per action. Main thread.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "framework/resource/BundleObject.h"
#include "game/world/scene/ITaskAction.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/ObjectRef.h"
#include "platform/engine/Routine.h"

namespace Platform::Engine
{
class SceneObject;
}

namespace CorvaGame
{

class SceneDynamicObjsFlag;
class SceneShelterFlag;

class SceneLoadJumpPointAction : public ISceneLoadAction
{
public:
    using SceneObject = Platform::Engine::SceneObject;

    explicit SceneLoadJumpPointAction(std::string name = "LoadJumpPointAction");
    ~SceneLoadJumpPointAction() override;

    // The marker of a jump point id, none without one.
    SceneObject* JumpPointEffect(uint16_t id) const;
    bool HaveNewLst() const { return m_HaveNewLst; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnStop() override;

private:
    Platform::Routine OnLoadEffect(std::weak_ptr<bool> alive);
    void LoadTemplate(int32_t key, bool shelter);
    void OnShowJumpPoint(int LogicX, int LogicY, int RadiusGrid, uint16_t CacheID);

    bool m_HaveNewLst = true;
    std::map<uint16_t, SceneDefine::JumpPointData> m_JumpPointLst;
    std::map<uint16_t, bool> m_LoadCache;
    Platform::Engine::ObjectRef<SceneObject> m_EffectObj;
    std::map<uint16_t, Platform::Engine::ObjectRef<SceneObject>> m_JumpPointEffectLst;
    Platform::Engine::ObjectRef<SceneDynamicObjsFlag> m_DynamicObjsFlag;
    Platform::Engine::ObjectRef<SceneShelterFlag> ShelterFlag;
    Platform::Engine::ObjectRef<SceneObject> m_assetGO;
    Platform::Engine::ObjectRef<SceneObject> m_assetGO2;
    // The booked template copies the two templates were built from.
    CorvaFramework::EngineAsset m_assetSource;
    CorvaFramework::EngineAsset m_assetSource2;
    bool m_TemplatesRequested = false;
    bool m_bStop = false;
    Platform::RoutineHandle m_LoadRoutine;
    // Set while running; late callbacks hold it weakly.
    std::shared_ptr<bool> m_Alive;
};

} // namespace CorvaGame
