// The effects a role holds for fight presentation, on 1/32 s frames with running frame timers: timed
// effects under distinct keys, replacement and stopping of untimed ones, flying and following effects
// stepped by the element, icon rows with their holders, and a clear that destroys everything.

#include "game/role/core/RoleActionMagic.h"

#include "framework/model/EffectPerformance.h"
#include "framework/model/ParticleCGameObject.h"
#include "tests/game/role/RoleActionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using namespace RoleActionTesting;
using CorvaFramework::ParticleCGameObject;
using CorvaGame::RoleActionMagic;
using Platform::Engine::Vector3;

// Drives the effect element of a loaded actor through its ways of showing an effect and checks
// keys, positions and destruction. Effects started by Execute are held apart from the flying and
// following ones, which the element moves frame by frame, and from the icons, which count their
// holders. Keys begin with the role's id, here 42, followed by the given name; a timed or flying
// effect also gets the running index, which keeps effects of one name apart. The tests spell out
// full keys, so this number and those strings must change together.
constexpr uint64_t kRole = 42;

std::shared_ptr<ParticleCGameObject> Fx(const std::string& name = "fx")
{
    return ParticleCGameObject::CreateParticle(name, "", nullptr);
}

std::vector<std::string> Keys(const RoleActionMagic& magic)
{
    return magic.Effects().KeysSnapshot();
}

void ExpectNear(Vector3 actual, Vector3 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

class RoleActionMagicTest : public RoleActionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleActionFixture::SetUp());
        role = Loaded(eRoleType::Actor, kRole);
        magic = role->AddElement<RoleActionMagic>();
    }

    Role* role = nullptr;
    // After RemoveElement this no longer points at the role's element, so a test that goes on must
    // take the pointer a new AddElement returns.
    RoleActionMagic* magic = nullptr;
};

TEST_F(RoleActionMagicTest, TimedEffectsTakeTheRunningIndexAndEachTimerDestroysItsOwn)
{
    auto first = Fx();
    auto second = Fx();
    magic->Execute("hit", first, 1000);
    magic->Execute("hit", second, 1000);
    EXPECT_EQ(Keys(*magic), (std::vector<std::string>{"42hit0", "42hit1"}));
    EXPECT_EQ(magic->Index(), 2);
    // Looks for 42hit, which matches neither 42hit0 nor 42hit1, so both effects stay until their
    // timers run out.
    magic->Stop("hit");
    EXPECT_EQ(magic->Effects().Count(), 2) << "the stored keys carry the index";
    Advance(968);
    EXPECT_FALSE(first->IsDestroy());
    EXPECT_FALSE(second->IsDestroy());
    // 968 falls short of the lifetime of 1000; 64 more makes 1032 and passes it for both.
    Advance(64);
    EXPECT_TRUE(first->IsDestroy());
    EXPECT_TRUE(second->IsDestroy());
    EXPECT_EQ(magic->Effects().Count(), 0);
}

TEST_F(RoleActionMagicTest, AnUntimedEffectIsReplacedUnderItsKeyAndStoppedByIt)
{
    struct Case
    {
        int lifeTime;
    };
    // Zero and -1 both mean untimed for Execute: the key carries no index, the index does not
    // advance and no timer is set, so the effect stays until it is replaced or stopped.
    for (const Case c : {Case{0}, Case{-1}})
    {
        SCOPED_TRACE(c.lifeTime);
        auto first = Fx();
        auto second = Fx();
        magic->Execute("aura", first, c.lifeTime);
        magic->Execute("aura", second, c.lifeTime);
        EXPECT_TRUE(first->IsDestroy()) << "replaced under the same full key";
        EXPECT_FALSE(second->IsDestroy());
        EXPECT_EQ(Keys(*magic), (std::vector<std::string>{"42aura"}));
        EXPECT_EQ(magic->Index(), 0);
        EXPECT_FALSE(HasTimer("42aura"));
        magic->Stop("aura");
        EXPECT_TRUE(second->IsDestroy());
        EXPECT_EQ(magic->Effects().Count(), 0);
        magic->Stop("aura");
    }
    magic->Execute("none", nullptr, 0);
    EXPECT_EQ(Keys(*magic), (std::vector<std::string>{"42none"})) << "a missing effect is held too";
    magic->Stop("none");
    EXPECT_EQ(magic->Effects().Count(), 0);
}

