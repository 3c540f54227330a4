#pragma once
// The element that turns touches on the role's model into click and use events.

#include "game/role/RoleElement.h"

namespace CorvaGame
{

class RoleEvent : public RoleElement
{
public:
    void OnInitialization() override
    {
        Subscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel});
    }
    void OnClear() override
    {
        Unsubscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::DestroyModel});
    }
};

} // namespace CorvaGame
