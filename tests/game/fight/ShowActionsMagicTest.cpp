// The effect show action on real fight roles: where each placement kind puts the effect and who holds it,
// the key that a later removal finds, icons that outlive the action, the effect id 0, the host's fight
// buffs, the life given to the effect unscaled while the action's own life runs at the fight speed, the
// layer, the effect lists of the session, and the missing host, view and target.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/LayerModule.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "framework/model/ModelPool.h"
#include "framework/model/ParticleCGameObject.h"
#include "game/fight/ActionGroup.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/BattleManager.h"
#include "game/fight/ShowActions.h"
#include "game/role/core/Role.h"
#include "game/role/core/RoleActionMagic.h"
#include "game/role/core/RoleCamera.h"
#include "game/role/core/RoleData.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleModel.h"
#include "game/world/CameraPathGo.h"
#include "game/world/scene/SceneDefine.h"
#include "platform/engine/Camera.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/FightSessionTestSupport.h"
#include "tests/game/role/RoleModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;
using Key = CorvaGame::eParameter;
using CorvaFramework::CDebug;
using Platform::Engine::Vector3;
using Coord = ShowActionMagic::MagicCoord;

// Compares axis by axis with a tolerance, because the expected places come from float sums and a
// division by SCALE_Z that need not match to the last bit.
void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// One parameter of an action: an int, a float or a bool.
struct P
{
    // Exactly one of the three values below must be set. Start tests the int, then the float, and
    // takes the bool without a test, so an entry with none set would read an empty optional.
    Key key;
    std::optional<int> i;
    std::optional<float> f;
    std::optional<bool> b;
};
// The three makers fix the kind of the parameter as well as its value. That matters since the
// action checks kinds: an int 1 for IsAdd is not accepted as true.
P I(Key key, int value)
{
    return {key, value, {}, {}};
}
P F(Key key, float value)
{
    return {key, {}, value, {}};
}
P B(Key key, bool value)
{
    return {key, {}, {}, value};
}

// Each call of Start makes a control of its own and keeps it, so effects and actions from several
// calls live side by side on the same fighters. Tests that count effects therefore remove the
// RoleActionMagic element in between.
class ShowActionsMagicTest : public FightSessionTesting::FightSessionFixture
{
protected:
    // The controls go first, while the fighters and the session that their actions refer to still
    // exist. The static fight speed is put back for the next test.
    void TearDown() override
    {
        controls.clear();
        FightDataManager::SetFightSpeed(1.0f);
        FightSessionFixture::TearDown();
    }
    // Own fighters 1 (site 1) and 2 (site 2), the enemy 101 (site 101).
    bool Enter() { return BeginWithThreeFighters(); }
    static Role* Fighter(uint32_t id) { return BattleManager::Instance().GetRoleByBattleID(id); }
    // The fighter must exist, as it is dereferenced here. The result is null while nothing has
    // given the fighter this element.
    static RoleActionMagic* Magic(uint32_t id) { return Fighter(id)->Ele<RoleActionMagic>(); }

    // A started effect action on `host` (none: no host).
    ShowActionMagic* Start(Role* host, const std::vector<P>& params)
    {
        Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
        auto* action = control->AddGroup()->AddAction<ShowActionMagic>();
        // SetHost is skipped altogether for a null host, which is how a test gets an action
        // without one.
        if (host != nullptr)
        {
            action->SetHost(host);
        }
        for (const P& p : params)
        {
            if (p.i)
            {
                action->SetParameter(p.key, *p.i);
            }
            else if (p.f)
            {
                action->SetParameter(p.key, *p.f);
            }
            else
            {
                action->SetParameter(p.key, *p.b);
            }
        }
        // Everything is set before this call, since the action places its effect during Start and
        // the tests read it without a step.
        control->Start();
        // Keeping the control keeps the action alive, so the returned pointer can be read until
        // TearDown. If the control went out of scope here, the pointer would be left to a released
        // action.
        controls.push_back(std::move(control));
        return action;
    }
    // A battle id without a fighter gives a null host. A literal nullptr picks the overload above,
    // because it does not convert to an integer.
    ShowActionMagic* Start(uint32_t host, const std::vector<P>& params)
    {
        return Start(Fighter(host), params);
    }
    // This is also true for an action that has not been started, so it says something just for the
    // ones that Start returns.
    static bool Ended(const CAction& action) { return action.State() != eActionState::Running; }

