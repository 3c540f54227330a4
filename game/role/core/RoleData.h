#pragma once
// A role's descriptive state: names, titles, team, group and master links, dye, shape, show flags,
// buffs, mentors, auto-fight settings, custom data and owned clothes and wings, with the flags derived
// from them. Changes of the own role's names, title, fight flag and auto-fight settings go out on the
// framework bus; other roles' changes do not.

#include "framework/message/GameMessageIds.h"
#include "framework/utility/DataChangeDetection.h"
#include "framework/utility/DataChangeDetectionValue.h"
#include "game/role/base/RoleDataRecords.h"
#include "game/role/core/RoleElement.h"
#include "platform/runtime/OrderedDictionary.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class title;

namespace NetworkProtocol
{
class PlayerCustomAck;
}

namespace CorvaGame
{

class RoleData : public RoleElement
{
public:
    using TitleMap = CorvaFramework::DataChangeDetection<uint16_t, std::shared_ptr<RoleTitleInfo>>;
    using AutoFightValue = CorvaFramework::DataChangeDetectionValue<std::shared_ptr<AutoFightData>>;
    using ExpireMap = Platform::Runtime::OrderedDictionary<int32_t, int64_t>;
    // A list the role data replaces whole and never changes in place, so whoever holds it (a script) keeps
    // the entries it had when the server sends new ones. The title list is the exception: the title
    // notice clears and refills the role's own list, so a held one follows it.
    template <class T> using SharedList = std::shared_ptr<const std::vector<T>>;
    using TitleRows = std::vector<std::shared_ptr<const title>>;
    // How many masters the group lookup follows before it gives up on a chain.
    static constexpr int MaxMasterChainDepth = 16;

    RoleData();

    // ---- derived values --------------------------------------------------------------------------
    bool IsLimitVisible() const;
    bool IsVisible() const;
    bool IsHasTeam() const;
    bool IsValidTeamLeader() const { return IsHasTeam() && m_IsTeamLeader && !m_IsTempLeaveTeam; }
    bool IsValidTeamMember() const { return IsHasTeam() && !m_IsTeamLeader && !m_IsTempLeaveTeam; }
    bool IsAutoGame() const;
    bool IsMoveAble() const;
    bool IsRobotGuard() const;
    int32_t Level() const;
    bool IsDressingCloth() const { return m_AllClothInfo != nullptr && m_AllClothInfo->dressed_id > 0; }
    bool IsDressingWing() const { return m_AllWingInfo != nullptr && m_AllWingInfo->dressed_id > 0; }
    uint64_t player_guid() const;
    // Follows the master chain to the first role without a master; 0 when a master is not registered,
    // without a host, or when the chain runs in a circle or deeper than MaxMasterChainDepth.
    uint64_t GroupID() const;
    bool IsInChangeModelBuff() const;

    // ---- values with effects ---------------------------------------------------------------------
    const std::string& NickName() const { return m_NickName; }
    void SetNickName(const std::string& value);
    const std::string& SpouseName() const { return m_SpouseName; }
    void SetSpouseName(const std::string& value);
    const std::string& GuildName() const { return m_GuildName; }
    void SetGuildName(const std::string& value);
    const std::string& MasterName() const { return m_MasterName; }
    void SetMasterName(const std::string& value);
    const std::string& ApprenticeName() const { return m_ApprenticeName; }
    void SetApprenticeName(const std::string& value);
    const std::string& TitleName() const { return m_TitleName; }
    void SetTitleName(const std::string& value);
    bool IsFight() const { return m_IsFight; }
    void SetIsFight(bool value);
    bool IsShowRole() const { return m_IsLocalClientShowRole; }
    void SetIsShowRole(bool value);
    void SetIsLimitVisible(bool value);
    void SetGroupID(uint64_t value);
    uint64_t TeamGuid() const { return m_TeamGuid; }
    void SetTeamGuid(uint64_t value);
    uint64_t MasterGuid() const { return m_Master_guid; }
    void SetMasterGuid(uint64_t value);
    // The registered pet role mapped to that master.
    static class Role* GetPet(uint64_t master);
    // Empties the master-to-pet map of the whole run.
    static void ClearMasterPetMap();

