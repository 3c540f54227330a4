/*
 * Turns the received guard, attribute and lineup notices into records of the manager's own and
 * answers the windows' lookups from them. Status is keyed by template id and attributes by guard
 * GUID, so finding a status by GUID means walking the records. Each notice handler stores first
 * and raises its message last, so that listeners read the new state. The guard notice also
 * recomputes the quality and calling flags, and the lineup notice copies the current lineup's
 * seats, which the display order reads.
 */
#include "game/growth/GuardDataManager.h"

#include <algorithm>

#include "framework/gui/GUIScript.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/log/ReceivedValueLine.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "game/app/FeatureSupport.h"
#include "game/growth/GuardSupport.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_game.h"
#include "tables/skills.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace GuardSupport;

Guard_Info::Guard_Info(const NetworkProtocol::GUARD_INFO& info)
    : guid(info.guid), role(info.role), template_id(info.template_id), is_actived(info.is_actived),
      quality(info.quality), quality_exp(info.quality_exp), active_item_cnt(info.active_item_cnt)
{
    // The record starts with an empty custom object, so a notice without custom data leaves num at
    // 0 and the buffer empty, and the pointer is still not null.
    if (info.custom != nullptr)
    {
        custom->num = info.custom->num;
        custom->buf = info.custom->buf;
    }
}

// ---- lifecycle ---------------------------------------------------------------------------------------

void GuardDataManager::Initialization()
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        using CorvaFramework::OnMessage;
        bus->Register(NOTIFY::GuardOpeReq, OnMessage(this, &GuardDataManager::OnGuardOperate));
        bus->Register(NOTIFY::GuardLineUpOperate, OnMessage(this, &GuardDataManager::OnGuardLineUpOperate));
        bus->Register(NOTIFY::GuardTrainReq, OnMessage(this, &GuardDataManager::OnGuardTrainReq));
        bus->Register(NOTIFY::SubmitExpItem, OnMessage(this, &GuardDataManager::OnSubmitItem));
        bus->Send(GM::GuardAttrUpdate);
    }
    // Runs with or without a message bus; without one, none of the request handlers above is
    // registered.
    BaseDataManager::Initialization();
}

void GuardDataManager::Clear()
{
    redPointDic_Guard.Clear();
    lineInfo.clear();
    lineInfoDic.Clear();
    guardInfoDic.Clear();
    guardDic.Clear();
}

// ---- notices -----------------------------------------------------------------------------------------

void GuardDataManager::OnRecv_GuardInfoNtf(const NetworkProtocol::GuardInfoNtf& protocol)
{
    if (protocol.info == nullptr)
    {
        static CorvaFramework::ReceivedValueLine s_noRecord;
        s_noRecord.Error("GuardInfoNtf without its guard record");
        return;
    }
    const NetworkProtocol::GUARD_INFO& info = *protocol.info;
    const GuardRow row = GuardRowOf(info.template_id);
    if (row == nullptr)
    {
        CDebug::Log("侍从Id不存在：{0}", info.template_id);
        return;
    }
    // Has to come before the new record replaces the stored one, because the bubble depends on the
    // change from active to inactive. A first notice for a guard has nothing to compare with and
    // shows no bubble.
    if (const GuardPtr* stored = guardDic.Find(info.template_id);
        stored != nullptr && (*stored)->is_actived != 0 && info.is_actived == 0 && IsWndOpen(GuardWnd))
    {
        Bubble("您遣散了侍从：" + row->Name);
    }
    auto record = std::make_shared<Guard_Info>(info);
    // Gives the GUID an attribute record of default values if it has none; a record that attribute
    // notices have already filled is kept.
    guardInfoDic.TryAdd(info.guid, std::make_shared<GuardInfo>());
    // A new record takes the place of the old one, so a pointer handed out earlier keeps the
    // earlier values.
    guardDic.Set(info.template_id, std::move(record));
    // Must follow the store: the tests read status, quality and experience from guardDic.
    RefreshGuardQualityState();
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::GuardInfoUpdate, info.template_id);
    }
}

