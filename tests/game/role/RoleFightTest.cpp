// The fight view of a fight role once its model arrives: the selection marker over it, the model's scale
// by fighter kind with the plate's fight offset, and whether the plate shows the blood bar.

#include "tests/fixtures/GuiPictures.h"
#include "tests/framework/gui/FontTestSupport.h"
#include "tests/game/role/RoleNameFontSupport.h"
#include "tests/game/role/RoleTestSupport.h"

#include "framework/gui/GUITextElementServices.h"
#include "framework/gui/UIElement.h"
#include "framework/gui/controls/GUISprite.h"
#include "framework/model/ParticleCGameObject.h"
#include "game/role/core/FightState.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/RoleActionMagic.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleName.h"
#include "game/world/CameraPathGo.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/settings_framework.h"
#include "tables/skills.h"
#include "tables/world.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace RoleModelTesting;
using CorvaGame::FighterInfo;
using CorvaGame::FightState;
using CorvaGame::RoleFight;
using CorvaGame::TopName;

// Builds fight roles from hand-made fighter records and checks what their fight view makes of them
// once the model has loaded. The fixture fills the config tables and hands the fight state
// functions that read a session struct, so a test changes that struct or a table first and makes
// the fighter afterwards. The shared helper then runs frames until the model is there and the
// plate has worked off its queue, and only then are marker, scale and plate read. The last test
// needs no role and follows one fighter record through its pool.
constexpr int32_t kMarkerRes = 500;
constexpr float kHeight = 1.5f;

// Stands in for the fight session. The fight state reads these members at the moment it asks, so a
// change here takes effect without installing anything again.
struct Session
{
    bool performing = false;
    // Holds a fighter id, not a role guid: the marker test sets it to 5 to make the record with
    // fighter id 5 the own one.
    uint64_t playerSelfId = 0;
    uint8_t fightType = 0;
    // Also a fighter id; in the fight of type 8 the fighter with this id counts as the boss.
    uint32_t bossId = 0;
};

class RoleFightTest : public RoleNameFontFixture
{
protected:
    void SetUp() override
    {
        RoleNameFontFixture::SetUp();
        AddShadow();
        pictures.emplace();
        // The services are lent as a plain pointer to a fixture member, so teardown has to take
        // them back before the fixture goes.
        CorvaFramework::SetTextElementServices(&fonts);
        AddBundle(kMarkerRes, "Effect/Select", "Assets/Effect/select.template",
                  {{"template", "fx", "fx|ParticleSystem"}});
        // The marker is found in two hops: the effect id leads to this row, and the row's resource
        // key leads to the bundle added above. If the two keys differ, no marker can be loaded.
        auto marker = std::make_shared<ParticleCfg>();
        marker->Id = RoleFight::KeZhiEffectId;
        marker->ResKey = kMarkerRes;
        marker->Material = "/";
        ParticleCfgDataPool::Instance().Add(marker->Id, marker);
        // The row belongs to model id 1, the one these tests load. Both sides get the same height,
        // so a fighter's position has no influence on the plate's offset unless a test replaces
        // the row.
        auto range = std::make_shared<ModelRange>();
        range->ID = 1;
        range->RightPosHeight = kHeight;
        range->LeftPosHeight = kHeight;
        ModelRangeDataPool::Instance().Add(1, range);
        // The functions capture the fixture and read the session anew at each call. They must be
        // taken out again in teardown, since they would otherwise point into a destroyed fixture.
        FightState::SetSessionValues(
            {[this] { return session.performing; }, [this] { return session.playerSelfId; },
             [this] { return session.fightType; }, [this] { return session.fightType == 8; },
             [this] { return session.bossId; }});
    }

