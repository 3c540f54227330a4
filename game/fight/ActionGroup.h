#pragma once
// A set of fight actions started together; finished when every action is logically complete, which
// steps its control to the next group. Pooled; it owns its actions and gives them back when reset.

#include <concepts>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/fight/ActionPooled.h"
#include "game/fight/CAction.h"

namespace CorvaGame
{

class ActionsControl;
class Role;

class ActionGroup : public std::enable_shared_from_this<ActionGroup>
{
public:
    // An empty handle for a null control.
    static Pooled<ActionGroup> Create(ActionsControl* control);
    static void Destroy(const std::shared_ptr<ActionGroup>& group);

    ActionGroup() = default;
    ~ActionGroup();
    ActionGroup(const ActionGroup&) = delete;
    ActionGroup& operator=(const ActionGroup&) = delete;

    void SetHostControl(ActionsControl* control);
    std::shared_ptr<ActionsControl> HostControl() const { return m_HostControl.lock(); }

    // A new action of class T with this group and the next index as its host group; host set when given.
    template <std::derived_from<CAction> T> T* AddAction(Role* host = nullptr)
    {
        Pooled<T> action = CAction::Create<T>(this, m_ActionIndex++);
        T* added = action.get();
        if (host != nullptr)
        {
            added->SetHost(host);
        }
        m_Actions.push_back(std::move(action));
        return added;
    }
    // Takes over an action (an empty handle is ignored).
    void AddAction(Pooled<CAction> action);
    // Takes the action out; with recycle it goes back to its pool, else its handle is returned.
    Pooled<CAction> RemoveAction(const CAction* action, bool recycle);
    Pooled<CAction> RemoveActionAt(int index, bool recycle);
    template <class T> T* GetActionByIndex(int index) const
    {
        if (index < 0 || index >= ActionCount())
        {
            return nullptr;
        }
        return dynamic_cast<T*>(m_Actions[static_cast<size_t>(index)].get());
    }

    // Init on every action, then Enter on every action, in list order.
    void Start();
    // One per-frame step of the running and still-updating actions; steps the control once all are done.
    void Update();
    // An action that reports its own completion; all of them reported steps the control.
    void OnActionEnd(int index);
    void Reset();

    bool IsRunning() const { return m_IsRunning; }
    int ActionCount() const { return static_cast<int>(m_Actions.size()); }

private:
    friend struct ActionPoolAccess;

    void StepHost();

    bool m_IsRunning = false;
    bool m_IsLogicFinish = false;
    std::weak_ptr<ActionsControl> m_HostControl;
    std::vector<Pooled<CAction>> m_Actions;
    std::vector<int> m_ActionLogicCompleted;
    int m_ActionIndex = 0;
    // Counts resets: a step that finds it changed stops touching the group.
    uint64_t m_Use = 0;
    bool m_InPool = false;
};

} // namespace CorvaGame
