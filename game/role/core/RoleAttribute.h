#pragma once
// The server's numeric attributes of a role, 32-bit by role_attr and 64-bit by role_attr_ext. An unset
// attribute reads 0; each real change goes once to that attribute's subscribers with (attribute, role
// GUID, old, new), inside Set.

#include "framework/utility/DataChangeDetectionAttribute.h"
#include "framework/utility/DataChangeDetectionAttributeEx.h"
#include "framework/utility/Logic_define.h"
#include "game/role/core/RoleElement.h"
#include "platform/runtime/Event.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace CorvaGame
{

class RoleAttribute : public RoleElement
{
public:
    using role_attr = Logic_define::role_attr;
    using role_attr_ext = Logic_define::role_attr_ext;
    using Notify = Platform::Runtime::Event<role_attr, uint64_t, int32_t, int32_t>;
    using ExtNotify = Platform::Runtime::Event<role_attr_ext, uint64_t, int64_t, int64_t>;

    RoleAttribute();

    int32_t Get(role_attr att) const { return m_Attributes.Get(att); }
    int64_t Get(role_attr_ext att) const { return m_AttributeExts.Get(att); }
    int32_t operator[](role_attr att) const { return Get(att); }
    int64_t operator[](role_attr_ext att) const { return Get(att); }

    void Set(role_attr att, int32_t value);
    void Set(role_attr_ext att, int64_t value);
    // The attribute notices' 16-bit ids.
    void Set(uint16_t att, int32_t value) { Set(static_cast<role_attr>(att), value); }
    void Set(uint16_t att, int64_t value) { Set(static_cast<role_attr_ext>(att), value); }

    uint64_t GetDepositGold() const { return static_cast<uint64_t>(Get(role_attr_ext::role_gold_deposit)); }
    // The last value set for role_off_active_move was not 0: the player's own walking is off.
    bool Is_Role_off_active_move() const { return m_isRole_off_active_move; }

    // Registering the one callback a set holds again keeps one; into a set of several it adds a copy,
    // so callers unregister first.
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    void RegisterNotify(role_attr att, C* receiver, Method method)
    {
        Notify& set = Subscribers(m_ChangeNotify, att);
        if (set.Count() == 1 && set.Remove(receiver, method))
        {
            set.Add(receiver, method);
            return;
        }
        set.Add(receiver, method);
    }
    // A repeated registration is delivered twice.
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    void RegisterExtNotify(role_attr_ext att, C* receiver, Method method)
    {
        Subscribers(m_ChangeExNotify, att).Add(receiver, method);
    }
    // Removes one registration; the attribute's entry stays.
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    void UnRegisterNotify(role_attr att, C* receiver, Method method)
    {
        if (Notify* set = Find(m_ChangeNotify, att))
        {
            set->Remove(receiver, method);
        }
    }
    template <class C, class Method>
    requires std::is_member_function_pointer_v<Method>
    void UnRegisterExtNotify(role_attr_ext att, C* receiver, Method method)
    {
        if (ExtNotify* set = Find(m_ChangeExNotify, att))
        {
            set->Remove(receiver, method);
        }
    }

    void SetNotifyDelayed(int millisecond);
    int GetNotifyDelayed() const { return m_Attributes.GetDelayed(); }

    void OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol) override;
    void OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& protocol) override;
    void OnClear() override;
    // A puppet takes over the values; nobody is told.
    void Copy(const RoleElement& source) override;

private:
    template <class Id, class Event> using Subscriptions = std::vector<std::pair<Id, std::unique_ptr<Event>>>;

    template <class Id, class Event> static Event& Subscribers(Subscriptions<Id, Event>& list, Id att)
    {
        if (Event* found = Find(list, att))
        {
            return *found;
        }
        list.emplace_back(att, std::make_unique<Event>());
        return *list.back().second;
    }
    template <class Id, class Event> static Event* Find(const Subscriptions<Id, Event>& list, Id att)
    {
        for (const auto& [id, set] : list)
        {
            if (id == att)
            {
                return set.get();
            }
        }
        return nullptr;
    }

    void OnDataChanged(role_attr att, int32_t oldValue, int32_t newValue);
    void OnDataExChanged(role_attr_ext att, int64_t oldValue, int64_t newValue);
    uint64_t HostID() const;

    bool m_isRole_off_active_move = false;
    DataChangeDetectionAttribute m_Attributes;
    DataChangeDetectionAttributeEx m_AttributeExts;
    Subscriptions<role_attr, Notify> m_ChangeNotify;
    Subscriptions<role_attr_ext, ExtNotify> m_ChangeExNotify;
};

} // namespace CorvaGame
