#include "game/world/SceneTerrainFlag.h"

#include "framework/base/ClassStatic.h"
#include "platform/engine/SceneObject.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

namespace
{
struct FlagInstance
{
    SceneTerrainFlag* current = nullptr;
};

SceneTerrainFlag*& Current()
{
    return CorvaFramework::ClassStatic<FlagInstance>().current;
}
} // namespace

SceneTerrainFlag::SceneTerrainFlag()
{
    Current() = this;
}

SceneTerrainFlag::~SceneTerrainFlag()
{
    if (Current() == this)
    {
        Current() = nullptr;
    }
}

SceneTerrainFlag* SceneTerrainFlag::Instance()
{
    return Current();
}

void SceneTerrainFlag::OnDestroy()
{
    if (Current() == this)
    {
        Current() = nullptr;
    }
}

void SceneTerrainFlag::Init()
{
    Current() = this;
    auto& transform = GetSceneObject().GetTransform();
    transform.SetLocalPosition(Platform::Engine::Vector3{});
    transform.SetLocalRotation(Platform::Engine::Quaternion::identity());
    transform.SetLocalScale(Platform::Engine::Vector3{1.0F, 1.0F, 1.0F});
}

bool SceneTerrainFlag::Read(const std::string& SceneName)
{
    const auto row = SceneTerrainPicConfigDataPool::Instance().Get(SceneName);
    if (row == nullptr)
    {
        return false;
    }
    std::vector<std::string> pics;
    pics.reserve(row->TerrainPicData.size());
    for (const auto& pic : row->TerrainPicData)
    {
        pics.push_back(pic != nullptr ? pic->ResKey : std::string());
    }
    TerrainPics = std::move(pics);
    return true;
}

} // namespace CorvaGame
