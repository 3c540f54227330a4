// The appear notices through the role: the shape check, the equipment turned into model ids, and what
// the attribute and data elements take from a player notice.

#include "tests/game/role/RoleTestSupport.h"

#include "game/role/core/RoleAttribute.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleName.h"
#include "game/role/core/RoleWeapon.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/settings_game.h"
#include "tables/world.h"
#include "game/team/TeamDataManager.h"
#include "tests/game/team/TeamTestSupport.h"

namespace CorvaTest
{
namespace
{

using CorvaGame::eRoleType;
using CorvaGame::Role;
using role_attr = CorvaGame::Logic_define::role_attr;

constexpr uint64_t kSelf = 4294967297ull;
constexpr uint64_t kOther = 4294967298ull;
constexpr uint64_t kGuide = 3458764513820540929ull;

class RoleAppearTest : public RoleTest
{
protected:
    void SetUp() override
    {
        RoleTest::SetUp();
        auto player = std::make_shared<role>();
        player->Id = 1;
        player->Model = 2001;
        roleDataPool::Instance().Add(1, 1, player);
        auto guide = std::make_shared<npc>();
        guide->Id = 1;
        guide->Model = 1; // a role template: the guide holds a weapon
        guide->MScale = 150;
        npcDataPool::Instance().Add(1, guide);
        auto avatar = std::make_shared<AvatarModelConfig>();
        avatar->ID = 3003;
        AvatarModelConfigDataPool::Instance().Add(3003, avatar);
        // Item 5 looks the same on every role (model 77); item 6 only on template 1 (model 88).
        for (const auto& [id, role1, model1] : {std::tuple{5, 0, 77}, std::tuple{6, 1, 88}})
        {
            auto item = std::make_shared<::item>();
            item->Id = static_cast<uint16_t>(id);
            itemDataPool::Instance().Add(item->Id, item);
            auto equip = std::make_shared<item_equip>();
            equip->Id = item->Id;
            equip->Role1 = static_cast<uint16_t>(role1);
            equip->Model1 = static_cast<uint64_t>(model1);
            item_equipDataPool::Instance().Add(equip->Id, equip);
        }
    }
    void TearDown() override
    {
        for (CorvaFramework::IDataPool* pool : std::initializer_list<CorvaFramework::IDataPool*>{
                 &roleDataPool::Instance(), &npcDataPool::Instance(), &AvatarModelConfigDataPool::Instance(),
                 &itemDataPool::Instance(), &item_equipDataPool::Instance()})
        {
            pool->Clear();
        }
        RoleTest::TearDown();
    }

