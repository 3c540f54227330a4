/*
 * Drives one tree from its root: Initialization ties the root to this runner, Start makes the
 * root's task, and OnRun steps that task between frame waits. Start has to come before OnRun
 * reaches its first step.
 */
#include "ai/BehaviorTreeSystem.h"

#include <functional>

#include "ai/BehaviorTreeErrors.h"
#include "ai/TreeClock.h"

namespace BehaviorTree
{

BehaviorTreeSystem::BehaviorTreeSystem() : m_Root(std::make_shared<RootNode>()) {}

void BehaviorTreeSystem::Initialization(std::optional<std::string> keyName)
{
    if (m_ID == 0)
    {
        // Zero stands for "no identity yet", so a later call changes the name but keeps a nonzero
        // ID.
        m_ID = static_cast<int32_t>(std::hash<std::string>()(BaseNode::NewGuid()));
    }
    m_KeyName = std::move(keyName);
    m_Root->BTControlSystem = this;
}

void BehaviorTreeSystem::OnEnable()
{
    m_Root->OnEnable();
}

void BehaviorTreeSystem::Start()
{
    m_CurrentTask = m_Root->NodeTask();
    m_CurrentTask.SetNode(m_Root.get());
    m_Started = true;
}

Platform::Routine BehaviorTreeSystem::OnRun()
{
    for (;;)
    {
        // Pacing: nothing runs until the engine clock has passed one tick duration.
        m_TickElapseDuration += TreeClockNow();
        if (m_TickElapseDuration < m_TickDuration)
        {
            co_await Platform::NextFrame{};
        }
        m_TickElapseDuration = 0;
        const float start = TreeClockNow();
        co_await Platform::NextFrame{};
        if (!m_Started)
        {
            throw InvalidOperationError("BehaviorTreeSystem " + m_KeyName.value_or("") +
                                        " runs without Start()");
        }
        // The result is not looked at: the loop goes on whether the root's task yields or has
        // ended.
        m_CurrentTask.MoveNext();
        // The start was read before the frame wait, so the delta includes that wait.
        m_DeltaTime = TreeClockNow() - start;
        EditorRefreshGUI = true;
    }
}

} // namespace BehaviorTree