    void TearDown() override
    {
        // The shadow, the plates' pictures and font and the grey material are in place: no error here.
        EXPECT_EQ(log.Errors(), std::vector<std::string>{});
        FightState::SetSessionValues({});
        CorvaGame::IRoleRegistry::Uninstall(&registry);
        // Roles go while the tables, the pictures and the font services are still in place,
        // because clearing their elements may still reach for them.
        for (auto& role : roles)
        {
            Role::Delete(role);
        }
        roles.clear();
        petDataPool::Instance().Clear();
        monsterDataPool::Instance().Clear();
        guardDataPool::Instance().Clear();
        ParticleCfgDataPool::Instance().Clear();
        ModelRangeDataPool::Instance().Clear();
        RoleNameFontFixture::TearDown();
        // The fonts are withdrawn after the base teardown and the pictures released last, the
        // reverse of what the plates need while they live.
        CorvaFramework::SetTextElementServices(nullptr);
        pictures.reset();
    }

    // The last argument goes into the message's name_color field, which a fighter record takes
    // over as its scale in percent. The template id 700 is the key under which the level rows are
    // stored.
    static std::shared_ptr<FighterInfo> Record(uint16_t id, uint16_t pos, uint8_t type = 0,
                                               uint32_t scale = 0)
    {
        NetworkProtocol::FIGHTER_INFO info;
        info.fighter_id = id;
        info.pos = pos;
        info.type = type;
        info.name_color = scale;
        info.template_id = 700;
        info.hp = 100;
        info.hp_max = 100;
        return FighterInfo::Create(info);
    }

    // A fight role whose record is in place before its model arrives, with its plate's queue applied.
    Role* Fighter(const std::shared_ptr<FighterInfo>& record, const std::string& nick = "Foe")
    {
        Role* role = Add(eRoleType::Actor, 9000 + roles.size());
        role->Data()->SetNickName(nick);
        role->Fight()->SetFighterInfo(record);
        role->Model()->SetModel(1);
        EXPECT_TRUE(FrameUntil([&] { return role->Fight()->IsModelCompleted(); }));
        // Plate changes wait in a queue, so right after the model arrives the plate may still show
        // its earlier state. Reading it before the queue is empty would make the checks depend on
        // timing.
        EXPECT_TRUE(FrameUntil([&] { return role->Name()->IsInit() && role->Name()->QueuedCount() == 0; }));
        return role;
    }

    // A missing block or bar is reported as a failure of its own. Without that, a case that
    // expects a hidden bar would pass on a plate that has none.
    static bool BloodShown(const Role& role)
    {
        const auto block = role.Name()->TopElement(TopName::InFight);
        const auto blood = block != nullptr ? block->FindChild("bloodBg", true) : nullptr;
        EXPECT_NE(blood, nullptr);
        return blood != nullptr && blood->Visible();
    }

    // Fills one kind's table with rows for template 700, keyed by template and level. The scale is
    // a percentage in one byte, so 250 means 2.5 and 255 is the highest value.
    template <class Pool, class Row>
    static void LevelRows(Pool& pool, std::vector<std::pair<uint32_t, uint8_t>> rows)
    {
        for (const auto& [level, scale] : rows)
        {
            auto row = std::make_shared<Row>();
            row->Id = 700;
            row->Level = level;
            row->MScale = scale;
            pool.Add(700, level, row);
        }
    }

    // Optional, so that it can be made after the base setup and released after the base teardown
    // instead of living exactly as long as the fixture.
    std::optional<CorvaTest::PicturesInPlace> pictures;
    CorvaTest::InstantFonts fonts;
    CorvaTest::TestRoleRegistry registry;
    Session session;
};

// The renderer-saving call keeps the body renderer, a direct child of the model's object, under the model
// id once; the element is made before the model, so it stores no call on the model.
TEST_F(RoleFightTest, SavingTheSharedRendererKeepsTheModelsFirstSkinOncePerModelId)
{
    // The map is shared by all fighters and outlives a test, so it is emptied here and again at
    // the end.
    RoleFight::SharedRenderers().clear();
    Role* role = Fighter(Record(1, 2));
    EXPECT_FALSE(role->Model()->TempShdaerCall()) << "the fight view is initialised before the model exists";
    role->Fight()->SaveSharedRenderer();
    RoleFight::SharedRendererMap& kept = RoleFight::SharedRenderers();
    ASSERT_EQ(kept.count(1), 1u);
    ASSERT_NE(kept.at(1).Get(), nullptr);
    EXPECT_EQ(kept.at(1)->GetSceneObject().Name(), "role");
    EXPECT_EQ(kept.at(1)->GetSceneObject().Parent(), role->Model()->Go()->Go());

    // A copy of the kept handle, to tell below whether the second fighter's call replaced the
    // entry.
    const auto first = kept.at(1);
    // The helper gives this fighter model id 1 as well, so its call meets an entry that already
    // exists.
    Role* second = Fighter(Record(2, 102));
    second->Fight()->SaveSharedRenderer();
    EXPECT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.at(1), first) << "a model id already kept keeps its renderer";
    kept.clear();
}

