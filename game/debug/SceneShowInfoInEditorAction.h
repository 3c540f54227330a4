#pragma once
// The task action of the developer's scene panel, only in debug mode: it attaches the panel, disabled, to
// the terrain node and keeps its enabled state on the wanted one, which Left Shift, Left Control and Left
// Alt held with F1 going down flip, and which the "@test" chat command and the panel's close button set.
// The panel goes with the terrain node. Main thread.

#include <string>

#include "game/world/scene/ITaskAction.h"
#include "platform/engine/ObjectRef.h"

namespace CorvaGame
{

class SceneShowInfoInEditor;

class SceneShowInfoInEditorAction : public ITaskAction
{
public:
    // The task key under which AddToRunningMap runs the action.
    static constexpr std::string_view TaskKey = "SceneShowInfoInEditor";

    explicit SceneShowInfoInEditorAction(std::string name = "SceneShowInfoInEditorAction");

    // The wanted visibility of the panel (class-wide, false at start).
    static bool IsActiveState();
    static void SetActiveState(bool active);
    // In debug mode, with a running map: the action runs in a task of its own in the map's task adapter
    // (once per map). False, with nothing added, otherwise.
    static bool AddToRunningMap();
    // "@test": the panel wanted, the action added to the running map when it is not there yet.
    static void OnTestCommand(bool active);

    SceneShowInfoInEditor* InfoComponet() const { return m_InfoComponet.Get(); }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    Platform::Engine::ObjectRef<SceneShowInfoInEditor> m_InfoComponet;
};

} // namespace CorvaGame
