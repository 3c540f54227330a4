#pragma once
// The tree runner: owns the root, binds the tree, and steps the root's task once a frame from OnRun,
// a frame routine the owner starts on a behaviour of its own (and stops before the runner goes).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ai/RootNode.h"
#include "ai/Task.h"
#include "platform/engine/Routine.h"

namespace BehaviorTree
{

class BehaviorTreeSystem
{
public:
    BehaviorTreeSystem();
    BehaviorTreeSystem(const BehaviorTreeSystem&) = delete;
    BehaviorTreeSystem& operator=(const BehaviorTreeSystem&) = delete;

    // Gives the runner its identity (once) and name, and binds the root to it.
    void Initialization(std::optional<std::string> keyName);
    // Prepares every node of the tree.
    void OnEnable();
    // Makes the root's task.
    void Start();
    // The stepping loop: never ends by itself; each frame it steps the root's task once (after the
    // engine clock has passed the tick duration). Throws InvalidOperationError without Start.
    Platform::Routine OnRun();

    float DeltaTime() const noexcept { return m_DeltaTime; }
    RootNode& Root() noexcept { return *m_Root; }
    const std::shared_ptr<RootNode>& RootPtr() const noexcept { return m_Root; }
    // None until Initialization names the runner.
    const std::optional<std::string>& KeyName() const noexcept { return m_KeyName; }
    int32_t ID() const noexcept { return m_ID; }
    // Stored only: the runner does not consult them.
    bool Pause() const noexcept { return m_Pause; }
    void SetPause(bool pause) noexcept { m_Pause = pause; }
    bool Step() const noexcept { return m_Step; }
    void SetStep(bool step) noexcept { m_Step = step; }

    bool EditorRefreshGUI = false;

protected:
    void SetKeyName(std::optional<std::string> keyName) { m_KeyName = std::move(keyName); }

private:
    float m_DeltaTime = 0;
    int32_t m_ID = 0;
    std::optional<std::string> m_KeyName;
    bool m_Pause = false;
    bool m_Step = false;
    float m_TickDuration = 0.1f;
    float m_TickElapseDuration = 0;
    std::shared_ptr<RootNode> m_Root;
    Task m_CurrentTask;
    bool m_Started = false;
};

} // namespace BehaviorTree

// The library's utility class; it has no members of its own.
class BehaviorTreeSystemUtility
{
};