// Separates a marker that is made but hidden from one that is not made at all. Performing, the own
// fighter and auto-fight are each enough to hide it, while a fighter of group 3 gets none.
TEST_F(RoleFightTest, TheMarkerIsMadeUnderTheModelAndHiddenAtOnceWhenNobodyMayPickIt)
{
    struct Case
    {
        const char* what;
        uint16_t group;
        bool performing;
        bool ownFighter;
        bool autoFight;
        bool made;
        bool shown;
    };
    const Case cases[] = {
        {"an enemy while choosing", 1, false, false, false, true, true},
        {"while a bout is shown", 1, true, false, false, true, false},
        {"the own fighter", 1, false, true, false, true, false},
        {"the own auto-fight on", 1, false, false, true, true, false},
        {"a fighter of group 3", 3, false, false, false, false, false},
    };
    Role* self = registry.Add(eRoleType::Player, 4294967297ull, true);
    // Auto-fight is a switch on the own player's role, so the registry holding that role must be
    // installed before the first fighter is made.
    CorvaGame::IRoleRegistry::Install(&registry);
    for (const Case& c : cases)
    {
        session.performing = c.performing;
        self->Data()->SetAutoFightData_Switch(c.autoFight);
        auto record = Record(5, 101);
        record->group_index = c.group;
        // The record has fighter id 5. A session id of 5 makes it the own fighter, and 1 makes it
        // somebody else's.
        session.playerSelfId = c.ownFighter ? 5 : 1;
        Role* role = Fighter(record, "Foe");
        RoleFight& fight = *role->Fight();
        ASSERT_EQ(fight.keZhiEffect != nullptr, c.made) << c.what;
        if (!c.made)
        {
            // Asking to show a marker that was not made must neither fail nor create one.
            fight.SetKeZhiEffectVisible(true);
            EXPECT_EQ(fight.keZhiEffect, nullptr) << c.what;
            continue;
        }
        // The key is the nickname with a fixed ending: "Foe" gives "FoeCanSelect".
        EXPECT_EQ(fight.keZhiEffect->Key(), "FoeCanSelect") << c.what;
        EXPECT_EQ(fight.keZhiEffect->Parent(), role->Model()->Go()) << c.what;
        EXPECT_EQ(fight.keZhiEffect->Active(), c.shown) << c.what;
        // The setter obeys its argument alone. It can show the marker while a bout runs or hide
        // one that may be picked, since the rules above apply when the marker is made.
        fight.SetKeZhiEffectVisible(!c.shown);
        EXPECT_EQ(fight.keZhiEffect->Active(), !c.shown) << c.what;
    }
}

