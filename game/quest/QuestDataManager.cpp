/*
 * Holds the quests the server reports, in one list per quest type, with tracking counts and NPC
 * marks kept beside them. Quest and count notices change these records and then call
 * UpdateQuestUI, which sets a deadline instead of rebuilding at once. A per-frame routine calls it
 * again when the deadline has passed; the export records are then rebuilt from the trackable
 * quests and a message announces them. Requests from the windows come in over the message bus,
 * which Initialization connects when it also starts the routine. Scripts read the export records
 * and the detail views, whose texts are expanded on demand.
 */
#include "game/quest/QuestDataManager.h"

#include <algorithm>
#include <exception>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "game/role/core/FeatureSupport.h"
#include "game/app/Managers.h"
#include "game/app/RequestParam.h"
#include "game/fight/FightDataManager.h"
#include "game/gui/GameGeneralScriptUtility.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleController.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleManager.h"
#include "game/role/core/RoleName.h"
#include "game/role/base/RoleNameManager.h"
#include "game/role/core/RolePathfinding.h"
#include "game/world/GameSceneManager.h"
#include "game/world/SceneTool.h"
#include "platform/engine/Time.h"
#include "platform/runtime/BoxedDictionary.h"
#include "platform/runtime/BoxedList.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/ServerText.h"
#include "tables/settings_game.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;

namespace
{

// The entry under the key, added with its default value when missing.
template <class Map> typename Map::mapped_type& EntryOf(Map& map, const typename Map::key_type& key)
{
    if (auto* value = map.Find(key))
    {
        return *value;
    }
    map.Add(key, {});
    return *map.Find(key);
}

using Platform::Runtime::Boxed;

using FeatureSupport::Self;

void Bubble(const std::string& text)
{
    GameGeneralScriptUtility::SendNotify(NOTIFY::ShowMessageBubble, std::vector<Boxed>{Boxed(text)});
}

// The integer under the key of a decoded JSON table: 0 when it is missing or null; a value that is no
// int32 throws, which ends the caller's reading.
int32_t ReadInt(const Platform::Runtime::BoxedDictionary& table, const char* key)
{
    const Boxed* value = table.Find(Boxed(std::string(key)));
    return value == nullptr || value->IsNull() ? 0 : value->ConvertTo<int32_t>();
}

// The tracking text of a quest in its state.
const std::string& TrackText(const Quest& quest)
{
    using State = QuestDataDefine::quest_state;
    // States without a case of their own, the running one among them, use track_desc. The result
    // refers into the quest, so the quest must outlive its use.
    switch (static_cast<State>(quest.task_state))
    {
    case State::quest_cant_accept:
        return quest.cant_accept_track_desc;
    case State::quest_can_accept:
        return quest.accept_npc_info;
    case State::quest_ready:
        return quest.commit_npc_info;
    default:
        return quest.track_desc;
    }
}

// The quests of the list, newest change first; equal stamps keep their list order.
void OrderedQuest(QuestDataManager::QuestList& quests)
{
    std::stable_sort(quests.begin(), quests.end(),
                     [](const QuestDataManager::QuestPtr& a, const QuestDataManager::QuestPtr& b)
                     { return a->time_stamp > b->time_stamp; });
}

void ShowNpcMark(Role& role, const std::string& image)
{
    // The image name "0" stands for no mark and clears the plate's top entry; "12" becomes
    // "#IMAGE12#". A role without a name plate is left alone.
    if (RoleName* plate = role.Name())
    {
        plate->SetTop(TopName::Npc, image == "0" ? std::string() : "#IMAGE" + image + "#", {});
    }
}

} // namespace

// ---- lifecycle ---------------------------------------------------------------------------------------

void QuestDataManager::Initialization()
{
    SetLogicScript("QuestLogic");
    ClearData();
    // StartQuestRoutine sets this flag once it has a host. From then on a repeated Initialization
    // resets the data without registering the handlers a second time or starting a second routine.
    if (!m_QuestRoutineStarted)
    {
        RegisterHandlers();
        StartQuestRoutine();
    }
    BaseDataManager::Initialization();
}

