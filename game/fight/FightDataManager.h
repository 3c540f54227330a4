#pragma once
// The fight session: from the server's begin notice to its end notice it holds the fight's type, the own
// fighter and pet, the lineups, the fighter table, the bout and its count-down, and the queue of command
// trees of the bout being shown; it plays the trees one after another (all at once in the opening bout)
// and tells the server when the bout has been shown. Main thread.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "game/fight/ClientPetInfo.h"
#include "game/fight/FightDataImpl.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/base/RoleDataRecords.h"
#include "game/role/core/RoleFight.h"
#include "platform/engine/math/Vector3.h"
#include "platform/runtime/OrderedDictionary.h"
#include "protocol/messages/ClientGSMessages.h"

namespace CorvaFramework
{
class BaseMessage;
class ParticleCGameObject;
} // namespace CorvaFramework

namespace CorvaGame
{

class Role;

class FightDataManager : public BaseDataManager<FightDataManager>
{
public:
    enum class SelectMark : int32_t
    {
        Start = 0,
        TARGET = 1,
        SKILL = 2,
        SUMMON = 3,
        ITEM = 4,
        FABAO = 5,
        End = 6,
    };

    static constexpr const char* COUNT_DOWN_TIMER = "CountDownTimer";
    // Closes a bout whose current tree does not end in time.
    static constexpr const char* TREE_WATCHDOG_TIMER = "FightTreeWatchdog";
    // Closes a bout whose trees together do not end in time, however many there are.
    static constexpr const char* BOUT_WATCHDOG_TIMER = "FightBoutWatchdog";
    static constexpr int ViewerLineupId = 100;
    static constexpr Platform::Engine::Vector3 DisappearPos{2000.0f, 0.0f, 2000.0f};
    // Settings: the most fighters one fight holds, and how long one tree may play.
    static constexpr const char* FightersMaxSetting = "fight.fighters.max";
    static constexpr int64_t DefaultFightersMax = 256;
    static constexpr const char* TreeWatchdogSetting = "fight.tree.watchdog.ms";
    static constexpr int64_t DefaultTreeWatchdogMs = 30'000;
    // How long all the trees of one bout may play.
    static constexpr const char* BoutWatchdogSetting = "fight.bout.watchdog.ms";
    static constexpr int64_t DefaultBoutWatchdogMs = 300'000;

    FightDataManager();
    ~FightDataManager() override;

    // What gives the heap's free memory back to the system once a fight is left and what it made is
    // freed (glibc's malloc_trim where the C library has it, else nothing); tests count its calls. Null
    // restores the default.
    static void SetMemoryTrimForTests(std::function<void()> trim);

    // Listens to the disconnect, game exit and instruction messages (again on a repeated call, never twice).
    void Initialization() override;
    // ExitFight and the count-down timer gone.
    void Clear() override;

    // ---- server messages ----------------------------------------------------------------------------
    void OnEnterFight(const NetworkProtocol::FightBeginNtf& notice);
    void OnEnterFightMember(const NetworkProtocol::FightFighterNtf& notice);
    void OnBoutReady(const NetworkProtocol::FightBoutNtf& notice);
    void OnRecv_FightCmdAck(const NetworkProtocol::FightCmdAck& ack);
    void OnBoutData(const NetworkProtocol::FightDataNtf& notice);
    // The bout's script frame did not decode (its line is written where it was dropped): the bout ends.
    void OnBoutScriptDropped();
    void OnExitFight(const NetworkProtocol::FightEndNtf& notice);
    void OnRecv_FightCmdStateNtf(const NetworkProtocol::FightCmdStateNtf& notice);
    void OnRecv_FightViewerEnterNtf(const NetworkProtocol::FightViewerEnterNtf& notice);
    void OnRecv_FightViewerExitNtf(const NetworkProtocol::FightViewerExitNtf& notice);
    // The own player's appear notices: leaves the fight when the server has the player out of it.
    void RefreshFightState(bool isInFight);

    void OnExitFightHandle(int32_t result);
    void ExitFight();

    // ---- the bout's trees and fighters --------------------------------------------------------------
    void AddClientCmd(Pooled<ActionsControl> tree);
    void AddBountEndDelRole(uint32_t fighterId) { m_BountEndDelRoles.push_back(fighterId); }
    void AddFighter(const NetworkProtocol::FIGHTER_INFO& info);
    void AddFighterToScene(const NetworkProtocol::FIGHTER_INFO& info);
    // Room for one more fighter (a fighter id already in the table always has it). The caller logs the
    // refusals, one line for all those of a notice or a bout.
    bool HasRoomFor(uint16_t fighterId) const;
    void DelFighter(uint32_t fighterId, Role* role);
    // The fighter's record, or null.
    std::shared_ptr<FighterInfo> TryGetFightInfo(uint32_t fighterId) const;
    const Platform::Runtime::OrderedDictionary<uint32_t, std::shared_ptr<FighterInfo>>& FightersData() const
    {
        return m_FightersData;
    }
    const std::vector<Pooled<ActionsControl>>& ActionCtrls() const { return m_ActionCtrls; }
    int ActionCtrlIndex() const { return m_ActionCtrlIndex; }
    void ClearActionControl();

