// Controls, groups and actions through their lives: skipping, the end event, per-frame steps after
// completion, stopping from inside the end event, empty controls, parameters and the pools.

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/fight/ClientCmd.h"
#include "game/role/core/Role.h"
#include "platform/runtime/FormatException.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/fight/ActionTestSupport.h"

namespace
{

using CorvaGame::ActionFrameworkState;
using CorvaGame::ActionGroup;
using CorvaGame::ActionParameter;
using CorvaGame::ActionsControl;
using CorvaGame::CAction;
using CorvaGame::eActionParameterType;
using CorvaGame::eActionState;
using CorvaGame::eParameter;
using CorvaGame::Pooled;
using namespace ActionTesting;

class ActionsControlTest : public ActionFixture
{
protected:
    // Nothing left behind: every object back in its pool, no routine, no timer of the given actions.
    void ExpectAllIdle(const std::vector<std::string>& timerKeys)
    {
        // One more frame gives the update routine a pass in which to find that nothing is left and
        // end. The timer keys are handed in as texts because the actions they came from are back
        // in their pool by now.
        Frames(1);
        EXPECT_EQ(ActionFrameworkState::Issued(), Idle());
        EXPECT_EQ(ActionFrameworkState::RunningControls(), 0);
        EXPECT_FALSE(ActionFrameworkState::RoutineRunning());
        for (const std::string& key : timerKeys)
        {
            EXPECT_FALSE(HasTimer(key)) << key;
        }
    }
};

// With no group to wait for, Start finishes the control on the spot and never enters it among the
// running ones. A later Step or frame doesn't raise the event again.
TEST_F(ActionsControlTest, AnEmptyControlRaisesItsEndEventInsideStart)
{
    auto control = ActionsControl::Create<ActionsControl>();
    LogEnd(*control);
    control->Start();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"control end@0"}));
    EXPECT_EQ(ActionFrameworkState::RunningControls(), 0);
    control->Step();
    Frames(2);
    EXPECT_EQ(log.lines.size(), 1u);
    control.Release();
    ExpectAllIdle({});
}

TEST_F(ActionsControlTest, SkippedAndEmptyGroupsAllFinishInTheFirstPassAfterStart)
{
    auto control = ActionsControl::Create<ActionsControl>();
    LogEnd(*control);
    // Empty groups stand before and after the skipped one, so the pass has to get through three
    // groups in a row without waiting a frame for any of them.
    control->AddGroup();
    CountingAction* skipped = Logged(control->AddGroup(), "skipped");
    // Skipping takes both flags: the action may be ignored, and it is ignored now. The start and
    // life times below then have no effect.
    skipped->SetParameter(eParameter::CanBeIgnored, true);
    skipped->SetParameter(eParameter::IsIgnored, true);
    skipped->SetParameter(eParameter::StartTime, 300);
    skipped->SetParameter(eParameter::LifeTime, 300);
    control->AddGroup();
    // Ignorable but not ignored now: it plays.
    auto other = ActionsControl::Create<ActionsControl>();
    LogEnd(*other, "other");
    CountingAction* kept = Logged(other->AddGroup(), "kept");
    kept->SetParameter(eParameter::CanBeIgnored, true);
    kept->SetParameter(eParameter::IsIgnored, false);
    kept->SetParameter(eParameter::LifeTime, 1);
    control->Start();
    other->Start();
    // The skipped action's end is not raised inside Start; it waits for the first routine pass, as
    // the next check shows.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"kept start@0"}));
    Frames(1);
    // The exit timer fires before the routine pass. The skipped action ends without starting, and each
    // group started by a step is updated in the same pass.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"kept start@0", "kept end@1", "skipped end@1",
                                                   "control end@1", "other end@1"}));
    EXPECT_EQ(skipped->State(), eActionState::Completed);
    // A skipped action goes straight to Completed without a single update, though its end callback
    // does run.
    EXPECT_EQ(skipped->updates, 0);
    // The keys are copied before the release, because afterwards the actions belong to their pools
    // again.
    const std::vector<std::string> keys{skipped->StartTimerKey(), skipped->ExitTimerKey(),
                                        kept->ExitTimerKey()};
    control.Release();
    other.Release();
    ExpectAllIdle(keys);
}

