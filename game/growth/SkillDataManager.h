#pragma once
// The player's own skills: the table lists of the player's job (school, practice, talent, guild and
// other skills of skill_spell), the server's stores of each kind and of the skills usable in a fight,
// the red points of each kind with the per-skill states behind them, and the queries the skill windows
// make. The stores come only from the server's notices; the states and flags outlive Clear until the
// next notices overwrite them. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/app/BaseDataManager.h"
#include "game/growth/SkillInfo.h"
#include "platform/runtime/OrderedDictionary.h"

class skill;
class skill_spell;
class faction_building;

namespace CorvaFramework
{
class BaseMessage;
}

namespace NetworkProtocol
{
class GUILD_SKILL_INFO;
class GuildSkillNtf;
class MAIN_SKILL_INFO;
class MainSkillUpdateNtf;
class PracticeSkillNtf;
class SKILL_INFO;
class SkillUpdateNtf;
class TalentSkillUpdateNtf;
} // namespace NetworkProtocol

namespace CorvaGame
{

struct Main_Skill_Info
{
    uint16_t skill_id = 0;
    uint32_t skill_lv = 0;
};

struct practice_skill_Info
{
    uint16_t skill_id = 0;
    uint32_t skill_lv = 0;
    uint32_t skill_exp = 0;
};

struct Guild_Skill_Info
{
    uint16_t skill_id = 0;
    uint32_t skill_lv = 0;
    uint32_t skill_exp = 0;
};

// The learned skills scripts keep by id (the manager never fills it itself).
class SkillInfoDic
{
public:
    using Entry = std::shared_ptr<skill_Info>;
    Entry Get(uint16_t id) const;
    void Set(uint16_t id, const Entry& info);
    bool Remove(uint16_t id) { return m_Skills.Remove(id); }
    bool ContainsKey(uint16_t id) const { return m_Skills.ContainsKey(id); }
    int32_t Count() const { return m_Skills.Count(); }
    std::vector<uint16_t> Keys() const { return m_Skills.KeysSnapshot(); }
    void Clear() { m_Skills.Clear(); }

private:
    Platform::Runtime::OrderedDictionary<uint16_t, Entry> m_Skills;
};

// What the skill manager needs of the guild manager, which it does not include. Neutral defaults: no
// guild record, no own member record. Tests reset it with SkillHooks::Current() = {}.
struct SkillHooks
{
    // The own guild's academy level; none without a guild record.
    std::function<std::optional<uint8_t>()> SelfAcademyLevel;
    // The contribution the own member record has left to spend; none without the record.
    std::function<std::optional<uint32_t>()> SelfSurplusContribution;

    static SkillHooks& Current();
};

class SkillDataManager : public BaseDataManager<SkillDataManager>
{
public:
    using SpellRow = std::shared_ptr<const skill_spell>;
    using SpellRows = std::vector<SpellRow>;
    // A table list as its holders share it: a rebuild makes new lists, Clear empties these in place.
    using SpellList = std::shared_ptr<const SpellRows>;
    template <class T> using Store = Platform::Runtime::OrderedDictionary<uint16_t, std::shared_ptr<T>>;

    SkillDataManager();

    void Initialization() override;
    void Clear() override;

    // The five table lists for a job (Job 0 rows serve every job); lists handed out keep their content.
    void GetRoleSkillConfigInfo(int32_t job);

    void OnRecvMainSkillUpdateNtf(const NetworkProtocol::MainSkillUpdateNtf& notice);
    void OnRecv_SkillUpdateNtf(const NetworkProtocol::SkillUpdateNtf& notice);
    void OnRecvTalentSkillNtf(const NetworkProtocol::TalentSkillUpdateNtf& notice);
    void OnRecvPracticeSkillNtf(const NetworkProtocol::PracticeSkillNtf& notice);
    void OnRecvGuildSkillNtf(const NetworkProtocol::GuildSkillNtf& notice);
    // NOTIFY.LearnFactionSkill: (skill id, upgrade type) as decimal texts.
    void OnUpdateFactionSkill(const CorvaFramework::BaseMessage& message);

    static std::shared_ptr<Main_Skill_Info> GetMain_Skill_Info(const NetworkProtocol::MAIN_SKILL_INFO& info);
    static std::shared_ptr<Guild_Skill_Info>
    GetGuild_Skill_Info(const NetworkProtocol::GUILD_SKILL_INFO& info);
    static std::shared_ptr<skill_Info> Getskill_Info(const NetworkProtocol::SKILL_INFO& info);

    // Red-point rules.
    bool UpdateMainSkillRedPointState(uint16_t skillId, uint16_t skillLevel);
    bool IsShowTalentRedPoint(uint16_t id) const;
    int32_t UpdatePracticeSkillRedPointState(uint16_t id);
    int32_t UpdateFactionSkillRedPoint(uint16_t id) const;
    void RefreshMainSkillRedPoint();
    void UpdateTalentSkillRedPointState();
    void RefreshTalentSkillRedPoint() { UpdateTalentSkillRedPointState(); }
    void RefreshPracticeSkillRedPoint();
    void RefreshFactionSkillRedPoint();
    void RefreshIsShowRedPoint_All();
    // 0 school, 1 talent, 2 practice, 3 guild; false for any other type.
    bool GetIsShowRedPoint(uint8_t type) const;
    void GetPracticleExpItem();
    std::shared_ptr<const faction_building> GetAcademyBuilding() const;

