// The skill manager's stores: the table lists of the job, the server's five skill notices and the
// learn-guild-skill request.

#include "game/growth/SkillDataManager.h"

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/log/CDebug.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/NetModule.h"
#include "framework/utility/Logic_define.h"
#include "game/app/FeatureSupport.h"
#include "game/growth/SkillSupport.h"
#include "platform/runtime/NumberText.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/skills.h"
#include "tables/world.h"

namespace CorvaGame
{

using CorvaFramework::CDebug;
using namespace NetworkProtocol;

namespace
{

using FeatureSupport::Raise;

// The notices' arrays may be shorter than their counts: the count never reads past them.
template <class T> size_t Entries(uint32_t num, const std::vector<T>& list)
{
    // The explicit size_t lets two different integer types be compared. A count of 5 with 3
    // records gives 3, and a count of 2 with 3 records gives 2.
    return std::min<size_t>(num, list.size());
}

} // namespace

// Null means the id is not stored; Set keeps null entries out, so there is no second meaning.
SkillInfoDic::Entry SkillInfoDic::Get(uint16_t id) const
{
    const Entry* found = m_Skills.Find(id);
    return found != nullptr ? *found : nullptr;
}

// Setting null removes the id. That keeps ContainsKey and Count in step with Get: a listed id
// always has an entry.
void SkillInfoDic::Set(uint16_t id, const Entry& info)
{
    if (info)
    {
        m_Skills.Set(id, info);
    }
    else
    {
        m_Skills.Remove(id);
    }
}

// The dictionary is made once and shared through SkillDic(). Clear empties it rather than
// replacing it, so holders keep looking at the same object.
SkillDataManager::SkillDataManager() : skillDic(std::make_shared<SkillInfoDic>()) {}

// Without a bus nothing is registered, and LearnFactionSkill messages then do not reach this
// manager.
void SkillDataManager::Initialization()
{
    if (CorvaFramework::MessageModule* bus = FeatureSupport::Bus())
    {
        bus->Register(NOTIFY::LearnFactionSkill,
                      CorvaFramework::OnMessage(this, &SkillDataManager::OnUpdateFactionSkill));
    }
}

// Empties the stores and the table lists. The lists stay empty until GetRoleSkillConfigInfo runs
// again, since the notices fill only the stores.
void SkillDataManager::Clear()
{
    CDebug::Test("clesr-------------------------------------------------");
    skillDic->Clear();
    inFightskillDic.Clear();
    mainSkill.Clear();
    talentSkill.clear();
    practiceSkill.Clear();
    // In place: a window keeping a list sees it empty, as the manager does.
    heartSkillList->clear();
    practiceSkillList->clear();
    talentSkillList->clear();
    factionSkillList->clear();
    otherSkillList->clear();
    factionSkillDic.Clear();
}

// Sorts the spell table into five lists by Type, in the order of the table's keys, and then
// recomputes the talent red point.
void SkillDataManager::GetRoleSkillConfigInfo(int32_t job)
{
    // New lists: one handed out earlier keeps the previous job's rows.
    heartSkillList = std::make_shared<SpellRows>();
    practiceSkillList = std::make_shared<SpellRows>();
    talentSkillList = std::make_shared<SpellRows>();
    factionSkillList = std::make_shared<SpellRows>();
    otherSkillList = std::make_shared<SpellRows>();
    const skill_spellDataPool& pool = skill_spellDataPool::Instance();
    for (const uint16_t id : pool.GetAllKeys())
    {
        const SpellRow row = pool.Get(id);
        // For job 2, rows with Job 0 or 2 are kept and a row with Job 3 is skipped.
        if (!row || (row->Job != 0 && row->Job != job))
        {
            continue;
        }
        switch (row->Type)
        {
        case 0:
            // The main skill goes to the front wherever its key falls, while the other school
            // skills keep key order behind it.
            if (row->Main == 1)
            {
                heartSkillList->insert(heartSkillList->begin(), row);
            }
            else
            {
                heartSkillList->push_back(row);
            }
            break;
        case 1:
            practiceSkillList->push_back(row);
            break;
        case 2:
            talentSkillList->push_back(row);
            break;
        case 3:
            factionSkillList->push_back(row);
            break;
        case 4:
            otherSkillList->push_back(row);
            break;
        // A row of any other type belongs to no list and is dropped silently.
        default:
            break;
        }
    }
    UpdateTalentSkillRedPointState();
}

// Copies the wire record into an object of its own, so the store does not depend on the notice
// staying alive. The two converters below do the same.
std::shared_ptr<Main_Skill_Info> SkillDataManager::GetMain_Skill_Info(const MAIN_SKILL_INFO& info)
{
    return std::make_shared<Main_Skill_Info>(Main_Skill_Info{info.skill_id, info.skill_lv});
}

std::shared_ptr<Guild_Skill_Info> SkillDataManager::GetGuild_Skill_Info(const GUILD_SKILL_INFO& info)
{
    return std::make_shared<Guild_Skill_Info>(Guild_Skill_Info{info.skill_id, info.skill_lv, info.skill_exp});
}

std::shared_ptr<skill_Info> SkillDataManager::Getskill_Info(const SKILL_INFO& info)
{
    return std::make_shared<skill_Info>(
        skill_Info{info.skill_id, info.skill_lv, info.bout_cd, info.time_cd, info.skill_status});
}

// Merges the school skills into the store: a skill the notice does not name keeps its level. A num
// of 0 empties the store, lowers the red point and raises no message.
void SkillDataManager::OnRecvMainSkillUpdateNtf(const MainSkillUpdateNtf& notice)
{
    isShowSchoolSkillRedPoint = false;
    if (notice.num == 0)
    {
        mainSkill.Clear();
        return;
    }
    const size_t count = notice.info.size();
    for (size_t i = 0; i < count; ++i)
    {
        if (!notice.info[i])
        {
            continue;
        }
        const MAIN_SKILL_INFO& entry = *notice.info[i];
        mainSkill.Set(entry.skill_id, GetMain_Skill_Info(entry));
        // Runs after the store is updated, so the rule works with the new level in place. It takes
        // a 16-bit level, hence the cast.
        mainSkillStateDic.Set(entry.skill_id, UpdateMainSkillRedPointState(
                                                  entry.skill_id, static_cast<uint16_t>(entry.skill_lv)));
        // The shared flag is settled on the last entry, when the states of the whole notice are
        // in.
        if (i + 1 == count)
        {
            if (const auto row = skill_spellDataPool::Instance().Get(entry.skill_id))
            {
                if (row->Main == 1)
                {
                    RefreshMainSkillRedPoint();
                }
                bool any = false;
                // Covers the stored states of earlier notices too, so one skill still waiting
                // keeps the red point up.
                for (const bool state : mainSkillStateDic.Values())
                {
                    any = any || state;
                }
                isShowSchoolSkillRedPoint = any;
                Raise(GM::UpdateSkillBtn);
            }
        }
        // Listeners get id and level in one text: skill 101 at level 5 gives "101_5".
        Raise(GM::MainSkillUpdate, std::to_string(entry.skill_id) + "_" + std::to_string(entry.skill_lv));
    }
}

// Keeps the skills usable in a fight. The update type applies to the whole notice: 1 and 3 add or
// replace, 2 removes, any other value changes nothing.
void SkillDataManager::OnRecv_SkillUpdateNtf(const SkillUpdateNtf& notice)
{
    // No return is needed: with a num of 0, Entries gives 0 and the loop does not run.
    if (notice.num == 0)
    {
        inFightskillDic.Clear();
    }
    const size_t count = Entries(notice.num, notice.info);
    for (size_t i = 0; i < count; ++i)
    {
        if (!notice.info[i])
        {
            continue;
        }
        // A skill without a fight-table row is left out, with no line.
        if (!skillDataPool::Instance().Get(notice.info[i]->skill_id))
        {
            continue;
        }
        auto info = Getskill_Info(*notice.info[i]);
        switch (notice.update_type)
        {
        case 1:
        case 3:
            inFightskillDic.Set(info->skill_id, info);
            break;
        case 2:
            inFightskillDic.Remove(info->skill_id);
            break;
        default:
            break;
        }
    }
}

// Only adds talents; a notice that leaves one out does not remove it. Removal comes from a num of
// 0 or from Clear.
void SkillDataManager::OnRecvTalentSkillNtf(const TalentSkillUpdateNtf& notice)
{
    if (notice.num == 0)
    {
        talentSkill.clear();
        return;
    }
    const size_t count = Entries(notice.num, notice.talent_ids);
    for (size_t i = 0; i < count; ++i)
    {
        const uint16_t id = notice.talent_ids[i];
        // A talent already held is skipped before the messages, so a repeated notice does not
        // refresh the windows again.
        if (HaveTalentSkill(id))
        {
            continue;
        }
        talentSkill.push_back(id);
        // Must follow the push_back, so that the red point is computed with the new talent
        // counted.
        UpdateTalentSkillRedPointState();
        Raise(GM::UpdateSkillBtn);
        Raise(GM::TalentSkillUpdate, std::to_string(id));
    }
}

// Merges the practice skills and recomputes their red point on the last entry. An empty notice
// changes nothing, unlike the school, fight and talent notices, which clear their stores.
void SkillDataManager::OnRecvPracticeSkillNtf(const PracticeSkillNtf& notice)
{
    const auto practice = SkillSupport::PracticeFunctionRow();
    const size_t count = Entries(notice.num, notice.practice_skills);
    for (size_t i = 0; i < count; ++i)
    {
        if (!notice.practice_skills[i])
        {
            continue;
        }
        const PRACTICE_SKILL_INFO& entry = *notice.practice_skills[i];
        practiceSkill.Set(entry.skill_id, std::make_shared<practice_skill_Info>(practice_skill_Info{
                                              entry.skill_id, entry.skill_lv, entry.skill_exp}));
        practiceSkillStateDic.Set(entry.skill_id, UpdatePracticeSkillRedPointState(entry.skill_id));
        if (i + 1 == count)
        {
            bool any = false;
            for (const int32_t state : practiceSkillStateDic.Values())
            {
                // The states here are numbers, and any nonzero one shows the red point.
                any = any || state != 0;
            }
            isShowPracticeSkillRedPoint = any;
            if (practice)
            {
                // Below the function's level the red point is forced off whatever the states say:
                // with a Level of 30, a player at 29 sees none and one at 30 sees the computed
                // result. Without the row there is no level limit and the button message is not
                // raised.
                if (SkillSupport::SelfLevel() < practice->Level)
                {
                    isShowPracticeSkillRedPoint = false;
                }
                Raise(GM::UpdateSkillBtn);
            }
        }
        Raise(GM::PracticeSkillUpdate, std::to_string(entry.skill_id));
    }
}

// Merges the guild skills by id; an empty notice leaves the store as it was.
void SkillDataManager::OnRecvGuildSkillNtf(const GuildSkillNtf& notice)
{
    const size_t count = Entries(notice.skill_num, notice.guild_skills);
    for (size_t i = 0; i < count; ++i)
    {
        if (!notice.guild_skills[i])
        {
            continue;
        }
        const GUILD_SKILL_INFO& entry = *notice.guild_skills[i];
        factionSkillDic.Set(entry.skill_id, GetGuild_Skill_Info(entry));
        factionSkillStateDic.Set(entry.skill_id, UpdateFactionSkillRedPoint(entry.skill_id));
        if (i + 1 == count)
        {
            // Waits for the last entry so that the refresh sees every state of this notice.
            RefreshFactionSkillRedPoint();
        }
        // The id goes out as a number here, while the practice and talent messages carry it as
        // text; listeners must read it accordingly.
        Raise(GM::GuildSkillUpdate, entry.skill_id);
    }
}

// Sends the request and changes no store itself: the guild skill levels change only when
// OnRecvGuildSkillNtf runs.
void SkillDataManager::OnUpdateFactionSkill(const CorvaFramework::BaseMessage& message)
{
    uint16_t skillId = 0;
    uint8_t upgradeType = 0;
    // Both texts must parse, into 16 and 8 bits, before a request is created, so a bad parameter
    // never sends a default 0.
    if (!Platform::Runtime::TryParse(message.Get<std::string>(0), skillId) ||
        !Platform::Runtime::TryParse(message.Get<std::string>(1), upgradeType))
    {
        CDebug::LogWarning(
            "LearnFactionSkill: the skill id or upgrade type is not a number; nothing is sent");
        return;
    }
    auto request = GuildSkillReq::Create();
    request->skill_id = skillId;
    request->upgrade_type = upgradeType;
    FeatureSupport::Send(request);
}

} // namespace CorvaGame
