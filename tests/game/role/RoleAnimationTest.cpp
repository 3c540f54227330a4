// Role animation on 1/32 s frames of the manual clock: clips through the real clip pool, cross-fades,
// kept loop phases, load time skipped, speed windows and end callbacks on the 0.1 s checks, idle actions
// and the fighters' opening speed.

#include "tests/game/role/RoleModelTestSupport.h"

#include "framework/net/NetworkUtility.h"
#include "framework/resource/AnimationClipPool.h"
#include "game/app/Client.h"
#include "game/app/ManagerFactory.h"
#include "game/app/Managers.h"
#include "game/role/RoleServices.h"
#include "game/role/base/IRoleRegistry.h"
#include "game/role/core/FightState.h"
#include "game/role/core/RoleAnimation.h"
#include "game/role/core/RoleFight.h"
#include "game/role/core/RoleManager.h"
#include "game/world/WorldServices.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/scenes.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace
{

using namespace RoleModelTesting;
using CorvaGame::eAnimationPriority;
using CorvaGame::RoleAnimation;
using Platform::Engine::WrapMode;

constexpr float kFrame = 1.0f / 32.0f;

// Clips of model 1: (movement, resource key, length in seconds).
const std::vector<ClipRow> kClips = {
    {eRoleMovement::STAND_W1, 200, 2.0f}, {eRoleMovement::WALK_W1, 202, 1.0f},
    {eRoleMovement::WAVE, 204, 2.0f},     {eRoleMovement::SALUTE, 205, 2.0f},
    {eRoleMovement::DANCE, 206, 2.0f},    {eRoleMovement::ATTSTAND_W1, 213, 2.0f},
};

// The millisecond clock on the game time, so idle pauses move with the frames.
int64_t GameTicks()
{
    return static_cast<int64_t>(Platform::Engine::Time::GameTime() * 1e7) + 10'000'000'000;
}

// Finds the fixture's roles by id, as the role manager would.
struct Registry : CorvaGame::IRoleRegistry
{
    std::vector<Role::Ptr>* roles = nullptr;
    Role* FindRole(uint64_t guid) const override
    {
        for (const auto& role : *roles)
        {
            if (role != nullptr && role->ID() == guid)
            {
                return role.get();
            }
        }
        return nullptr;
    }
    uint64_t SelfID() const override { return 0; }
    bool IsRoleTypeVisible(eRoleType) const override { return true; }
    void OnSelfNameChange(const std::string&, const std::string&) override {}
};

class RoleAnimationTest : public RoleModelFixture
{
protected:
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        AddClips(1, kClips);
        self = AddSelf();
        self->Model()->SetModel(1);
        animation = self->Animation();
        ASSERT_TRUE(FrameUntil([&] { return animation->IsMovementPlaying(eRoleMovement::STAND_W1); }));
    }

    void TearDown() override
    {
        CorvaFramework::AnimationClipPool::Clear();
        RoleModelFixture::TearDown();
    }

public:
    Platform::Engine::AnimationState* State(eRoleMovement m) const
    {
        return animation->animation()->GetState(std::to_string(static_cast<int>(m)));
    }

    // Loads the movement's clip through a first play, then stands again.
    void Preload(eRoleMovement m)
    {
        ASSERT_TRUE(animation->Play(m));
        ASSERT_TRUE(FrameUntil([&] { return State(m) != nullptr; }));
        animation->Play(eRoleMovement::STAND_W1);
    }

    static float Now() { return static_cast<float>(Platform::Engine::Time::GameTime()); }

protected:
    Role* self = nullptr;
    RoleAnimation* animation = nullptr;
};

TEST_F(RoleAnimationTest, TheModelOpensStandingInALoopAndWalkingCrossFadesOverThreeHundredths)
{
    EXPECT_EQ(animation->StateName(), "0");
    EXPECT_EQ(State(eRoleMovement::STAND_W1)->EffectiveWrapMode(), WrapMode::Loop);
    Preload(eRoleMovement::WALK_W1);
    struct Case
    {
        eRoleMovement movement;
        float speed;
        bool fadesOverAFrame; // a fade of 0.03 s is still running inside the frame it began
    };
    for (const Case c :
         {Case{eRoleMovement::WALK_W1, 1.1f, true}, Case{eRoleMovement::STAND_W1, 1.0f, false}})
    {
        SCOPED_TRACE(static_cast<int>(c.movement));
        ASSERT_TRUE(animation->Play(c.movement));
        EXPECT_FLOAT_EQ(State(c.movement)->speed, c.speed);
        EXPECT_EQ(State(c.movement)->weight < 1.0f, c.fadesOverAFrame);
        Step();
        EXPECT_FLOAT_EQ(State(c.movement)->weight, 1.0f) << "0.03 s is less than one frame";
        EXPECT_EQ(animation->animation()->IsPlaying(c.movement == eRoleMovement::WALK_W1 ? "0" : "2"), false);
    }
}