namespace
{

// Writes one attribute into the record; an id without a case is dropped. Unsigned fields take the
// bits of the signed value, so -1 becomes 4294967295 in level.
void SetGuardAttr(GuardInfo& record, uint16_t attr, int32_t value)
{
    const auto u32 = static_cast<uint32_t>(value);
    switch (static_cast<Guardttr>(attr))
    {
    case Guardttr::level:
        record.level = u32;
        break;
    case Guardttr::id:
        // Only the low 16 bits are kept: 65537 is stored as 1.
        record.id = static_cast<uint16_t>(u32 & 0xFFFFu);
        break;
    case Guardttr::role_fight_value:
        record.role_fight_value = u32;
        break;
    case Guardttr::role_hp:
        record.role_hp = value;
        break;
    case Guardttr::role_max_hp:
        record.role_max_hp = value;
        break;
    case Guardttr::role_mp:
        record.role_mp = value;
        break;
    case Guardttr::role_max_mp:
        record.role_max_mp = value;
        break;
    case Guardttr::role_phy_atk:
        record.role_phy_atk = value;
        break;
    case Guardttr::role_phy_def:
        record.role_phy_def = value;
        break;
    case Guardttr::role_mag_atk:
        record.role_mag_atk = value;
        break;
    case Guardttr::role_mag_def:
        record.role_mag_def = value;
        break;
    case Guardttr::role_speed:
        record.role_speed = value;
        break;
    case Guardttr::role_phy_burst_rate:
        record.role_phy_burst_rate = value;
        break;
    case Guardttr::role_mag_burst_rate:
        record.role_mag_burst_rate = value;
        break;
    case Guardttr::role_miss:
        record.role_miss = value;
        break;
    case Guardttr::role_resistance_lv:
        record.role_resistance_lv = value;
        break;
    case Guardttr::role_resistance:
        record.role_resistance = value;
        break;
    case Guardttr::role_fight_status:
        record.role_fight_status = value;
        break;
    default:
        break;
    }
}

} // namespace

void GuardDataManager::RecvGuardAttr(const NetworkProtocol::RoleAttrNtf& protocol)
{
    // Creates the record when the attributes arrive before the guard's own notice. An existing
    // record stays, so attributes that this notice does not carry keep their last values.
    guardInfoDic.TryAdd(protocol.role_guid, std::make_shared<GuardInfo>());
    GuardInfo& record = *guardInfoDic.At(protocol.role_guid);
    // The smallest of the three bounds both reads below: a stated count of 5 with 4 names and 3
    // values gives 3 pairs.
    const size_t count =
        std::min({static_cast<size_t>(protocol.num), protocol.attr_name.size(), protocol.attr_value.size()});
    for (size_t i = 0; i < count; ++i)
    {
        SetGuardAttr(record, protocol.attr_name[i], protocol.attr_value[i]);
    }
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        // The GUID goes out as text, the form in which GetGuardAttribute_ByGuid takes it.
        bus->Send(GM::GuardAttrUpdate, std::to_string(protocol.role_guid));
    }
}

