#include "game/quest/QuestDataManager.h"

#include "framework/log/CDebug.h"
#include "framework/serialization/JsonSerializerUtility.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/ServerText.h"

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

} // namespace

// ---- lifecycle ---------------------------------------------------------------------------------------

void QuestDataManager::Initialization()
{
    SetLogicScript("QuestLogic");
    ClearData();
    BaseDataManager::Initialization();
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
    m_QuestExts.clear();
    m_IsDirectTransfer = false;
    m_PreQstCount = 0;
    m_PreFirstQuestID = 0;
    m_InitPos = true;
    m_TeloportationAck.reset();
}

// ---- records -----------------------------------------------------------------------------------------

QuestDataManager::QuestPtr QuestDataManager::ParseQuestProtocol(const NetworkProtocol::QUEST_INFO& info)
{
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
    quest->track_target = ParseJsonString(info.track_target);
    quest->track_desc = info.track_desc;
    quest->task_desc = info.task_desc;
    quest->is_display_cycle_num = info.is_display_cycle_num != 0;
    quest->finish_cycle_num = info.finish_cycle_num;
    quest->total_cycle_num = info.total_cycle_num;
    quest->src_task_award = info.task_award;
    quest->task_award = ParseJsonString(info.task_award);
    quest->time_stamp = info.task_changed_time;
    quest->cant_accept_track_desc = info.cant_accept_track_desc;
    return quest;
}

// Server JSON is bounded like every server text; the decoder bounds the nesting.
Platform::Runtime::Boxed QuestDataManager::ParseJsonString(const std::string& text)
{
    if (text.empty())
    {
        return {};
    }
    if (text.size() > NetworkProtocol::ServerText::MaxInflatedBytes)
    {
        CDebug::LogError("ParseJsonString字符串解析异常:" + std::to_string(text.size()) +
                         " bytes is too long");
        return {};
    }
    bool success = false;
    Platform::Runtime::Boxed value = CorvaFramework::JsonSerializerUtility::Decode(text, success);
    if (!success)
    {
        CDebug::LogError("ParseJsonString字符串解析异常:not well-formed JSON");
        return {};
    }
    return value;
}

QuestDataManager::QuestList QuestDataManager::GetAllQuestLst() const
{
    QuestList all;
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
    return quest->task_state <= static_cast<uint32_t>(QuestDataDefine::quest_state::quest_can_accept)
               ? quest->accept_npc
               : quest->commit_npc;
}

// ---- tracking numbers --------------------------------------------------------------------------------

uint32_t QuestDataManager::FindQuestTrackNum(uint32_t _QuestID, uint32_t _TargetID, uint32_t _InitNum) const
{
    if (const TrackCounts* counts = m_TrackNums.Find(_QuestID))
    {
        if (const auto* pair = counts->Find(_TargetID))
        {
            return static_cast<uint32_t>(pair->first);
        }
    }
    return _InitNum;
}

void QuestDataManager::SetQuestTrackNumMax(uint32_t _QuestID, uint32_t _TargetID, uint32_t _MaxNum)
{
    EntryOf(EntryOf(m_TrackNums, _QuestID), _TargetID).second = static_cast<float>(_MaxNum);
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
    return 0;
}

uint32_t QuestDataManager::GetQuestTrackID(uint32_t QuestID) const
{
    if (const TrackCounts* counts = m_TrackNums.Find(QuestID))
    {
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
        CDebug::LogError("QuestAddNtf without a quest record; dropped");
        return;
    }
    QuestPtr quest = ParseQuestProtocol(*protocol.quest);
    QuestList& list = EntryOf(m_Quests, quest->task_type);
    bool replaced = false;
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

// Until the tracking panel lands: an update is noted and nothing is rebuilt.
void QuestDataManager::UpdateQuestUI(int32_t UpdateType)
{
    m_QuestUpdateType = UpdateType;
}

} // namespace CorvaGame