TEST_F(ActionsControlTest, EndCallbacksAndTheEndEventRunOnce)
{
    auto control = ActionsControl::Create<ActionsControl>();
    LogEnd(*control);
    CountingAction* action = Logged(control->AddGroup(), "a");
    action->SetParameter(eParameter::LifeTime, 40);
    control->Start();
    // The first call ends the action; the second finds it completed and does nothing. The control
    // hears of it in the next routine pass, hence its end at frame 1.
    action->Exit();
    action->Exit();
    Frames(FrameAt(40) + 2); // the exit timer fires on a completed action
    // Stepping a finished control by hand must not raise the end event a second time.
    control->Step();
    control->Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a start@0", "a end@0", "control end@1"}));
}

TEST_F(ActionsControlTest, AStillUpdatingActionIsSteppedAfterTheEndEventUntilTheControlStops)
{
    auto control = ActionsControl::Create<ActionsControl>();
    LogEnd(*control);
    CountingAction* action = Logged(control->AddGroup(), "a");
    // The action counts as finished for its group, so the control can end, but it goes on
    // receiving its per-frame update.
    action->SetIsCompletedStillUpdate(true);
    action->SetParameter(eParameter::LifeTime, 20);
    control->Start();
    // 20 ms is 2.56 frames, so the exit timer fires on the third.
    Frames(FrameAt(20));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a start@0", "a end@3", "control end@3"}));
    EXPECT_EQ(action->State(), eActionState::CompletedStillUpdate);
    const int before = action->updates;
    Frames(5);
    EXPECT_EQ(action->updates, before + 5);
    // The control stays among the running ones after its end event for as long as it has such an
    // action, and only Stop takes it out.
    EXPECT_EQ(ActionFrameworkState::RunningControls(), 1);
    const std::vector<std::string> keys{action->ExitTimerKey()};
    // Stop alone gives the groups, actions and the control itself back, although the handle is
    // still in scope; the idle check below depends on that.
    control->Stop();
    EXPECT_EQ(ActionFrameworkState::RunningControls(), 0);
    ExpectAllIdle(keys);
}

TEST_F(ActionsControlTest, AControlStoppedInsideItsOwnEndEventGoesBackToItsPool)
{
    // The last group's update raises the end event inside the routine pass; the first group keeps a
    // still-updating action that the same pass would step next.
    auto control = ActionsControl::Create<ActionsControl>();
    // The handler below works on the raw pointer, since the object remains valid in its pool after
    // Stop has given it back.
    ActionsControl* raw = control.get();
    CountingAction* lingering = Logged(control->AddGroup(), "first");
    lingering->SetIsCompletedStillUpdate(true);
    lingering->SetParameter(eParameter::LifeTime, 10);
    CountingAction* last = Logged(control->AddGroup(), "last");
    last->SetParameter(eParameter::StartTime, 10);
    last->SetParameter(eParameter::LifeTime, 10);
    // Taken before the start because the end event recycles both actions in the middle of the
    // frames below.
    const std::vector<std::string> keys{lingering->ExitTimerKey(), last->StartTimerKey(),
                                        last->ExitTimerKey()};
    control->RegEndEvent(
        [this, raw]
        {
            log.Add("control end");
            raw->Stop();
        });
    control->Start();
    Frames(FrameAt(10) + FrameAt(20) + 3);
    // The first exit is due at 10 ms, frame 2, and the second group starts in that pass. Its own
    // times count from there: two frames to its start at 4, and 20 ms or three frames to its exit
    // at 5. The control ends in the same pass.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"first start@0", "first end@2", "last start@4",
                                                   "last end@5", "control end@5"}));
    EXPECT_FALSE(raw->IsRunning());
    // The object is already reset when it is looked at here; reading it is possible only because
    // its pool still keeps it.
    EXPECT_EQ(raw->GroupCount(), 0);
    ExpectAllIdle(keys);
    control.Release(); // already in the pool: nothing more happens
    EXPECT_EQ(ActionFrameworkState::Issued(), Idle());

    // An empty control stopped inside the end event it raises in Start.
    auto empty = ActionsControl::Create<ActionsControl>();
    EXPECT_EQ(empty.get(), raw) << "the stopped control was reused";
    // Here Stop runs while Start is still on the stack, so Start must not rely on the control
    // being in use once it has raised the event.
    empty->RegEndEvent([raw] { raw->Stop(); });
    empty->Start();
    EXPECT_EQ(ActionFrameworkState::Issued(), Idle());
    ExpectAllIdle({});
}