// Picks one text by comparing the notice with the stored lineups, so it must run before
// OnRecvLineupInfo overwrites them. The first difference wins: the current index, then for each
// lineup its name before its seats.
std::optional<std::string>
GuardDataManager::LineupBubble(const NetworkProtocol::LineupInfoNtf& protocol) const
{
    // The stored index starts at 10, so a first notice with lineup 0 as the current one already
    // counts as a change, and no names or seats are compared.
    if (protocol.cur_lineup_index != m_CurrentLineIndex)
    {
        return "设置当前阵容成功";
    }
    for (const auto& lineup : Lineups(protocol))
    {
        const LineUpPtr* stored = lineInfoDic.Find(lineup->index);
        // A lineup seen for the first time has no earlier state, so it yields no text.
        if (stored == nullptr)
        {
            continue;
        }
        if (lineup->lineup_name != (*stored)->lineup_name)
        {
            return "阵容改名成功";
        }
        const std::vector<uint64_t>& before = (*stored)->guid_array;
        // Lists of different length are compared only over the seats they share.
        const size_t seats = std::min(before.size(), lineup->guid_array.size());
        int changed = 0;
        for (size_t i = 0; i < seats; ++i)
        {
            const uint64_t now = lineup->guid_array[i];
            if (now == before[i])
            {
                continue;
            }
            // A seat that was filled or emptied decides the text at once, whatever was counted
            // before it. Only a change from one guard to another goes on to the count.
            if (before[i] == 0)
            {
                return "侍从上阵成功";
            }
            if (now == 0)
            {
                return "侍从下阵成功";
            }
            ++changed;
        }
        // From seats 11, 12, 13 to 12, 11, 13 two seats differ, which reads as a swap; from 11,
        // 12, 13 to 11, 12, 14 one differs, which reads as a replacement.
        if (changed >= 2)
        {
            return "阵容中的侍从交换站位成功";
        }
        if (changed == 1)
        {
            return "阵容中的侍从替换成功";
        }
    }
    return std::nullopt;
}

void GuardDataManager::OnRecvLineupInfo(const NetworkProtocol::LineupInfoNtf& protocol)
{
    if (IsWndOpen(GuardWnd))
    {
        if (const std::optional<std::string> text = LineupBubble(protocol))
        {
            Bubble(*text);
        }
    }
    for (const auto& lineup : Lineups(protocol))
    {
        // A lineup without seats does not replace the stored one, which keeps its name and guards.
        if (lineup->guid_array.empty())
        {
            continue;
        }
        auto record = std::make_shared<LineUp_Info>();
        record->index = lineup->index;
        record->lineup_name = lineup->lineup_name;
        record->seat_id = lineup->seat_id;
        record->guid_array = lineup->guid_array;
        lineInfoDic.Set(lineup->index, std::move(record));
    }
    m_CurrentLineIndex = protocol.cur_lineup_index;
    // Emptied first, so that a current index without a stored lineup does not leave the previous
    // lineup's seats behind.
    lineInfo.clear();
    if (const LineUpPtr* current = lineInfoDic.Find(m_CurrentLineIndex))
    {
        lineInfo = (*current)->guid_array;
    }
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Send(GM::GuardSeatInfoUpdate);
    }
}

// ---- queries -----------------------------------------------------------------------------------------

GuardDataManager::GuardRow GuardDataManager::GuardRowOf(uint16_t templateId)
{
    if (GuardRow row = guardDataPool::Instance().Get(templateId, 1u))
    {
        return row;
    }
    return guardDataPool::Instance().Get(templateId, 200u);
}

GuardDataManager::GuardPtr GuardDataManager::GetGuardInfo_ById(uint16_t templateId) const
{
    // Hands out the stored record itself, not a copy, so a change made through the pointer changes
    // the manager's state.
    const GuardPtr* found = guardDic.Find(templateId);
    return found != nullptr ? *found : nullptr;
}

GuardDataManager::GuardPtr GuardDataManager::GteInfoBy_Guid(const std::optional<std::string>& guid) const
{
    if (!guid || guid->empty())
    {
        return nullptr;
    }
    // A text that gives no number answers null, like a missing or empty one, so the caller cannot
    // tell it from an unknown GUID.
    const std::optional<uint64_t> parsed = ParseGuid("GteInfoBy_Guid", *guid);
    return parsed ? GteInfoBy_Guid(*parsed) : nullptr;
}

GuardDataManager::GuardPtr GuardDataManager::GteInfoBy_Guid(uint64_t guid) const
{
    // The map's key is the template id, so the search is linear and the first record with this
    // GUID is returned.
    for (const GuardPtr& info : guardDic.Values())
    {
        if (info->guid == guid)
        {
            return info;
        }
    }
    return nullptr;
}

