/*
 * Places the shelter node at its fixed height and fills the flag's two lists from the scene's row
 * in the shelter table.
 */
#include "game/world/scene/SceneShelterFlag.h"

#include "framework/log/CDebug.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/runtime/NumberText.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

void SceneShelterFlag::Init()
{
    Place(Platform::Engine::Vector3{0.0F, SceneDefine::SHELTER_HEIGHT_DISTANCE, 0.0F});
}

bool SceneShelterFlag::Read(const std::string& SceneName)
{
    const auto row = SceneShelterPicConfigDataPool::Instance().Get(SceneName);
    if (row == nullptr)
    {
        return false;
    }
    std::vector<std::string> pics = PictureKeys(*row);
    std::vector<int32_t> empty;
    empty.reserve(row->EmptyPicIndex.size());
    for (const auto& entry : row->EmptyPicIndex)
    {
        int32_t zone = 0;
        if (entry == nullptr || !Platform::Runtime::TryParse(entry->ResKey, zone))
        {
            CorvaFramework::CDebug::LogError("遮挡空白区不是整数：" + SceneName);
            continue;
        }
        empty.push_back(zone);
    }
    // Both lists are complete before either member changes. A skipped entry shortens
    // EmptyPicIndex, so a position in it need not match the row's.
    TerrainPics = std::move(pics);
    EmptyPicIndex = std::move(empty);
    return true;
}

} // namespace CorvaGame
