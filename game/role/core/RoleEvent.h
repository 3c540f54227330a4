#pragma once
// The element that turns touches on the role's model into click and use events: pointer triggers on the
// model object, the pass of each touch to the other roles under the finger (so one message lists them
// all), the own role's walk up to a tapped role, and GM.ClickRole / GM.RoleUceEvent. Main thread.

#include "framework/gui/UIEventType.h"
#include "game/role/core/RoleElement.h"
#include "platform/engine/EventHandlers.h"
#include "platform/engine/ExecuteEvents.h"
#include "platform/runtime/Boxed.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace CorvaFramework
{
class CGameObject;
}

namespace CorvaGame
{

class Role;
using CorvaFramework::UCE;

class RoleEvent : public RoleElement
{
public:
    using Boxed = Platform::Runtime::Boxed;
    using PointerEventData = Platform::Engine::PointerEventData;
    using EventCallBack = std::function<bool(const Boxed& key, PointerEventData* data)>;
    using HandlerKind = Platform::Engine::EventTriggerType;

    // What all roles share while one touch is passed on and delivered.
    struct State
    {
        bool isPassEvent = false;
        // Decimal ids of the roles under the finger, joined by ",".
        std::string clickHostId;
        std::vector<Platform::Engine::RaycastResult> results;
        // MovieManager.IsStoryMode: a scripted scene plays; none without the hook.
        std::function<bool()> IsStoryMode;

        bool StoryMode() const { return IsStoryMode && IsStoryMode(); }
    };
    // Class-wide; reset with the class-wide state.
    static State& Shared();

    static constexpr std::array<UCE, 4> eventTypeList{UCE::PointerClick, UCE::PointerDown, UCE::PointerUp,
                                                      UCE::Drag};

    float ClickDis() const { return clickDis; }
    void ClickDis(float value) { clickDis = value; }

    void OnInitialization() override;
    void OnClear() override;
    void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override;

    bool IsEnableEvent() const;
    bool OnPointerClick(const Boxed& key, PointerEventData* data);
    bool OnPointerDown(const Boxed& key, PointerEventData* data);
    bool OnPointerUp(const Boxed& key, PointerEventData* data);
    bool OnDrag(const Boxed& key, PointerEventData* data);
    bool OnBeginDrag(const Boxed& key, PointerEventData* data);
    // Hands the event to the other role models under the pointer, behind the one it reached.
    void PassEvent(PointerEventData* data, HandlerKind kind);
    virtual void OnEvent(UCE type, const Boxed& key, const Platform::Engine::BaseEventData* data);
    void OnClickRole(UCE type);
    void AddEventTrigger(UCE type);
    void RemoveEventTrigger(UCE type);
    static void EnableEvent(CorvaFramework::CGameObject* object, UCE type, bool enabled);

private:
    CorvaFramework::CGameObject* ModelObject() const;
    void AddEventTrigger(UCE type, CorvaFramework::CGameObject& object, const Boxed& key);
    void RemoveEventTrigger(UCE type, CorvaFramework::CGameObject& object);
    // The own role walks to the tile in front of the target; false when it may not walk.
    bool WalkToFront(const Role& target) const;

    std::map<std::string, EventCallBack> m_EventMethods;
    float clickDis = 1.6f;
};

} // namespace CorvaGame