TEST_F(ActionsControlTest, AControlGivenBackWhileRunningComesOutAgainAsNew)
{
    // Reset once, when it comes back: the next hand-out finds nothing of the earlier use.
    auto control = ActionsControl::Create<ActionsControl>();
    ActionsControl* raw = control.get();
    // With a start time of 10 ms the action is still waiting for its timer when the control is
    // given back, so there is a timer and a running entry to clean up.
    CountingAction* waiting = Logged(control->AddGroup(), "first");
    waiting->SetParameter(eParameter::StartTime, 10);
    Logged(control->AddGroup(), "second");
    const std::vector<std::string> keys{waiting->StartTimerKey()};
    // A weak pointer doesn't count as a holder, so it can tell whether the pool kept the object
    // without changing what the pool does.
    const std::weak_ptr<ActionsControl> watched = control.Shared();
    control->RegEndEvent([this] { log.Add("old end"); });
    control->Start();
    ASSERT_TRUE(raw->IsRunning());
    ASSERT_EQ(ActionFrameworkState::RunningControls(), 1);
    control.Release();
    EXPECT_FALSE(watched.expired()) << "kept idle by its pool";

    auto again = ActionsControl::Create<ActionsControl>();
    // Asserted, because the checks that follow say something about cleaning up only if this is the
    // same object.
    ASSERT_EQ(again.get(), raw);
    EXPECT_FALSE(again->IsRunning());
    EXPECT_EQ(again->GroupCount(), 0);
    EXPECT_EQ(ActionFrameworkState::RunningControls(), 0);
    again->Start(); // empty: its end event is raised at once, and the old handler is gone
    // This runs past frame 2, when the old start timer would have fired. Neither the old action
    // callbacks nor the old end handler may write to the log.
    Frames(FrameAt(10) + 3);
    EXPECT_TRUE(log.lines.empty());
    again.Release();
    ExpectAllIdle(keys);
}

TEST_F(ActionsControlTest, StoppingAControlMidwayDeletesItsTimersAndAReusedActionIgnoresThem)
{
    auto control = ActionsControl::Create<ActionsControl>();
    CountingAction* action = Logged(control->AddGroup(), "a");
    action->SetParameter(eParameter::StartTime, 100);
    action->SetParameter(eParameter::LifeTime, 100);
    control->Start();
    // Two frames are well short of the start at frame 13, so the start timer is still pending when
    // the control is released.
    Frames(2);
    const std::vector<std::string> keys{action->StartTimerKey(), action->ExitTimerKey()};
    EXPECT_TRUE(HasTimer(keys[0]));
    control.Release();

    // The same objects come out again, their old timers gone.
    auto again = ActionsControl::Create<ActionsControl>();
    CountingAction* reused = Logged(again->AddGroup(), "b");
    // The timer key belongs to the action object and doesn't change when it is reused, so a timer
    // left over from the first use would reach the second one.
    EXPECT_EQ(reused, action);
    EXPECT_EQ(reused->StartTimerKey(), keys[0]);
    again->Start();
    // 200 ms covers both the old start and the old exit. The log has only the new start, at frame
    // 2 where the new control was started; no end follows because the old life time went with the
    // reset.
    Frames(FrameAt(200) + 2);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"b start@2"}));
    again.Release();
    ExpectAllIdle(keys);
}

