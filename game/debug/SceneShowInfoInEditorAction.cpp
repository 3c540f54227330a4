/*
 * Steers the panel through one class-wide wanted flag that the running action compares with the
 * panel on each update. The chat command writes the flag and makes sure an action runs; the key
 * chord flips the panel and writes the result back, so both routes end in the same flag. An action
 * that starts while the flag is set shows its panel at its first update.
 */
#include "game/debug/SceneShowInfoInEditorAction.h"

#include <memory>

#include "framework/base/ClassStatic.h"
#include "framework/kernel/DebugMode.h"
#include "game/app/Managers.h"
#include "game/debug/SceneShowInfoInEditor.h"
#include "game/world/scene/GameScene.h"
#include "game/world/GameSceneManager.h"
#include "game/world/scene/ISceneTask.h"
#include "game/world/scene/SceneTerrainFlag.h"
#include "game/world/scene/TaskAdapter.h"
#include "game/world/scene/TaskRules.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"

namespace CorvaGame
{

using Platform::Engine::Input;
using Platform::Engine::KeyCode;

namespace
{

struct OverlayActionState
{
    bool m_IsActiveState = false;
};

OverlayActionState& ActionStatics()
{
    return CorvaFramework::ClassStatic<OverlayActionState>();
}

} // namespace

SceneShowInfoInEditorAction::SceneShowInfoInEditorAction(std::string name) : ITaskAction(std::move(name)) {}

bool SceneShowInfoInEditorAction::IsActiveState()
{
    return ActionStatics().m_IsActiveState;
}

void SceneShowInfoInEditorAction::SetActiveState(bool active)
{
    ActionStatics().m_IsActiveState = active;
}

bool SceneShowInfoInEditorAction::AddToRunningMap()
{
    GameSceneManager* scene = Managers::Scene();
    if (!CorvaFramework::DebugMode::IsOn() || scene == nullptr || scene->Scene() == nullptr ||
        !scene->IsSceneRunning())
    {
        return false;
    }
    TaskAdapter& adapter = scene->Scene()->Adapter();
    const std::string key(TaskKey);
    // A finished task under this key does not count, so a new one replaces it; in any other state
    // the call succeeds without adding a second panel.
    if (const ISceneTask* running = adapter.Task(key);
        running != nullptr && running->State != TaskState::TS_FINISH)
    {
        return true;
    }
    auto task = std::make_shared<SceneTaskLoader>();
    task->AddAction(std::make_shared<SceneShowInfoInEditorAction>(), TaskRuleFactory::Instance().EmptyRule());
    // The adapter takes a task under a key of its own only behind an owner; this one is started here.
    SceneTaskLoader owner;
    adapter.AddTask(&owner, task, key);
    adapter.Start(key);
    return true;
}

void SceneShowInfoInEditorAction::OnTestCommand(bool active)
{
    if (!CorvaFramework::DebugMode::IsOn())
    {
        return;
    }
    // Set before the map check, whose result is ignored: without a running map the wish stays
    // recorded for the next action that starts.
    SetActiveState(active);
    AddToRunningMap();
}

void SceneShowInfoInEditorAction::OnStart()
{
    // The overlay exists only in debug mode.
    if (!CorvaFramework::DebugMode::IsOn())
    {
        return;
    }
    // Without a terrain the reference stays empty and OnUpdate returns early.
    if (SceneTerrainFlag* terrain = SceneTerrainFlag::Instance())
    {
        auto* panel = terrain->GetSceneObject().AddComponent<SceneShowInfoInEditor>();
        panel->SetEnabled(false);
        m_InfoComponet = Platform::Engine::ObjectRef<SceneShowInfoInEditor>(panel);
    }
}

void SceneShowInfoInEditorAction::OnUpdate()
{
    SceneShowInfoInEditor* panel = m_InfoComponet.Get();
    if (panel == nullptr || State != TaskState::TS_START)
    {
        return;
    }
    // The modifiers are read as held and F1 as just pressed, so holding the chord flips once.
    // Writing the flag in the same pass matters: if it stayed false after the panel went on, the
    // next update would see true against false and switch the panel off again.
    if (Input::GetKey(KeyCode::LeftShift) && Input::GetKey(KeyCode::LeftControl) &&
        Input::GetKey(KeyCode::LeftAlt) && Input::GetKeyDown(KeyCode::F1))
    {
        panel->SetEnabled(!panel->Enabled());
        SetActiveState(panel->Enabled());
    }
    else if (panel->Enabled() != IsActiveState())
    {
        panel->SetEnabled(IsActiveState());
    }
}

} // namespace CorvaGame
