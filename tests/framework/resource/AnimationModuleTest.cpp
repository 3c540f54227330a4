/*
 * Checks how animation clips are pooled and how the animation module plays states and reports
 * their end. Two clocks are moved by hand: Step advances engine frames, which finish loads and
 * move playing states, and Tick advances the timer module, which fires the end callbacks. The pool
 * tests load clips from small registered bundles and follow each record through loading, use and
 * idleness. The playback tests use a model with three clips of known length, so each end can be
 * counted in timer periods. The clip and settings pools are shared by the whole process and are
 * emptied after each test.
 */
#include "framework/resource/AnimationClipPool.h"
#include "framework/resource/AnimationModule.h"
#include "tests/framework/resource/ModuleTestSupport.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "framework/base/CoroutineUtility.h"
#include "framework/kernel/TimerModule.h"
#include "framework/kernel/TimerTickSource.h"
#include "framework/loading/LoadingServices.h"
#include "framework/resource/AnimationAudioServices.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

using namespace CorvaFramework;
using Platform::Engine::Animation;
using Platform::Engine::AnimationClip;
using Platform::Engine::LogType;

namespace ResourceTest
{
namespace
{

// The client's timer module, ticked by hand.
ManualTickSource* g_Ticks = nullptr;

// Registers a timer module whose ticks come from the test instead of real time. The factory keeps
// the function, so each module it creates gets a new source and g_Ticks points to the latest one.
void RegisterManualTimer()
{
    FrameworkFactory::RegisterModule("CorvaFramework.TimerModule",
                                     []
                                     {
                                         auto source = std::make_unique<ManualTickSource>();
                                         // The pointer is taken before the source is moved into
                                         // the module. The module owns the source, so g_Ticks is
                                         // valid only as long as that module lives.
                                         g_Ticks = source.get();
                                         return std::unique_ptr<IModule>(
                                             std::make_unique<TimerModule>(std::move(source)));
                                     });
}

class AnimationTest : public ModuleFixture<AnimationModule>
{
protected:
    // The registration function goes to the base class, whose constructor runs before the two
    // member initialisers ask for their modules.
    AnimationTest()
        : ModuleFixture("CorvaFramework.AnimationModule", RegisterManualTimer),
          animations(Modules::Animation()), timer(Modules::Timer())
    {
    }

    void SetUp() override
    {
        ModuleFixture::SetUp();
        ASSERT_NE(animations, nullptr);
        ASSERT_NE(timer, nullptr);
        // Start is awaited, so it needs a running coroutine; the Step that follows gives it a
        // frame to get going. Until the timer runs, the ticks in the tests would mean nothing.
        CoroutineUtility::Instance()->StartRoutine([this]() -> Platform::Routine
                                                   { co_await timer->Start(); });
        Step();
        ASSERT_TRUE(timer->IsRunning());
        // From here on a Step is a quarter of a second, so three of them put a state at 0.75 s.
        // The loop and cross-fade tests depend on this value.
        harness.Clock().SetFrameDelta(0.25);
    }

    // The pools outlive the fixture, so they are emptied while the modules still exist. The timer
    // registration is removed so that a later fixture doesn't inherit the hand-driven source.
    void TearDown() override
    {
        AnimationClipPool::Clear();
        AnimSettingDataPool::Instance().Clear();
        FrameworkFactory::UnregisterModule("CorvaFramework.TimerModule");
        ModuleFixture::TearDown();
    }

    // `periods` of the timer module's 100 ms pass, then its frame update runs the due timers.
    void Tick(int periods)
    {
        // Ticking the source only lets periods pass; callbacks run in Update. All periods of one
        // call therefore become due together, and tests that care about the exact period split the
        // call, such as nine and then one.
        g_Ticks->Tick(periods);
        timer->Update();
    }

    // The text holds the clip's serialised fields, for example length=1.5, and the pool later
    // finds the clip by the bundle's key.
    void AddClipBundle(int32_t key, const std::string& name, const std::string& text)
    {
        AddBundle(key, "Anim/" + name, "Assets/Anim/" + name + ".anim", {{"clip", name, text}});
    }

    static std::shared_ptr<AnimationClip> Clip(float length)
    {
        auto clip = std::make_shared<AnimationClip>();
        clip->length = length;
        return clip;
    }