// Ownership moves with the Pooled handles, while hosts and indexes are set by whichever owner
// takes the object in.
TEST_F(ActionsControlTest, GroupsAndActionsMoveBetweenOwnersAndOutOfRangeIndexesChangeNothing)
{
    auto control = ActionsControl::Create<ActionsControl>();
    ActionGroup* group = control->AddGroup();
    group->AddAction<CountingAction>();
    OtherAction* other = group->AddAction<OtherAction>();
    EXPECT_EQ(other->eType(), ShowActionType::eSAT_MOVE);
    EXPECT_EQ(other->HostGroupIndex(), 1);
    EXPECT_EQ(other->HostGroup().get(), group);
    EXPECT_EQ(group->GetActionByIndex<OtherAction>(1), other);
    // A typed lookup gives null both for an index out of range and for an action of another class.
    EXPECT_EQ(group->GetActionByIndex<OtherAction>(0), nullptr);
    EXPECT_EQ(group->GetActionByIndex<CAction>(2), nullptr);
    // Only group 0 exists, and a missing group is not created on demand.
    EXPECT_EQ(control->AddActionIntoGroup<CountingAction>(1), nullptr);
    EXPECT_EQ(control->AddActionIntoGroup<CountingAction>(-1), nullptr);
    for (int index : {-1, 2})
    {
        EXPECT_FALSE(group->RemoveActionAt(index, true));
    }
    for (int index : {-1, 1})
    {
        EXPECT_FALSE(control->RemoveGroupAt(index, true));
    }
    EXPECT_EQ(group->ActionCount(), 2);
    EXPECT_EQ(control->GroupCount(), 1);
    // The counts are parameters, groups, actions and controls: one control with one group of two
    // actions and no parameters. The refused calls above have taken nothing from the pools.
    EXPECT_EQ((ActionFrameworkState::Issued()), (ActionFrameworkState::InUse{0, 1, 2, 1}));

    // Taken out without recycling, a group joins another control; the next index goes on from 2.
    Pooled<ActionGroup> moved = control->RemoveGroup(group, false);
    auto second = ActionsControl::Create<ActionsControl>();
    second->AddGroup(std::move(moved));
    EXPECT_EQ(group->HostControl().get(), second.get());
    Pooled<CAction> action = group->RemoveAction(other, false);
    group->AddAction(std::move(action));
    // HostGroupIndex is a running number given on joining, not the position. The action left as
    // number 1 and came back as number 2, yet it is again second in the list, which is why the
    // lookup below uses 1.
    EXPECT_EQ(other->HostGroupIndex(), 2);
    EXPECT_EQ(group->GetActionByIndex<OtherAction>(1), other);

    // A handle dropped without recycling still gives the object back.
    group->RemoveActionAt(0, false);
    // Compared with before, there is one action fewer and one control more; the group was moved,
    // so it still counts once.
    EXPECT_EQ((ActionFrameworkState::Issued()), (ActionFrameworkState::InUse{0, 1, 1, 2}));
    control.Release();
    second.Release();
    ExpectAllIdle({});
}

