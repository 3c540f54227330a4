/*
 * Keeps a role component's tick settings in step with its host role and forwards its internal
 * messages there. Setters store the value first and then let the host's SyncTickList read the
 * element again. Without a host the settings are still stored, while registrations and sent
 * messages are dropped.
 */
#include "game/role/core/RoleElement.h"

#include "game/role/core/Role.h"

#include <algorithm>

namespace CorvaGame
{

void RoleElement::Clear()
{
    // Set before the host syncs, so SyncTickList and OnClear both see an element that already
    // counts as destroyed.
    m_IsDestroy = true;
    if (m_HostRole != nullptr)
    {
        m_HostRole->SyncTickList(*this);
    }
    OnClear();
    SetUpdateMode(UpdateType::Not);
    // The resets follow the switch to Not: leaving the tick list writes the elapsed time back into
    // the element, which would overwrite an earlier zero.
    m_IntervalUpdateTime = DefaultIntervalUpdateTime;
    m_IntervalElapsedTime = 0.0f;
    m_IntervalUpdateFrame = 1;
    m_UpdateIdle = false;
    m_FrameUpdateIdle = false;
}

void RoleElement::Release()
{
    // Clear runs while the host is still set, because an OnClear that unsubscribes does nothing
    // without one.
    Clear();
    m_HostRole = nullptr;
}

void RoleElement::OnInternalMessage(eRoleEleInternalMessage, const std::string&) {}
void RoleElement::OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf&) {}
void RoleElement::OnNpcAppear(const NetworkProtocol::NPCAppearNtf&) {}
void RoleElement::OnRoleAppNtf(const NetworkProtocol::RoleAppNtf&) {}
void RoleElement::Copy(const RoleElement&) {}

void RoleElement::RegisterInternalMessage(eRoleEleInternalMessage id)
{
    if (m_HostRole != nullptr)
    {
        m_HostRole->RegisterInternalMessage(id, this);
    }
}

void RoleElement::UnRegisterInternalMessage(eRoleEleInternalMessage id)
{
    if (m_HostRole != nullptr)
    {
        m_HostRole->UnRegisterInternalMessage(id, this);
    }
}

void RoleElement::SendInternalMessage(eRoleEleInternalMessage id, const std::string& data)
{
    if (m_HostRole != nullptr)
    {
        m_HostRole->SendInternalMessage(id, data);
    }
}

void RoleElement::SetUpdateMode(UpdateType mode)
{
    m_IsUpdateType = mode;
    if (m_HostRole != nullptr)
    {
        m_HostRole->SyncTickList(*this);
    }
}

void RoleElement::SetIntervalUpdateFrame(int n)
{
    // Counts below 1 become 1, so 0 or -3 means a tick on every frame.
    m_IntervalUpdateFrame = std::max(n, 1);
    SyncHostTickEntry();
}

void RoleElement::SetIntervalUpdateTime(float seconds)
{
    m_IntervalUpdateTime = seconds;
    SyncHostTickEntry();
}

void RoleElement::SetUpdateIdle(bool idle)
{
    if (m_UpdateIdle == idle)
    {
        return;
    }
    m_UpdateIdle = idle;
    SyncHostTickEntry();
}

void RoleElement::SetFrameUpdateIdle(bool idle)
{
    if (m_FrameUpdateIdle == idle)
    {
        return;
    }
    m_FrameUpdateIdle = idle;
    SyncHostTickEntry();
}

void RoleElement::SyncHostTickEntry()
{
    // Outside the tick list the host holds no copy to refresh, so the stored value is enough.
    if (m_InTickList && m_HostRole != nullptr)
    {
        m_HostRole->SyncTickList(*this);
    }
}

void RoleElement::Subscribe(std::initializer_list<eRoleEleInternalMessage> ids)
{
    for (const eRoleEleInternalMessage id : ids)
    {
        RegisterInternalMessage(id);
    }
}

void RoleElement::Unsubscribe(std::initializer_list<eRoleEleInternalMessage> ids)
{
    for (const eRoleEleInternalMessage id : ids)
    {
        UnRegisterInternalMessage(id);
    }
}

} // namespace CorvaGame
