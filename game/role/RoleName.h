#pragma once
// The name plate element: name, titles, marks, chat bubbles and floating numbers over the role.
// Until the plate lands it keeps only the name and title it was given.

#include "game/role/RoleElement.h"

#include <cstdint>
#include <string>

namespace CorvaGame
{

class RoleName : public RoleElement
{
public:
    void OnInitialization() override
    {
        Subscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::RoleVisible,
                   eRoleEleInternalMessage::RoleLimitVisible});
    }
    void OnClear() override
    {
        Unsubscribe({eRoleEleInternalMessage::ModelLoadCompleted, eRoleEleInternalMessage::RoleVisible,
                     eRoleEleInternalMessage::RoleLimitVisible});
    }

    virtual void SetName(const std::string& name) { m_Name = name; }
    virtual void SetTitleId(uint16_t id, const std::string& titleName)
    {
        m_TitleId = id;
        m_TitleName = titleName;
    }

    const std::string& ShownName() const { return m_Name; }
    uint16_t ShownTitleId() const { return m_TitleId; }
    const std::string& ShownTitleName() const { return m_TitleName; }

private:
    std::string m_Name;
    uint16_t m_TitleId = 0;
    std::string m_TitleName;
};

} // namespace CorvaGame
