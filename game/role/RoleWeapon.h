#pragma once
// The element that attaches the weapon in hand to the model and plays its clips.

#include "game/role/RoleElement.h"

namespace CorvaGame
{

class RoleWeapon : public RoleElement
{
public:
    void OnInitialization() override
    {
        Subscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::PlayAnimation,
                   eRoleEleInternalMessage::MaterialAlphaChange, eRoleEleInternalMessage::DestroyModel,
                   eRoleEleInternalMessage::SystemSettingRoleVisible});
    }
    void OnClear() override
    {
        Unsubscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::PlayAnimation,
                     eRoleEleInternalMessage::MaterialAlphaChange, eRoleEleInternalMessage::DestroyModel,
                     eRoleEleInternalMessage::SystemSettingRoleVisible});
    }

    // Shows or hides the weapon in hand and keeps the choice in the role's data.
    void SetWeaponVisible(bool visible);
};

} // namespace CorvaGame
