/*
 * Publishes and places the terrain flag and reads its picture keys by scene name.
 */
#include "game/world/scene/SceneTerrainFlag.h"

#include "tables/settings_game.h"

namespace CorvaGame
{

void SceneTerrainFlag::Init()
{
    // Repeats the constructor's publishing, in case another flag was made or destroyed since.
    Publish();
    Place(Platform::Engine::Vector3{});
}

bool SceneTerrainFlag::Read(const std::string& SceneName)
{
    const auto row = SceneTerrainPicConfigDataPool::Instance().Get(SceneName);
    if (row == nullptr)
    {
        return false;
    }
    TerrainPics = PictureKeys(*row);
    return true;
}

} // namespace CorvaGame