    // The lengths are what the timing tests count with: attack ends after 10 timer periods, run
    // after 20, and pose has no length, so only a fade can give it an end.
    Animation& Model()
    {
        auto* animation = Platform::Engine::SceneObject::Create("role")->AddComponent<Animation>();
        animation->AddClip(Clip(1.0F), "attack");
        animation->AddClip(Clip(2.0F), "run");
        animation->AddClip(Clip(0.0F), "pose");
        return *animation;
    }

    double Now() const { return Platform::Engine::Time::GameTime(); }

    AnimationModule* animations = nullptr;
    TimerModule* timer = nullptr;
};

// Holds the arguments of one resume callback. Tests keep using the clip reference after the clip
// was destroyed, to ask whether it is still alive.
struct Resumed
{
    int32_t key = 0;
    AnimationClipRef clip;
    std::any parameter;
    uint64_t id = 0;
};

TEST_F(AnimationTest, PoolHandsOutReusesAndGivesBackClips)
{
    AddClipBundle(7, "walk", "length=1.5\nframeRate=30\nwrapMode=2");
    std::vector<Resumed> resumed;
    int suspended = 0;
    const auto resume = [&](int32_t key, const AnimationClipRef& clip, const std::any& parameter, uint64_t id) {
        resumed.push_back({key, clip, parameter, id});
    };
    // Key 0 is refused with id 0 and without a callback; otherwise the first entry recorded below
    // would not carry the second call's id.
    EXPECT_EQ(AnimationClipPool::Create(0, resume, nullptr, {}, 3, CacheType::Normal, true), 0u);
    const uint64_t id = AnimationClipPool::Create(7, resume, nullptr, std::any{5}, 1, CacheType::Normal, true);
    EXPECT_NE(id, 0u);
    ASSERT_TRUE(StepUntil([&] { return !resumed.empty(); }));
    ASSERT_TRUE(resumed[0].clip);
    EXPECT_EQ(resumed[0].id, id);
    EXPECT_EQ(std::any_cast<int>(resumed[0].parameter), 5);
    EXPECT_FLOAT_EQ(resumed[0].clip->length, 1.5F);
    // The hide flags show which side holds the clip: UseFlags while it is handed out, DirtyFlags
    // once it lies idle in the pool.
    EXPECT_EQ(resumed[0].clip->GetHideFlags(), AnimationClipPool::UseFlags);
    const AnimationClipRef clip = resumed[0].clip;
    EXPECT_TRUE(AnimationClipPool::Has(7));
    EXPECT_TRUE(AnimationClipPool::Has(7, clip->GetInstanceID()));

    // A user may alter a clip it borrowed. Giving it back has to undo this, or the next borrower
    // would get a frame rate of 12 instead of the 30 that was loaded.
    clip->frameRate = 12;
    clip->name = "changed";
    AnimationClipPool::Destroy(7, clip);
    // Has counts only records in use, so it turns false although the idle clip is still pooled and
    // alive.
    EXPECT_FALSE(AnimationClipPool::Has(7));
    EXPECT_TRUE(clip->IsAlive());
    EXPECT_EQ(clip->name, "walk") << "a returned clip gets its first values back";
    EXPECT_FLOAT_EQ(clip->frameRate, 30.0F);
    EXPECT_EQ(clip->GetHideFlags(), AnimationClipPool::DirtyFlags);

    // Reusing an idle record calls resume inside Create, before it returns, so callers can't rely
    // on having the id when their callback runs. The record keeps its id.
    const uint64_t again = AnimationClipPool::Create(7, resume, [&](auto...) { ++suspended; }, std::any{6}, 1,
                                                     CacheType::Normal, true);
    EXPECT_EQ(again, id) << "an idle record is handed out at once";
    ASSERT_EQ(resumed.size(), 2u);
    EXPECT_EQ(resumed[1].clip, clip);
    AnimationClipPool::Destroy(7, clip);
    // This use passes no suspend callback. Giving the clip back a second time must not run the one
    // from the use before, so the count stays at 1.
    AnimationClipPool::Create(7, resume, nullptr, {}, 1, CacheType::Normal, true);
    AnimationClipPool::Destroy(7, clip);
    EXPECT_EQ(suspended, 1) << "the suspend callback runs once, on the next suspend";

    auto foreign = Clip(1.0F);
    AnimationClipPool::Destroy(7, foreign);
    EXPECT_FALSE(foreign->IsAlive()) << "a clip the pool does not hold is destroyed";

    // Releasing the pool destroys the idle clip, whereas Destroy only returned it.
    AnimationClipPool::ReleasePool(7);
    EXPECT_EQ(AnimationClipPool::PoolSize(7), 0u);
    EXPECT_FALSE(clip->IsAlive());
}

TEST_F(AnimationTest, AnIdleRecordWithADeadClipIsNeverHandedOut)
{
    AddClipBundle(7, "walk", "length=1");
    std::vector<Resumed> resumed;
    const auto resume = [&](int32_t key, const AnimationClipRef& clip, const std::any& parameter, uint64_t id) {
        resumed.push_back({key, clip, parameter, id});
    };
    AnimationClipPool::Create(7, resume, nullptr, {}, 3, CacheType::Normal, true);
    ASSERT_TRUE(StepUntil([&] { return resumed.size() == 1; }));
    // The order matters: the clip is given back first and destroyed afterwards, which leaves an
    // idle record that looks reusable but holds a dead clip.
    AnimationClipPool::Destroy(7, resumed[0].clip);
    resumed[0].clip->Destroy();

    const uint64_t id = AnimationClipPool::Create(7, resume, nullptr, {}, 3, CacheType::Normal, true);
    // A new id and no immediate callback show that the record was passed over and a new load
    // started. The second callback arrives only after further steps.
    EXPECT_NE(id, resumed[0].id);
    EXPECT_EQ(resumed.size(), 1u) << "no dead clip handed out";
    ASSERT_TRUE(StepUntil([&] { return resumed.size() == 2; }));
    ASSERT_TRUE(resumed[1].clip);
    EXPECT_TRUE(resumed[1].clip->IsAlive());
}

TEST_F(AnimationTest, CancelledAndFailedCreationsAndTheLoadingHook)
{
    AddClipBundle(7, "walk", "length=1");
    // The bundle lists no assets, so the load for key 8 ends in failure.
    AddBundle(8, "Anim/missing", "Assets/Anim/missing.anim", {}, false);
    int calls = 0;
    std::vector<Resumed> failed;
    const uint64_t cancelled = AnimationClipPool::Create(7, [&](auto...) { ++calls; }, nullptr, {}, 3,
                                                         CacheType::Normal, true);
    // No frame has passed since Create, so the load is still under way. Cancelling drops the
    // callback but not the load, whose clip ends up idle in the pool.
    AnimationClipPool::CancelCreate(cancelled);
    // A refused Create returns 0, so a caller may pass that id on here; it must leave the other
    // creations alone.
    AnimationClipPool::CancelCreate(0);
    AnimationClipPool::Create(8, [&](int32_t key, const AnimationClipRef& clip, const std::any& parameter,
                                     uint64_t id) { failed.push_back({key, clip, parameter, id}); },
                              nullptr, std::any{9}, 3, CacheType::Normal, true);
    ASSERT_TRUE(StepUntil([&] { return AnimationClipPool::PoolSize(7) == 1 && !failed.empty(); }));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(AnimationClipPool::Has(7)) << "the cancelled load's record went idle";
    // A failed load still calls back, with a null clip and the caller's parameter, so a caller
    // waiting for it can clean up. Code that resumes has to check the clip first.
    EXPECT_EQ(failed[0].clip, nullptr);
    EXPECT_EQ(std::any_cast<int>(failed[0].parameter), 9);
    EXPECT_EQ(AnimationClipPool::PendingCount(), 0u);

    InstallAnimationAudioServices();
    AssetRef handed;
    // The loading hook draws from the same pool: it finds the record left idle by the cancelled
    // load and calls back before CreateClip returns.
    LoadingServices::Current().CreateClip(7, [&](int32_t, const AssetRef& clip) { handed = clip; });
    ASSERT_TRUE(handed) << "the idle record is handed out at once";
    EXPECT_TRUE(AnimationClipPool::Has(7));
    LoadingServices::Current().DestroyClip(7, handed);
    EXPECT_FALSE(AnimationClipPool::Has(7));
    // TearDown unregisters only the timer module, so this registration has to be removed here.
    FrameworkFactory::UnregisterModule("CorvaFramework.AudioModule");
}

TEST_F(AnimationTest, AClipArrivingAfterItsPoolWasReleasedStaysPooled)
{
    AddClipBundle(7, "walk", "length=1");
    AnimationClipRef handed;
    AnimationClipPool::Create(7, [&](int32_t, const AnimationClipRef& clip, const std::any&, uint64_t) { handed = clip; },
                              nullptr, {}, 3, CacheType::Normal, true);
    // Released while the load is still running. The pool is empty at this point, but the request
    // stays alive and its callback still comes.
    AnimationClipPool::ReleasePool(7);
    EXPECT_EQ(AnimationClipPool::PoolSize(7), 0u);
    ASSERT_TRUE(StepUntil([&] { return handed != nullptr; }));
    // The late clip gets a record of its own. Without one the pool would treat it as foreign, and
    // the Destroy below would kill it instead of taking it back.
    EXPECT_TRUE(AnimationClipPool::Has(7, handed->GetInstanceID()));
    EXPECT_EQ(harness.Logs().Count(LogType::Error, "load failed"), 0u);
    AnimationClipPool::Destroy(7, handed);
    EXPECT_TRUE(handed->IsAlive()) << "given back, not destroyed";
}

TEST_F(AnimationTest, EndCallbacksFireAfterLengthPlusFadeWithTheStatePlayedLast)
{
    Animation& model = Model();
    std::vector<std::string> ended;
    const auto record = [&](const std::string& state) { ended.push_back(state); };

    // A state the model doesn't have makes the call fail and leaves no callback waiting, yet the
    // model becomes the current one.
    EXPECT_FALSE(animations->PlayAnimation(&model, "missing", 1, 0, eAniamtionWrapMode::Once,
                                           eAnimationPriority::Default, "k", record, 0));
    EXPECT_EQ(animations->currentAnimation(), &model);
    EXPECT_EQ(animations->PendingCalls(), 0u);

    ASSERT_TRUE(animations->PlayAnimation(&model, "attack", 1, 0, eAniamtionWrapMode::Once,
                                          eAnimationPriority::High, "k", record, 0.5F));
    // The priority selects the layer: High gives 4 here, and Highest gives 6 in the table test
    // below.
    EXPECT_EQ(model.GetState("attack")->layer, 4);
    EXPECT_EQ(animations->StateName(), "attack");
    // The timer's name is the module's name followed by the call key, which is why one key can
    // hold only one pending end.
    EXPECT_TRUE(timer->HasTimer("AnimationModulek"));
    // Replaces the pending end under 'k', moving it from 1 + 0.5 s to 2 s. The play that follows
    // uses another key, so both ends wait side by side, at 1 s and 2 s.
    animations->PlayAnimation(&model, "run", 1, 0, eAniamtionWrapMode::Once, eAnimationPriority::Default, "k",
                              record, 0.0F);
    animations->PlayAnimation(&model, "attack", 1, 0, eAniamtionWrapMode::Once, eAnimationPriority::Default,
                              "other", record, 0.0F);
    Tick(9);
    EXPECT_TRUE(ended.empty());
    Tick(1);
    EXPECT_EQ(ended, (std::vector<std::string>{"attack"}))
        << "the other key's 1 s ends first, naming the state "
           "played last";
    Tick(5);
    EXPECT_EQ(ended.size(), 1u) << "the first timer under 'k' (1.5 s) was replaced";
    Tick(4);
    EXPECT_EQ(ended.size(), 1u);
    Tick(1);
    // The callback reports the state current at that moment, not the one its timer was started
    // for: run has ended, but attack was played last. A caller can't tell from the argument which
    // of its plays is over.
    EXPECT_EQ(ended, (std::vector<std::string>{"attack", "attack"})) << "the run under 'k' ends after 2 s";
    // Three more seconds show that an end fires once and that the replaced timer left nothing
    // behind.
    Tick(30);
    EXPECT_EQ(ended.size(), 2u);
    EXPECT_EQ(animations->PendingCalls(), 0u);
    EXPECT_FALSE(timer->HasTimer("AnimationModulek"));
}

TEST_F(AnimationTest, AZeroLengthStateWithoutFadeNeverEnds)
{
    Animation& model = Model();
    std::vector<std::string> ended;
    // The wait would be length plus fade, 0 + 0. The play itself succeeds, but without a timer
    // nothing ever calls back.
    ASSERT_TRUE(animations->PlayAnimation(&model, "pose", 1, 0, eAniamtionWrapMode::Once,
                                          eAnimationPriority::Default, "p",
                                          [&](const std::string& state) { ended.push_back(state); }, 0));
    EXPECT_FALSE(timer->HasTimer("AnimationModulep")) << "the timer module refuses a time of 0";
    Step(4);
    Tick(50);
    EXPECT_TRUE(ended.empty());
    EXPECT_EQ(animations->PendingCalls(), 1u) << "the callback waits until it is replaced";

    // With a fade the same state ends after the fade.
    animations->PlayAnimation(
        &model, "pose", 1, 0, eAniamtionWrapMode::Once, eAnimationPriority::Default, "p",
        [&](const std::string& state) { ended.push_back(state + "+fade"); }, 0.2F);
    // Two periods make up the 0.2 s fade. Only the second callback runs, because playing again
    // under 'p' replaced the first.
    Tick(2);
    EXPECT_EQ(ended, (std::vector<std::string>{"pose+fade"}));
    EXPECT_EQ(animations->PendingCalls(), 0u);
}

// A role chains its actions: the end of one plays the next under the same call key.
TEST_F(AnimationTest, AnEndCallbackMayPlayAgainUnderItsOwnKey)
{
    Animation& model = Model();
    std::vector<std::string> ended;
    // The function captures itself by reference so that it can pass itself on, and must therefore
    // outlive its timers. The size check limits the chain to one further play.
    std::function<void(const std::string&)> chain = [&](const std::string& state)
    {
        ended.push_back(state);
        if (ended.size() == 1)
        {
            // Runs inside the end callback of 'c' and registers 'c' again. The finished entry has
            // to be gone before the callback is called; clearing it afterwards would remove the
            // new one as well.
            EXPECT_TRUE(animations->PlayAnimation(&model, "run", 1, 0, eAniamtionWrapMode::Once,
                                                  eAnimationPriority::Default, "c", chain, 0));
        }
    };
    animations->PlayAnimation(&model, "attack", 1, 0, eAniamtionWrapMode::Once, eAnimationPriority::Default,
                              "c", chain, 0);
    Tick(10);
    EXPECT_EQ(ended, (std::vector<std::string>{"attack"}));
    EXPECT_TRUE(timer->HasTimer("AnimationModulec")) << "registered again from inside its own callback";
    // The second play counts from the moment of the first end: 19 periods are 1.9 s of run's 2 s,
    // and the next one completes it.
    Tick(19);
    EXPECT_EQ(ended.size(), 1u);
    Tick(1);
    EXPECT_EQ(ended, (std::vector<std::string>{"attack", "run"}));
    EXPECT_EQ(animations->PendingCalls(), 0u);
}

TEST_F(AnimationTest, ReleasingTheModuleDropsItsPendingEndTimers)
{
    Animation& model = Model();
    bool called = false;
    animations->PlayAnimation(
        &model, "run", 1, 0, eAniamtionWrapMode::Once, eAnimationPriority::Default, "r",
        [&](const std::string&) { called = true; }, 0);
    ASSERT_TRUE(timer->HasTimer("AnimationModuler"));
    // Releasing has to remove the timers as well as the callbacks, because the timer module lives
    // on and would otherwise call into a released module. The 3 s that follow are longer than
    // run's 2 s.
    animations->Release();
    EXPECT_FALSE(timer->HasTimer("AnimationModuler"));
    EXPECT_EQ(animations->PendingCalls(), 0u);
    Tick(30);
    EXPECT_FALSE(called);
}

TEST_F(AnimationTest, AnInterruptedLoopContinuesAndAStaleOneStartsOver)
{
    Animation& model = Model();
    animations->PlayAnimation(&model, "run", 1, 0, eAniamtionWrapMode::Loop, eAnimationPriority::Default, "", nullptr,
                              0);
    Step(3);
    EXPECT_FLOAT_EQ(model.GetState("run")->time, 0.75F);
    animations->PlayAnimation(&model, "run", 1, 0, eAniamtionWrapMode::Loop, eAnimationPriority::Default, "", nullptr,
                              0);
    EXPECT_FLOAT_EQ(model.GetState("run")->time, 0.75F) << "still enabled: the loop goes on";
    // With 0.75 s played, the expected value is the game time minus 0.75: a point on the game
    // clock, not a fraction of the clip's length.
    EXPECT_NEAR(animations->GetNormalizedTime("run"), Now() - 0.75, 1e-4);

    animations->StopAnimation();
    EXPECT_FALSE(model.IsPlaying("run"));
    Step(2);
    // The test sets the stopped state's time itself, so the result depends only on this value and
    // the entry set next.
    model.GetState("run")->time = 0.5F;
    // The entry counts back from now, so 0 means now. Adding the state's 0.5 s gives a point that
    // is not behind the present, and the loop is continued.
    animations->SetNormalizedTime("run", 0.0F);
    animations->PlayAnimation(&model, "run", 1, 0, eAniamtionWrapMode::Loop, eAnimationPriority::Default, "", nullptr,
                              0);
    EXPECT_FLOAT_EQ(model.GetState("run")->time, 0.5F) << "played within 0.1 s: it continues";

    model.Stop();
    model.GetState("run")->time = 0.5F;
    Step(2);
    // Set after the steps, since it is relative to the current time: now - 0.75 + 0.5 is 0.25 s
    // ago. That is more than the 0.1 s allowed, so the loop starts again from 0.
    animations->SetNormalizedTime("run", 0.75F);
    animations->PlayAnimation(&model, "run", 1, 0, eAniamtionWrapMode::Loop, eAnimationPriority::Default, "", nullptr,
                              0);
    EXPECT_FLOAT_EQ(model.GetState("run")->time, 0.0F) << "its entry plus its time lies 0.25 s back";
}

TEST_F(AnimationTest, TableRowsAndResourceNamesPickTheState)
{
    Animation& model = Model();
    auto row = std::make_shared<AnimSetting>();
    row->Id = 3;
    row->Name = "run";
    row->Speed = 2;
    row->WrapMode = eAniamtionWrapMode::ClampForever;
    row->Priority = eAnimationPriority::Highest;
    row->FadeLength = 0;
    AnimSettingDataPool::Instance().Add(3, row);
    // An id without a row fails; row 3 supplies speed, wrap mode, priority and fade, so the caller
    // gives only the id and the callback settings.
    EXPECT_FALSE(animations->Play(&model, 4, "", nullptr));
    ASSERT_TRUE(animations->Play(&model, 3, "", nullptr));
    EXPECT_FLOAT_EQ(model.GetState("run")->speed, 2.0F);
    EXPECT_EQ(model.GetState("run")->layer, 6);
    EXPECT_EQ(model.GetState("run")->wrapMode, Platform::Engine::WrapMode::ClampForever);

    // The bundle has no assets because none are needed: the key only leads to a name, whose last
    // part, attack, picks a clip the model already has.
    AddBundle(11, "Anim/attack", "Assets/Anim/attack.anim", {}, false);
    EXPECT_FALSE(animations->PlayByRes(&model, 0, "", nullptr));
    EXPECT_EQ(animations->StateName(), "run") << "key 0 leaves everything as it was";
    // An unknown key is refused just like key 0.
    EXPECT_FALSE(animations->PlayByRes(&model, 12, "", nullptr));
    ASSERT_TRUE(animations->PlayByRes(&model, 11, "", nullptr));
    EXPECT_EQ(animations->StateName(), "attack");
    EXPECT_TRUE(model.IsPlaying("run")) << "cross-fading out over 0.3 s";
    // Two steps are 0.5 s, enough for the 0.3 s fade; one step of 0.25 s would fall short. Even at
    // double speed run has advanced only 1 s of its 2 s by then, so it is the fade that stops it.
    Step(2);
    EXPECT_FALSE(model.IsPlaying("run"));
}

} // namespace
} // namespace ResourceTest