TEST_F(RoleActionMagicTest, AFlyingEffectReachesItsTargetAndIsDeletedAfterward)
{
    auto fx = Fx();
    fx->LocalPosition({1, 0, 0});
    // The flight starts at the effect's own position plus the fourth argument, {1, 0, 0} + {1, 0,
    // 0} = {2, 0, 0}. The ninth frame is the step at 8/32 s, half of the 500 ms, so x is 2 + (5 -
    // 2) / 2 = 3.5 and z is 4 / 2 = 2.
    magic->MoveToTarget("fly", fx, {5, 0, 4}, {1, 0, 0}, 500);
    ASSERT_EQ(magic->UpdateEffects().KeysSnapshot(), (std::vector<std::string>{"42fly0"}));
    // Steps at 0, 1/32, ... s: the step at 0.5 s places it on the target.
    Frames(9);
    ExpectNear(fx->LocalPosition(), {3.5f, 0, 2});
    Frames(8);
    ExpectNear(fx->LocalPosition(), {5, 0, 4});
    EXPECT_FALSE(fx->IsDestroy());
    Frame();
    EXPECT_TRUE(fx->IsDestroy()) << "finished, then taken out on the next step";
    EXPECT_EQ(magic->UpdateEffects().Count(), 0);
}

TEST_F(RoleActionMagicTest, AFollowingEffectEndsByItsLifeTimeAndStopsOnlyWithoutOne)
{
    const auto model = role->Model()->Go();
    struct Case
    {
        int lifeTime;
        int framesToEnd; // -1: never ends by itself
    };
    // The first step counts as time 0, and removal comes one step after the finish. 250 ms are 8
    // frames, reached on the ninth step and taken out on the tenth. Zero finishes on the first
    // step and is gone on the second, unlike in Execute, where zero means no end.
    for (const Case c : {Case{0, 2}, Case{250, 10}, Case{-1, -1}})
    {
        SCOPED_TRACE(c.lifeTime);
        auto fx = Fx();
        const std::string key = magic->FollowTarget("follow", fx, model, {0, 1, 0}, c.lifeTime, false, true);
        // The call has already advanced the index, so a timed key holds Index() - 1.
        EXPECT_EQ(key, c.lifeTime > 0 ? "42follow" + std::to_string(magic->Index() - 1) : std::string("42follow"));
        int frames = 0;
        while (!fx->IsDestroy() && frames < 64)
        {
            Frame();
            ++frames;
        }
        if (c.framesToEnd < 0)
        {
            EXPECT_FALSE(fx->IsDestroy());
            ExpectNear(fx->LocalPosition(), model->LocalPosition() + Vector3{0, 1, 0});
            magic->Stop("follow");
            EXPECT_TRUE(fx->IsDestroy()) << "an endless follow is stopped by its key";
        }
        else
        {
            EXPECT_EQ(frames, c.framesToEnd);
        }
        EXPECT_EQ(magic->UpdateEffects().Count(), 0);
    }
}

TEST_F(RoleActionMagicTest, AFollowStartedWithoutTargetIsReattachedToTheModelWithItsHeight)
{
    role->Model()->ModelHeight(2.0f);
    auto fx = Fx();
    fx->LocalPosition({9, 9, 9});
    // As the fight view does for effects added before the model arrived.
    const std::string key = magic->FollowTarget("buff", fx, nullptr, {0, 0.5f, 0}, -1, true, true);
    Frame();
    ExpectNear(fx->LocalPosition(), {9, 9, 9});
    magic->SetFollowTarget(key);
    // A key that is not held must be ignored and leave the other follow as it is.
    magic->SetFollowTarget("42nothing");
    Frame();
    ExpectNear(fx->LocalPosition(), role->Model()->Go()->LocalPosition() + Vector3{0, 2.5f, 0});

    role->Model()->SetModel(2);
    ASSERT_TRUE(FrameUntil([&] { return role->Model()->ModelCompleted() && role->Model()->CurrentModelRes() == Key(2); }));
    role->Model()->SetLocalPosition({3, 0, 1});
    role->Model()->ModelHeight(1.5f);
    // The height is added to the offset first given, not to the last sum: 0.5 + 2.0 = 2.5 before,
    // 0.5 + 1.5 = 2.0 now.
    magic->SetFollowTarget(key);
    Frame();
    ExpectNear(fx->LocalPosition(), role->Model()->Go()->LocalPosition() + Vector3{0, 2.0f, 0});

    auto plain = Fx();
    auto anchor = Platform::Engine::SceneObject::Create("anchor");
    anchor->GetTransform().SetPosition({7, 0, 2});
    EXPECT_EQ(magic->FollowTargetGameObject("anchor", plain, anchor, {1, 0, 0}, -1, false, true), "42anchor");
    Frame();
    ExpectNear(plain->LocalPosition(), {8, 0, 2});
}

