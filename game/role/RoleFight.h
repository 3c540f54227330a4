#pragma once
// The fight view of a fighter role: its fighter record, stance, target marker and effects. Until the
// fight layer lands it keeps only the fighter's site.

#include "game/role/RoleElement.h"

#include <cstdint>

namespace CorvaGame
{

class RoleFight : public RoleElement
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

    // The own side's sites.
    static constexpr uint16_t OUR_SITE_INDEX_MIN = 1;
    static constexpr uint16_t OUR_SITE_INDEX_MAX = 55;

    void SetFighterSite(uint16_t pos)
    {
        m_HasFighter = true;
        m_FighterPos = pos;
    }
    // A fighter record exists and its site lies on the own side.
    bool IsOurLineUp() const
    {
        return m_HasFighter && m_FighterPos >= OUR_SITE_INDEX_MIN && m_FighterPos <= OUR_SITE_INDEX_MAX;
    }

private:
    bool m_HasFighter = false;
    uint16_t m_FighterPos = 0;
};

} // namespace CorvaGame