TEST_F(RoleAnimationTest, AClipArrivingLateStartsWhereTheRequestWouldBeByNow)
{
    EXPECT_FALSE(animation->Play(eRoleMovement::NUM)) << "a movement without a clip";
    resources->budget = 0;
    module->budget = 0;
    const float asked = Now();
    ASSERT_TRUE(animation->Play(eRoleMovement::SALUTE, 1.0f, 0.2f, WrapMode::Once,
                                eAnimationPriority::Default, nullptr, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_FALSE(animation->Play(eRoleMovement::SALUTE))
        << "a second request while the clip loads is dropped";
    Advance(500);
    resources->budget = 100;
    module->budget = 100;
    // The state's start is read when the play begins, before a frame moves it.
    struct Listener : CorvaGame::RoleElement
    {
        RoleAnimationTest* test = nullptr;
        float arrived = 0.0f;
        float start = 0.0f;
        void OnInternalMessage(CorvaGame::eRoleEleInternalMessage, const std::string& name) override
        {
            if (name == "5")
            {
                arrived = Now();
                start = test->State(eRoleMovement::SALUTE)->NormalizedTime();
            }
        }
    };
    Listener* listener = self->AddElement<Listener>();
    listener->test = this;
    listener->RegisterInternalMessage(CorvaGame::eRoleEleInternalMessage::PlayAnimation);
    ASSERT_TRUE(FrameUntil([&] { return listener->arrived != 0.0f; }));
    const float arrived = listener->arrived;
    const float start = listener->start;
    const float late = arrived - asked;
    EXPECT_GE(late, 0.5f);
    // 0.5 s late on a 2 s clip asked from 0.2 starts at 0.45.
    EXPECT_NEAR(start, 0.2f + late / 2.0f, 1e-4f);
}

TEST_F(RoleAnimationTest, ALoopAskedForAgainKeepsItsPhase)
{
    Step(16);
    const float phase = State(eRoleMovement::STAND_W1)->NormalizedTime();
    ASSERT_GT(phase, 0.2f);
    ASSERT_TRUE(animation->Play(eRoleMovement::STAND_W1, 1.0f, 0.0f, WrapMode::Loop,
                                eAnimationPriority::Default, nullptr, 0.3f, 0.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_FLOAT_EQ(State(eRoleMovement::STAND_W1)->NormalizedTime(), phase);
}

TEST_F(RoleAnimationTest, ASpeedWindowAndAOnceCallbackFollowTheTenthSecondChecks)
{
    Preload(eRoleMovement::WAVE);
    Preload(eRoleMovement::DANCE);
    // A window (0.2, 0.6) at speed 3 on a 2 s clip: speed 3 from the first check at or past 20 %, back to 1
    // from the first check at or past 60 %.
    ASSERT_TRUE(animation->Play(eRoleMovement::WAVE, 1.0f, 0.0f, WrapMode::Once, eAnimationPriority::Default,
                                nullptr, 0.3f, 0.2f, 0.6f, 3.0f, 0.0f));
    Platform::Engine::AnimationState* wave = State(eRoleMovement::WAVE);
    std::vector<std::pair<float, float>> speeds; // (normalized time, speed) at each change
    float last = wave->speed;
    for (int frame = 0; frame < 64 && wave->enabled; ++frame)
    {
        Frame();
        if (wave->speed != last)
        {
            last = wave->speed;
            speeds.emplace_back(wave->NormalizedTime(), wave->speed);
        }
    }
    ASSERT_EQ(speeds.size(), 2u);
    EXPECT_FLOAT_EQ(speeds[0].second, 3.0f);
    EXPECT_GE(speeds[0].first, 0.2f);
    EXPECT_LT(speeds[0].first, 0.2f + 0.125f / 2.0f) << "within one check of the window's start";
    EXPECT_FLOAT_EQ(speeds[1].second, 1.0f);
    EXPECT_GE(speeds[1].first, 0.6f);

    // A Once play with a callback ends at the first 0.1 s check after (length - fade-out) / speed.
    std::vector<std::string> ends;
    const float asked = Now();
    ASSERT_TRUE(animation->Play(
        eRoleMovement::DANCE, 2.0f, 0.0f, WrapMode::Once, eAnimationPriority::Default,
        [&](eRoleMovement action, eRoleMovement real, const std::string& state)
        {
            ends.push_back(std::to_string(static_cast<int>(action)) + "/" +
                           std::to_string(static_cast<int>(real)) + "/" + state);
        },
        0.3f, 0.0f, 1.0f, 1.0f, 0.4f));
    EXPECT_FLOAT_EQ(animation->EndTime() - asked, (2.0f - 0.4f) / 2.0f);
    float endedAt = 0.0f;
    ASSERT_TRUE(FrameUntil(
        [&]
        {
            if (!ends.empty() && endedAt == 0.0f)
            {
                endedAt = Now();
            }
            return !ends.empty();
        }));
    EXPECT_EQ(ends, std::vector<std::string>{"6/6/6"});
    EXPECT_GT(endedAt - asked, 0.8f);
    EXPECT_LE(endedAt - asked, 0.8f + 0.125f + kFrame) << "at the first check after the end";
}

// A callback that plays on with a callback of its own: each fires once, the second at its own end.
TEST_F(RoleAnimationTest, ACallbackThatPlaysOnWithACallbackGetsItsOwnEnd)
{
    Preload(eRoleMovement::WAVE);
    Preload(eRoleMovement::SALUTE);
    std::vector<std::string> ends;
    const auto once = [&](eRoleMovement m, RoleAnimation::OnRoleMovementEnd call)
    {
        return animation->Play(m, 2.0f, 0.0f, WrapMode::Once, eAnimationPriority::Default, std::move(call), 0.3f,
                               0.0f, 1.0f, 1.0f, 0.0f);
    };
    ASSERT_TRUE(once(eRoleMovement::WAVE,
                     [&](eRoleMovement, eRoleMovement, const std::string& state)
                     {
                         ends.push_back(state);
                         once(eRoleMovement::SALUTE, [&](eRoleMovement, eRoleMovement, const std::string& next)
                              { ends.push_back(next); });
                     }));
    ASSERT_TRUE(FrameUntil([&] { return ends.size() == 1; }));
    const float second = Now();
    EXPECT_GT(animation->EndTime(), second) << "the second play's end is pending";
    ASSERT_TRUE(FrameUntil([&] { return ends.size() == 2; }));
    EXPECT_GT(Now() - second, 0.9f) << "the second end waits for its own clip";
    EXPECT_EQ(ends, (std::vector<std::string>{"4", "5"}));
}

// A clip that is not playing leaves the component and the element; a playing one stays, with a line.
TEST_F(RoleAnimationTest, RemovingAClipThatIsNotPlaying)
{
    Preload(eRoleMovement::WAVE);
    ASSERT_NE(State(eRoleMovement::WAVE), nullptr);
    EXPECT_FALSE(animation->RemoveAnimClip(std::string("0")));
    EXPECT_TRUE(log.Contains("The clip Named 0 is playing, can not remove at this time."));
    EXPECT_NE(State(eRoleMovement::STAND_W1), nullptr);
    EXPECT_FALSE(animation->RemoveAnimClip(std::string()));
    EXPECT_FALSE(animation->RemoveAnimClip(std::string("99")));
    EXPECT_FALSE(animation->RemoveAnimClip(std::shared_ptr<Platform::Engine::AnimationClip>()));

    EXPECT_TRUE(animation->RemoveAnimClip(std::string("4")));
    EXPECT_EQ(State(eRoleMovement::WAVE), nullptr);
    // The element no longer holds it: the next play asks the clip pool, which had it back.
    ASSERT_TRUE(animation->Play(eRoleMovement::WAVE));
    ASSERT_TRUE(FrameUntil([&] { return animation->IsMovementPlaying(eRoleMovement::WAVE); }));

    // The clip form removes the clip of a state that is not playing.
    const auto stand = State(eRoleMovement::STAND_W1)->Clip();
    EXPECT_TRUE(animation->RemoveAnimClip(stand));
    EXPECT_EQ(State(eRoleMovement::STAND_W1), nullptr);
}

TEST_F(RoleAnimationTest, AStandingRolePlaysItsIdleActionAtOnceThenAfterEachPauseAndStandsAgain)
{
    Registry registry;
    registry.roles = &roles;
    CorvaGame::IRoleRegistry::Install(&registry);
    CorvaFramework::NetworkUtility::SetUtcClock(&GameTicks);
    Preload(eRoleMovement::WAVE);
    Preload(eRoleMovement::WALK_W1);

    std::vector<float> waves; // game time of each idle action's start
    struct Listener : CorvaGame::RoleElement
    {
        std::vector<float>* waves = nullptr;
        void OnInternalMessage(CorvaGame::eRoleEleInternalMessage, const std::string& name) override
        {
            if (name == "4")
            {
                waves->push_back(Now());
            }
        }
    };
    Listener* listener = self->AddElement<Listener>();
    listener->waves = &waves;
    listener->RegisterInternalMessage(CorvaGame::eRoleEleInternalMessage::PlayAnimation);

    animation->PlayRoleAutoAction(eRoleMovement::WAVE, {3000.0f, 6000.0f});
    EXPECT_TRUE(animation->IsAutoPlayRoleActionRunning());
    EXPECT_EQ(animation->StateName(), "4") << "the first action is due at once";
    animation->PlayRoleAutoAction(eRoleMovement::WAVE, {3000.0f, 6000.0f});
    EXPECT_EQ(waves.size(), 1u) << "a second start runs no second loop";
    EXPECT_FALSE(self->Data()->IsShowingWeapon()) << "the weapon is hidden while the action plays";

    ASSERT_TRUE(FrameUntil([&] { return animation->IsMovementPlaying(eRoleMovement::STAND_W1); }));
    EXPECT_EQ(State(eRoleMovement::STAND_W1)->EffectiveWrapMode(), WrapMode::Loop);
    EXPECT_TRUE(self->Data()->IsShowingWeapon());

    while (Now() < waves.front() + 20.0f)
    {
        Frame();
    }
    ASSERT_GE(waves.size(), 4u);
    for (size_t i = 1; i < waves.size(); ++i)
    {
        SCOPED_TRACE(i);
        const float pause = waves[i] - waves[i - 1];
        EXPECT_GE(pause, 3.0f);
        EXPECT_LE(pause, 6.0f + kFrame);
    }

    // A walking role lets its due actions pass; switching the action off ends the loop. (An action's
    // pending return would stand the role again, so it walks once standing.)
    ASSERT_TRUE(FrameUntil(
        [&] { return animation->IsMovementPlaying(eRoleMovement::STAND_W1) && animation->EndTime() == 0; }));
    ASSERT_TRUE(animation->Play(eRoleMovement::WALK_W1));
    const size_t played = waves.size();
    for (int frame = 0; frame < 32 * 7; ++frame)
    {
        Frame();
    }
    EXPECT_EQ(waves.size(), played);
    animation->PlayRoleAutoAction(eRoleMovement::NUM, {3000.0f, 6000.0f});
    Frame();
    EXPECT_FALSE(animation->IsAutoPlayRoleActionRunning());

    CorvaFramework::NetworkUtility::SetUtcClock(nullptr);
    CorvaGame::IRoleRegistry::Uninstall(&registry);
}

TEST_F(RoleAnimationTest, AFighterOpensAtTheFightSpeedExceptWhenStanding)
{
    CorvaGame::FightState::SetFightSpeed(2.0f);
    struct Case
    {
        eRoleMovement opening; // NONE: the fighter's own
        eRoleMovement played;
        float speed;
    };
    uint64_t guid = 9000;
    for (const Case c : {Case{eRoleMovement::NONE, eRoleMovement::ATTSTAND_W1, 1.0f},
                         Case{eRoleMovement::DANCE, eRoleMovement::DANCE, 2.0f}})
    {
        SCOPED_TRACE(static_cast<int>(c.played));
        Role* fighter = Add(eRoleType::Actor, ++guid);
        fighter->Animation()->DefaultMovementOnInit(c.opening);
        fighter->Model()->SetModel(1);
        ASSERT_TRUE(FrameUntil([&] { return fighter->Animation()->IsMovementPlaying(c.played); }));
        EXPECT_FLOAT_EQ(
            fighter->Animation()->animation()->GetState(std::to_string(static_cast<int>(c.played)))->speed,
            c.speed);
        // A fighter animates out of view too; other roles only while seen; neither by physics.
        EXPECT_EQ(fighter->Animation()->animation()->CullingType(),
                  Platform::Engine::AnimationCullingType::AlwaysAnimate);
        EXPECT_FALSE(fighter->Animation()->animation()->AnimatePhysics());
    }
    EXPECT_EQ(animation->animation()->CullingType(),
              Platform::Engine::AnimationCullingType::BasedOnRenderers);
    EXPECT_FALSE(animation->animation()->AnimatePhysics());
    CorvaGame::FightState::SetFightSpeed(0.0f);
    EXPECT_FLOAT_EQ(CorvaGame::FightState::FightSpeed(), 0.1f);
    CorvaGame::FightState::SetFightSpeed(1.0f);
}

// The role manager's resource lists: a fighter's model and clip keys go with the own role's when it stands
// in the own lineup, else with the other roles', each once.
class RoleResourceListsTest : public RoleModelFixture
{
protected:
    void SetUp() override
    {
        RoleModelFixture::SetUp();
        AddClips(1, kClips);
        CorvaGame::RegisterWorldServices();
        CorvaGame::RegisterRoleServices();
        CorvaGame::Client::Instance().OnInitialization();
        ASSERT_NE(CorvaGame::Managers::Role(), nullptr);
    }
    void TearDown() override
    {
        for (auto& role : roles)
        {
            Role::Delete(role);
        }
        roles.clear();
        if (CorvaGame::Client::Exists())
        {
            CorvaGame::Client::Instance().Release();
        }
        CorvaGame::ManagerFactory::Unregister("CorvaGame.RoleManager");
        CorvaGame::ManagerFactory::Unregister("CorvaGame.GameSceneManager");
        CorvaFramework::AnimationClipPool::Clear();
        RoleModelFixture::TearDown();
    }
};

TEST_F(RoleResourceListsTest, TheOwnLineupsFightersKeysGoWithTheOwnRolesAndOthersWithTheRest)
{
    constexpr int kModel = Key(1);
    constexpr int kStand = 213; // the fighter's opening ATTSTAND_W1
    struct Case
    {
        const char* what;
        std::vector<std::optional<uint16_t>> sites; // none: no fighter record
        std::vector<int> selfKeys;
        std::vector<int> otherKeys;
    };
    const std::vector<Case> cases = {
        {"two of the own lineup", {1, 55}, {kModel}, {}},
        {"viewer and no record", {200, std::nullopt}, {}, {kModel}},
        {"one on each side", {1, 101}, {kModel}, {kModel}},
    };
    CorvaGame::RoleManager& manager = *CorvaGame::Managers::Role();
    uint64_t guid = 9000;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (std::vector<int>* list : {&manager.SelfModelRes, &manager.SelfAnimationRes,
                                       &manager.NonMajorModelRes, &manager.NonMajorAnimationRes})
        {
            list->clear();
        }
        std::vector<Role*> fighters;
        for (const std::optional<uint16_t> site : c.sites)
        {
            Role* fighter = Add(eRoleType::Actor, ++guid);
            if (site)
            {
                NetworkProtocol::FIGHTER_INFO info;
                info.fighter_id = static_cast<uint16_t>(guid);
                info.pos = *site;
                info.hp = 100;
                fighter->Fight()->SetFighterInfo(CorvaGame::FighterInfo::Create(info));
            }
            fighter->Model()->SetModel(1);
            fighters.push_back(fighter);
        }
        ASSERT_TRUE(FrameUntil(
            [&]
            {
                return std::all_of(
                    fighters.begin(), fighters.end(),
                    [](Role* fighter)
                    { return fighter->Animation()->IsMovementPlaying(eRoleMovement::ATTSTAND_W1); });
            }));
        const auto clipsOf = [kStand](const std::vector<int>& models)
        { return models.empty() ? std::vector<int>{} : std::vector<int>{kStand}; };
        EXPECT_EQ(manager.SelfModelRes, c.selfKeys);
        EXPECT_EQ(manager.SelfAnimationRes, clipsOf(c.selfKeys));
        EXPECT_EQ(manager.NonMajorModelRes, c.otherKeys);
        EXPECT_EQ(manager.NonMajorAnimationRes, clipsOf(c.otherKeys));
        for (auto& role : roles)
        {
            Role::Delete(role);
        }
        roles.clear();
    }
}

} // namespace