    std::vector<Pooled<ActionsControl>> controls;
};

TEST_F(ShowActionsMagicTest, EachPlacementKindPutsTheEffectAndGivesItToItsHolder)
{
    ASSERT_TRUE(Enter());
    // Fighter 2 is moved off its site, so that a target's site and its current position are
    // different places and the two target cases can be told apart.
    Fighter(2)->Model()->SetLocalPosition({-990.0f, 0.0f, -1004.0f});
    const Vector3 site101 = Session().GetPositionBySitePos(101);
    // The expected z of a fighter's place is divided by this scale, while the fixed centres below
    // are used as they are. The offsets are added after the division and are not scaled.
    const float scaleZ = SceneDefine::SCALE_Z;
    const Vector3 host1{Fighter(1)->Model()->LocalPositionX(), 0.0f, Fighter(1)->Model()->LocalPositionZ()};
    // Offsets x 1, y 2, h 3 and a yaw of 10: o = (1, 3, 2) for ours and (-1, 3, -2) for the enemy's.
    const Vector3 ours{1.0f, 3.0f, 2.0f};
    // For the enemy x and z change sign and the height stays, which is half a turn about the
    // vertical axis. The yaw turns with it: 10 + 180 = 190.
    const Vector3 theirs{-1.0f, 3.0f, -2.0f};
    struct Case
    {
        const char* what;
        uint32_t host;
        Coord coord;
        std::vector<P> extra;
        std::optional<Vector3> position; // none: not checked (held by a follower)
        std::optional<float> yaw;        // none: not set (an icon)
        // An effect may be in two of these at once: the head case is both held and following, so
        // it expects 1, 1, 0.
        int placed, following, icons;    // entries of the host's element
    };
    // The cases are read before any frame, so a bullet is still at its host. Bullets take neither
    // the offsets nor the yaw, hence the plain host place and 0. With a target a bullet counts as
    // following, without one as placed. Target 0 adds no site, which leaves just the offsets, as
    // for the corners. "Our centre" is seen from the host: for 101 it is ENEMY_CENTER_POS.
    const std::vector<Case> cases{
        {"target site",
         1,
         Coord::eMC_TARGET,
         {I(Key::Target, 101)},
         Vector3{site101.x, 0.0f, site101.z / scaleZ} + ours,
         10.0f,
         1,
         0,
         0},
        {"target current position",
         1,
         Coord::eMC_TARGET,
         {I(Key::Target, 2), B(Key::IsUseCurrentPos, true)},
         Vector3{-990.0f, 0.0f, -1004.0f / scaleZ} + ours,
         10.0f,
         1,
         0,
         0},
        {"target 0 stays where made", 1, Coord::eMC_TARGET, {}, ours, 10.0f, 1, 0, 0},
        {"self follows the host", 1, Coord::eMC_SELF, {}, std::nullopt, 10.0f, 0, 1, 0},
        {"our centre for ours",
         1,
         Coord::eMC_OUR_CENTER,
         {},
         SceneDefine::OUR_CENTER_POS + ours,
         10.0f,
         1,
         0,
         0},
        {"our centre for the enemy",
         101,
         Coord::eMC_OUR_CENTER,
         {},
         SceneDefine::ENEMY_CENTER_POS + theirs,
         190.0f,
         1,
         0,
         0},
        {"enemy centre for ours",
         1,
         Coord::eMC_ENEMY_CENTER,
         {},
         SceneDefine::ENEMY_CENTER_POS + ours,
         10.0f,
         1,
         0,
         0},
        {"enemy centre for the enemy",
         101,
         Coord::eMC_ENEMY_CENTER,
         {},
         SceneDefine::OUR_CENTER_POS + theirs,
         190.0f,
         1,
         0,
         0},
        {"centre", 101, Coord::eMC_CENTER, {}, SceneDefine::FIGHT_SCENE_CENTER_POS + theirs, 190.0f, 1, 0, 0},
        {"bullet flies to its target",
         1,
         Coord::eMC_BULLET,
         {I(Key::Target, 101)},
         Vector3{host1.x, 0.0f, host1.z / scaleZ},
         0.0f,
         0,
         1,
         0},
        {"bullet without target stays at the host",
         1,
         Coord::eMC_BULLET,
         {},
         Vector3{host1.x, 0.0f, host1.z / scaleZ},
         0.0f,
         1,
         0,
         0},
        {"self head follows and is held", 1, Coord::eMC_SELF_HEAD, {}, std::nullopt, 10.0f, 1, 1, 0},
        {"corner", 1, Coord::eMC_LEFT_TOP, {}, ours, 10.0f, 1, 0, 0},
        {"other corner for the enemy", 101, Coord::eMC_RIGHT_BOTTOM, {}, theirs, 190.0f, 1, 0, 0},
        {"icon", 1, Coord::eMC_ICON_MAGIC, {}, std::nullopt, std::nullopt, 0, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<P> params{I(Key::MagicId, 501),  I(Key::CoordType, static_cast<int>(c.coord)),
                              F(Key::OffsetX, 1.0f), F(Key::OffsetY, 2.0f),
                              F(Key::OffsetH, 3.0f), F(Key::AngleOffsetY, 10.0f)};
        params.insert(params.end(), c.extra.begin(), c.extra.end());
        ShowActionMagic* action = Start(c.host, params);
        EXPECT_TRUE(Ended(*action)) << "no life: it ends at once";
        const auto effect = action->EffectGo();
        // The effect outlives its action: the action has already ended, yet the object is there to
        // be measured.
        ASSERT_NE(effect, nullptr);
        if (c.position)
        {
            ExpectNear(effect->LocalPosition(), *c.position);
        }
        if (c.yaw)
        {
            ExpectNear(effect->LocalEulerAngles(), {0.0f, *c.yaw, 0.0f});
        }
        RoleActionMagic* magic = Magic(c.host);
        ASSERT_NE(magic, nullptr);
        EXPECT_EQ(magic->Effects().Count(), c.placed);
        EXPECT_EQ(magic->UpdateEffects().Count(), c.following);
        EXPECT_EQ(static_cast<int>(magic->FontEffects().size()), c.icons);
        // Cases share hosts, so the element is removed with its effects. Otherwise the counts of
        // the next case on this fighter would include this one.
        Fighter(c.host)->RemoveElement<RoleActionMagic>();
    }
}

TEST_F(ShowActionsMagicTest, AFollowCameraEffectHangsOnThePathsCameraOnceLoadedElseOnTheOwnCamera)
{
    ASSERT_TRUE(Enter());
    RoleFight* fight = Fighter(1)->Fight();
    const std::vector<P> params{I(Key::MagicId, 501),
                                I(Key::CoordType, static_cast<int>(Coord::eMC_FOLLOW_CAMERA)),
                                F(Key::OffsetX, 1.0f), F(Key::OffsetY, 2.0f), F(Key::OffsetH, 3.0f)};

    // A path still loading: the effect is held, and follows nothing yet.
    fight->CameraPath = CameraPathGo::Create(0, nullptr);
    // No frame runs between creating the path and this start, so the path has no object yet and
    // the effect has no camera to hang on. It is still placed, giving 1 and 0.
    ShowActionMagic* waiting = Start(1, params);
    EXPECT_EQ(Magic(1)->Effects().Count(), 1);
    EXPECT_EQ(Magic(1)->UpdateEffects().Count(), 0);
    // The path is destroyed and cleared so that the next start falls back to the role's own
    // camera, and the element is removed so that the counts begin at 0 again.
    fight->CameraPath->Destroy();
    fight->CameraPath = nullptr;
    Fighter(1)->RemoveElement<RoleActionMagic>();
    EXPECT_TRUE(Ended(*waiting));

    // Without a path, the own role's camera when it has one.
    const bool ownCamera = self->Camera() != nullptr && self->Camera()->RoleCam() != nullptr;
    Start(1, params);
    EXPECT_EQ(Magic(1)->UpdateEffects().Count(), ownCamera ? 1 : 0);
    EXPECT_EQ(Magic(1)->Effects().Count(), 1);
}

TEST_F(ShowActionsMagicTest, TheSameKeyAddedTwiceReplacesTheFirstAndARemovalWithTheSameParametersStopsIt)
{
    ASSERT_TRUE(Enter());
    // The centre effect is kept among the placed ones and the self effect among the following
    // ones, so both stores are tried for replacement and removal.
    for (const Coord coord : {Coord::eMC_CENTER, Coord::eMC_SELF})
    {
        SCOPED_TRACE(static_cast<int>(coord));
        const std::vector<P> params{I(Key::MagicId, 501), I(Key::SkillID, 3), I(Key::Target, 101),
                                    I(Key::CoordType, static_cast<int>(coord))};
        // Both starts build the same key. The second must destroy the first effect at once, or it
        // would stay in the scene with no key left to find it by.
        const auto first = Start(1, params)->EffectGo();
        const auto second = Start(1, params)->EffectGo();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_TRUE(first->IsDestroy());
        EXPECT_FALSE(second->IsDestroy());
        RoleActionMagic* magic = Magic(1);
        // The key is joined without separators: 1, Effect, the skill 3, a 0, the effect id 501 and
        // the target 101. A removal has to rebuild this text, so a change to one of these
        // parameters misses the effect.
        const std::string full = "1Effect30501101";
        if (coord == Coord::eMC_SELF)
        {
            EXPECT_EQ(magic->UpdateEffects().KeysSnapshot(), std::vector<std::string>{full});
        }
        else
        {
            EXPECT_EQ(magic->Effects().KeysSnapshot(), std::vector<std::string>{full});
        }

        // Another target is another key: the removal leaves the effect.
        std::vector<P> other = params;
        // Index 2 is the Target entry of params, so the order in that list matters. With 102 the
        // key ends in 102 and matches nothing; the action ends all the same.
        other[2] = I(Key::Target, 102);
        other.push_back(B(Key::IsAdd, false));
        EXPECT_TRUE(Ended(*Start(1, other)));
        EXPECT_FALSE(second->IsDestroy());
        std::vector<P> removal = params;
        removal.push_back(B(Key::IsAdd, false));
        EXPECT_TRUE(Ended(*Start(1, removal)));
        // The sum covers both stores, whichever one this pass used, and shows that the fighter is
        // empty again for the next pass.
        EXPECT_EQ(magic->Effects().Count() + magic->UpdateEffects().Count(), 0);
        EXPECT_TRUE(second->IsDestroy());
    }
}

TEST_F(ShowActionsMagicTest, AnIconStaysAfterItsTimedActionAndGoesWithAnIconRemoval)
{
    ASSERT_TRUE(Enter());
    const int icon = static_cast<int>(Coord::eMC_ICON_MAGIC);
    ShowActionMagic* action =
        Start(1, {I(Key::MagicId, 601), I(Key::CoordType, icon), I(Key::LifeTime, 2000)});
    EXPECT_FALSE(Ended(*action));
    // Frames of 125 ms.
    Advance(1875);
    EXPECT_FALSE(Ended(*action));
    Advance(125);
    EXPECT_TRUE(Ended(*action));
    // Icons are keyed by the effect id alone, without the skill or target that the keys of placed
    // effects carry.
    EXPECT_EQ(Magic(1)->FontEffectKeys(), std::vector<std::string>{"601"});
    const auto effect = action->EffectGo();
    ASSERT_NE(effect, nullptr);
    EXPECT_FALSE(effect->IsDestroy());

    // A removal of another kind looks among the placed effects and leaves the icon.
    EXPECT_TRUE(Ended(*Start(1, {I(Key::MagicId, 601), B(Key::IsAdd, false)})));
    EXPECT_EQ(Magic(1)->FontEffects().size(), 1u);
    // The removal has to name the icon kind too, because the kind decides which store is searched.
    // It also destroys the object and does not just forget it.
    EXPECT_TRUE(Ended(*Start(1, {I(Key::MagicId, 601), I(Key::CoordType, icon), B(Key::IsAdd, false)})));
    EXPECT_TRUE(Magic(1)->FontEffects().empty());
    EXPECT_TRUE(effect->IsDestroy());
}

TEST_F(ShowActionsMagicTest, EffectIdZeroIsLoggedAndEndsAtOnceOrByItsLife)
{
    ASSERT_TRUE(Enter());
    CDebug::IsTestState = true;
    // Here the effect id is not set at all, which is treated like the explicit 0 of the next
    // action.
    ShowActionMagic* bare = Start(1, {I(Key::CoordType, static_cast<int>(Coord::eMC_CENTER))});
    ShowActionMagic* timed = Start(1, {I(Key::MagicId, 0), I(Key::LifeTime, 500)});
    CDebug::IsTestState = false;
    EXPECT_TRUE(log.Contains("当前播放特效ID： 0"));
    EXPECT_TRUE(Ended(*bare));
    EXPECT_EQ(bare->EffectGo(), nullptr);
    EXPECT_FALSE(Ended(*timed));
    // Three frames make 375 ms and the fourth reaches 500 ms: without an effect to show, the
    // action still holds its place for its whole life.
    Advance(375);
    EXPECT_FALSE(Ended(*timed));
    Advance(125);
    EXPECT_TRUE(Ended(*timed));
    EXPECT_EQ(timed->EffectGo(), nullptr);
    // The host does have the element, but nothing was put into it.
    EXPECT_EQ(Magic(1)->Effects().Count(), 0);
}

TEST_F(ShowActionsMagicTest, ABuffEffectKeepsTheHostsFightBuffsAndTellsTheScripts)
{
    ASSERT_TRUE(Enter());
    std::vector<uint64_t> heard;
    CorvaFramework::Modules::Message()->Register(
        GM::BuffAdd, CorvaFramework::OnMessage(this, [&heard](const CorvaFramework::BaseMessage& message)
                                               { heard.push_back(message.Get<uint64_t>(0)); }));
    auto& buffs = Fighter(101)->Data()->BuffInfoInFight();
    // Buff 8 is put in beforehand with 3 bouts left. A record made by the action gets 1, so the
    // two values tell whether an existing record was kept or replaced.
    report_buff_info shown;
    shown.buff_id = 8;
    shown.remain_bout = 3;
    buffs.Add(8, std::make_shared<report_buff_info>(shown));
    const auto add = [](int buff) { return std::vector<P>{I(Key::MagicId, 701), I(Key::BuffID, buff)}; };
    auto removal = add(8);
    removal.push_back(B(Key::IsAdd, false));

    // Buff 7 is unknown to the host, so the action creates its record with one bout and marks it
    // to be shown.
    ShowActionMagic* added = Start(101, add(7));
    ASSERT_NE(buffs.Find(7), nullptr);
    EXPECT_EQ((*buffs.Find(7))->buff_id, 7);
    EXPECT_EQ((*buffs.Find(7))->remain_bout, 1);
    EXPECT_EQ((*buffs.Find(7))->need_show, 1);
    // An effect with a buff is on the Role layer from its first use, unlike the plain effect
    // further down.
    EXPECT_EQ(added->EffectGo()->Layer(), static_cast<int32_t>(CorvaFramework::eLayer::Role));
    // For a buff the host already has, need_show is raised and the rest stays, so the 3 bouts
    // survive.
    Start(101, add(8));
    EXPECT_EQ((*buffs.Find(8))->need_show, 1);
    EXPECT_EQ((*buffs.Find(8))->remain_bout, 3);
    Start(101, removal);
    EXPECT_EQ(buffs.Find(8), nullptr);
    // The second removal finds no record. It must not create an empty one, but it still sends its
    // message.
    Start(101, removal);
    EXPECT_EQ(buffs.Find(8), nullptr) << "a removal of a buff it has not adds none";
    EXPECT_EQ(buffs.Count(), 1);
    Step();
    // One message per start, each carrying the host's battle id: add 7, add 8 and two removals of
    // 8 make four times 101. The list is read after a Step, not straight after the starts.
    EXPECT_EQ(heard, (std::vector<uint64_t>{101, 101, 101, 101}));

    // Without a buff: no message, and the scene layer until the model pool holds the effect.
    ShowActionMagic* plain = Start(101, {I(Key::MagicId, 702)});
    Step();
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_EQ(plain->EffectGo()->Layer(), static_cast<int32_t>(CorvaFramework::eLayer::Scene));
    // The next check depends on this: it expects the Role layer because the pool now holds effect
    // 702.
    ASSERT_TRUE(CorvaFramework::ModelPool::HasCache(702));
    EXPECT_EQ(Start(1, {I(Key::MagicId, 702)})->EffectGo()->Layer(),
              static_cast<int32_t>(CorvaFramework::eLayer::Role));
}

TEST_F(ShowActionsMagicTest, TheEffectTakesItsLifeUnscaledWhileTheActionsLifeRunsAtTheFightSpeed)
{
    ASSERT_TRUE(Enter());
    FightDataManager::SetFightSpeed(2.0f);
    // Two clocks start together. The action's life is divided by the speed, 1000 / 2 = 500 ms or 4
    // frames, while the effect keeps the full 1000 ms or 8 frames.
    ShowActionMagic* action =
        Start(1, {I(Key::MagicId, 501), I(Key::CoordType, static_cast<int>(Coord::eMC_CENTER)),
                  I(Key::LifeTime, 1000)});
    const auto effect = action->EffectGo();
    ASSERT_NE(effect, nullptr);
    // Nothing but the effect id is set, so the skill and target parts are 0. The last 0 is the
    // index that an effect with a life gets; the untimed key in the replacement test has no such
    // part.
    EXPECT_EQ(Magic(1)->Effects().KeysSnapshot(), std::vector<std::string>{"1Effect0050100"})
        << "timed: indexed";
    Advance(375);
    EXPECT_FALSE(Ended(*action));
    Advance(125);
    EXPECT_TRUE(Ended(*action));
    EXPECT_FALSE(effect->IsDestroy());
    // 500 + 375 = 875 ms: the action has ended, the effect has not. One more frame reaches 1000
    // ms, which destroys the effect and drops its entry.
    Advance(375);
    EXPECT_FALSE(effect->IsDestroy());
    Advance(125);
    EXPECT_TRUE(effect->IsDestroy());
    EXPECT_EQ(Magic(1)->Effects().Count(), 0);
}

TEST_F(ShowActionsMagicTest, EachSideListsItsEffectIdsOnce)
{
    ASSERT_TRUE(Enter());
    // The lists belong to the session and may hold entries from entering the fight, so both are
    // emptied before they are compared as a whole.
    Session().SelfEffectRes().clear();
    Session().EnemyEffectRes().clear();
    // Fighters 1 and 2 both show 501 and it is listed once, as is the repeated 503 of 101. The
    // sides are kept apart, so 501 is in both lists, and the order is that of first use.
    for (const auto& [host, id] : std::vector<std::pair<uint32_t, int>>{
             {1, 501}, {2, 501}, {1, 502}, {101, 501}, {101, 503}, {101, 503}})
    {
        Start(host, {I(Key::MagicId, id), I(Key::CoordType, static_cast<int>(Coord::eMC_CENTER))});
    }
    // A removal lists nothing.
    Start(1, {I(Key::MagicId, 504), B(Key::IsAdd, false)});
    EXPECT_EQ(Session().SelfEffectRes(), (std::vector<int>{501, 502}));
    EXPECT_EQ(Session().EnemyEffectRes(), (std::vector<int>{501, 503}));
}

TEST_F(ShowActionsMagicTest, AMissingHostViewOrTargetOrAWrongKindShowsNothingOrKeepsTheDefaultPlace)
{
    ASSERT_TRUE(Enter());
    CDebug::IsTestState = true;
    // The life of 1000 ms would keep a normal action running, so ending at once shows that a
    // missing host or view comes before the life.
    ShowActionMagic* noHost = Start(nullptr, {I(Key::MagicId, 501), I(Key::LifeTime, 1000)});
    // A role made directly has no model, so there is nothing to hang an effect on. The action must
    // not give it the element either, which is checked below.
    auto bare = std::make_shared<Role>();
    ShowActionMagic* noView = Start(bare.get(), {I(Key::MagicId, 501), I(Key::LifeTime, 1000)});
    CDebug::IsTestState = false;
    EXPECT_TRUE(log.Contains("Host is null!  Action: CorvaGame.ShowActionMagic"));
    for (const ShowActionMagic* action : {noHost, noView})
    {
        EXPECT_TRUE(Ended(*action));
        EXPECT_EQ(action->EffectGo(), nullptr);
    }
    EXPECT_EQ(bare->Ele<RoleActionMagic>(), nullptr);

    // IsAdd is given as an int, not a bool. The action takes this neither as an add nor as a
    // removal: it ends, shows nothing and logs the key by its number.
    ShowActionMagic* wrong = Start(1, {I(Key::MagicId, 501), I(Key::IsAdd, 1), I(Key::LifeTime, 1000)});
    EXPECT_TRUE(Ended(*wrong));
    EXPECT_EQ(wrong->EffectGo(), nullptr);
    EXPECT_TRUE(log.Contains("parameter 28 is no BOOL"));

    // Fighter 77 has no record, role or model: the effect stays where it was made, and does not fly.
    const int target = static_cast<int>(Coord::eMC_TARGET);
    // The two passes look for the target in different ways, by its site and by its model's current
    // place. Both find nothing, and as no offsets are set the effect stays at the origin.
    for (const bool current : {false, true})
    {
        const auto effect = Start(1, {I(Key::MagicId, 501), I(Key::CoordType, target), I(Key::Target, 77),
                                      B(Key::IsUseCurrentPos, current)})
                                ->EffectGo();
        ASSERT_NE(effect, nullptr);
        ExpectNear(effect->LocalPosition(), {0.0f, 0.0f, 0.0f});
    }
    // The effects of the loop above are still held by fighter 1 and would be counted below.
    Fighter(1)->RemoveElement<RoleActionMagic>();
    Start(1,
          {I(Key::MagicId, 501), I(Key::CoordType, static_cast<int>(Coord::eMC_BULLET)), I(Key::Target, 77)});
    // A bullet whose target cannot be found is treated like one without a target: placed at the
    // host and not following.
    EXPECT_EQ(Magic(1)->UpdateEffects().Count(), 0);
    EXPECT_EQ(Magic(1)->Effects().Count(), 1);
}

// Over real bundles: a camera path whose object holds a camera below its root.
class ShowActionsMagicPathTest : public RoleModelTesting::RoleModelFixture
{
protected:
    // The same number registers the bundle and is passed to CameraPathGo::Create; if they
    // differed, the path would not load.
    static constexpr int kPath = 900;

    void SetUp() override
    {
        RoleModelFixture::SetUp();
        // The template lists one node per line with its path and component. The camera sits two
        // levels below the root, so a search of the root alone would miss it.
        AddBundle(kPath, "Camera/P900", "Assets/Camera/path_900.template",
                  {{"template", "p", "p|Transform\np/rig|Transform\np/rig/cam|Camera"}});
    }
    void TearDown() override
    {
        // The roles are deleted while the base fixture is still up, and the list is cleared so
        // that the base does not meet the deleted pointers.
        for (auto& role : roles)
        {
            Role::Delete(role);
        }
        roles.clear();
        RoleModelFixture::TearDown();
    }
};

TEST_F(ShowActionsMagicPathTest, AFollowCameraEffectHangsAtOnceOnTheCameraBelowALoadedPath)
{
    // Templates make no cameras: one is put on a loaded object, which the model pool hands out again.
    const auto first = CameraPathGo::Create(kPath, nullptr);
    // The first load takes frames, so the test steps until the object is there; it has no child to
    // put a camera on before that.
    ASSERT_TRUE(FrameUntil([&] { return first->PathGo() != nullptr; }));
    first->PathGo()->FindChild("rig/cam")->AddComponent<Platform::Engine::Camera>();
    // Destroying the path gives its object back to the pool with the added camera still on it.
    // That is how the second path gets a camera.
    first->Destroy();

    Role* role = Add(eRoleType::Actor, 9100);
    ASSERT_NE(role->Fight(), nullptr);
    // No frame runs between this and the start of the action. The pooled object is there at once,
    // so the effect can find the camera during Start.
    role->Fight()->CameraPath = CameraPathGo::Create(kPath, nullptr);
    ASSERT_NE(role->Fight()->CameraPath->PathGo(), nullptr) << "the pool answers at once";
    Pooled<ActionsControl> control = ActionsControl::Create<ActionsControl>();
    auto* action = control->AddGroup()->AddAction<ShowActionMagic>();
    action->SetHost(role);
    action->SetParameter(Key::MagicId, 501);
    action->SetParameter(Key::CoordType, static_cast<int>(Coord::eMC_FOLLOW_CAMERA));
    control->Start();
    RoleActionMagic* magic = role->Ele<RoleActionMagic>();
    ASSERT_NE(magic, nullptr);
    // The effect is both following and held, 1 and 1. With a path that is still loading, the other
    // fixture's test gets 0 and 1.
    EXPECT_EQ(magic->UpdateEffects().Count(), 1);
    EXPECT_EQ(magic->Effects().Count(), 1);
    control->Stop();
}

} // namespace
