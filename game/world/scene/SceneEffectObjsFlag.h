#pragma once
// The marker on the map's effect node: the dynamic scene objects the effect loading placed below it.
// The instance made last is published class-wide until it is destroyed. Main thread.

#include <string>
#include <vector>

#include "game/world/scene/DynamicSceneObj.h"
#include "platform/engine/Behaviour.h"

namespace CorvaGame
{

class SceneEffectObjsFlag : public Platform::Engine::Behaviour
{
public:
    // None when no marker exists.
    static SceneEffectObjsFlag* Instance();
    static void SetInstance(SceneEffectObjsFlag* flag);

    // Node at the origin, no rotation, unit scale.
    void Init();
    // The map's effect object records from its config row, in row order; false (nothing changed)
    // without a row.
    bool Read(const std::string& SceneName);
    // Appends an empty record. An editing aid.
    DynamicSceneObj& AddObj();

    std::vector<DynamicSceneObj> m_Objs;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace CorvaGame