GuardDataManager::AttrPtr
GuardDataManager::GetGuardAttribute_ByGuid(const std::optional<std::string>& guid) const
{
    // Unlike GteInfoBy_Guid, a text that is no GUID is the calling script's mistake: the runtime's parse
    // throws and the script sees the error. The game's own callers pass texts they wrote themselves. A nil
    // text answers nil: the guard manager's rule holds over the script face's, which raises for it.
    if (!guid)
    {
        return nullptr;
    }
    const AttrPtr* found = guardInfoDic.Find(Platform::Runtime::Parse<uint64_t>(*guid));
    return found != nullptr ? std::make_shared<GuardInfo>(**found) : nullptr;
}

std::optional<std::vector<uint64_t>> GuardDataManager::GetGuardGuid_Active() const
{
    std::vector<uint64_t> guids;
    for (const GuardPtr& info : guardDic.Values())
    {
        if (info->is_actived == 1)
        {
            guids.push_back(info->guid);
        }
    }
    // No active guard answers nothing at all rather than an empty list, so a caller has to test
    // the result before reading it.
    if (guids.empty())
    {
        return std::nullopt;
    }
    return guids;
}

int32_t GuardDataManager::GuardCount_Have() const
{
    int32_t count = 0;
    for (const GuardPtr& info : guardDic.Values())
    {
        count += info->is_actived == 1 ? 1 : 0;
    }
    return count;
}

int32_t GuardDataManager::GuardCount_HaveByType(uint8_t type) const
{
    int32_t count = 0;
    for (const GuardPtr& info : guardDic.Values())
    {
        if (info->is_actived != 1)
        {
            continue;
        }
        // The type comes from the level 1 row alone, without the step to level 200 that GuardRowOf
        // takes; an active guard lacking that row is counted under no type.
        const GuardRow row = guardDataPool::Instance().Get(info->template_id, 1u);
        count += row != nullptr && row->Type == type ? 1 : 0;
    }
    return count;
}

GuardDataManager::GuardRow GuardDataManager::GetGuardConfig(uint16_t id)
{
    return guardDataPool::Instance().GetOnce(id);
}

GuardDataManager::GuardRow GuardDataManager::GetGuardInfoByKeyName(const std::string& keyName)
{
    return guardDataPool::Instance().GetGuardInfoByKeyName(keyName);
}

GuardDataManager::LineUpPtr GuardDataManager::GetLineUpInfoByIndex(uint8_t index) const
{
    const LineUpPtr* found = lineInfoDic.Find(index);
    return found != nullptr ? *found : nullptr;
}

std::optional<std::vector<uint64_t>> GuardDataManager::GetLineupGuids(uint8_t index) const
{
    const LineUpPtr found = GetLineUpInfoByIndex(index);
    if (found == nullptr)
    {
        return std::nullopt;
    }
    // A copy of the seats, unaffected by later lineup notices.
    return found->guid_array;
}

std::optional<std::vector<uint8_t>> GuardDataManager::GetLineIndex() const
{
    if (lineInfoDic.Count() == 0)
    {
        return std::nullopt;
    }
    return lineInfoDic.KeysSnapshot();
}

std::string GuardDataManager::GetGuardEffectNodePath(int32_t modelId)
{
    const auto row = ModelBoneConfigDataPool::Instance().Get(modelId);
    if (row == nullptr)
    {
        return {};
    }
    // Bones are tried in table order and null entries are passed over. The first pelvis bone gives
    // the path; without a model row or such a bone the path is empty.
    for (const auto& bone : row->BoneData)
    {
        if (bone != nullptr && bone->BoneType == eModelBoneType::Pelvis)
        {
            return bone->NodePath;
        }
    }
    return {};
}

} // namespace CorvaGame
