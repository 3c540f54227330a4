#pragma once
// The base of every role component: its host, how it is ticked, and the hooks the role calls.

#include "game/role/base/RoleTypes.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>

namespace NetworkProtocol
{
class NPCAppearNtf;
class PlayerAppearNtf;
class RoleAppNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

class Role;

class RoleElement
{
public:
    enum class UpdateType : int32_t
    {
        Not = 0,
        // By elapsed unscaled time.
        Interval = 1,
        // Every frame.
        Normal = 2,
        // Every n-th frame.
        Frame = 3,
    };

    static constexpr float DefaultIntervalUpdateTime = 10.0f;

    RoleElement() = default;
    virtual ~RoleElement() = default;
    RoleElement(const RoleElement&) = delete;
    RoleElement& operator=(const RoleElement&) = delete;

    // A fresh T hosted by `role` and not destroyed; not added to the role's list.
    template <class T> static std::unique_ptr<T> Create(Role* role)
    {
        auto element = std::make_unique<T>();
        element->m_HostRole = role;
        element->m_IsDestroy = false;
        return element;
    }
    // Clears the element, drops its host and empties the reference.
    template <class T> static void Delete(std::unique_ptr<T>& element)
    {
        if (element != nullptr)
        {
            element->Release();
            element.reset();
        }
    }

    // Marks the element destroyed, runs OnClear and resets the tick settings; the host stays.
    virtual void Clear();
    // What Delete does before the element goes: Clear, then the host is dropped.
    void Release();

    virtual void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data);
    virtual void OnInitialization() {}
    virtual void OnClear() {}
    virtual void OnUpdate() {}
    virtual void OnIntervalUpdate() {}
    virtual void OnFrameUpdate() {}
    virtual void OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol);
    virtual void OnNpcAppear(const NetworkProtocol::NPCAppearNtf& protocol);
    virtual void OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& protocol);
    // Takes over what a puppet copies from an element of exactly the same class.
    virtual void Copy(const RoleElement& source);

    void RegisterInternalMessage(eRoleEleInternalMessage id);
    void UnRegisterInternalMessage(eRoleEleInternalMessage id);
    void SendInternalMessage(eRoleEleInternalMessage id, const std::string& data);

    void SetIntervalUpdateFrame(int n);
    // The host ticks only the elements whose mode ticks; it learns of a change here.
    void SetUpdateMode(UpdateType mode);
    void SetIntervalUpdateTime(float seconds);

    Role* Host() const { return m_HostRole; }
    UpdateType UpdateMode() const { return m_IsUpdateType; }
    // Whether the host passes over OnUpdate until the element has work again (see SetUpdateIdle).
    bool IsUpdateIdle() const { return m_UpdateIdle; }
    // The same for OnFrameUpdate (see SetFrameUpdateIdle).
    bool IsFrameUpdateIdle() const { return m_FrameUpdateIdle; }
    float IntervalUpdateTime() const { return m_IntervalUpdateTime; }
    int IntervalUpdateFrame() const { return m_IntervalUpdateFrame; }
    bool IsDestroy() const { return m_IsDestroy; }

protected:
    // An element whose OnUpdate would do nothing until something gives it work says so here, and the
    // host's frame passes it over without reading it; whatever gives it work again clears the mark
    // before the element's next tick is due. Only the every-frame mode is passed over.
    void SetUpdateIdle(bool idle);
    // The same mark for the every-n-th-frame mode, which keeps no count between its ticks, so a frame
    // passed over is a tick that did nothing. Only that mode is passed over.
    void SetFrameUpdateIdle(bool idle);

    // Each id in order; OnClear undoes it with Unsubscribe.
    void Subscribe(std::initializer_list<eRoleEleInternalMessage> ids);
    void Unsubscribe(std::initializer_list<eRoleEleInternalMessage> ids);

private:
    friend class Role;

    static constexpr std::size_t NoSlot = static_cast<std::size_t>(-1);

    // The host's copy of the tick settings follows a change made while the element ticks.
    void SyncHostTickEntry();

    Role* m_HostRole = nullptr;
    // The element's place in its host's list, NoSlot while it is not in one.
    std::size_t m_Slot = NoSlot;
    // Whether the host's tick list holds the element. While it does, the list's entry keeps the time
    // run up in interval mode; it comes back here when the element leaves the list.
    bool m_InTickList = false;
    UpdateType m_IsUpdateType = UpdateType::Not;
    float m_IntervalUpdateTime = DefaultIntervalUpdateTime;
    float m_IntervalElapsedTime = 0.0f;
    int m_IntervalUpdateFrame = 1;
    bool m_IsDestroy = false;
    bool m_UpdateIdle = false;
    bool m_FrameUpdateIdle = false;
};

} // namespace CorvaGame
