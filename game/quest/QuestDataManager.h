#pragma once
// The quest manager: the player's quests by type as the server reports them, their tracking numbers, the
// quest marks over NPCs, the tracking panel (rebuilt at most once per burst of notices) and the detail
// view; the expansion of quest texts into rich-text links, the walks and transfers those links ask for,
// the quest dialogue, the item commit and the party leader's dialogue relays. The server decides every
// quest state. Main thread only.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "platform/engine/Routine.h"
#include "platform/runtime/Boxed.h"
#include "platform/runtime/OrderedDictionary.h"

namespace CorvaFramework
{
class BaseMessage;
class GUIRichText;
} // namespace CorvaFramework

namespace NetworkProtocol
{
class CommitTaskItemNtf;
class NpcQuestTalkAck;
class QUEST_INFO;
class QUEST_SEL_INFO;
class QUEST_STATES_INFO;
class QuestAddListNtf;
class QuestAddNtf;
class QuestNpcStateNtf;
class QuestStateNtf;
class QuestTrackCountNtf;
class TeamLeaderOprNtf;
class TeloportationAck;
} // namespace NetworkProtocol

namespace CorvaGame
{

// One quest as the client keeps it; scripts read its fields by name.
struct Quest
{
    uint32_t task_id = 0;
    uint32_t task_type = 0;
    std::string task_type_name;
    uint32_t task_state = 0;
    bool display_location = false;
    bool display_accept_tip = false;
    bool display_accomplish_tip = false;
    bool task_can_track = false;
    bool task_can_abandon = false;
    uint32_t task_accpet_time = 0;
    uint32_t task_limit_time = 0;
    std::string task_name;
    uint64_t accept_npc = 0;
    std::string accept_npc_info;
    uint64_t commit_npc = 0;
    std::string commit_npc_info;
    std::string src_track_target;
    Platform::Runtime::Boxed track_target; // src_track_target decoded, or null
    std::string track_desc;
    std::string task_desc;
    bool is_display_cycle_num = false;
    uint32_t finish_cycle_num = 0;
    uint32_t total_cycle_num = 0;
    Platform::Runtime::Boxed task_award; // src_task_award decoded, or null
    std::string src_task_award;
    uint32_t time_stamp = 0;
    std::string cant_accept_track_desc;
};

// The detail view of one quest.
struct QuestDetailInfo
{
    uint32_t TaskID = 0;
    std::string Name;
    std::string TargetInfo;
    std::string Desc;
    int32_t Exp = 0;
    int32_t PetExp = 0;
    int32_t Gold = 0;
    int32_t BindGold = 0;
    std::vector<int32_t> ItemID;
    std::vector<int32_t> ItemNum; // parallel to ItemID
};

// One entry of the tracking panel.
struct QuestExportInfo
{
    int32_t TaskID = 0;
    std::string Name;
    std::string TrackInfo;
    int32_t State = 0;
    bool FightFlag = false;
    bool DisplayCycleFlag = false;
    int32_t FinishCycleNum = 0;
    int32_t TotalCycleNum = 0;
    bool TimeFlag = false;
    int64_t StartTime = 0;
    int64_t EndTime = 0;
};

// The last quest mark of one NPC.
struct NPCStateInfo
{
    uint8_t _State = 0;
    uint64_t _ReplaceImg = 0;
};

struct QuestDataDefine
{
    // Quest types 0 to 19 are listed; higher types are stored and never listed.
    static constexpr uint32_t QUEST_TYPE_MAX = 20;

    // The party leader's dialogue operations, relayed to the members (TeamLeaderOprNtf's opr).
    enum TeamLeaderOprType : uint8_t
    {
        tlot_null = 0,
        tlot_story = 1,
        tlot_full_screen_close = 2,
        tlot_long_distance_auto_close_npctalk = 3,
        tlot_manual_close_npctalk = 4,
        tlot_npctalk_sel_quest = 5,
        tlot_npctalk_sel_sub_quest = 6,
        tlot_npctalk_sel_func = 7,
        tlot_npctalk_total_click_area = 8,
        tlot_npctalk_on_merry_close_wnd = 9,
        tlot_npctalk_skipTalkMovie = 10,
    };

