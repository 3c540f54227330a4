#pragma once
// The run-time copy of one dynamic scene item (a decoration or effect placed by view zone) that the
// dynamic and effect loaders keep while the map is shown, with the engine object once it is made.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/ObjectRef.h"
#include "platform/engine/math/Quaternion.h"
#include "platform/engine/math/Vector2.h"
#include "platform/engine/math/Vector3.h"
#include "platform/engine/math/Vector4.h"

class SceneDynamicItemData;

namespace Platform::Engine
{
class SceneObject;
}

namespace CorvaGame
{

class DynamicSceneObj
{
public:
    // A light map reference; no loader fills or reads one.
    struct LightMap
    {
        std::string m_Path;
        int32_t m_Index = 0;
        Platform::Engine::Vector4 m_Offset;
    };

    DynamicSceneObj() = default;
    // Every field of the table record but its index, the zones copied.
    explicit DynamicSceneObj(const SceneDynamicItemData& data);

    std::string m_ObjName;
    bool m_Active = true;
    int32_t m_Layer = -1;
    Platform::Engine::Vector3 m_Position;
    Platform::Engine::Quaternion m_Rotation;
    Platform::Engine::Vector3 m_Scale;
    std::string m_TemplateKey;
    float m_Radius = 0.0f;
    bool m_Static = false;
    std::vector<LightMap> m_LightMaps;
    float m_Distance = 0.0f;
    std::vector<int32_t> m_ZoneIndex;
    Platform::Engine::Vector2 ItemRefPoint;

    // The item's engine object, none until made.
    Platform::Engine::ObjectRef<Platform::Engine::SceneObject> GO;
    // The reference point in pixel units, once a user stores it.
    Platform::Engine::Vector2 ItemRefPointPixPos;
    Platform::Engine::Vector2 m_RTAnglePosition;
};

} // namespace CorvaGame