void QuestDataManager::RegisterHandlers()
{
    CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
    if (bus == nullptr)
    {
        return;
    }
    using CorvaFramework::OnMessage;
    bus->Register(NOTIFY::QuestOpeUpdate, OnMessage(this, &QuestDataManager::OnQuestOpeUpdate));
    bus->Register(NOTIFY::SubmitItem, OnMessage(this, &QuestDataManager::OnSubmitItem));
    bus->Register(NOTIFY::TeamLearderOprReq, OnMessage(this, &QuestDataManager::OnTeamLearderOpr));
    // Leaving the game and going back to role selection share one handler, which drops the quest
    // data.
    bus->Register(GM::ExitGame, OnMessage(this, &QuestDataManager::OnExitGame));
    bus->Register(GM::BackToSelectRole, OnMessage(this, &QuestDataManager::OnExitGame));
    bus->Register(GM::EnterScene, OnMessage(this, &QuestDataManager::OnSelfFinishEnterScene));
}

// Once per frame for the manager's life; the token ends it when the manager is gone.
void QuestDataManager::StartQuestRoutine()
{
    CorvaFramework::CoroutineUtility* host = CorvaFramework::CoroutineUtility::Instance();
    if (host == nullptr)
    {
        return;
    }
    m_QuestRoutineStarted = true;
    // The routine holds the manager as a plain pointer, so it also takes a weak reference to
    // m_RoutineLife, which does not keep the manager alive but tells when it is gone.
    m_QuestCoroutine = host->StartRoutine(
        [this, life = std::weak_ptr<int>(m_RoutineLife)]() -> Platform::Routine
        {
            for (;;)
            {
                co_await Platform::NextFrame{};
                // Tested after each wait and before any member is read, since the manager may have
                // been destroyed between two frames.
                if (life.expired())
                {
                    co_return;
                }
                // A time of 0 means no update is pending. Once the deadline is reached,
                // UpdateQuestUI reads the clock again and takes its rebuilding branch.
                if (m_QuestUpdateTime != 0 && Platform::Engine::Time::TickCount() >= m_QuestUpdateTime)
                {
                    // An exception leaving the loop would end the routine and with it the timed
                    // updates, so it is logged here and the loop goes on with the next frame.
                    try
                    {
                        UpdateQuestUI(m_QuestUpdateType);
                    }
                    catch (const std::exception& e)
                    {
                        static CorvaFramework::ReceivedValueLine s_failed;
                        s_failed.Error("quest panel update failed: {0}", std::string(e.what()));
                    }
                }
            }
        });
}

void QuestDataManager::Clear()
{
    ClearData();
}

// The NPC-logo cache, the distance threshold and a pending update survive a reset.
void QuestDataManager::ClearData()
{
    m_Quests.Clear();
    m_TrackNums.Clear();
    m_NPCQuestState.Clear();
    m_QuestExts->clear();
    m_IsDirectTransfer = false;
    // With the remembered count and first id at 0, the next rebuild treats the first tracked quest
    // as a new one.
    m_PreQstCount = 0;
    m_PreFirstQuestID = 0;
    m_InitPos = true;
    m_TeloportationAck.reset();
}

// ---- records -----------------------------------------------------------------------------------------

QuestDataManager::QuestPtr QuestDataManager::ParseQuestProtocol(const NetworkProtocol::QUEST_INFO& info)
{
    // The server's numeric flags become booleans, any value but 0 counting as true. The record is
    // a new object, so pointers handed out for an earlier version of the quest keep the old
    // values.
    auto quest = std::make_shared<Quest>();
    quest->task_id = info.task_id;
    quest->task_type = info.task_type;
    quest->task_type_name = info.task_type_name;
    quest->task_state = info.task_state;
    quest->display_location = info.display_location != 0;
    quest->display_accept_tip = info.display_accept_tip != 0;
    quest->display_accomplish_tip = info.display_accomplish_tip != 0;
    quest->task_can_track = info.task_can_track != 0;
    quest->task_can_abandon = info.task_can_abandon != 0;
    quest->task_accpet_time = info.task_accpet_time;
    quest->task_limit_time = info.task_limit_time;
    quest->task_name = info.task_name;
    quest->accept_npc = info.accept_npc;
    quest->accept_npc_info = info.accept_npc_info;
    quest->commit_npc = info.commit_npc;
    quest->commit_npc_info = info.commit_npc_info;
    quest->src_track_target = info.track_target;
    // Decoded once on arrival, so later reads of the target need no parsing. Text that fails to
    // decode gives a null value, and the quest is kept with its other fields.
    quest->track_target = ParseJsonString(info.track_target);
    quest->track_desc = info.track_desc;
    quest->task_desc = info.task_desc;
    quest->is_display_cycle_num = info.is_display_cycle_num != 0;
    quest->finish_cycle_num = info.finish_cycle_num;
    quest->total_cycle_num = info.total_cycle_num;
    quest->src_task_award = info.task_award;
    quest->task_award = ParseJsonString(info.task_award);
    // The time of the last change is what OrderedQuest sorts by, not the time of acceptance.
    quest->time_stamp = info.task_changed_time;
    quest->cant_accept_track_desc = info.cant_accept_track_desc;
    return quest;
}

