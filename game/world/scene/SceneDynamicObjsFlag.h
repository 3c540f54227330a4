#pragma once
// The marker on the map's dynamic-object node: the map's dynamic scene items and, per view zone, the
// indexes of the items that matter there. The instance made last is published class-wide until it is
// destroyed; none while the map has no such node. Main thread.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/world/scene/DynamicSceneObj.h"
#include "platform/engine/Behaviour.h"

namespace CorvaGame
{

class SceneDynamicObjsFlag : public Platform::Engine::Behaviour
{
public:
    // None when no marker exists.
    static SceneDynamicObjsFlag* Instance();
    static void SetInstance(SceneDynamicObjsFlag* flag);

    // Node at the origin, turned by 90 degrees about x, unit scale.
    void Init();
    // The map's dynamic item records and the zone index from its config row; false (nothing changed)
    // without a row.
    bool Read(const std::string& SceneName);
    // Appends an empty record; the zone index is left as it is. An editing aid.
    DynamicSceneObj& AddObj();

    // Empty until a Read succeeds.
    std::vector<DynamicSceneObj> m_Objs;
    // Zone index to indexes into m_Objs, ascending.
    std::map<int32_t, std::vector<int32_t>> m_Zone2ItemIndex;

protected:
    void Awake() override;
    void OnDestroy() override;
};

} // namespace CorvaGame
