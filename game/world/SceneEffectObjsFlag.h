#pragma once
// The marker on the map's effect node: the dynamic scene objects the effect loading placed below it.
// The instance made last is published class-wide until it is destroyed. Main thread.

#include <vector>

#include "game/world/DynamicSceneObj.h"
#include "platform/engine/Behaviour.h"

namespace CorvaGame
{

class SceneEffectObjsFlag : public Platform::Engine::Behaviour
{
public:
    // None when no marker exists.
    static SceneEffectObjsFlag* Instance();
    static void SetInstance(SceneEffectObjsFlag* flag);

    std::vector<DynamicSceneObj> m_ObjList;

protected:
    void OnDestroy() override;
};

} // namespace CorvaGame