// Server JSON is bounded like every server text; the decoder bounds the nesting.
Platform::Runtime::Boxed QuestDataManager::ParseJsonString(const std::string& text)
{
    // Empty text is an ordinary case and gives a null value without a log line, unlike the two
    // failures below.
    if (text.empty())
    {
        return {};
    }
    // The length is checked before decoding, so an oversized text costs no parsing work.
    if (text.size() > NetworkProtocol::ServerText::MaxInflatedBytes)
    {
        static CorvaFramework::ReceivedValueLine s_tooLong;
        s_tooLong.Error("ParseJsonString字符串解析异常:{0} bytes is too long", text.size());
        return {};
    }
    bool success = false;
    Platform::Runtime::Boxed value = CorvaFramework::JsonSerializerUtility::Decode(text, success);
    if (!success)
    {
        static CorvaFramework::ReceivedValueLine s_notJson;
        s_notJson.Error("ParseJsonString字符串解析异常:not well-formed JSON");
        return {};
    }
    return value;
}

QuestDataManager::QuestList QuestDataManager::GetAllQuestLst() const
{
    QuestList all;
    // Walks the type numbers upward, so the result is grouped by type in ascending order. The
    // entries are shared pointers to the stored quests, not copies.
    for (uint32_t type = 0; type < QuestDataDefine::QUEST_TYPE_MAX; ++type)
    {
        if (const QuestList* list = m_Quests.Find(type))
        {
            all.insert(all.end(), list->begin(), list->end());
        }
    }
    return all;
}

uint64_t QuestDataManager::GetTargetNPC(const Quest* quest)
{
    if (quest == nullptr)
    {
        return 0;
    }
    // Up to and including quest_can_accept the player has to see the accepting NPC; in the later
    // states it is the one who takes the quest back. This relies on the numeric order of the
    // states.
    return quest->task_state <= static_cast<uint32_t>(QuestDataDefine::quest_state::quest_can_accept)
               ? quest->accept_npc
               : quest->commit_npc;
}

// ---- tracking numbers --------------------------------------------------------------------------------

uint32_t QuestDataManager::FindQuestTrackNum(uint32_t _QuestID, uint32_t _TargetID, uint32_t _InitNum) const
{
    // Each target has a pair of floats: first is the current count, second the maximum. Whole
    // numbers are exact up to 16777216. The initial number is returned when the quest or the
    // target has no entry.
    if (const TrackCounts* counts = m_TrackNums.Find(_QuestID))
    {
        if (const auto* pair = counts->Find(_TargetID))
        {
            return static_cast<uint32_t>(pair->first);
        }
    }
    return _InitNum;
}

void QuestDataManager::SetQuestTrackNumMax(uint32_t _QuestID, uint32_t _TargetID, uint32_t _MaxNum,
                                           uint32_t _InitNum)
{
    TrackCounts& counts = EntryOf(m_TrackNums, _QuestID);
    // The initial number counts only for a target without an entry. With a stored count of 3,
    // setting a maximum of 5 gives 3 and 5, whatever _InitNum says.
    if (counts.Find(_TargetID) == nullptr)
    {
        counts.Add(_TargetID, {static_cast<float>(_InitNum), 0.0f});
    }
    counts.Find(_TargetID)->second = static_cast<float>(_MaxNum);
}