    static constexpr const char* SPE_SYMBOL_NAME = "$name$";
    static constexpr const char* SPE_SYMBOL_SEX = "$sex$";
    static constexpr const char* SPE_SYMBOL_LEVEL = "$level$";
    static constexpr const char* SPE_SYMBOL_FACTION = "$faction$";
    static constexpr const char* SPE_SYMBOL_ROLE = "$role$";
    static constexpr const char* SPE_SYMBOL_ITEM = "$item$";
    static constexpr const char* SPE_SYMBOL_FINDITEM = "$finditem$";
    static constexpr const char* SPE_SYMBOL_MONSTER = "$monster$";
    static constexpr const char* SPE_SYMBOL_KILLNPC = "$killnpc$";
    static constexpr const char* SPE_SYMBOL_PET = "$pet$";
    static constexpr const char* SPE_SYMBOL_FINDPET = "$findpet$";
    static constexpr const char* SPE_SYMBOL_MONEY = "$money$";
    static constexpr const char* SPE_SYMBOL_BMONEY = "$bmoney$";
    static constexpr const char* SPE_SYMBOL_STORY = "$story$";
    static constexpr const char* SPE_SYMBOL_FAME = "$fame$";
    static constexpr const char* SPE_SYMBOL_PROTECTNPC = "$protectnpc$";
    static constexpr const char* SPE_SYMBOL_WINNUM = "$winnum$";
    static constexpr const char* SPE_SYMBOL_MAP = "$map$";
    static constexpr const char* SPE_SYMBOL_MAPPOS = "$mappos$";
    static constexpr const char* SPE_SYMBOL_GIVENPC = "$givenpc$";
    static constexpr const char* SPE_SYMBOL_TAKENPC = "$takenpc$";
    static constexpr const char* SPE_SYMBOL_GOTO = "$goto$";
    static constexpr const char* SPE_SYMBOL_TIME = "$time$";
    static constexpr const char* SPE_SYMBOL_USEITEM = "$useitem$";
    static constexpr const char* SPE_SYMBOL_SHOWUI = "$showui$";

    enum class quest_state : uint32_t
    {
        quest_cant_accept = 0,
        quest_can_accept = 1,
        quest_accepted_cant_continue = 2,
        quest_running = 3,
        quest_ready = 4,
        quest_failed = 5,
        quest_abandon = 6,
        quest_finish = 7,
        quest_delete = 8, // never stored: the state message removes the quest
    };

    enum class non_item_type : int32_t
    {
        nit_null = 0,
        nit_money = 1,
        nit_exp = 2,
    };
};

class QuestDataManager : public BaseDataManager<QuestDataManager>
{
public:
    using QuestPtr = std::shared_ptr<Quest>;
    using QuestList = std::vector<QuestPtr>;
    // Quests by type, walked in the order the types first arrived.
    using QuestMap = Platform::Runtime::OrderedDictionary<uint32_t, QuestList>;
    // Per track id: (current count, required count).
    using TrackCounts = Platform::Runtime::OrderedDictionary<uint32_t, std::pair<float, float>>;

    static constexpr int32_t QUEST_UPDATE_DELAY = 300; // milliseconds

    // ---- lifecycle, lists and tracking (QuestDataManager.cpp) ---------------------------------------
    void Initialization() override;
    void Clear() override;
    void ClearData();

    static QuestPtr ParseQuestProtocol(const NetworkProtocol::QUEST_INFO& info);
    static Platform::Runtime::Boxed ParseJsonString(const std::string& text);

