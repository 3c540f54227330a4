/*
 * Starts the read of the current map's data and, when the answer comes, sets the tile counts,
 * prepares the map's sizes and hands the screen half size to the scene manager. Only then does it
 * report its end and send the scene-logic message, so receivers find the sizes ready. A read that
 * does not start and one that fails later lead to the same request to interrupt loading.
 */
#include "game/world/SceneLoadConfigAction.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/GameMessageIds.h"
#include "game/app/Managers.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "tables/settings_game.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

void SceneLoadConfigAction::OnStart()
{
    GameSceneManager* scene = Managers::Scene();
    if (scene == nullptr || scene->Scene() == nullptr)
    {
        return;
    }
    scene->SetState(SceneDefine::SceneState::LoadConfig);
    // Must exist before the callback is built, as a weak reference to an empty pointer counts as
    // expired.
    m_Alive = std::make_shared<bool>(true);
    const std::string mapName = SceneRule() ? SceneRule()->MapName() : std::string();
    const bool started = scene->Scene()->Data().LoadData(
        mapName, [this, alive = std::weak_ptr<bool>(m_Alive)](bool loaded) {
            if (!alive.expired())
            {
                OnDataLoaded(loaded);
            }
        });
    if (!started)
    {
        // A local file that is malformed: reported by the scene data already.
        scene->RequestInterruptLoading();
    }
}

void SceneLoadConfigAction::OnStop()
{
    m_Alive.reset();
}

void SceneLoadConfigAction::OnDataLoaded(bool loaded)
{
    GameSceneManager* scene = Managers::Scene();
    // The map may have been left during the read; then nothing is prepared or reported.
    if (scene == nullptr || scene->Scene() == nullptr || scene->IsEmpty())
    {
        return;
    }
    if (!loaded)
    {
        scene->RequestInterruptLoading();
        return;
    }
    GameScene& current = *scene->Scene();
    const std::string& sceneName = current.Data().SceneName();
    // Without a row the tile counts stay untouched; a 0 in the row is logged, but loading goes on.
    if (const auto row = SceneTerrainPicConfigDataPool::Instance().Get(sceneName))
    {
        current.Data().LogicData().SetMapTileXZ(row->MapTileX, row->MapTileZ);
        if (row->MapTileX == 0 || row->MapTileZ == 0)
        {
            CDebug::LogError(sceneName + " 场景打包异常：地图大小为0！");
        }
    }
    current.InitMapData(scene->CameraSize());
    scene->SetScreenHalfPixSize(current.ScreenHalfPixSize());
    NotifyActionEnd();
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        bus->Send(GM::SceneLoadLogic);
    }
}

} // namespace CorvaGame