TEST_F(ActionsControlTest, ParametersKeepTheirFirstTypeAndTextsConvertByTheAskedType)
{
    auto control = ActionsControl::Create<ActionsControl>();
    CAction* action = control->AddGroup()->AddAction<CountingAction>();
    EXPECT_TRUE(action->SetParameter(eParameter::LifeTime, 1000));
    // The key keeps the type it was first given. A value of another type is refused and the old
    // value stays.
    EXPECT_FALSE(action->SetParameter(eParameter::LifeTime, 2.5f));
    EXPECT_EQ(action->GetParameter(eParameter::LifeTime)->GetInt(), 1000);
    // The inner catch checks the message and throws again, so that the outer macro still sees the
    // exception.
    EXPECT_THROW(
        {
            try
            {
                action->GetParameter(eParameter::LifeTime)->GetFloat();
            }
            catch (const std::logic_error& e)
            {
                EXPECT_STREQ(e.what(), "action parameter error in type");
                throw;
            }
        },
        std::logic_error);
    // Keys outside the known range are refused on writing and read as null, with no access outside
    // the storage.
    EXPECT_FALSE(action->SetParameter(static_cast<eParameter>(37), 1));
    EXPECT_EQ(action->GetParameter(static_cast<eParameter>(-1)), nullptr);

    struct Text
    {
        eParameter key;
        eActionParameterType type;
        const char* text;
        std::string read;
    };
    // Numbers may have blanks around them and flags ignore case, but a string is kept as it
    // stands, blanks included. A movement may be given by name or by its number as text.
    const Text texts[] = {
        {eParameter::Speed, eActionParameterType::FLOAT, "1.5", "1.5"},
        {eParameter::Target, eActionParameterType::INT, " -3 ", "-3"},
        {eParameter::ReturnSeat, eActionParameterType::BOOL, "tRuE", "true"},
        {eParameter::MsgContent, eActionParameterType::STRING, " as is ", " as is "},
        {eParameter::ActionId, eActionParameterType::ENUM_ROLE_MOVEMENT, "PHYATT_W1", "17"},
        {eParameter::EndToActionID, eActionParameterType::ENUM_ROLE_MOVEMENT, "13", "13"},
    };
    for (const Text& t : texts)
    {
        SCOPED_TRACE(t.text);
        ASSERT_TRUE(action->SetParam(t.key, t.type, t.text));
        const ActionParameter& p = *action->GetParameter(t.key);
        ASSERT_EQ(p.Type, t.type);
        // Each getter throws for a parameter of another type, so the type has to choose the
        // getter.
        switch (t.type)
        {
        case eActionParameterType::FLOAT:
            // std::to_string writes six decimals, so "1.500000" is cut to its first three
            // characters.
            EXPECT_EQ(std::to_string(p.GetFloat()).substr(0, 3), t.read);
            break;
        case eActionParameterType::INT:
            EXPECT_EQ(std::to_string(p.GetInt()), t.read);
            break;
        case eActionParameterType::BOOL:
            EXPECT_EQ(p.GetBool() ? "true" : "false", t.read);
            break;
        case eActionParameterType::STRING:
            EXPECT_EQ(p.GetString(), t.read);
            break;
        default:
            EXPECT_EQ(std::to_string(static_cast<int>(p.GetMovement())), t.read);
        }
    }
    // At this level a bad text throws to the caller; it is ActionParser that logs and drops it. An
    // empty text is no number, and unlike flags, movement names must match in case.
    EXPECT_THROW(action->SetParam(eParameter::Value, eActionParameterType::INT, "abc"),
                 Platform::Runtime::FormatException);
    EXPECT_THROW(action->SetParam(eParameter::Value, eActionParameterType::FLOAT, ""),
                 Platform::Runtime::FormatException);
    EXPECT_THROW(action->SetParam(eParameter::Value, eActionParameterType::ENUM_ROLE_MOVEMENT, "phyatt_w1"),
                 Platform::Runtime::FormatException);
    EXPECT_FALSE(action->SetParam(eParameter::Value, eActionParameterType::None, "1"));
    // The failed conversions left no half-made parameter behind. That makes seven in use: LifeTime
    // and the six texts of the table.
    EXPECT_FALSE(action->HasParameter(eParameter::Value));

    // Back in the pool the parameters go too, and a reused one starts from its initial values.
    EXPECT_EQ(ActionFrameworkState::Issued().parameters, 7);
    control.Release();
    EXPECT_EQ(ActionFrameworkState::Issued(), Idle());
    auto parameter = ActionParameter::Create();
    // A new parameter must have its type set before it can be read, as the getter checks it. The
    // -1 is the initial number, not the -3 or 1000 of the earlier use.
    parameter->Type = eActionParameterType::INT;
    EXPECT_EQ(parameter->GetInt(), -1);
}

// Reports its completion to its group when it starts.
class ReportingAction : public CorvaGame::CAction
{
public:
    // The base step runs first, so the start callbacks are logged before the report, which may
    // finish the group and recycle this very action.
    void OnStart() override
    {
        CAction::OnStart();
        HostGroup()->OnActionEnd(HostGroupIndex());
    }
};

class ThrowingAction : public CorvaGame::CAction
{
public:
    // Stands for a show action that fails in its per-frame step.
    void OnUpdate() override { throw std::runtime_error("broken show action"); }
};

// Completion can also be pushed by the actions instead of being found by a routine pass. After a's
// report the group still waits for b; b's report completes it and steps the control, all inside
// Start and so at frame 0.
TEST_F(ActionsControlTest, AGroupWhoseActionsAllReportTheirEndStepsTheControlAtOnce)
{
    auto control = ActionsControl::Create<ActionsControl>();
    LogEnd(*control);
    ActionGroup* group = control->AddGroup();
    Logged<ReportingAction>(group, "a");
    Logged<ReportingAction>(group, "b");
    // The control is stopped by the step the last report makes.
    control->RegEndEvent([&control] { control->Stop(); });
    control->Start();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a start@0", "b start@0", "control end@0"}));
    // Nothing is released by hand: the Stop in the end event, reached from within an action's own
    // start, has already given everything back.
    ExpectAllIdle({});
}