    void OnRecv_QuestAddNtf(const NetworkProtocol::QuestAddNtf& protocol);
    void OnRecv_QuestAddListNtf(const NetworkProtocol::QuestAddListNtf& protocol);
    void OnRecv_QuestStateNtf(const NetworkProtocol::QuestStateNtf& protocol);
    void OnRecv_QuestTrackCountNtf(const NetworkProtocol::QuestTrackCountNtf& protocol);
    void OnRecv_QuestNpcStateNtf(const NetworkProtocol::QuestNpcStateNtf& protocol);
    void OnQuestOpeUpdate(const CorvaFramework::BaseMessage& message);
    void OnExitGame(const CorvaFramework::BaseMessage& message);

    using QuestExportPtr = std::shared_ptr<QuestExportInfo>;
    // The tracker's records, made anew and refilled in place by each update, so a list a script keeps
    // follows the updates while a record it keeps stays as it was made.
    const std::vector<QuestExportPtr>& GetQuestExts() const { return *m_QuestExts; }
    const std::shared_ptr<std::vector<QuestExportPtr>>& SharedQuestExts() const { return m_QuestExts; }
    bool IsNeedInitPos();
    static int64_t GetTickCount();
    std::vector<QuestList> GetAllQuest(bool IsReceived) const;
    std::optional<QuestDetailInfo> GetQuestShowInfo(uint32_t ID);
    std::optional<QuestDetailInfo> GetQuestShowInfo(uint32_t TypeID, uint32_t ID);
    QuestList GetAllQuestLst() const;

    uint32_t FindQuestTrackNum(uint32_t _QuestID, uint32_t _TargetID, uint32_t _InitNum) const;
    // A counter made here starts at _InitNum, the count the text showed, until the server's count arrives.
    void SetQuestTrackNumMax(uint32_t _QuestID, uint32_t _TargetID, uint32_t _MaxNum, uint32_t _InitNum = 0);
    uint32_t FindQuestTrackMaxNum(uint32_t _QuestID, uint32_t _TargetID) const;
    uint32_t GetQuestTrackID(uint32_t QuestID) const;
    static uint64_t GetTargetNPC(const Quest* quest);
    static int32_t GetSpecialValueINT(const std::string& _Txt, const Platform::Runtime::Boxed& _JsonItem);
    std::string GetNpcStateImg(uint8_t State, uint64_t ReplaceImg, uint16_t NpcID) const;
    void OnInitNpcState(uint64_t _GUID, uint16_t _ID);

    // The debounced rebuild of the tracking panel and its update message.
    void UpdateQuestUI(int32_t UpdateType);
    void UpdateQuestInfo();

    // ---- text mark-up (QuestMarkup.cpp) -------------------------------------------------------------
    // An expanded text stops growing here; the expansion ends with one logged line.
    static constexpr std::size_t MaxMarkupBytes = 64 * 1024;
    // Distinct placeholders expanded in one text; later ones stay as they are, with one logged line.
    static constexpr std::size_t MaxMarkupPlaceholders = 256;
    std::string ParseDailogueSpecialSymbol(const std::string& _Info,
                                           const Platform::Runtime::Boxed& _JsonItem, int32_t _TargetNPC,
                                           uint32_t _QuestID);
    static std::string SplitSpecialSymbolParam(const std::string& _Txt, std::vector<std::string>& _Params);
    std::string ParseClientSpecialSymbol(const std::string& _KeyTxt, const std::vector<std::string>& _Params);
    std::string ParseServerSpecialSymbol(const std::string& _KeyTxt,
                                         const Platform::Runtime::Boxed& _JsonItem, int32_t _TargetNPC,
                                         uint32_t _QuestID, std::vector<std::string>& _Params);
    static std::string SplitAutoMoveInterruptParam(std::vector<std::string>& _Params);
    static std::string SplitAutoMoveTypeParam(std::vector<std::string>& _Params);
    // The control's link payloads that name a target; none (logged) without a control or such a link.
    std::optional<std::vector<std::string>>
    GetRichTextUrlInfo(const std::shared_ptr<CorvaFramework::GUIRichText>& control);

