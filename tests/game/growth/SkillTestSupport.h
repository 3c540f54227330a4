/*
 * Builds the ground the skill tests stand on: helpers that put single table rows into the shared
 * pools, makers of wire entries, and a fixture with fresh managers, a role of level 30 and a
 * recorder on the bus. A test adds its rows and sets level, money and items, then hands a notice
 * to the manager or calls an update, and reads back the stores or the recorded messages. The pools
 * and hooks are shared by the whole process, so the fixture empties them again after the test.
 */
#pragma once
// The skill and function-open managers on the real bus with the item manager's bag and the own role,
// table rows made per case, and the bus messages they raise recorded as (id, text of the first
// parameter).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/utility/Logic_define.h"
#include "game/growth/FunctionOpenDataManager.h"
#include "game/growth/SkillDataManager.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleAttribute.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/activities.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/game/item/ItemTestSupport.h"
#include "tests/game/net/NetManagerTestSupport.h"

namespace SkillTest
{

using CorvaGame::GM;
using CorvaGame::SkillDataManager;
using role_attr = CorvaGame::Logic_define::role_attr;
using role_attr_ext = CorvaGame::Logic_define::role_attr_ext;

using NetManagerSupport::Id;

// Job 0 makes the row count for every job, and a main of 1 marks a school's main skill. The row is
// returned so that a test can fill in further fields, such as the talent level, before the job
// lists are built.
inline std::shared_ptr<skill_spell> Spell(uint16_t id, uint8_t type, uint8_t job = 0, uint8_t main = 0)
{
    auto row = std::make_shared<skill_spell>();
    row->Id = id;
    row->Type = type;
    row->Job = job;
    row->Main = main;
    skill_spellDataPool::Instance().Add(id, row);
    return row;
}

inline void SkillRow(uint16_t id)
{
    auto row = std::make_shared<skill>();
    row->Id = id;
    skillDataPool::Instance().Add(id, row);
}

inline void CostRow(uint16_t level, uint64_t exp, uint64_t gold)
{
    auto row = std::make_shared<skill_extra>();
    row->Level = level;
    row->Type = 0;
    row->Exp = exp;
    row->GoldBind = gold;
    // The pool is keyed by level and type together, so the second key has to match the type set in
    // the row. The explicit uint8_t keeps the literal from being passed as an int.
    skill_extraDataPool::Instance().Add(level, uint8_t{0}, row);
}

// The level is the role level from which the function is open: with 20, a role of level 19 gets no
// practice red point.
inline void FunctionRow(uint16_t id, const std::string& name, uint16_t level)
{
    auto row = std::make_shared<function_open>();
    row->Id = id;
    row->Name = name;
    row->Level = level;
    function_openDataPool::Instance().Add(id, row);
}

inline void SetGlobal(const std::string& key, const std::string& value)
{
    auto row = std::make_shared<GameGlobalConfig>();
    row->ID = key;
    row->Value = value;
    GameGlobalConfigDataPool::Instance().Add(key, row);
}

template <class T> CorvaFramework::ProtocolPtr<T> Entry(uint16_t id, uint32_t level, uint32_t exp = 0)
{
    auto entry = T::Create();
    entry->skill_id = id;
    entry->skill_lv = level;
    // Some entry types have no experience field. For those this branch is dropped at compile time
    // and the given experience is ignored.
    if constexpr (requires { entry->skill_exp; })
    {
        entry->skill_exp = exp;
    }
    return entry;
}

// Wire entries (id, level[, experience]) in order.
struct EntrySpec
{
    uint16_t id;
    uint32_t level;
    // May be left out, so {71, 3} is an entry with no experience.
    uint32_t exp = 0;
};
// The entry type cannot be deduced from the braces, so the caller names it, as in
// Entries<SKILL_INFO>.
template <class T> std::vector<CorvaFramework::ProtocolPtr<T>> Entries(std::initializer_list<EntrySpec> specs)
{
    std::vector<CorvaFramework::ProtocolPtr<T>> list;
    for (const EntrySpec& spec : specs)
    {
        list.push_back(Entry<T>(spec.id, spec.level, spec.exp));
    }
    return list;
}

class SkillFixture : public ItemTest::ItemManagerFixture
{
protected:
    void SetUp() override
    {
        ItemManagerFixture::SetUp();
        // New managers and empty hooks keep the stores, flags and guild data of an earlier test
        // out of this one.
        SkillDataManager::ResetInstanceForTests();
        CorvaGame::FunctionOpenDataManager::ResetInstanceForTests();
        CorvaGame::SkillHooks::Current() = {};
        Skills().Initialization();
        for (GM id : {GM::MainSkillUpdate, GM::TalentSkillUpdate, GM::PracticeSkillUpdate,
                      GM::GuildSkillUpdate, GM::UpdateSkillBtn, GM::Function_open})
        {
            // OnRaised is inherited, so the pointer to it has the base class's type; the cast
            // gives the object that same type.
            Bus().Register(Id(id), CorvaFramework::OnMessage(static_cast<ItemManagerFixture*>(this),
                                                             &SkillFixture::OnRaised));
        }
        // Tests build on this level: the practice cap row and the talent's required level are both
        // 30.
        SetLevel(30);
    }
    void TearDown() override
    {
        SkillDataManager::ResetInstanceForTests();
        CorvaGame::FunctionOpenDataManager::ResetInstanceForTests();
        CorvaGame::SkillHooks::Current() = {};
        // A row left in a pool would be found by the next test, which may rely on its absence, as
        // the checks without a cost, spell or function row do.
        for (auto* pool : std::initializer_list<CorvaFramework::IDataPool*>{
                 &skill_spellDataPool::Instance(), &skillDataPool::Instance(),
                 &skill_extraDataPool::Instance(), &skill_practice_levelmaxDataPool::Instance(),
                 &globalDataPool::Instance(), &function_openDataPool::Instance(),
                 &item_materialDataPool::Instance(), &faction_buildingDataPool::Instance(),
                 &GameGlobalConfigDataPool::Instance()})
        {
            pool->Clear();
        }
        ItemManagerFixture::TearDown();
    }