uint32_t QuestDataManager::FindQuestTrackMaxNum(uint32_t _QuestID, uint32_t _TargetID) const
{
    if (const TrackCounts* counts = m_TrackNums.Find(_QuestID))
    {
        if (const auto* pair = counts->Find(_TargetID))
        {
            return static_cast<uint32_t>(pair->second);
        }
    }
    // Returned for an unknown quest or target, and so not to be told apart from a stored maximum
    // of 0.
    return 0;
}

uint32_t QuestDataManager::GetQuestTrackID(uint32_t QuestID) const
{
    if (const TrackCounts* counts = m_TrackNums.Find(QuestID))
    {
        // Returns in the first pass: the result is the first target in the container's order, or 0
        // when the quest has no counts.
        for (const auto& entry : *counts)
        {
            return entry.first;
        }
    }
    return 0;
}

// ---- the list --------------------------------------------------------------------------------------

void QuestDataManager::OnRecv_QuestAddNtf(const NetworkProtocol::QuestAddNtf& protocol)
{
    if (!protocol.quest)
    {
        static CorvaFramework::ReceivedValueLine s_noQuest;
        s_noQuest.Error("QuestAddNtf without a quest record; dropped");
        return;
    }
    QuestPtr quest = ParseQuestProtocol(*protocol.quest);
    // The reference points into the map, so the search and the insertion below work on the stored
    // list itself.
    QuestList& list = EntryOf(m_Quests, quest->task_type);
    bool replaced = false;
    // A quest already in this type's list is replaced at its position, so a repeated notice does
    // not list it twice.
    for (QuestPtr& entry : list)
    {
        if (entry->task_id == quest->task_id)
        {
            entry = quest;
            replaced = true;
            break;
        }
    }
    if (!replaced)
    {
        list.push_back(quest);
    }
    UpdateQuestUI(1);
}

void QuestDataManager::OnRecv_QuestAddListNtf(const NetworkProtocol::QuestAddListNtf& protocol)
{
    CDebug::Log("收到OnRecv_QuestAddListNtf");
    // The announced number is limited by the records present: with num 10 and 3 records, 3 are
    // read. A smaller num leaves the surplus records unread.
    const size_t count = std::min<size_t>(protocol.num, protocol.quest.size());
    for (size_t i = 0; i < count; ++i)
    {
        // An absent record is skipped and the rest of the batch is still taken.
        if (!protocol.quest[i])
        {
            continue;
        }
        QuestPtr quest = ParseQuestProtocol(*protocol.quest[i]);
        EntryOf(m_Quests, quest->task_type).push_back(quest);
    }
    UpdateQuestUI(1);
}

void QuestDataManager::OnRecv_QuestStateNtf(const NetworkProtocol::QuestStateNtf& protocol)
{
    const bool deleted =
        protocol.quest_state == static_cast<uint32_t>(QuestDataDefine::quest_state::quest_delete);
    if (deleted)
    {
        // The counts are emptied whether or not the quest is found below, so a quest that later
        // comes back under this id does not start with old progress.
        if (TrackCounts* counts = m_TrackNums.Find(protocol.quest_id))
        {
            counts->Clear();
        }
    }
    // The notice carries no quest type, so the lists are searched in turn until one holds the id.
    for (auto& entry : m_Quests)
    {
        QuestList& list = entry.second;
        const auto found =
            std::find_if(list.begin(), list.end(),
                         [&](const QuestPtr& quest) { return quest->task_id == protocol.quest_id; });
        if (found == list.end())
        {
            continue;
        }
        // Erasing invalidates the iterator, so nothing may use it afterwards; the break below ends
        // the search. For other states the new stamp also changes the quest's place in the next
        // sorted panel.
        if (deleted)
        {
            list.erase(found);
        }
        else
        {
            (*found)->time_stamp = protocol.changed_time;
            (*found)->task_state = protocol.quest_state;
        }
        break;
    }
    // Requested even when no list held the quest, since the counts may have been cleared.
    UpdateQuestUI(0);
}