    // ---- plain values ----------------------------------------------------------------------------
    bool IsTeamLeader() const { return m_IsTeamLeader; }
    void SetIsTeamLeader(bool value) { m_IsTeamLeader = value; }
    bool IsTempLeaveTeam() const { return m_IsTempLeaveTeam; }
    void SetIsTempLeaveTeam(bool value) { m_IsTempLeaveTeam = value; }
    bool IsShowingWeapon() const { return m_IsShowingWeapon; }
    void SetIsShowingWeapon(bool value) { m_IsShowingWeapon = value; }
    bool IsDancing() const { return m_IsDancing; }
    void SetIsDancing(bool value) { m_IsDancing = value; }
    float LogicScale() const { return m_LogicScale; }
    uint32_t RoleDyeIDPlan1() const { return m_RoleDyeIdPlan1; }
    void SetRoleDyeIDPlan1(uint32_t value) { m_RoleDyeIdPlan1 = value; }
    uint32_t RoleDyeIDPlan2() const { return m_RoleDyeIdPlan2; }
    void SetRoleDyeIDPlan2(uint32_t value) { m_RoleDyeIdPlan2 = value; }
    int32_t CurShapeSavedOnServer() const { return m_CurShapeSavedOnServer; }
    void SetCurShapeSavedOnServer(int32_t value) { m_CurShapeSavedOnServer = value; }
    uint32_t SpecialNpcTid() const { return m_SpecialNpcTid; }
    void SetSpecialNpcTid(uint32_t value) { m_SpecialNpcTid = value; }
    uint16_t Head_Buff_Id() const { return m_Head_Buff_Id; }
    void SetHead_Buff_Id(uint16_t value) { m_Head_Buff_Id = value; }
    const std::string& StallName() const { return m_StallName; }
    void SetStallName(const std::string& value) { m_StallName = value; }
    bool SystemSettingRoleVisible() const { return m_SystemSettingRoleVisible; }
    void SetSystemSettingRoleVisible(bool value) { m_SystemSettingRoleVisible = value; }
    Platform::Runtime::OrderedDictionary<uint16_t, buff_info>& BuffData() { return m_Buffdata; }
    // Shared records: a buff report updates them in place, and a script may keep one.
    Platform::Runtime::OrderedDictionary<int32_t, std::shared_ptr<report_buff_info>>& BuffInfoInFight()
    {
        return m_BuffInfoInFight;
    }
    const std::vector<mentor_brief>& MasterInfo() const { return *m_MasterInfo; }
    const std::vector<mentor_brief>& ApprenticeInfo() const { return *m_ApprenticeInfo; }
    const SharedList<mentor_brief>& SharedMasterInfo() const { return m_MasterInfo; }
    const SharedList<mentor_brief>& SharedApprenticeInfo() const { return m_ApprenticeInfo; }
    void SetMasterInfo(std::vector<mentor_brief> list);
    void SetApprenticeInfo(std::vector<mentor_brief> list);
    const std::shared_ptr<RoleAllClothInfo>& AllClothInfo() const { return m_AllClothInfo; }
    void SetAllClothInfo(std::shared_ptr<RoleAllClothInfo> value) { m_AllClothInfo = std::move(value); }
    const std::shared_ptr<RoleAllWingInfo>& AllWingInfo() const { return m_AllWingInfo; }
    void SetAllWingInfo(std::shared_ptr<RoleAllWingInfo> value) { m_AllWingInfo = std::move(value); }
    const ExpireMap& AllClothExpireData() const { return m_AllClothExpireData; }
    const ExpireMap& AllWingExpireData() const { return m_AllWingExpireData; }
    int32_t Activity7TodayTimestamp() const { return m_Activity7TodayTimestamp; }

    // Refills the buff table from a player notice: as many entries as both the count and the list
    // hold; a buff id listed twice keeps its last entry.
    void RefillBuffs(const NetworkProtocol::PlayerAppearNtf& protocol);

    // ---- titles ----------------------------------------------------------------------------------
    void SetTitle(uint16_t id, uint8_t type, const std::string& name);
    std::shared_ptr<RoleTitleInfo> GetTitle(uint16_t id) const { return m_TitleInfos.Get(id); }
    bool HasTitle(uint16_t id) const { return m_TitleInfos.Has(id); }
    uint8_t GetTitleType(uint16_t id) const;
    std::string GetTitleName(uint16_t id) const;
    std::string GetTitleName() const { return GetTitleName(m_CurrentTitleID); }
    uint16_t GetCurrentTitleId() const { return m_CurrentTitleID; }
    const TitleRows& GetTitleList() const { return *m_TitleList; }
    SharedList<std::shared_ptr<const title>> SharedTitleList() const { return m_TitleList; }
    // Clears the role's own list and refills it with `list`.
    void SetTitleList(TitleRows list);
    void SetCurrentTitle(uint16_t id);
    TitleMap& Titles() { return m_TitleInfos; }
    // Listeners of one title id on the title map: a receiver and its method, or a plain function.
    template <class... Listener> void RegisterTitleNotify(uint16_t id, Listener... listener)
    {
        m_TitleInfos.Register(id, listener...);
    }
    template <class... Listener> void UnRegisterTitleNotify(uint16_t id, Listener... listener)
    {
        m_TitleInfos.UnRegister(id, listener...);
    }
    void SetNotifyDelayed(int millisecond) { m_TitleInfos.SetDelayed(millisecond); }
    int GetNotifyDelayed() const { return m_TitleInfos.GetDelayed(); }

