#pragma once
// One figure in the scene: an identity, an ordered list of elements built by type, and the bus on which
// the elements of this role talk to each other. The role manager creates, ticks and deletes roles.

#include "game/role/base/RoleTypes.h"
#include "game/role/core/RoleElement.h"
#include "platform/runtime/Event.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace CorvaFramework
{
class BaseMessage;
}

namespace CorvaGame
{

class RoleAnimation;
class RoleAttribute;
class RoleCamera;
class RoleController;
class RoleData;
class RoleFight;
class RoleModel;
class RoleMoveTo;
class RoleName;
class RolePathfinding;
class RoleSceneCollider;
class RoleWeapon;

class Role : public std::enable_shared_from_this<Role>
{
public:
    using Ptr = std::shared_ptr<Role>;

    // Framework message ids the role listens to.
    static const std::array<int32_t, 1> RegMessageID;
    // The shape shown when neither the template nor the avatar model table has one.
    static constexpr uint16_t DefaultShape = 5101;

    Role() = default;
    virtual ~Role();
    Role(const Role&) = delete;
    Role& operator=(const Role&) = delete;

    // A role in use, listening on the bus, with the elements of its type.
    static Ptr Create(eRoleType type, uint64_t id, bool IsSelf);
    // Clears the role, takes it out of use and empties the reference.
    static void Delete(Ptr& role);

    // Leaves the bus, deletes the elements last to first and forgets the identity and the internal bus.
    virtual void Clear();

    void SetTemplateID(uint16_t id) { m_RoleTemplateID = id; }

    template <class T> T* AddElement()
    {
        auto element = RoleElement::Create<T>(this);
        T* added = element.get();
        Attach(std::move(element));
        added->OnInitialization();
        return added;
    }
    // The first element that is a T (a derived class matches), or null.
    template <class T> T* Ele() const
    {
        // Elements are asked for many times a frame; the answer stands until the list changes.
        const std::size_t slot = EleSlot<T>();
        if (slot < m_EleCache.size() && m_EleCache[slot].known)
        {
            return static_cast<T*>(m_EleCache[slot].element);
        }
        return FindEle<T>(slot);
    }
    // The first element of exactly the named class ("RoleData" or "CorvaGame.RoleData"); null for a
    // name that is not an element class or a class the role lacks.
    RoleElement* Ele(std::string_view name) const;
    template <class T> void RemoveElement() { RemoveElement(typeid(T)); }
    // Removes and deletes the first element of exactly that class; nothing when absent.
    void RemoveElement(const std::type_info& type);

    void RegisterInternalMessage(eRoleEleInternalMessage id, RoleElement* ele);
    void UnRegisterInternalMessage(eRoleEleInternalMessage id, RoleElement* ele);
    void SendInternalMessage(eRoleEleInternalMessage id, const std::string& data);

    // Ticks every element not destroyed and not of mode Not; elements added meanwhile tick too.
    void Update();
    // The same for the frame `frame` with `delta` seconds since the last: the role manager reads the clock
    // once for all its roles.
    void Update(int64_t frame, float delta);
    // Asks for what Update reads first, so that it loads while the role before this one ticks.
    void PrefetchUpdate() const
    {
        __builtin_prefetch(m_TickList.data());
        __builtin_prefetch(m_EleCache.data());
    }
    // Asks for the elements this frame's update calls, once the tick list has loaded; while the role
    // walks, also for the model, the animation and the name, which the walk step goes through whatever
    // their own modes.
    void PrefetchElements(int64_t frame) const;
    // Asks for what a walk step reads beyond the elements, once they have loaded: the mover, the model's
    // wrapper, the playing animation and the name plate. Nothing unless the last PrefetchElements found
    // the walk due.
    void PrefetchWalk() const;

    // The appear notices, after the role manager found or made the role.
    void OnAppear(NetworkProtocol::PlayerAppearNtf& protocol);
    void OnAppear(NetworkProtocol::NPCAppearNtf& protocol);
    void OnRoleAppNtf(NetworkProtocol::RoleAppNtf& protocol);
    // Turns the equipment item ids of the notice into model ids and checks its shape, in place.
    void ConvertAttributeByProtocol(NetworkProtocol::PlayerAppearNtf& protocol);
    void ConvertAttributeByProtocol(NetworkProtocol::RoleAppNtf& protocol);
    uint16_t CheckS2CShape(uint16_t shape) const;
    // Gives an NPC a weapon when its model is a role template and it has none yet.
    void AddNpcWeaponElement(uint16_t template_id);
    // A puppet takes over the template and, element by element, the looks of `role`.
    void Copy(const Role& role);

    eRoleType RoleType() const { return m_RoleType; }
    uint64_t ID() const { return m_RoleID; }
    uint16_t TemplateID() const { return m_RoleTemplateID; }
    bool IsSelf() const { return m_IsSelf; }
    bool IsTotalLoading() const { return m_IsTotalLoading; }
    bool IsUsing() const { return m_Using; }
    bool ModelCacheTimeLong() const;
    bool IsCache() const { return true; }
    const std::vector<std::unique_ptr<RoleElement>>& Elements() const { return m_Elements; }