void QuestDataManager::OnRecv_QuestTrackCountNtf(const NetworkProtocol::QuestTrackCountNtf& protocol)
{
    // Both levels are created when missing, so a count may arrive before SetQuestTrackNumMax has
    // been called for the target.
    auto& pair = EntryOf(EntryOf(m_TrackNums, protocol.quest_id), protocol.track_id);
    pair.first = static_cast<float>(protocol.track_count);
    // With a maximum of 5, a count of 4 does nothing, while 5 or more informs the pathfinding. A
    // new entry has a maximum of 0, so its first count already meets it.
    if (pair.second <= pair.first)
    {
        if (Role* self = Self())
        {
            if (RolePathfinding* pathfinding = self->Pathfinding())
            {
                pathfinding->OnMeetTrackCount(protocol.quest_id, protocol.track_id);
            }
        }
    }
    UpdateQuestUI(0);
}

// ---- NPC marks ---------------------------------------------------------------------------------------

std::string QuestDataManager::GetNpcStateImg(uint8_t State, uint64_t ReplaceImg, uint16_t NpcID) const
{
    // The order of precedence is the replacement image, then the state's configured image, then
    // the NPC's own logo. A replacement of 0 means there is none.
    if (ReplaceImg != 0)
    {
        return std::to_string(ReplaceImg);
    }
    if (State != 0)
    {
        // State 3 reads the setting "QuestType3". A missing setting gives "0", which clears the
        // mark; there is no fall back to the NPC's logo.
        const auto config = GameGlobalConfigDataPool::Instance().Get("QuestType" + std::to_string(State));
        return config != nullptr ? config->Value : std::string("0");
    }
    if (const uint64_t* logo = m_NpcHeadFuncFlag.Find(NpcID))
    {
        return std::to_string(*logo);
    }
    return "0";
}

void QuestDataManager::OnRecv_QuestNpcStateNtf(const NetworkProtocol::QuestNpcStateNtf& protocol)
{
    RoleManager* roles = Managers::Role();
    if (Role* role = roles != nullptr ? roles->GetRole(protocol.npc_id, true) : nullptr)
    {
        ShowNpcMark(*role, GetNpcStateImg(protocol.state, protocol.logo, role->TemplateID()));
    }
    // Stored even when the NPC's role is not present now; OnInitNpcState applies the stored state
    // later.
    NPCStateInfo& info = EntryOf(m_NPCQuestState, protocol.npc_id);
    info._State = protocol.state;
    info._ReplaceImg = protocol.logo;
}

void QuestDataManager::OnInitNpcState(uint64_t _GUID, uint16_t _ID)
{
    // The logo must be cached before the mark is drawn, because GetNpcStateImg reads it from this
    // cache. An id without a table row is not cached and is looked up again next time.
    if (m_NpcHeadFuncFlag.Find(_ID) == nullptr)
    {
        if (const auto row = npcDataPool::Instance().Get(_ID))
        {
            m_NpcHeadFuncFlag.Add(_ID, row->FunctionLogo);
        }
    }
    const NPCStateInfo* info = m_NPCQuestState.Find(_GUID);
    // Without a notice for this NPC no mark is set here, though its logo is now cached.
    if (info == nullptr)
    {
        return;
    }
    RoleManager* roles = Managers::Role();
    if (Role* role = roles != nullptr ? roles->GetRole(_GUID, true) : nullptr)
    {
        ShowNpcMark(*role, GetNpcStateImg(info->_State, info->_ReplaceImg, _ID));
    }
}

// ---- the tracking panel --------------------------------------------------------------------------------