TEST_F(RoleFightTest, AnEffectAddedBeforeTheModelFollowsItOnceItArrivesAndTheCameraPathGoesWithTheElement)
{
    Role* role = Add(eRoleType::Actor, 9100);
    role->Data()->SetNickName("Foe");
    // This element holds the effects that follow a role; the count checked below shows that the
    // effect added through the fight view ends up here.
    auto* magic = role->AddElement<CorvaGame::RoleActionMagic>();
    ASSERT_NE(magic, nullptr);
    role->Fight()->SetFighterInfo(Record(5, 101));
    auto fx = CorvaFramework::ParticleCGameObject::CreateParticle("hit", "", nullptr);
    // A start far from the role: if the effect did not follow, it would still stand at 9, 9, 9 and
    // miss the expected place.
    fx->LocalPosition({9, 9, 9});
    role->Fight()->AddEffect("hit", fx, {0, 1, 0}, -1, false);
    ASSERT_EQ(magic->UpdateEffects().Count(), 1);
    role->Model()->SetModel(1);
    ASSERT_TRUE(FrameUntil([&] { return role->Fight()->IsModelCompleted(); }));
    // The model moves after loading, so a single placement at the moment of attachment would not
    // be enough; the frame that follows has to carry the effect along.
    role->Model()->SetLocalPosition({3, 0, 1});
    Frame();
    const Platform::Engine::Vector3 at = role->Model()->Go()->LocalPosition();
    // The expected place is the model's position plus the offset {0, 1, 0} given when the effect
    // was added. The height of the model plays no part, because the last argument of that call was
    // false.
    EXPECT_NEAR(fx->LocalPosition().x, at.x, 1e-4);
    EXPECT_NEAR(fx->LocalPosition().y, at.y + 1.0f, 1e-4);
    EXPECT_NEAR(fx->LocalPosition().z, at.z, 1e-4);

    // An effect added once the model is there follows at once and needs no second attachment.
    auto later = CorvaFramework::ParticleCGameObject::CreateParticle("aura", "", nullptr);
    role->Fight()->AddEffect("aura", later, {}, -1, false);
    Frame();
    EXPECT_NEAR(later->LocalPosition().x, at.x, 1e-4);

    // Making a path takes one from the pool if there is one, and clearing returns it. With 3 idle
    // the count goes 3, 2, 3; with none it goes 0, 0, 1. Hence the larger of the old count and 1.
    const int idle = CorvaGame::CameraPathGo::IdleCount();
    role->Fight()->CameraPath = CorvaGame::CameraPathGo::Create(0, nullptr);
    role->Fight()->OnClear();
    EXPECT_EQ(role->Fight()->CameraPath, nullptr);
    EXPECT_EQ(CorvaGame::CameraPathGo::IdleCount(), std::max(idle, 1)) << "the path went back to its pool";
}

// An effect that rises with the model takes the height of the fighter's side, set before it is attached.
TEST_F(RoleFightTest, AnEffectAddedBeforeTheModelRisesByTheHeightOfTheFightersSide)
{
    struct Case
    {
        const char* name;
        uint16_t pos;
        float height;
    };
    // The side follows from the position: 3 is on the own side and takes the right height, 1.5,
    // while 101 is an enemy and takes the left one, 2.5.
    const Case cases[] = {{"our side", 3, kHeight}, {"the enemy side", 101, 2.5f}};
    auto range = std::make_shared<ModelRange>();
    range->ID = 1;
    range->RightPosHeight = kHeight;
    range->LeftPosHeight = 2.5f;
    // Setup has already stored a row for model 1 with equal heights. It is cleared so that the row
    // with two different heights is the one found.
    ModelRangeDataPool::Instance().Clear();
    ModelRangeDataPool::Instance().Add(1, range);
    uint64_t id = 9200;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Role* role = Add(eRoleType::Actor, id++);
        role->Data()->SetNickName("Foe");
        auto* magic = role->AddElement<CorvaGame::RoleActionMagic>();
        ASSERT_NE(magic, nullptr);
        role->Fight()->SetFighterInfo(Record(5, c.pos));
        auto fx = CorvaFramework::ParticleCGameObject::CreateParticle("rise", "", nullptr);
        // The final true makes the effect rise with the model. If the height were not yet known
        // when the waiting effect is attached, the effect would stay at the offset alone.
        role->Fight()->AddEffect("rise", fx, {0, 1, 0}, -1, true);
        role->Model()->SetModel(1);
        ASSERT_TRUE(FrameUntil([&] { return role->Fight()->IsModelCompleted(); }));
        Frame();
        EXPECT_FLOAT_EQ(role->Model()->ModelHeight(), c.height);
        const Platform::Engine::Vector3 at = role->Model()->Go()->LocalPosition();
        // Offset and height add up: 1.0 + 1.5 = 2.5 above the model for the own side and 1.0 + 2.5
        // = 3.5 for the enemy side.
        EXPECT_NEAR(fx->LocalPosition().y, at.y + 1.0f + c.height, 1e-4);
    }
}

