#pragma once
// The own role on the open map of a loopback game server, a small world of table rows (items, a
// monster, an NPC, a pet, maps, a role, a school, a window) and quests put into the quest manager the
// way the server adds them.

#include <memory>
#include <string>

#include "framework/utility/Logic_define.h"
#include "game/quest/QuestDataManager.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_framework.h"
#include "tables/settings_game.h"
#include "tables/skills.h"
#include "tables/world.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace QuestMarkupSupport
{

constexpr uint64_t SelfId = 4294967301;
constexpr uint32_t QuestId = 77;
constexpr uint16_t SwordId = 501; // item sold at (30, 40) of map 10 by the NPC 701
constexpr uint16_t HerbId = 502;  // item without a sale place
constexpr uint16_t WolfId = 601;  // monster
constexpr uint16_t ElderId = 701; // NPC, placed at (520, 600) of the current map
constexpr uint16_t PuppyId = 801; // pet sold by the NPC 701 on no map
constexpr uint16_t HomeMap = 0;   // the current map (no map entered yet)
constexpr uint16_t FarMap = 10;   // another map

inline void ClearRows()
{
    itemDataPool::Instance().Clear();
    monsterDataPool::Instance().Clear();
    npcDataPool::Instance().Clear();
    npc_genDataPool::Instance().Clear();
    petDataPool::Instance().Clear();
    mapDataPool::Instance().Clear();
    roleDataPool::Instance().Clear();
    role_schoolDataPool::Instance().Clear();
    GameGlobalConfigDataPool::Instance().Clear();
    LuaFileCorrespondenceDataPool::Instance().Clear();
}

inline void AddRows()
{
    const auto addItem = [](uint16_t id, const char* name, uint16_t map, uint16_t x, uint16_t y, uint16_t npc)
    {
        auto row = std::make_shared<item>();
        row->Id = id;
        row->Name = name;
        row->Map = map;
        row->X = x;
        row->Y = y;
        row->NPC = npc;
        itemDataPool::Instance().Add(row->Id, row);
    };
    addItem(SwordId, "铁剑", FarMap, 30, 40, ElderId);
    addItem(HerbId, "药草", 0, 0, 0, 0);
    auto wolf = std::make_shared<monster>();
    wolf->Id = WolfId;
    wolf->Name = "野狼";
    monsterDataPool::Instance().Add(WolfId, 1, wolf);
    auto elder = std::make_shared<npc>();
    elder->Id = ElderId;
    elder->Name = "老张";
    npcDataPool::Instance().Add(ElderId, elder);
    auto placed = std::make_shared<npc_gen>();
    placed->Id = ElderId;
    placed->MapKeyName = "home";
    placed->X = 520;
    placed->Y = 600;
    npc_genDataPool::Instance().Add(ElderId, placed);
    auto puppy = std::make_shared<pet>();
    puppy->Id = PuppyId;
    puppy->Name = "小狗";
    puppy->NPC = ElderId;
    petDataPool::Instance().Add(PuppyId, 1, puppy);
    for (const auto& [id, name, key] :
         {std::tuple{HomeMap, "新手村", "home"}, std::tuple{FarMap, "长安", "far"}})
    {
        auto row = std::make_shared<map>();
        row->Id = id;
        row->Name = name;
        row->KeyName = key;
        mapDataPool::Instance().Add(id, row);
    }
    auto hero = std::make_shared<role>();
    hero->Id = 3;
    hero->RoleName = "侠客";
    hero->Sex = 1;
    roleDataPool::Instance().Add(3, 1, hero);
    auto school = std::make_shared<role_school>();
    school->School = 2;
    school->Name = "剑派";
    role_schoolDataPool::Instance().Add(2, school);
    auto bag = std::make_shared<LuaFileCorrespondence>();
    bag->fileName = "BagUI.lua";
    bag->luafile = "Script/GUIScript/BagUI.lua";
    LuaFileCorrespondenceDataPool::Instance().Add(bag->fileName, bag);
}

// The quest as the server adds it, with its tracking target in JSON.
inline CorvaGame::QuestDataManager::QuestPtr AddQuest(uint32_t id, const std::string& trackTarget,
                                                      uint32_t state = 3, uint64_t commitNpc = ElderId)
{
    auto& manager = CorvaGame::QuestDataManager::Instance();
    NetworkProtocol::QuestAddNtf notice;
    notice.quest = NetworkProtocol::QUEST_INFO::Create();
    notice.quest->task_id = id;
    notice.quest->task_type = 1;
    notice.quest->task_state = state;
    notice.quest->commit_npc = commitNpc;
    notice.quest->track_target = trackTarget;
    manager.OnRecv_QuestAddNtf(notice);
    for (const auto& quest : manager.GetAllQuestLst())
    {
        if (quest->task_id == id)
        {
            return quest;
        }
    }
    return nullptr;
}

class QuestFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::QuestDataManager::ResetInstanceForTests();
        CorvaGame::FightState::SetFighting(false);
        ClearRows();
        AddRows();
        self = OpenMapWithSelf(SelfId);
        ASSERT_NE(self, nullptr);
        self->Data()->SetNickName("阿明");
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_id, 3);
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_level, 25);
        self->Attribute()->Set(CorvaGame::Logic_define::role_attr::role_job, 2);
    }
    void TearDown() override
    {
        CorvaGame::QuestDataManager::ResetInstanceForTests();
        ClearRows();
        RoleServerFixture::TearDown();
    }

    static CorvaGame::QuestDataManager& Quests() { return CorvaGame::QuestDataManager::Instance(); }

    CorvaGame::Role* self = nullptr;
};

} // namespace QuestMarkupSupport