    RoleData* Data() const;
    RoleModel* Model() const;
    RoleAttribute* Attribute() const;
    RoleController* Controller() const;
    RoleAnimation* Animation() const;
    RoleFight* Fight() const;
    RolePathfinding* Pathfinding() const;
    RoleCamera* Camera() const;
    RoleMoveTo* MoveTo() const;
    RoleSceneCollider* SceneCollider() const;
    RoleWeapon* Weapon() const;
    RoleName* Name() const;

private:
    friend class RoleElement;

    // Appends the element to the list and, when its mode ticks, to the tick list.
    void Attach(std::unique_ptr<RoleElement> element);
    // Takes the element at that place out of both lists; the others keep their order.
    std::unique_ptr<RoleElement> Detach(std::size_t slot);
    // Puts the element in the tick list or takes it out as its mode and state now ask, and brings its
    // entry's copy of the tick settings up to date.
    void SyncTickList(RoleElement& element);
    void OnCreateElement();
    void OnMessage(const CorvaFramework::BaseMessage& message);
    void ListenToBus(bool listen);
    void DeleteElement(std::unique_ptr<RoleElement> element);
    template <class Message> void ForEachLive(void (RoleElement::*hook)(const Message&), const Message& m);
    void ConvertEquipment(uint16_t templateId, std::array<uint16_t*, 6> slots);

    uint64_t m_RoleID = 0;
    uint16_t m_RoleTemplateID = 0;
    eRoleType m_RoleType = eRoleType::Count;
    bool m_IsSelf = false;
    bool m_IsTotalLoading = false;
    std::vector<std::unique_ptr<RoleElement>> m_Elements;
    // One ticking element with the copy of its tick settings the frame reads, and the time its interval
    // mode has run up: a frame decides here, without reading the element, whether it has anything due.
    struct TickEntry
    {
        RoleElement* element = nullptr;
        uint32_t slot = 0;
        RoleElement::UpdateType mode = RoleElement::UpdateType::Not;
        int frameDivisor = 1;
        float intervalTime = 0.0f;
        float elapsed = 0.0f;
        // The element said the update of its mode has nothing to do (RoleElement::SetUpdateIdle,
        // SetFrameUpdateIdle).
        bool idle = false;
    };
    std::vector<TickEntry>::iterator TickEntryAt(std::size_t slot);
    // The attached elements that tick (mode not Not, not destroyed), in the order of m_Elements, so a
    // frame calls no element that has nothing to do. Bumped on every change, so a tick in progress
    // finds its place again.
    std::vector<TickEntry> m_TickList;
    uint32_t m_TickListVersion = 0;
    // What the last PrefetchElements found: the walk ticks this frame (PrefetchWalk reads it).
    mutable bool m_WalkDue = false;
    // What `Ele<T>` found, by the class's slot; emptied whenever the elements change.
    struct EleCacheEntry
    {
        RoleElement* element = nullptr;
        bool known = false;
    };
    mutable std::vector<EleCacheEntry> m_EleCache;
    static std::size_t NextEleSlot();
    // A class's slot, numbered before main runs, so the accessors read it without a guard check.
    template <class T> static inline const std::size_t s_EleSlot = NextEleSlot();
    template <class T> static std::size_t EleSlot() { return s_EleSlot<T>; }
    // What Ele<T> would answer when it is already known; null otherwise (no search).
    template <class T> T* KnownEle() const
    {
        const std::size_t slot = EleSlot<T>();
        return slot < m_EleCache.size() && m_EleCache[slot].known ? static_cast<T*>(m_EleCache[slot].element)
                                                                  : nullptr;
    }
    // The search behind Ele, kept out of line so the cached answer stays a few instructions.
    template <class T> [[gnu::noinline]] T* FindEle(std::size_t slot) const
    {
        T* answer = nullptr;
        for (const auto& element : m_Elements)
        {
            if (auto* found = dynamic_cast<T*>(element.get()))
            {
                answer = found;
                break;
            }
        }
        if (slot >= m_EleCache.size())
        {
            m_EleCache.resize(slot + 1);
        }
        m_EleCache[slot] = {answer, true};
        return answer;
    }
    // The elements' subscriptions to the role's messages, in subscription order, in one list: a role has
    // a dozen or so, and a list per message with a block per subscription is many small blocks for every
    // deleted role to free. A removal while a message is being delivered only empties its entry, so that
    // the delivery's places hold; the list closes up when the outermost delivery ends.
    struct InternalSubscription
    {
        eRoleEleInternalMessage id;
        RoleElement* element;
    };
    void RemoveInternalSubscription(size_t index);
    void CompactInternalSubscriptions();
    std::vector<InternalSubscription> m_InternalEleMessages;
    int m_InternalSendDepth = 0;
    bool m_InternalEmptied = false;
    bool m_Using = false;
    bool m_Listening = false;
};

} // namespace CorvaGame
