#pragma once
// The element that plays movements on the model, with the weapon's movement mapping, lazy clip
// loading, cross-fades and end callbacks.

#include "game/role/RoleElement.h"

namespace CorvaGame
{

class RoleAnimation : public RoleElement
{
public:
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
};

} // namespace CorvaGame
