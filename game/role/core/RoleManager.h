#pragma once
// The single owner of the roles in the scene: the own role, other players, NPCs, pets, fighters and
// puppets. It keeps them in one registry in registration order, answers every lookup, ticks them once
// a frame, chooses once a second which other players are shown, and queues the attribute changes that
// window scripts subscribed to, delivering them spread over frames. Main thread.

#include "framework/message/BaseMessage.h"
#include "framework/message/OnMessage.h"
#include "framework/utility/ObjectPool.h"
#include "framework/utility/Pair.h"
#include "game/app/Manager.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/base/RoleDataRecords.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleCustomNotices.h"
#include "platform/runtime/OrderedDictionary.h"

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace CorvaGame
{

class RoleAniPlayer;

class RoleManager : public Manager, public IRoleRegistry
{
public:
    using RoleList = std::vector<Role*>;
    using Subscription = CorvaFramework::Pair4<std::string, std::string, std::string, bool>;
    using AttEvent = CorvaFramework::Pair4<std::string, std::string, std::string, std::string>;

    static constexpr uint64_t FirstPuppetID = 1001;
    static constexpr int AttEventPoolMax = 200;
    static constexpr int SAME_SCREEN_NUM = 10;
    // The cap of shown players while the configuration gives none that parses.
    static constexpr int DefaultMaxRoleNum = 40;
    static constexpr double ModelPoolCleanSeconds = 60.0;

    RoleManager();
    ~RoleManager() override;

    // ---- registry ------------------------------------------------------------------------------------
    Role* CreateSelf(eRoleType type, uint64_t id);
    // The registered role with that GUID; a role built for a GUID that is taken is deleted again.
    Role* CreateRole(eRoleType type, uint64_t id);
    // The live role of that GUID and type, a new one when there is none; null when a live role of
    // another type holds the GUID.
    Role* GetOrCreateRole(eRoleType type, uint64_t id);
    void DelRole(Role* role);
    void DeleteRole(uint64_t id);
    void DeleteAllRole(bool exceptSelf);

    // ---- lookups (live roles only) -------------------------------------------------------------------
    Role* GetRole(uint64_t id, bool exceptSelf) const;
    bool TryGetRole(uint64_t id, bool exceptSelf, Role*& role) const;
    bool HasRole(uint64_t id) const;
    Role* GetRoleByName(const std::string& nickName) const;
    // `list` is left empty and answers false when the registry holds no live role at all.
    bool FindRole(eRoleType type, int templateID, RoleList& list, bool exceptSelf) const;
    bool FindRole(eRoleType type, RoleList& list, bool exceptSelf) const;
    // The first live role of that type and template.
    bool FindRoleOnceUnSafe(eRoleType type, int templateID, Role*& role, bool exceptSelf) const;
    // The last live role of that type.
    bool FindRoleOnceUnSafe(eRoleType type, Role*& role, bool exceptSelf) const;
    bool IsRoleInChangeModelBuffState(uint64_t guid) const;

    uint64_t SelfID() const override { return m_PlayerSelfID; }
    Role* Self() const { return m_PlayerSelf; }
    bool FastPK() const { return m_FastPK; }
    void SetFastPK(bool value) { m_FastPK = value; }
    uint64_t CameraFollowID = 0;
    // Every registered role, live or not, in registration order.
    const std::vector<Role::Ptr>& Roles() const { return m_Roles; }

    // ---- puppets -------------------------------------------------------------------------------------
    // A puppet on the smallest free GUID from FirstPuppetID; id 0 copies the own role, another id takes
    // the model and name of its row in the role, NPC or pet table.
    uint64_t CreatePuppetRole(uint16_t id, eRoleType type, int x, int z, int dir, bool isHide);
    void SetPuppetRoleAutoMove(uint64_t guid, int x, int z);
    void SetPuppetRoleDir(uint64_t guid, int dir);
    void SetPuppetRoleName(uint64_t guid, const std::string& nickName);

    // ---- visibility ----------------------------------------------------------------------------------
    void SetRoleVisible(eRoleType type, bool visible);
    bool GetRoleVisible(eRoleType type) const;
    void SetSystemSettingRoleVisible(bool visible, eRoleType type);
    void SetSameScreenSystemSetting(bool open) { (void)open; }
    bool AddSameScreenPlayer(uint64_t guid);
    const std::vector<uint64_t>& SameScreenPlayers() const { return m_SameScreenPlayers; }
    int MaxRoleNum();
    void OnTeamInfoUpdate(const CorvaFramework::BaseMessage& message);
    int SortPlayerRoleFun(uint64_t x, uint64_t y) const;

    // ---- script attribute events ---------------------------------------------------------------------
    void RegisterAttributeEvent(int id, const std::string& nickName, const std::string& script,
                                const std::string& method, bool bExAtt);
    void UnRegisterAttributeEvent(int id, const std::string& nickName, const std::string& script,
                                  const std::string& method, bool bExAtt);
    void NotifyAttributeEvent(int id, const std::string& name, bool bExAtt, const std::string& oldVal,
                              const std::string& newVal);
    void OnAttributeChange(RoleAttribute::role_attr attr, uint64_t guid, int32_t oldval, int32_t newval);
    void OnAttributeExChange(RoleAttribute::role_attr_ext attr, uint64_t guid, int64_t oldval,
                             int64_t newval);
    void OnSelfNameChange(const std::string& newName, const std::string& oldName) override;
    size_t PendingAttributeEvents() const { return m_AttEvent.size(); }
    // Delivers at most `limit` queued events, oldest first (one step of the delivery routine).
    void DeliverAttributeEvents(size_t limit);

    // ---- objects' custom appearance data ---------------------------------------------------------------
    // What an object's custom notice carries, each for the object's GUID; the plates and role
    // presentation act on them.
    virtual void OnObjClothInfoUpdate(uint64_t guid, const RoleAllClothInfo& info);
    virtual void OnObjCustomNtf(uint64_t guid, const std::string& effects);
    virtual void OnObjWingInfoUpdate(uint64_t guid, const RoleAllWingInfo& info);
    virtual void OnObjPlayAnimNtf(uint64_t guid, const std::string& animation);
    virtual void OnObjGuardQualityEffectUpdate(uint64_t guid, const std::string& effect);
    virtual void OnPasturePetInfoUpdate(uint64_t guid, const PasturePetInfo& info);
    // True when both tables hold the same keys with the same values.
    static bool CompareDic(const RoleEffectTable& a, const RoleEffectTable& b);
    // The latest effect table of an object; null when none came.
    const RoleEffectTable* GetRoleEffectData(uint64_t guid) const;
    // The last collections that came for a GUID without a role; null when none did.
    const RoleAllClothInfo* GetRoleCurDressInfoByGuid(uint64_t guid) const;
    const RoleAllWingInfo* GetRoleCurWingInfoByGuid(uint64_t guid) const;
    // The same records, shared: a later collection replaces the entry and leaves a held one as it was.
    std::shared_ptr<const RoleAllClothInfo> SharedRoleCurDressInfoByGuid(uint64_t guid) const;
    std::shared_ptr<const RoleAllWingInfo> SharedRoleCurWingInfoByGuid(uint64_t guid) const;
    // The collections on the data of the role with that GUID (the own role included); null without a
    // role or a collection.
    std::shared_ptr<RoleAllClothInfo> GetRoleALlClothData(uint64_t guid) const;
    std::shared_ptr<RoleAllWingInfo> GetRoleALlWingData(uint64_t guid) const;
    // Scripts hang an effect on a role ("0" the own role).
    void OnCreateRoleEffect(const std::string& roleGuid, const std::string& effect, bool isAdd,
                            const std::string& param);
    // A particle effect of the particle table on the role with that GUID.
    void OnCreateRoleEffect(uint64_t guid, bool isAdd, uint64_t particleId);
    // An effect name as a literal would be taken as isAdd; the named effect is the text form above.
    void OnCreateRoleEffect(uint64_t guid, const char* effect, uint64_t particleId) = delete;
    // The greeting of an NPC the own role walked up to.
    void PlayNpcTalkAction(uint64_t guid);

    // ---- the own role's lasting bonuses as buffs -------------------------------------------------------
    // Last step of a player's appear notice: the own role's buff entries and their attribute watchers.
    void OnRecv_PlayerAppearNtf(uint64_t guid);
    void SetSelfDoubleTimeBuffData();
    void OnRoleAttributeChange(RoleAttribute::role_attr attr, uint64_t guid, int32_t oldV, int32_t newV);
    // The GM message of the same name: it reads nothing beyond its parameter count and changes nothing.
    void OnRoleAttributeChange(const CorvaFramework::BaseMessage& message);
    void OnRoleSelfDoubleTimeChange(RoleAttribute::role_attr attr, uint64_t guid, int32_t oldV, int32_t newV);

    // ---- what the role elements ask --------------------------------------------------------------------
    Role* FindRole(uint64_t guid) const override { return GetRole(guid, false); }
    bool IsRoleTypeVisible(eRoleType type) const override { return GetRoleVisible(type); }

    // Roles whose data element is not destroyed.
    static bool IsLive(const Role* role);

protected:
    bool OnInitialization() override;
    Platform::Routine OnStart() override;
    void OnUpdate() override;
    void OnRelease() override;

private:
    bool AddRole(const Role::Ptr& role);
    template <class Match> Role* FirstLive(Match match) const;
    bool Excluded(const Role* role, eRoleType type, bool exceptSelf) const;
    void HookAttribute(Role& role, int id, bool bExAtt, bool hook);
    void SortIntoBucket(Role& role, bool shield);
    void ApplyBuckets();
    Platform::Routine CleanModelPool();
    Platform::Routine DeliverAttributeEventsEachFrame();
    CorvaFramework::OnMessage AttributeChangeMessage();
    // Custom notices (RoleManagerCustom.cpp).
    // The fight role of the first fighter with this GUID; none outside a fight.
    Role* FighterRole(uint64_t guid) const;
    // The registered role, else in a fight the fighter's role.
    Role* RoleOrFighter(uint64_t guid) const;
    void StoreEffects(uint64_t guid, RoleEffectTable table);
    void SetSelfBuffFromAttribute(RoleAttribute::role_attr attr, uint16_t buffId);

    std::array<std::vector<uint64_t>, 6> sortList;
    double updateLimitVisible = 0.0;
    uint64_t m_PlayerSelfID = 0;
    Role* m_PlayerSelf = nullptr;
    bool m_FastPK = false;
    std::vector<Role::Ptr> m_Roles;
    // The role whose update runs now, and that role held while it is deleted from within its update.
    Role* m_Ticking = nullptr;
    Role::Ptr m_TickingHeld;
    Platform::Runtime::OrderedDictionary<int, std::vector<Subscription>> m_ScriptAttributeEvents;
    std::map<eRoleType, bool> m_RoleShowState;
    std::deque<std::shared_ptr<AttEvent>> m_AttEvent;
    CorvaFramework::ObjectPool<AttEvent> m_AttEventPools{AttEventPoolMax};
    std::vector<uint64_t> m_SameScreenPlayers;
    int m_maxRoleNum = -999;
    std::map<uint64_t, RoleEffectTable> m_AllRoleEffect;
    std::map<uint64_t, std::shared_ptr<const RoleAllClothInfo>> m_AllRoleClothInfo;
    std::map<uint64_t, std::shared_ptr<const RoleAllWingInfo>> m_AllRoleWingInfo;
    std::map<uint64_t, std::unique_ptr<RoleAniPlayer>> m_NpcTalkPlayers;

public:
    std::vector<int> NonMajorAnimationRes;
    std::vector<int> NonMajorModelRes;
    std::vector<int> SelfModelRes;
    std::vector<int> SelfAnimationRes;
    std::vector<int> TeammateModelRes;
    std::vector<int> TeammateAnimationRes;
    // The NPCs' idle action: the range of milliseconds between two and the action; read once from the
    // global configuration by the NPC appear notice.
    std::array<float, 2> m_NPCAutoAnimationRangeTime{0.0f, 0.0f};
    int m_NPCAutoAnimationID = -1;
};

} // namespace CorvaGame