    static NetworkProtocol::PlayerAppearNtf::Ptr PlayerNotice(uint64_t guid, const std::string& name)
    {
        auto notice = NetworkProtocol::PlayerAppearNtf::Create();
        notice->player_guid = guid;
        notice->name = name;
        notice->role_id = 1;
        notice->level = 12;
        notice->sn = 5;
        notice->move_speed = 100;
        notice->weapon = 6;
        notice->hat = 5;
        notice->guild_name = "Harbour";
        notice->title_info = NetworkProtocol::TITLE_INFO::Create();
        notice->title_info->id = 3;
        notice->title_info->name = "Captain";
        return notice;
    }
};

TEST_F(RoleAppearTest, ShapeCheck)
{
    Role* player = registry.Add(eRoleType::Player, kOther);
    Role* npc = registry.Add(eRoleType::Npc, kGuide);
    const struct
    {
        const char* name;
        Role* role;
        uint16_t templateId;
        uint16_t shape;
        uint16_t shown;
    } cases[] = {
        {"0 takes the template's model", player, 1, 0, 2001},
        {"0 with no template row", npc, 9, 0, 5101},
        {"a shape the avatar table has", player, 1, 3003, 3003},
        {"a shape the avatar table lacks", player, 1, 3004, 5101},
    };
    for (const auto& c : cases)
    {
        c.role->SetTemplateID(c.templateId);
        EXPECT_EQ(c.role->CheckS2CShape(c.shape), c.shown) << c.name;
    }
}

TEST_F(RoleAppearTest, PlayerNoticeFillsAttributesAndData)
{
    // Team membership is the team manager's answer, from its team notices.
    CorvaGame::TeamDataManager::ResetInstanceForTests();
    CorvaGame::RegisterTeamServices();
    registry.Add(eRoleType::Player, kSelf, true);
    Role* other = registry.Add(eRoleType::Player, kOther);
    auto notice = PlayerNotice(kOther, "Wanderer");
    other->OnAppear(*notice);

    EXPECT_EQ(other->TemplateID(), 1);
    EXPECT_EQ(notice->shape, 2001);
    EXPECT_EQ(notice->hat, 77) << "an item shown alike on every role";
    EXPECT_EQ(notice->weapon, 88) << "an item with a model for this template";
    const CorvaGame::RoleAttribute& attribute = *other->Attribute();
    EXPECT_EQ(attribute.Get(role_attr::role_shape), 2001);
    EXPECT_EQ(attribute.Get(role_attr::role_sn), 1000005);
    EXPECT_EQ(attribute.Get(role_attr::role_level), 12);
    const CorvaGame::RoleData& data = *other->Data();
    EXPECT_EQ(data.NickName(), "Wanderer");
    EXPECT_EQ(data.GuildName(), "Harbour");
    EXPECT_EQ(data.GetCurrentTitleId(), 3);
    EXPECT_EQ(data.TitleName(), "Captain");
    EXPECT_EQ(other->Name()->ShownTitleName(), "Captain");
    EXPECT_EQ(data.GroupID(), kOther) << "not in the own team: its own group";

    CorvaGame::TeamDataManager::Instance().OnRecv_TeamNtf(
        *TeamTest::TeamNotice({{kSelf, "Me"}, {kOther, "Wanderer"}}));
    other->OnAppear(*PlayerNotice(kOther, "Wanderer"));
    EXPECT_EQ(other->Data()->GroupID(), kSelf) << "a team member joins the own group";

    CorvaGame::TeamDataManager::Instance().OnRecv_TeamNtf(*TeamTest::TeamNotice({}));
    other->OnAppear(*PlayerNotice(kOther, "Wanderer"));
    EXPECT_EQ(other->Data()->GroupID(), kOther) << "the team broken up: its own group again";
    CorvaGame::TeamDataManager::ResetInstanceForTests();
}

TEST_F(RoleAppearTest, AppearanceNoticeForAnUnknownRoleZeroesTheEquipment)
{
    Role* other = registry.Add(eRoleType::Player, kOther);
    other->SetTemplateID(1);
    for (const auto& [guid, hat, weapon] :
         {std::tuple{kOther, 77, 88}, std::tuple{uint64_t{4294967299ull}, 0, 0}})
    {
        auto notice = NetworkProtocol::RoleAppNtf::Create();
        notice->player_guid = guid;
        notice->hat = 5;
        notice->weapon = 6;
        other->OnRoleAppNtf(*notice);
        EXPECT_EQ(notice->hat, hat) << guid;
        EXPECT_EQ(notice->weapon, weapon) << guid;
        EXPECT_EQ(notice->shape, 2001) << guid;
    }
}

TEST_F(RoleAppearTest, NpcNoticeSetsTemplateScaleAndWeapon)
{
    Role* npc = registry.Add(eRoleType::Npc, kGuide);
    npc->RemoveElement<CorvaGame::RoleWeapon>();
    auto notice = NetworkProtocol::NPCAppearNtf::Create();
    notice->npc_guid = kGuide;
    notice->template_id = 1;
    notice->name = "Guide";
    npc->OnAppear(*notice);
    EXPECT_EQ(npc->TemplateID(), 1);
    EXPECT_NE(npc->Weapon(), nullptr) << "its model is a role template";
    EXPECT_FLOAT_EQ(npc->Data()->LogicScale(), 1.5f);
    EXPECT_EQ(npc->Data()->NickName(), "Guide");

    Role* player = registry.Add(eRoleType::Player, kOther);
    player->OnAppear(*notice);
    EXPECT_EQ(player->Data()->NickName(), "") << "an NPC notice means nothing to a player";
}

} // namespace
} // namespace CorvaTest
