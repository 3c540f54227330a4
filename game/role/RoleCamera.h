#pragma once
// The own role's camera element, which follows the role. Until the camera lands it keeps the name.

#include "game/role/RoleElement.h"

#include <string>

namespace CorvaGame
{

class RoleCamera : public RoleElement
{
public:
    void OnInitialization() override { Subscribe({eRoleEleInternalMessage::Loading}); }
    void OnClear() override { Unsubscribe({eRoleEleInternalMessage::Loading}); }

    virtual void SetName(const std::string& name) { m_Name = name; }
    const std::string& CameraName() const { return m_Name; }

private:
    std::string m_Name;
};

} // namespace CorvaGame