    // Queries.
    // The list itself; null while it is empty.
    SpellList GetHeartSkill() const;
    int32_t GetHeartSkillCount() const { return static_cast<int32_t>(heartSkillList->size()); }
    int32_t GetSchoolSkillCount(uint16_t mainSkillId) const;
    std::vector<std::shared_ptr<const skill>> GetSkillListById(uint16_t mainSkillId) const;
    SpellList GetTalentSkill() const { return talentSkillList; }
    std::optional<SpellRows> GetTalentSkill_ByLevel(int32_t level) const;
    int32_t GetTalentSkillCount() const;
    int32_t GetTalentLevel_ById(uint16_t id) const;
    bool HaveTalentSkill(uint16_t id) const;
    uint16_t GetEquipTalentSkillBySkill(int32_t skillId) const;
    SpellList GetPracticeSkill() const { return practiceSkillList; }
    int32_t GetPracticeSkillCount() const { return static_cast<int32_t>(practiceSkillList->size()); }
    std::shared_ptr<practice_skill_Info> GetPracticeSkillInfo_ById(uint16_t id) const;
    SpellList GetFactionSkillList() const { return factionSkillList; }
    std::shared_ptr<Guild_Skill_Info> GetFactionSkillById(uint16_t id) const;
    std::optional<std::vector<std::shared_ptr<skill_Info>>> GetFactionSkill() const;
    int32_t GetFactionSkillCount() const;
    std::optional<std::vector<std::shared_ptr<skill_Info>>> GetOtherSkill() const;
    std::optional<std::vector<std::shared_ptr<skill_Info>>> GetInFightskillList() const;
    uint32_t GetMainSkillLevel_ById(uint16_t skillId) const;
    std::shared_ptr<skill_Info> GetSkillInfo(uint16_t type, uint16_t skill_Id) const;

    // The stores and lists as they are.
    const std::shared_ptr<SkillInfoDic>& SkillDic() const { return skillDic; }
    const Store<skill_Info>& InFightSkills() const { return inFightskillDic; }
    const Store<Main_Skill_Info>& MainSkills() const { return mainSkill; }
    const std::vector<uint16_t>& TalentSkills() const { return talentSkill; }
    const Store<practice_skill_Info>& PracticeSkills() const { return practiceSkill; }
    const Store<Guild_Skill_Info>& FactionSkills() const { return factionSkillDic; }
    const SpellRows& OtherSkillList() const { return *otherSkillList; }
    const Platform::Runtime::OrderedDictionary<uint16_t, bool>& MainSkillStates() const
    {
        return mainSkillStateDic;
    }
    const Platform::Runtime::OrderedDictionary<uint16_t, int32_t>& PracticeSkillStates() const
    {
        return practiceSkillStateDic;
    }
    const Platform::Runtime::OrderedDictionary<uint16_t, int32_t>& FactionSkillStates() const
    {
        return factionSkillStateDic;
    }
    const std::vector<uint16_t>& PracticleExpItems() const { return practicleExpItemList; }

private:
    std::optional<std::vector<std::shared_ptr<skill_Info>>> SkillsOfType(uint8_t type) const;

    std::shared_ptr<SkillInfoDic> skillDic;
    Store<skill_Info> inFightskillDic;
    Store<Main_Skill_Info> mainSkill;
    std::vector<uint16_t> talentSkill;
    Store<practice_skill_Info> practiceSkill;
    Store<Guild_Skill_Info> factionSkillDic;
    std::shared_ptr<SpellRows> heartSkillList = std::make_shared<SpellRows>();
    std::shared_ptr<SpellRows> practiceSkillList = std::make_shared<SpellRows>();
    std::shared_ptr<SpellRows> talentSkillList = std::make_shared<SpellRows>();
    std::shared_ptr<SpellRows> factionSkillList = std::make_shared<SpellRows>();
    std::shared_ptr<SpellRows> otherSkillList = std::make_shared<SpellRows>();
    bool isShowSchoolSkillRedPoint = false;
    bool isShowTalentSkillRedPoint = false;
    bool isShowPracticeSkillRedPoint = false;
    bool isShowFactionSkillRedPoint = false;
    Platform::Runtime::OrderedDictionary<uint16_t, bool> mainSkillStateDic;
    Platform::Runtime::OrderedDictionary<uint16_t, int32_t> practiceSkillStateDic;
    std::vector<uint16_t> practicleExpItemList;
    Platform::Runtime::OrderedDictionary<uint16_t, int32_t> factionSkillStateDic;
};

void RegisterSkillServices();

} // namespace CorvaGame