    // ---- auto-fight ------------------------------------------------------------------------------
    void SetAutoFightData_Switch(bool value);
    void SetAutoFightData_SkillID(uint16_t value);
    void SetAutoFightData_PetSkillID(uint16_t value);
    void SetAutoFightData_RemainCount(uint16_t value);
    void SetAutoFightData_RemainCountTime(uint16_t value);
    void SetAutoFightData_SkillSetResult(bool value);
    std::shared_ptr<AutoFightData> GetAutoFightDate() const { return m_AutoFightData.Get(); }

    // ---- custom data -----------------------------------------------------------------------------
    int32_t GetCustomIntData(const std::string& key) const;
    std::string GetCustomStrData(const std::string& key) const;
    void OnRecv_PlayerCustomAck(const NetworkProtocol::PlayerCustomAck& protocol);

    // ---- clothes and wings -----------------------------------------------------------------------
    // Rebuild the expiry maps from the owned lists; `nowSeconds` is the scene clock in whole seconds.
    void UpdateClothExpireTimeInfo(int64_t nowSeconds);
    void UpdateWingExpireTimeInfo(int64_t nowSeconds);

    // ---- element hooks ---------------------------------------------------------------------------
    void OnInitialization() override;
    void OnClear() override;
    void OnInternalMessage(eRoleEleInternalMessage id, const std::string& data) override;
    void OnPlayerAppear(const NetworkProtocol::PlayerAppearNtf& protocol) override;
    void OnNpcAppear(const NetworkProtocol::NPCAppearNtf& protocol) override;
    void OnRoleAppNtf(const NetworkProtocol::RoleAppNtf& protocol) override;
    void Copy(const RoleElement& source) override;

private:
    bool IsSelfRole() const;
    // Stores a name linked to the role; the own role announces it as "nickname_name".
    void SetLinkedName(std::string& field, const std::string& value, GM id);
    template <class Change> void ChangeAutoFight(Change change);
    void ApplyLimitVisible();
    void SetGroupOfAppear();
    void ApplyTitle(uint16_t id, uint8_t type, const std::string& name);

    uint16_t m_CurrentTitleID = 0;
    TitleMap m_TitleInfos;
    std::shared_ptr<TitleRows> m_TitleList = std::make_shared<TitleRows>();
    AutoFightValue m_AutoFightData;
    std::string m_NickName;
    std::string m_SpouseName;
    std::string m_TitleName;
    std::string m_MasterName;
    uint64_t m_GroupID = 0;
    uint64_t m_Master_guid = 0;
    std::string m_GuildName;
    std::string m_ApprenticeName;
    bool m_IsTeamLeader = false;
    bool m_IsTempLeaveTeam = false;
    bool m_IsShowingWeapon = true;
    bool m_IsDancing = false;
    bool m_IsFight = false;
    float m_LogicScale = 1.0f;
    uint32_t m_RoleDyeIdPlan1 = 0;
    uint32_t m_RoleDyeIdPlan2 = 0;
    uint32_t m_SpecialNpcTid = 0;
    int32_t m_CurShapeSavedOnServer = 0;
    uint16_t m_Head_Buff_Id = 0;
    std::string m_StallName;
    uint64_t m_TeamGuid = 0;
    Platform::Runtime::OrderedDictionary<uint16_t, buff_info> m_Buffdata;
    Platform::Runtime::OrderedDictionary<int32_t, std::shared_ptr<report_buff_info>> m_BuffInfoInFight;
    SharedList<mentor_brief> m_MasterInfo;
    SharedList<mentor_brief> m_ApprenticeInfo;
    bool m_IsLocalClientShowRole = true;
    bool m_SystemSettingRoleVisible = true;
    Platform::Runtime::OrderedDictionary<std::string, int32_t> m_CustomInfoINT;
    Platform::Runtime::OrderedDictionary<std::string, std::string> m_CustomInfoSTR;
    int32_t m_Activity7Today = -1;
    int32_t m_Activity7TodayTimestamp = 0;
    std::shared_ptr<RoleAllClothInfo> m_AllClothInfo;
    std::shared_ptr<RoleAllWingInfo> m_AllWingInfo;
    ExpireMap m_AllClothExpireData;
    ExpireMap m_AllWingExpireData;
    bool m_LimitVisible = false;
};

} // namespace CorvaGame