    static SkillDataManager& Skills() { return SkillDataManager::Instance(); }
    void SetLevel(int32_t level) { self->Attribute()->Set(role_attr::role_level, level); }
    // Experience first and gold second, the same order as in CostRow.
    void SetMoney(int64_t exp, int64_t gold)
    {
        self->Attribute()->Set(role_attr_ext::role_exp, exp);
        self->Attribute()->Set(role_attr_ext::role_bind_gold, gold);
    }
    // A bag item of table id `id`.
    void GiveItem(uint64_t guid, uint16_t id, uint16_t site = 0)
    {
        // The table row goes in before the item that refers to it. Callers pass a new guid for
        // every item.
        auto row = std::make_shared<item>();
        row->Id = id;
        itemDataPool::Instance().Add(id, row);
        Items().AddBag(container_type::container_type_bag)->limitIndex = 20;
        AddItem(container_type::container_type_bag, guid, id, site)->Info()->amount = 1;
    }
    // Text of every raised message: "id:first".
    std::vector<std::string> RaisedTexts()
    {
        // Taking the messages also empties the record, so a later call returns just what was
        // raised since.
        std::vector<std::string> texts;
        for (const Raised& r : TakeRaised())
        {
            texts.push_back(Name(r.id) + ":" + r.first);
        }
        return texts;
    }
    static std::string Name(int32_t id)
    {
        switch (static_cast<GM>(id))
        {
        case GM::MainSkillUpdate:
            return "main";
        case GM::TalentSkillUpdate:
            return "talent";
        case GM::PracticeSkillUpdate:
            return "practice";
        case GM::GuildSkillUpdate:
            return "guild";
        case GM::UpdateSkillBtn:
            return "btn";
        case GM::Function_open:
            return "open";
        default:
            // An id without a name shows up as its number, so an unexpected message can still be
            // told in a failed comparison.
            return std::to_string(id);
        }
    }
};

} // namespace SkillTest