    // ---- count-down -----------------------------------------------------------------------------------
    void SetCountDown(bool show, int32_t time);
    void OnCountDownTimer();

    // ---- the player's commands -----------------------------------------------------------------------
    // NOTIFY.FightCmd: the command code, then its parameters (targets as numbers, GUIDs and ids as text).
    void OnFightCmd(const CorvaFramework::BaseMessage& message);
    void SetSelectReadyCmd(uint16_t cmd);
    // Sends the command chosen last and moves the turn on: the player's first, then the own pet's.
    void EndSelect();
    void SendReadyEndCmd(uint16_t cmd, uint16_t target, uint64_t guid);
    void SendRequestAttack();
    void SendRequestDefense();
    void SendRequestEscape();
    void SendRequestSpellSkill();
    void SendRequestUseItem();
    void SendRequestSummon();
    void SendRequestCatch();
    void SendRequestProtect();
    void SendRequestUseFabao();
    void SendRequestAuto(uint8_t openSwitch);
    void OnSetAutoFightSwitch(uint8_t open_switch);
    void OnSetAutoFightSkill(uint16_t skillID, bool isPet);

    // ---- selectable marks, the selection marker and the command tips ----------------------------------
    // NOTIFY.SetCanSelectEffect: the command being picked and its skill or item.
    void OnSetKezhiVisible(const CorvaFramework::BaseMessage& message);
    // Shows each fight role's mark when it is a target of the command being picked; forced, hides all.
    void SetCanSelectEffectVisibable(bool forceCannotVisible);
    bool CheckSelectableFighter(uint16_t id) const;
    // Moves the selection marker under the fighter's model and plays it.
    void OnSelectRole(uint16_t fightID);
    const std::shared_ptr<CorvaFramework::ParticleCGameObject>& SelectEffect() const { return m_SelectEffect; }
    // Every fight role's plate shows that its choice is done.
    void ClearAllCmdState();
    // With a team: whether a team mate on the own side has still to choose.
    bool ShowWait() const;
    static constexpr const char* SelectEffectName = "SelectEffect";
    static constexpr uint64_t SelectEffectId = 3;
    // A spouse name that names nobody.
    static constexpr const char* NoSpouse = "未婚";

    // ---- values -------------------------------------------------------------------------------------
    static float FightSpeed();
    // At or below 0 gives 0.1.
    static void SetFightSpeed(float speed);
    // The speed a script's text gives: empty, or no finite number (logged), gives 1.
    static float FightSpeedOf(const std::string& text);
    bool IsFighting() const;
    void SetIsFighting(bool fighting);
    bool IsWorldBossFight() const { return FightType == 8; }
    bool IsViewing() const { return ViewerID != 0; }
    uint32_t BossFighterID() const { return m_BossInfo != nullptr ? m_BossInfo->fighter_id : 0; }
    uint32_t BossTemplateID() const { return m_BossInfo != nullptr ? m_BossInfo->template_id : 0; }
    std::vector<int>& SelfEffectRes() { return m_SelfEffectRes; }
    std::vector<int>& EnemyEffectRes();
    void SendRequestFightView(uint8_t view_type, uint64_t target_guid);
    void ClearPlayerStatus() {}

    // ---- sites --------------------------------------------------------------------------------------
    static bool IsOurSitePos(uint16_t pos) { return pos >= 1 && pos <= 55; }
    Platform::Engine::Vector3 GetPositionBySitePos(int pos) const;
    bool CheckIsFriend(const std::string& fightId) const;
    bool CheckIsFightPlayer(int fightId) const;
    uint32_t GetFighterIdByName(const std::string& name) const;

    uint16_t FighterPos = 0;
    uint16_t FighterID = 0;
    uint16_t ViewerPos = 0;
    uint16_t ViewerID = 0;
    uint16_t SelfPetID = 0;
    uint16_t OurLineupID = 0;
    uint16_t OurLineupLv = 0;
    uint16_t EnemyLineupID = 0;
    uint16_t EnemyLineupLv = 0;
    uint16_t Bout = 0;
    uint8_t FightType = 0;
    uint16_t RoleLastUsedSkillId = 0;
    uint16_t PetLastUsedSkillId = 0;
    int32_t SelfOriginalSp = 0;
    int32_t FightEndResult = 0;
    bool IsPerforming = false;
    bool IsPetAction = false;
    bool IsWaitForPerforming = false;
    int16_t m_CurrentSelectIndex = 0;
    uint16_t m_ReadySelectCmd = 0;
    uint16_t judgeCmdType = 0;
    uint64_t judgeParam = 0;
    std::map<SelectMark, uint64_t> m_ParamData;
    int32_t CountDown = 30;
    // The bout scripts' decoder, made once with the session.
    FightDataImpl FightDataParser;