TEST_F(RoleFightTest, TheMarkerGoesWithTheModelAndWithTheElement)
{
    Role* role = Fighter(Record(5, 101));
    // The test keeps its own reference, so the marker can still be asked whether it was destroyed
    // after the fight view has let go of it.
    const auto marker = role->Fight()->keZhiEffect;
    ASSERT_NE(marker, nullptr);
    // The message is sent by hand, so the fight view's reaction is tested without unloading the
    // model itself.
    role->SendInternalMessage(eRoleEleInternalMessage::DestroyModel, "");
    EXPECT_EQ(role->Fight()->keZhiEffect, nullptr);
    EXPECT_TRUE(marker->IsDestroy());

    role->SendInternalMessage(eRoleEleInternalMessage::ModelLoadCompleted, "");
    const auto again = role->Fight()->keZhiEffect;
    ASSERT_NE(again, nullptr) << "a new model makes a new marker";
    // A second arrival with no destroy message in between: the marker already there has to be
    // destroyed first, or two would hang under the model.
    role->SendInternalMessage(eRoleEleInternalMessage::ModelLoadCompleted, "");
    EXPECT_TRUE(again->IsDestroy()) << "replaced, not left behind";
    const auto last = role->Fight()->keZhiEffect;
    role->Clear();
    EXPECT_TRUE(last->IsDestroy()) << "cleared with the element";
}

