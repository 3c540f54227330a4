/*
 * Copies a scene item record into an object with its own strings and zone list; the engine object,
 * light maps and pixel position keep their defaults.
 */
#include "game/world/scene/DynamicSceneObj.h"

#include "tables/scenes.h"

namespace CorvaGame
{

DynamicSceneObj::DynamicSceneObj(const SceneDynamicItemData& data)
    : m_ObjName(data.m_ObjName), m_Active(data.m_Active), m_Layer(data.m_Layer), m_Position(data.m_Position),
      m_Rotation(data.m_Rotation), m_Scale(data.m_Scale), m_TemplateKey(data.m_TemplateKey), m_Radius(data.m_Radius),
      m_Static(data.m_Static), m_Distance(data.m_Distance), m_ZoneIndex(data.m_ZoneIndex),
      ItemRefPoint(data.ItemRefPoint)
{
}

} // namespace CorvaGame