// A burst of notices gives one rebuild, QUEST_UPDATE_DELAY after its first; the frame routine fires it.
void QuestDataManager::UpdateQuestUI(int32_t UpdateType)
{
    // Type 1 sticks: if a burst brings types 0, 1 and 0, the pending type ends as 1, and the frame
    // routine passes that on.
    if (UpdateType != 0 && m_QuestUpdateType != 1)
    {
        m_QuestUpdateType = UpdateType;
    }
    const int64_t now = Platform::Engine::Time::TickCount();
    // The first notice sets the deadline, and later ones do not move it, so a steady stream of
    // notices cannot put the rebuild off for ever.
    if (m_QuestUpdateTime == 0)
    {
        // A clock that reads 0 - QUEST_UPDATE_DELAY would mark nothing pending.
        m_QuestUpdateTime = std::max<int64_t>(now + QUEST_UPDATE_DELAY, 1);
        m_QuestUpdateType = UpdateType;
        return;
    }
    // Before the deadline a further notice changes at most the pending type.
    if (now < m_QuestUpdateTime)
    {
        return;
    }
    // Cleared before the rebuild. If the rebuild throws, the update is no longer pending and the
    // routine does not repeat the failure each frame. UpdateType is a parameter by value, so it
    // survives the reset of the member.
    m_QuestUpdateTime = 0;
    m_QuestUpdateType = 0;
    UpdateQuestInfo();
    if (CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message())
    {
        // Sent after the rebuild, so receivers find the new export records in place.
        bus->Send(static_cast<int32_t>(GM::QuestInfoUpdate), std::vector<Boxed>{Boxed(UpdateType)});
    }
}

void QuestDataManager::UpdateQuestInfo()
{
    // The list object is emptied and refilled in place, while the records in it are created anew.
    // A record someone still holds keeps its old values.
    m_QuestExts->clear();
    QuestList tracked;
    for (const QuestPtr& quest : GetAllQuestLst())
    {
        if (quest->task_can_track)
        {
            tracked.push_back(quest);
        }
    }
    // Sorting must come before the front entry is compared below, as the front is meant to be the
    // quest changed last.
    OrderedQuest(tracked);
    const int32_t count = static_cast<int32_t>(tracked.size());
    if (count != m_PreQstCount)
    {
        // Asks for a position reset when the list shrinks from six or more to five or fewer: 7 to
        // 5 does, while 7 to 6 and 5 to 4 do not.
        if (count <= 5 && m_PreQstCount >= 6)
        {
            m_InitPos = true;
        }
        m_PreQstCount = count;
    }
    // The count test protects front() on an empty list. With no tracked quests the remembered id
    // stays, so the same quest coming back alone does not ask for a reset here.
    if (count > 0 && tracked.front()->task_id != m_PreFirstQuestID)
    {
        m_InitPos = true;
        m_PreFirstQuestID = tracked.front()->task_id;
    }
    m_QuestExts->reserve(tracked.size());
    for (const QuestPtr& quest : tracked)
    {
        // Keeps the low 32 bits of the 64-bit NPC id, as the text expansion is given an int32:
        // 0x100000005 becomes 5.
        const int32_t target = static_cast<int32_t>(static_cast<uint32_t>(GetTargetNPC(quest.get())));
        auto record = std::make_shared<QuestExportInfo>();
        QuestExportInfo& info = *record;
        info.TaskID = static_cast<int32_t>(quest->task_id);
        info.Name = quest->task_name;
        info.TrackInfo =
            ParseDailogueSpecialSymbol(TrackText(*quest), quest->track_target, target, quest->task_id);
        info.State = static_cast<int32_t>(quest->task_state);
        // The flag asks for both the running state and a kill_flag of exactly 1 in the target;
        // another nonzero value does not count.
        info.FightFlag =
            quest->task_state == static_cast<uint32_t>(QuestDataDefine::quest_state::quest_running) &&
            GetSpecialValueINT("kill_flag", quest->track_target) == 1;
        info.DisplayCycleFlag = quest->is_display_cycle_num;
        info.FinishCycleNum = static_cast<int32_t>(quest->finish_cycle_num);
        info.TotalCycleNum = static_cast<int32_t>(quest->total_cycle_num);
        // A limit of 0 means the quest has no time limit.
        info.TimeFlag = quest->task_limit_time != 0;
        info.StartTime = quest->task_accpet_time;
        info.EndTime = quest->task_limit_time;
        m_QuestExts->push_back(std::move(record));
    }
}

int32_t QuestDataManager::GetSpecialValueINT(const std::string& _Txt, const Boxed& _JsonItem)
{
    // Expects a list of tables and returns the first nonzero value under the key: for kill_flag
    // values 0 and then 1 the result is 1. Elements that are no tables are passed over, and 0 also
    // stands for nothing found.
    const auto list = _JsonItem.AsList();
    if (list == nullptr)
    {
        return 0;
    }
    try
    {
        for (const Boxed& element : list->Items())
        {
            if (const auto table = element.AsDictionary())
            {
                const int32_t value = ReadInt(*table, _Txt.c_str());
                if (value != 0)
                {
                    return value;
                }
            }
        }
    }
    catch (const std::exception&)
    {
        // A value that is no integer ends the search.
    }
    return 0;
}