    // ---- fight pets, buff reports and commander marks (FightPets.cpp) --------------------------------
    // The own pets as this fight has them: copies the show actions change, so the pet manager's records
    // stay as the server last sent them.
    void InitInFightPetInfo();
    static std::shared_ptr<ClientPetInfo> CopyClientPetInfo(const ClientPetInfo& info);
    // A guid of 0 names the current fighting pet; HP, MP, their maxima and the fight status are written.
    void SetInFightPetInfo(RoleAttribute::role_attr attribute, int32_t value, uint64_t guid);
    std::shared_ptr<ClientPetInfo> GetCurrentFightPetInfo() const;
    const std::map<uint64_t, std::shared_ptr<ClientPetInfo>>& GetPetData() const { return m_InFightPetInfo; }
    int32_t GetPetCount() const { return static_cast<int32_t>(m_InFightPetInfo.size()); }
    void OnRecv_FightAlreadyPetNtf(const NetworkProtocol::FightAlreadyPetNtf& notice);
    // False for a text that is not an unsigned 64-bit decimal.
    bool CheckIsPetAlreadyFight(const std::string& petGuid) const;
    void SendFightBuffReportReq();
    // Merges each fighter's and pet's buffs into its fight role's buff table, then tells the windows.
    void OnRecv_FightBuffReportAck(const NetworkProtocol::FightBuffReportAck& ack);
    void OnRecv_FightBuffReportReq(const NetworkProtocol::FightBuffReportReq&) {}
    // None for a text that is not an unsigned 32-bit decimal or a fighter without a fight role.
    // A new array of the fighter role's own buff records.
    std::optional<std::vector<std::shared_ptr<report_buff_info>>>
    GetBuffReportReqById(const std::string& roleId) const;
    // Not sent while viewing.
    void SendFightCommandReq(int32_t opt_type, int32_t target_id, const std::string& command);
    // Clears every fighter's mark, then shows the bout's marks.
    void OnRecv_FightCommandNtf(const NetworkProtocol::FightCommandNtf& notice);
    void OnRecv_FightCommandSetReq(const NetworkProtocol::FightCommandSetReq&) {}
    // Emptied when the fight is left.
    void ClearInFightPets();

    std::map<uint64_t, std::shared_ptr<ClientPetInfo>> m_InFightPetInfo;
    std::vector<uint64_t> m_AlreadyInfightPet;

private:
    void OnDisconnected(const CorvaFramework::BaseMessage& message);
    void OnInstructionEditFinish(const CorvaFramework::BaseMessage& message);
    void OnExitGame(const CorvaFramework::BaseMessage& message);
    void CreateSelectEffect();
    bool ShowsToChooser(uint16_t id) const;
    void Listen(bool listen);

    void OnActionControlEnd();
    void OnActionSpecialBoutEnd();
    // Starts the trees from the current index while each ends inside its own start.
    void StartSequential();
    void StartParallel();
    void SendBoutEnd();
    void ArmWatchdog();
    void DisarmWatchdog();
    void OnWatchdog();
    void ArmBoutWatchdog();
    void OnBoutWatchdog();
    // The model pools as the fight found them, and their trim back to that when it is left.
    void NoteModelPools();
    void TrimModelPools();
    static void ReleaseFreeMemory();
    // ReleaseFreeMemory once the objects the exit destroyed are freed (a few frames later).
    static void ReleaseFreeMemoryOnceFreed();
    void EndSelectWithNothing();

    std::vector<Pooled<ActionsControl>> m_ActionCtrls;
    int m_ActionCtrlIndex = 0;
    int m_SpecialBoutActionCount = 0;
    // A tree ended inside the start call that StartSequential makes.
    bool m_Starting = false;
    bool m_StartedNext = false;
    Platform::Runtime::OrderedDictionary<uint32_t, std::shared_ptr<FighterInfo>> m_FightersData;
    std::shared_ptr<FighterInfo> m_BossInfo;
    std::vector<uint32_t> m_BountEndDelRoles;
    std::vector<int> m_SelfEffectRes;
    int64_t m_FightersMax = DefaultFightersMax;
    // Records per model key when the fight began; none outside a fight.
    std::optional<std::map<int32_t, std::size_t>> m_ModelPoolsAtBegin;
    bool m_Listening = false;
    // Made on the first fight; kept until the game exits.
    std::shared_ptr<CorvaFramework::ParticleCGameObject> m_SelectEffect;
};

} // namespace CorvaGame