// Scales are percentages: players take theirs from the record, and pets, monsters and guards from
// their level rows. A scale of 0 or an unknown kind leaves the model as it is.
TEST_F(RoleFightTest, TheModelTakesItsKindsScaleAndThePlateMovesWithIt)
{
    struct Case
    {
        const char* what;
        uint8_t type;
        uint32_t recordScale;
        std::vector<std::pair<uint32_t, uint8_t>> rows;
        // None: the model keeps its scale.
        std::optional<float> scale;
        Platform::Engine::Vector3 offset;
    };
    // The plate's height grows with the scale: at 150 it is 1.5 * 1.5 + 0.1 = 2.35. At 80 it does
    // not sink below the plain 1.5 + 0.1. In the rows with scale 2.0 and 2.5 a fixed lift of 1.2
    // replaces the growth and the plate moves by -2.2 in z, so 250 gives 1.5 + 1.2 + 0.1 = 2.8.
    const std::vector<Case> cases = {
        {"a player at 250", 0, 250, {}, 2.5f, {0.0f, kHeight + 1.2f + 0.1f, -2.2f}},
        {"a player at 0", 0, 0, {}, std::nullopt, {0.0f, kHeight + 0.1f, 0.0f}},
        {"a player at 150", 0, 150, {}, 1.5f, {0.0f, 1.5f * kHeight + 0.1f, 0.0f}},
        {"a player at 80", 0, 80, {}, 0.8f, {0.0f, kHeight + 0.1f, 0.0f}},
        {"a pet: the first row above level 1",
         1,
         0,
         {{1, 250}, {2, 120}, {3, 200}},
         1.2f,
         {0.0f, 1.2f * kHeight + 0.1f, 0.0f}},
        {"a pet with only level 1", 1, 0, {{1, 250}}, std::nullopt, {0.0f, kHeight + 0.1f, 0.0f}},
        {"a monster", 2, 0, {{2, 200}}, 2.0f, {0.0f, kHeight + 1.2f + 0.1f, -2.2f}},
        {"a guard", 3, 0, {{5, 130}}, 1.3f, {0.0f, 1.3f * kHeight + 0.1f, 0.0f}},
        {"another kind", 7, 300, {}, std::nullopt, {0.0f, kHeight + 0.1f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        // The cases share template 700, so rows left from an earlier one would be found again and
        // give the wrong scale.
        petDataPool::Instance().Clear();
        monsterDataPool::Instance().Clear();
        guardDataPool::Instance().Clear();
        if (c.type == 1)
        {
            LevelRows<petDataPool, pet>(petDataPool::Instance(), c.rows);
        }
        else if (c.type == 2)
        {
            LevelRows<monsterDataPool, monster>(monsterDataPool::Instance(), c.rows);
        }
        else if (c.type == 3)
        {
            LevelRows<guardDataPool, guard>(guardDataPool::Instance(), c.rows);
        }
        Role* role = Fighter(Record(5, 1, c.type, c.recordScale));
        // 1.0 stands for a model whose scale was not changed.
        EXPECT_FLOAT_EQ(role->Model()->LastSetScale(), c.scale.value_or(1.0f)) << c.what;
        const Platform::Engine::Vector3 offset = role->Name()->InFightOffset();
        EXPECT_FLOAT_EQ(offset.x, c.offset.x) << c.what;
        EXPECT_FLOAT_EQ(offset.y, c.offset.y) << c.what;
        EXPECT_FLOAT_EQ(offset.z, c.offset.z) << c.what;
        EXPECT_NE(role->Name()->TopElement(TopName::InFight), nullptr) << c.what << ": the in-fight block";
    }
}

// Two separate rules hide the bar. In fights of type 5 and 11 the setting "0" hides it for
// fighters off the own side, viewers included. In type 8 it is hidden for the fighter whose id is
// the boss id.
TEST_F(RoleFightTest, TheBloodBarFollowsTheFightTypeTheSideAndTheWorldBoss)
{
    struct Case
    {
        const char* what;
        uint8_t fightType;
        uint16_t pos;
        // None: no "EnemyBloodVisible" row.
        std::optional<std::string> setting;
        uint32_t bossId;
        bool shown;
    };
    // A missing setting acts like "1" and shows the bar. The setting does not reach types 0, 4 and
    // 8: the last row has "0" and an enemy, yet the bar is shown because its id 5 is not the boss
    // id 6.
    const std::vector<Case> cases = {
        {"type 5, an enemy, setting 0", 5, 101, "0", 0, false},
        {"type 5, a viewer, setting 0", 5, 201, "0", 0, false},
        {"type 5, the own side, setting 0", 5, 1, "0", 0, true},
        {"type 5, an enemy, setting 1", 5, 101, "1", 0, true},
        {"type 5, an enemy, no setting", 5, 101, std::nullopt, 0, true},
        {"type 11, an enemy, setting 0", 11, 155, "0", 0, false},
        {"type 0, an enemy, setting 0", 0, 101, "0", 0, true},
        {"type 4, an enemy, setting 0", 4, 101, "0", 0, true},
        {"type 8, the world boss", 8, 101, "0", 5, false},
        {"type 8, another enemy", 8, 102, "0", 6, true},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so that a case without a setting does not find the row of the one
        // before.
        GameGlobalConfigDataPool::Instance().Clear();
        if (c.setting)
        {
            auto row = std::make_shared<GameGlobalConfig>();
            row->ID = "EnemyBloodVisible";
            row->Value = *c.setting;
            GameGlobalConfigDataPool::Instance().Add(row->ID, row);
        }
        // The session and the setting must be in place before the fighter is made, as the bar is
        // decided while its plate is built up.
        session.fightType = c.fightType;
        session.bossId = c.bossId;
        Role* role = Fighter(Record(5, c.pos));
        EXPECT_EQ(BloodShown(*role), c.shown) << c.what;
    }
}

TEST_F(RoleFightTest, ThePlateShowsHpAndTheCommandTips)
{
    Role* role = Fighter(Record(5, 101));
    CorvaGame::RoleName& plate = *role->Name();
    const auto block = plate.TopElement(TopName::InFight);
    ASSERT_NE(block, nullptr);
    // The search returns a general element. The cast gives null for a missing child as well as for
    // one of another type, and the checks below catch both.
    const auto slider =
        std::dynamic_pointer_cast<CorvaFramework::GUISprite>(block->FindChild("bloodSlider", true));
    const auto tip =
        std::dynamic_pointer_cast<CorvaFramework::GUISprite>(block->FindChild("inPrepare", true));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(tip, nullptr);
    plate.ShowHp(30, 120);
    // The plate applies its changes with the next frame, so each call is followed by one before
    // the result is read.
    Frame();
    EXPECT_FLOAT_EQ(slider->ImageFillAmount(), 0.25f);
    // A maximum of 0 must not be divided by; the bar is simply empty. With 120 as the maximum, 30
    // gives 0.25.
    plate.ShowHp(30, 0);
    Frame();
    EXPECT_FLOAT_EQ(slider->ImageFillAmount(), 0.0f) << "no maximum shows an empty bar";

    struct Tip
    {
        CorvaGame::eTipsType type;
        const char* sprite;
    };
    const Tip tips[] = {{CorvaGame::eTipsType::IN_PREPARE, "1800304010"},
                        {CorvaGame::eTipsType::OffLine, "1800304030"},
                        {CorvaGame::eTipsType::MISS, "1800304020"},
                        {CorvaGame::eTipsType::ACT_FAILED, "1800307040"}};
    // All tips share one sprite element, so each call has to swap the picture of the tip shown
    // before it.
    for (const Tip& t : tips)
    {
        plate.ShowTipsInfo(t.type);
        Frame();
        EXPECT_TRUE(tip->Visible()) << t.sprite;
        EXPECT_EQ(tip->SpriteName(), t.sprite);
    }
    // This type has no picture of its own: it ends the tip and hides the element.
    plate.ShowTipsInfo(CorvaGame::eTipsType::Finish);
    Frame();
    EXPECT_FALSE(tip->Visible());
}

} // namespace

// A record goes back to its pool cleared but for its die type, once; a record taken again is alive and in use.
TEST(FighterInfoPool, ARecordComesBackClearedButForItsDieTypeAndIsTakenAgainAlive)
{
    NetworkProtocol::FIGHTER_INFO info;
    info.fighter_id = 7;
    info.pos = 101;
    info.name = "Foe";
    info.weapon_effect = "glow";
    info.hp = 80;
    info.name_color = 120;
    std::shared_ptr<FighterInfo> record = FighterInfo::Create(info);
    EXPECT_EQ(record->die_type, -1);
    EXPECT_TRUE(record->is_using);
    EXPECT_EQ(record->scale, 120u);
    // A null message is ignored and leaves the record as it was.
    record->SetInfo(nullptr);
    EXPECT_EQ(record->name, "Foe");

    // A value other than the starting -1, so that it can be seen both to survive the return to the
    // pool and to be reset when the record is taken again.
    record->die_type = 4;
    const int idle = FighterInfo::IdleCount();
    FighterInfo::Destroy(record);
    // The second return must change nothing. If the record were stored twice, two later fighters
    // could be given the same one.
    FighterInfo::Destroy(record);
    EXPECT_EQ(FighterInfo::IdleCount(), idle + 1);
    EXPECT_FALSE(record->is_using);
    EXPECT_EQ(record->fighter_id, 0);
    EXPECT_EQ(record->pos, 0);
    EXPECT_EQ(record->hp, 0u);
    EXPECT_EQ(record->scale, 0u);
    EXPECT_TRUE(record->name.empty());
    EXPECT_TRUE(record->weapon_effect.empty());
    EXPECT_EQ(record->die_type, 4);

    // A plain pointer, used just to compare addresses: it shows that the pool hands out the same
    // object again without itself keeping that object alive.
    const FighterInfo* kept = record.get();
    record.reset();
    info.fighter_id = 8;
    const std::shared_ptr<FighterInfo> again = FighterInfo::Create(info);
    EXPECT_EQ(again.get(), kept);
    EXPECT_EQ(again->fighter_id, 8);
    // The die type left at 4 by the pool is set back on taking, so a reused record does not start
    // out as a dead fighter.
    EXPECT_EQ(again->die_type, -1);
    EXPECT_TRUE(again->is_using);
    // Returned at the end, so the pool holds the record again for whoever asks next.
    FighterInfo::Destroy(again);
}
