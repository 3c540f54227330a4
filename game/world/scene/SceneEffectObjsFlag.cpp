/*
 * Publishes one effect marker class-wide and fills its object list from the scene's config row.
 * Awake and SetInstance write the slot behind Current, and Instance reads it. Read builds a fresh
 * list and replaces m_Objs with it.
 */
#include "game/world/scene/SceneEffectObjsFlag.h"

#include "framework/base/ClassStatic.h"
#include "platform/engine/SceneObject.h"
#include "tables/scenes.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

namespace
{

SceneEffectObjsFlag*& Current()
{
    return CorvaFramework::ClassStatic<SceneEffectObjsFlag*, SceneEffectObjsFlag>();
}

} // namespace

SceneEffectObjsFlag* SceneEffectObjsFlag::Instance()
{
    return Current();
}

void SceneEffectObjsFlag::SetInstance(SceneEffectObjsFlag* flag)
{
    Current() = flag;
}

void SceneEffectObjsFlag::Init()
{
    auto& transform = GetSceneObject().GetTransform();
    transform.SetLocalPosition(Platform::Engine::Vector3{0.0F, 0.0F, 0.0F});
    transform.SetLocalRotation(Platform::Engine::Quaternion::identity());
    transform.SetLocalScale(Platform::Engine::Vector3{1.0F, 1.0F, 1.0F});
}

bool SceneEffectObjsFlag::Read(const std::string& SceneName)
{
    const auto row = SceneEffectItemConfigDataPool::Instance().Get(SceneName);
    if (row == nullptr)
    {
        return false;
    }
    std::vector<DynamicSceneObj> objs;
    objs.reserve(row->TerrainDynData.size());
    for (const auto& record : row->TerrainDynData)
    {
        // A missing record becomes an empty object instead of being skipped, so object i still
        // belongs to record i of the row.
        if (record != nullptr)
        {
            objs.emplace_back(*record);
        }
        else
        {
            objs.emplace_back();
        }
    }
    m_Objs = std::move(objs);
    return true;
}

// The reference points into m_Objs and is lost when the vector grows or Read replaces it.
DynamicSceneObj& SceneEffectObjsFlag::AddObj()
{
    return m_Objs.emplace_back();
}

void SceneEffectObjsFlag::Awake()
{
    Current() = this;
}

void SceneEffectObjsFlag::OnDestroy()
{
    // Clears the slot only for its own instance, so destroying an old marker does not hide a newer
    // one.
    if (Current() == this)
    {
        Current() = nullptr;
    }
}

} // namespace CorvaGame