// ---- the script's views ------------------------------------------------------------------------------

bool QuestDataManager::IsNeedInitPos()
{
    // Reading consumes the request: after one true the answer is false until a reset or a rebuild
    // sets the flag again.
    const bool needed = m_InitPos;
    m_InitPos = false;
    return needed;
}

int64_t QuestDataManager::GetTickCount()
{
    return SceneTool::GetTickCount();
}

std::vector<QuestDataManager::QuestList> QuestDataManager::GetAllQuest(bool IsReceived) const
{
    std::vector<QuestList> all;
    for (uint32_t type = 0; type < QuestDataDefine::QUEST_TYPE_MAX; ++type)
    {
        const QuestList* list = m_Quests.Find(type);
        if (list == nullptr)
        {
            continue;
        }
        QuestList shown;
        for (const QuestPtr& quest : *list)
        {
            // Compares the quest's display flag with the wanted side, so one call with true and
            // one with false split the quests between them.
            if (quest->display_location == IsReceived)
            {
                shown.push_back(quest);
            }
        }
        // Types with nothing to show are left out, so a position in the result is not a quest
        // type.
        if (!shown.empty())
        {
            all.push_back(std::move(shown));
        }
    }
    return all;
}

std::optional<QuestDetailInfo> QuestDataManager::GetQuestShowInfo(uint32_t ID)
{
    for (const auto& entry : m_Quests)
    {
        for (const QuestPtr& quest : entry.second)
        {
            if (quest->task_id == ID)
            {
                // Returns straight away, so the iteration over the map is not resumed after the
                // text expansion, which may call back into the manager.
                return GetQuestShowInfo(entry.first, ID);
            }
        }
    }
    return std::nullopt;
}

std::optional<QuestDetailInfo> QuestDataManager::GetQuestShowInfo(uint32_t TypeID, uint32_t ID)
{
    // An unknown type and an id missing from that type's list both give no value.
    const QuestList* list = m_Quests.Find(TypeID);
    if (list == nullptr)
    {
        return std::nullopt;
    }
    const auto found = std::find_if(list->begin(), list->end(),
                                    [ID](const QuestPtr& quest) { return quest->task_id == ID; });
    if (found == list->end())
    {
        return std::nullopt;
    }
    // A copy: the expansion may call back into the manager.
    const QuestPtr quest = *found;
    const int32_t target = static_cast<int32_t>(static_cast<uint32_t>(GetTargetNPC(quest.get())));
    QuestDetailInfo info;
    info.TaskID = ID;
    info.Name = quest->task_name;
    info.TargetInfo =
        ParseDailogueSpecialSymbol(TrackText(*quest), quest->track_target, target, quest->task_id);
    info.Desc = ParseDailogueSpecialSymbol(quest->task_desc, quest->track_target, target, quest->task_id);
    const auto award = quest->task_award.AsDictionary();
    // Without an award table the view still carries the name and the texts, with the amounts and
    // item lists untouched.
    if (award == nullptr)
    {
        return info;
    }
    // A value that is no integer ends the reading; the view keeps what was read before it. Sums are held
    // in 64 bits: two server amounts near the int32 limit must not wrap.
    const std::pair<int32_t*, const char*> amounts[] = {
        {&info.Gold, "reward_money_"},   {&info.Gold, "reward_store_money_"},
        {&info.BindGold, "reward_bmoney_"}, {&info.BindGold, "reward_store_bmoney_"},
        {&info.Exp, "reward_exp_"},      {&info.Exp, "reward_store_exp_"},
        {&info.PetExp, "pet_exp_"},      {&info.PetExp, "reward_store_bexp_"},
    };
    try
    {
        // Each field is fed by two keys, the second added to the first: reward_money_ of 100 and
        // reward_store_money_ of 50 give a Gold of 150.
        for (const auto& [field, key] : amounts)
        {
            // 2000000000 plus 2000000000 is 4000000000 in 64 bits and is clamped to 2147483647.
            const int64_t total = int64_t{*field} + ReadInt(*award, key);
            *field = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
        }
        const Boxed* items = award->Find(Boxed(std::string("item_rewards_")));
        const auto list = items != nullptr ? items->AsList() : nullptr;
        // An award without an item list is complete at this point, with its amounts filled in.
        if (list == nullptr)
        {
            return info;
        }
        for (const Boxed& element : list->Items())
        {
            if (const auto table = element.AsDictionary())
            {
                // Both read before either is kept, so the two lists stay parallel.
                const int32_t id = ReadInt(*table, "item_id_");
                const int32_t num = ReadInt(*table, "item_num_");
                info.ItemID.push_back(id);
                info.ItemNum.push_back(num);
            }
        }
    }
    catch (const std::exception&)
    {
    }
    return info;
}

