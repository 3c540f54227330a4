#pragma once
// The element that plays movements on the model, with the weapon's movement mapping, lazy clip
// loading, cross-fades and end callbacks.

#include "game/role/RoleElement.h"

namespace CorvaGame
{

class RoleAnimation : public RoleElement
{
public:
    // Starts the idle-action loop: `actionId` again after a pause drawn between the two ends, in seconds.
    virtual void PlayRoleAutoAction(int actionId, float from, float to)
    {
        m_AutoActionID = actionId;
        m_AutoActionFrom = from;
        m_AutoActionTo = to;
    }
    int AutoActionID() const { return m_AutoActionID; }
    float AutoActionFrom() const { return m_AutoActionFrom; }
    float AutoActionTo() const { return m_AutoActionTo; }

    void OnInitialization() override
    {
        Subscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel,
                   eRoleEleInternalMessage::RoleLimitVisible});
    }
    void OnClear() override
    {
        Unsubscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel,
                     eRoleEleInternalMessage::RoleLimitVisible});
    }

private:
    int m_AutoActionID = -1;
    float m_AutoActionFrom = 0.0f;
    float m_AutoActionTo = 0.0f;
};

} // namespace CorvaGame
