/*
 * Publishes one marker instance and fills its list of dynamic objects from the config row of a
 * scene. Awake stores the instance in a class-wide slot reached through Current, and OnDestroy
 * empties that slot again. Read turns the row's records into m_Objs and notes, for each zone a
 * record names, the record's position in that list.
 */
#include "game/world/scene/SceneDynamicObjsFlag.h"

#include "framework/base/ClassStatic.h"
#include "platform/engine/SceneObject.h"
#include "tables/scenes.h"

namespace CorvaGame
{

namespace
{

SceneDynamicObjsFlag*& Current()
{
    return CorvaFramework::ClassStatic<SceneDynamicObjsFlag*, SceneDynamicObjsFlag>();
}

} // namespace

SceneDynamicObjsFlag* SceneDynamicObjsFlag::Instance()
{
    return Current();
}

void SceneDynamicObjsFlag::SetInstance(SceneDynamicObjsFlag* flag)
{
    Current() = flag;
}

void SceneDynamicObjsFlag::Init()
{
    auto& transform = GetSceneObject().GetTransform();
    transform.SetLocalPosition(Platform::Engine::Vector3{0.0F, 0.0F, 0.0F});
    transform.SetLocalRotation(Platform::Engine::Quaternion::Euler(90, 0, 0));
    transform.SetLocalScale(Platform::Engine::Vector3{1.0F, 1.0F, 1.0F});
}

bool SceneDynamicObjsFlag::Read(const std::string& SceneName)
{
    const auto row = SceneDynamicItemConfigDataPool::Instance().Get(SceneName);
    if (row == nullptr)
    {
        return false;
    }
    std::vector<DynamicSceneObj> objs;
    objs.reserve(row->TerrainDynData.size());
    for (const auto& record : row->TerrainDynData)
    {
        const auto index = static_cast<int32_t>(objs.size());
        // A missing record still takes a slot, so list positions stay equal to row positions and
        // the zone indexes keep pointing at the right object.
        if (record == nullptr)
        {
            objs.emplace_back();
            continue;
        }
        objs.emplace_back(*record);
        for (const int32_t zone : record->m_ZoneIndex)
        {
            m_Zone2ItemIndex[zone].push_back(index);
        }
    }
    m_Objs = std::move(objs);
    return true;
}

// The reference lasts until m_Objs next grows or is replaced by Read.
DynamicSceneObj& SceneDynamicObjsFlag::AddObj()
{
    return m_Objs.emplace_back();
}

void SceneDynamicObjsFlag::Awake()
{
    Current() = this;
}

void SceneDynamicObjsFlag::OnDestroy()
{
    // A newer marker may have taken the slot already; it must stay published when the older one
    // goes.
    if (Current() == this)
    {
        Current() = nullptr;
    }
}

} // namespace CorvaGame