// ---- the windows' operations ---------------------------------------------------------------------------

void QuestDataManager::OnQuestOpeUpdate(const CorvaFramework::BaseMessage& message)
{
    Role* self = Self();
    GameSceneManager* scene = Managers::Scene();
    // Requests are dropped silently unless the player's role exists, the scene is running and no
    // fight is on.
    if (self == nullptr || scene == nullptr || !scene->IsSceneRunning() ||
        FightDataManager::Instance().IsFighting())
    {
        return;
    }
    RoleData* data = self->Data();
    if (data == nullptr)
    {
        return;
    }
    // The numbers read as the typed read converts them; one that does not is logged and reads 0.
    static CorvaFramework::ReceivedValueLine s_unreadable;
    const int32_t operation = RequestParam::Converted<int32_t>(s_unreadable, "OnQuestOpeUpdate", message, 0);
    // Operation 0 just sets a flag and is allowed in any movement state. The others are refused
    // during automatic play, with a message, and silently while the role cannot move.
    if (operation != 0)
    {
        if (data->IsAutoGame())
        {
            Bubble("正在辅助中，无法自由移动");
            return;
        }
        if (!data->IsMoveAble())
        {
            return;
        }
    }
    switch (operation)
    {
    case 0:
        m_IsDirectTransfer =
            RequestParam::Converted<int32_t>(s_unreadable, "OnQuestOpeUpdate", message, 1) != 0;
        break;
    case 1:
    {
        const uint32_t id = RequestParam::Converted<uint32_t>(s_unreadable, "OnQuestOpeUpdate", message, 1);
        CDebug::Log("舍弃任务，TaskID：" + std::to_string(id));
        // This just asks the server. The local quest stays until a state notice with quest_delete
        // removes it.
        auto request = NetworkProtocol::QuestAbandonReq::Create();
        request->quest_id = id;
        FeatureSupport::Send(request);
        break;
    }
    case 2:
    {
        // A team member who is neither the leader nor temporarily away may not walk off alone; a
        // player without a team passes.
        if (data->IsHasTeam() && !data->IsValidTeamLeader() && !data->IsTempLeaveTeam())
        {
            Bubble("您不是队长，无法进行该操作");
            return;
        }
        const uint32_t id = RequestParam::Converted<uint32_t>(s_unreadable, "OnQuestOpeUpdate", message, 1);
        for (const auto& entry : m_Quests)
        {
            for (const QuestPtr& quest : entry.second)
            {
                if (quest->task_id != id)
                {
                    continue;
                }
                const uint64_t npc = quest->task_state <= 1 ? quest->accept_npc : quest->commit_npc;
                if (RoleController* controller = self->Controller())
                {
                    // The low 16 bits of the NPC id are handed to the movement: 0x20005 becomes 5.
                    controller->StartAutoMove(static_cast<uint16_t>(npc & 0xFFFF));
                }
                // Ends at the first quest with this id, even if the role has no controller to move
                // it.
                return;
            }
        }
        break;
    }
    default:
        break;
    }
}

void QuestDataManager::OnExitGame(const CorvaFramework::BaseMessage&)
{
    // Just the data is dropped; the handlers and the frame routine stay in place for the next
    // login.
    ClearData();
}

} // namespace CorvaGame