    // ---- the texts of the NPC dialogue (QuestTalkTexts.cpp) ----------------------------------------
    std::string ParseQuestTalkIterm(const std::vector<const NetworkProtocol::QUEST_SEL_INFO*>& options);
    std::string ParseQuestStates(const NetworkProtocol::QUEST_STATES_INFO& states);
    static std::optional<std::vector<std::array<std::string, 4>>> SplitText(const std::string& text);

    // ---- path finding, auto-move and transfer (QuestPathFinding.cpp) --------------------------------
    void OnParsePathFinding(const std::string& path);
    int32_t OnCalculatePathFindingTargetDistanceStr(const std::string& path);
    bool OnPathFindingTargetDistanceInScope(const std::string& path);
    void StartAutoMove(uint16_t NpcID);
    void StartAutoMove(uint16_t MapID, int32_t X, int32_t Y);
    void ParseJinDouYunTransfer(int32_t TaskID);
    void TransferReq(uint8_t TransferType, uint32_t _Param);
    void OnReqTransfer(uint8_t _Type, uint32_t _Param);
    bool GetIsDirectTransfer() const { return m_IsDirectTransfer; }
    static uint64_t StringToUlong(const std::string& text);
    void OnRecv_TeloportationAck(const NetworkProtocol::TeloportationAck& protocol);
    void OnSelfFinishEnterScene(const CorvaFramework::BaseMessage& message);

    // ---- dialogue, item commit and leader relays (QuestDialogue.cpp) --------------------------------
    void OnRecv_NpcQuestTalkAck(const NetworkProtocol::NpcQuestTalkAck& protocol);
    void OnRecv_CommitTaskItemNtf(const NetworkProtocol::CommitTaskItemNtf& protocol);
    void OnSubmitItem(const CorvaFramework::BaseMessage& message);
    void OnRecv_TeamLeaderOprNtf(const NetworkProtocol::TeamLeaderOprNtf& protocol);
    void OnTeamLearderOpr(const CorvaFramework::BaseMessage& message);

private:
    QuestMap m_Quests;
    std::string m_ParseData;
    Platform::Runtime::OrderedDictionary<uint32_t, TrackCounts> m_TrackNums;
    Platform::Runtime::OrderedDictionary<uint64_t, NPCStateInfo> m_NPCQuestState;
    bool m_InitPos = true;
    int32_t m_PreQstCount = 0;
    uint32_t m_PreFirstQuestID = 0;
    std::shared_ptr<std::vector<QuestExportPtr>> m_QuestExts = std::make_shared<std::vector<QuestExportPtr>>();
    bool m_IsDirectTransfer = true;
    // The last transfer answer, kept until it is handled; none stands for a reset answer (nothing pending).
    std::shared_ptr<NetworkProtocol::TeloportationAck> m_TeloportationAck;
    Platform::Runtime::OrderedDictionary<uint16_t, uint64_t> m_NpcHeadFuncFlag;
    int32_t m_JinDouYunTransferDistance = -1;
    // Milliseconds on the 64-bit monotonic clock at which the pending update fires; 0 = none pending. A
    // 32-bit tick wraps after 24.8 days, and a comparison across the wrap fires early or holds back.
    int64_t m_QuestUpdateTime = 0;
    int32_t m_QuestUpdateType = 0;
    bool m_QuestRoutineStarted = false;
    // QuestDataManager.cpp: the frame routine, and the token it checks so that it never outlives the manager.
    Platform::RoutineHandle m_QuestCoroutine;
    std::shared_ptr<int> m_RoutineLife = std::make_shared<int>(0);
    void StartQuestRoutine();
    void RegisterHandlers();
    // QuestPathFinding.cpp
    void OnRecvTeloportationAck();
};

// Installs the quest manager in the feature registry, its routing rows and the NPC-appear hook.
void RegisterQuestServices();
// Installs the handlers of the server forms, the NPC dialogue and the server message boxes (QuestForms.cpp).
void RegisterQuestForms();

} // namespace CorvaGame