// Both controls are stepped by one shared routine, so an exception has to be held to the control
// that raised it or the healthy one would stop too.
TEST_F(ActionsControlTest, AnErrorInOnePassIsLoggedAndEndsOnlyThatControlsSteps)
{
    CorvaTest::CDebugCapture logs;
    auto broken = ActionsControl::Create<ActionsControl>();
    broken->AddGroup()->AddAction<ThrowingAction>();
    auto healthy = ActionsControl::Create<ActionsControl>();
    LogEnd(*healthy);
    healthy->AddGroup()->AddAction<CountingAction>()->SetParameter(eParameter::LifeTime, 20);
    broken->Start();
    healthy->Start();
    Frames(FrameAt(20));
    // Three frames passed but there is one error, so the broken control was not stepped again
    // after it threw.
    EXPECT_EQ(logs.Errors(), (std::vector<std::string>{"broken show action"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"control end@3"}));
    EXPECT_EQ(ActionFrameworkState::RunningControls(), 1);
    broken.Release();
    healthy.Release();
    ExpectAllIdle({});
}

// Commands are controls that own child commands, so giving back the root has to take the children,
// their groups and their actions with it.
TEST_F(ActionsControlTest, ATreeGoesBackWholeAndItsCommandsComeOutAgainFresh)
{
    using CorvaGame::ClientCmdBase;
    using CorvaGame::ClientCmdCritical;
    using CorvaGame::ClientCmdDo;
    using CorvaGame::ClientCmdHpChange;
    using CorvaGame::ClientCmdLastTarget;
    using CorvaGame::ECmdType;
    auto tree = ActionsControl::Create<ClientCmdDo>();
    tree->CmdType = ECmdType::CMD_ACT_DO;
    tree->FighterId = 1;
    tree->Name = "slash";
    tree->TargetIds = {101};
    auto critical = ActionsControl::Create<ClientCmdCritical>();
    critical->CmdType = ECmdType::CMD_CRITICAL;
    critical->TargetID = 101;
    critical->CType = 1;
    auto damage = ActionsControl::Create<ClientCmdHpChange>();
    damage->CmdType = ECmdType::CMD_HP_CHANGE;
    damage->FighterId = 1;
    damage->Num = -120;
    // This child gets a group, an action and an end handler, so that something below the first
    // level of the tree has to be cleaned up as well.
    Logged(damage->AddGroup(), "hit");
    LogEnd(*damage, "damage");
    // A command made outside the pools has none to go back to: it ends with its tree's hold.
    auto loose = std::make_shared<ClientCmdLastTarget>();
    loose->CmdType = ECmdType::CMD_LAST_TARGET;
    const std::weak_ptr<ClientCmdLastTarget> looseWatch = loose;
    ClientCmdBase* const rawTree = tree.get();
    ClientCmdBase* const rawDamage = damage.get();
    // The tree takes over each handle; from here on the children live exactly as long as its hold
    // on them.
    tree->AddChildCmd(std::move(critical));
    tree->AddChildCmd(std::move(damage));
    tree->AddChildCmd(Pooled<ClientCmdBase>(std::move(loose)));
    ASSERT_EQ(tree->ChildCmds().size(), 3u);
    // Four commands exist but three controls are counted, because the loose one was never lent by
    // a pool.
    EXPECT_EQ((ActionFrameworkState::Issued()), (ActionFrameworkState::InUse{0, 1, 1, 3}));

    tree.Release();
    EXPECT_EQ(ActionFrameworkState::Issued(), Idle()) << "children, their groups and actions went back";
    // Being in no pool, the loose command is destroyed when its tree lets go, while the pooled
    // ones stay alive and idle.
    EXPECT_TRUE(looseWatch.expired());

    // Lent again, the last given back first: as new, the old end event gone.
    auto again = ActionsControl::Create<ClientCmdHpChange>();
    // The same object has to come back, or the initial values checked next would prove nothing
    // about the reset.
    ASSERT_EQ(again.get(), rawDamage);
    EXPECT_EQ(again->FighterId, 0);
    EXPECT_EQ(again->Num, 0);
    EXPECT_EQ(again->criticalType, -1);
    EXPECT_EQ(again->GroupCount(), 0);
    // Being empty, it raises its end event at once. The old "damage end" handler would then write
    // to the log, which the last line of the test expects to be empty.
    again->Start();
    auto root = ActionsControl::Create<ClientCmdDo>();
    ASSERT_EQ(root.get(), rawTree);
    EXPECT_TRUE(root->ChildCmds().empty());
    EXPECT_TRUE(root->Name.empty());
    EXPECT_TRUE(root->TargetIds.empty());
    EXPECT_EQ(root->FighterId, 0);
    again.Release();
    root.Release();
    ExpectAllIdle({});
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ActionsControlTest, AClassKeepsAtMostItsCapOfIdleControlsAndNeverLendsAHeldOne)
{
    using CorvaGame::ActionPoolAccess;
    using CorvaGame::ClientCmdMiss;
    // Five more than the cap, so some returned controls have to be let go.
    constexpr size_t kLent = ActionPoolAccess::PooledPerClass + 5;
    // One by one (Destroy) and as a list (DestroyAll, as a tree gives back its children).
    for (const bool asList : {false, true})
    {
        std::vector<Pooled<ClientCmdMiss>> lent;
        // Weak pointers show afterwards which controls a pool still owns: the kept ones are alive,
        // and those over the cap have expired.
        std::vector<std::weak_ptr<ActionsControl>> watched;
        for (size_t i = 0; i < kLent; ++i)
        {
            lent.push_back(ActionsControl::Create<ClientCmdMiss>());
            watched.emplace_back(lent.back().Shared());
        }
        EXPECT_EQ(ActionFrameworkState::Issued().controls, static_cast<int>(kLent));
        if (asList)
        {
            ActionsControl::DestroyAll(lent);
        }
        else
        {
            lent.clear();
        }
        // Controls beyond the cap also count as returned; the number in use doesn't depend on
        // whether a pool kept them.
        EXPECT_EQ(ActionFrameworkState::Issued(), Idle()) << asList;
        const auto kept = std::count_if(watched.begin(), watched.end(),
                                        [](const std::weak_ptr<ActionsControl>& w) { return !w.expired(); });
        EXPECT_EQ(static_cast<size_t>(kept), ActionPoolAccess::PooledPerClass) << asList;
    }

    // An idle control somebody still holds is let go by its pool, never lent to a second user.
    auto first = ActionsControl::Create<ClientCmdMiss>();
    // A second holder besides the handle. After the release below the pool would have an idle
    // object that someone outside can still reach.
    std::shared_ptr<ActionsControl> held = first.Shared();
    first.Release();
    auto second = ActionsControl::Create<ClientCmdMiss>();
    EXPECT_NE(second.get(), held.get());
    second.Release();
    // Asked twice, because the held control must be dropped for good and not merely passed over
    // once and offered the next time.
    auto third = ActionsControl::Create<ClientCmdMiss>();
    EXPECT_NE(third.get(), held.get());
    EXPECT_EQ(held.use_count(), 1) << "the pool no longer holds it";
    third.Release();
    ExpectAllIdle({});
}

TEST_F(ActionsControlTest, TheHostIsAWeakReference)
{
    auto role = std::make_shared<CorvaGame::Role>();
    auto control = ActionsControl::Create<ActionsControl>();
    // The role goes in as a plain pointer, yet Host gives back a shared one, and the action keeps
    // no share of its own.
    CAction* action = control->AddGroup()->AddAction<CountingAction>(role.get());
    EXPECT_EQ(action->Host(), role);
    // Setting null doesn't clear the host; the earlier one stays.
    action->SetHost(nullptr);
    EXPECT_EQ(action->Host(), role);
    // This drops the last owner, since the pointers returned by Host in the checks above were
    // temporaries. The action then sees no host instead of a dangling one.
    role.reset();
    EXPECT_EQ(action->Host(), nullptr);
}

} // namespace