TEST_F(RoleActionMagicTest, IconsKeepTheLastSixWithHoldersAndLieInRowsOfThree)
{
    std::vector<std::shared_ptr<ParticleCGameObject>> icons;
    for (int id = 1; id <= 7; ++id)
    {
        icons.push_back(Fx("icon"));
        magic->SetFontEffect("", id, icons.back());
    }
    EXPECT_TRUE(icons[0]->IsDestroy()) << "the oldest gives way to the seventh";
    EXPECT_EQ(magic->FontEffectKeys(), (std::vector<std::string>{"2", "3", "4", "5", "6", "7"}));

    auto again = Fx("icon");
    // Id 5 is fourth among 2 to 7, so the fourth count rises to 2, and the new effect is destroyed
    // instead of replacing icons[4]. The icon then takes two removals to go.
    magic->SetFontEffect("", 5, again);
    EXPECT_TRUE(again->IsDestroy()) << "the icon shows already";
    EXPECT_EQ(magic->ReferenceCount(), (std::vector<int>{1, 1, 1, 2, 1, 1}));
    magic->RemoveFontEffect("", 5);
    EXPECT_FALSE(icons[4]->IsDestroy()) << "one holder left";
    magic->RemoveFontEffect("", 9);
    for (int id : {5, 2, 7})
    {
        magic->RemoveFontEffect("", id);
    }
    EXPECT_TRUE(icons[4]->IsDestroy());
    EXPECT_EQ(magic->FontEffectKeys(), (std::vector<std::string>{"3", "4", "6"}));
    magic->SetFontEffect("", 8, icons.emplace_back(Fx("icon")));

    Frame();
    const Vector3 origin = role->Model()->Go()->LocalPosition();
    // The keys are now 3, 4, 6 and 8. The first three lie 0.4 apart around x = 0; the fourth
    // starts a row 0.7 lower and is centred by itself.
    const std::vector<Vector3> expected = {{-0.4f, 0.4f, -0.5f}, {0, 0.4f, -0.5f}, {0.4f, 0.4f, -0.5f}, {0, -0.3f, -0.5f}};
    ASSERT_EQ(magic->FontEffects().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        ExpectNear(magic->FontEffects()[i]->LocalPosition(), origin + expected[i]);
    }
}

TEST_F(RoleActionMagicTest, ClearDestroysEveryEffectAndTimer)
{
    const std::vector<std::shared_ptr<ParticleCGameObject>> all = {Fx(), Fx(), Fx(), Fx(), Fx()};
    magic->Execute("timed", all[0], 1000);
    magic->Execute("untimed", all[1], 0);
    magic->MoveToTarget("fly", all[2], {1, 0, 1}, {}, 5000);
    magic->FollowTarget("follow", all[3], role->Model()->Go(), {}, -1, false, false);
    magic->SetFontEffect("", 3, all[4]);
    Frame();
    ASSERT_TRUE(HasTimer("42timed0"));

    role->RemoveElement<RoleActionMagic>();
    for (const auto& fx : all)
    {
        EXPECT_TRUE(fx->IsDestroy());
    }
    Frame();
    EXPECT_FALSE(HasTimer("42timed0"));

    // A fresh element starts its index again.
    magic = role->AddElement<RoleActionMagic>();
    // The same full key comes up again, so a timer left by the removed element would stand under
    // the name this effect uses.
    magic->Execute("timed", Fx(), 1000);
    EXPECT_EQ(Keys(*magic), (std::vector<std::string>{"42timed0"}));
}

} // namespace
