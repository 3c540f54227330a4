// The scene task engine: actions ending a frame after they report it, tasks ending with their last
// action and starting what is chained to them, the adapter dropping ended tasks a frame later and running
// its end function, stops that start nothing, the reserved keys, and the rules.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/base/ClassState.h"
#include "game/world/scene/ISceneTask.h"
#include "game/world/scene/SceneDefine.h"
#include "game/world/scene/TaskAdapter.h"
#include "game/world/scene/TaskRules.h"
#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

// Records its calls; ends when told to.
class ProbeAction : public ISceneLoadAction
{
public:
    // The call list is held by reference and has to outlive the action.
    ProbeAction(std::string name, std::vector<std::string>& calls) : ISceneLoadAction(std::move(name)), m_Calls(calls)
    {
    }
    // Reports the end from outside. The action then stands at TS_NOTIFYEND, and its stop comes
    // with the next update of the task.
    void End() { NotifyActionEnd(); }

protected:
    void OnStart() override { m_Calls.push_back(Name + ".start"); }
    void OnUpdate() override { m_Calls.push_back(Name + ".update"); }
    void OnStop() override { m_Calls.push_back(Name + ".stop"); }

private:
    std::vector<std::string>& m_Calls;
};

class SceneTaskTest : public ::testing::Test
{
protected:
    // The shared class state is reset before and after a test, so nothing passes from one test to
    // the next in either direction.
    void SetUp() override { CorvaFramework::ClassState::ResetAll(); }
    void TearDown() override { CorvaFramework::ClassState::ResetAll(); }

    // Adds an action under the empty rule and hands it back, so that the test can end it later.
    // The name must be new in the task: a second action of the same name throws.
    std::shared_ptr<ProbeAction> AddProbe(ISceneTask& task, const std::string& name)
    {
        auto action = std::make_shared<ProbeAction>(name, calls);
        task.AddAction(action, TaskRuleFactory::Instance().EmptyRule());
        return action;
    }
    // Looks for the text as a part of any captured line, so a test need not know the whole
    // message.
    bool Logged(const std::string& text) const
    {
        const auto texts = log.Texts();
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    NetTest::CapturedLog log;
    // Declared before the adapter and so destroyed after it: the probes that the adapter's tasks
    // still hold refer to this list.
    std::vector<std::string> calls;
    TaskAdapter adapter;
};

TEST_F(SceneTaskTest, AChainedTaskStartsInTheUpdateThatEndsItsOwnerWhichIsDroppedTheFrameAfter)
{
    auto first = std::make_shared<SceneTaskLoader>();
    auto loading = AddProbe(*first, "LoadTerrain");
    auto second = std::make_shared<SceneTaskLoader>();
    AddProbe(*second, "AfterTerrain");
    // The first task starts at once, inside InitTask. A task added behind an owner is just
    // registered and stays at TS_DEFAULT until the owner ends.
    adapter.InitTask(first);
    adapter.AddTask(first.get(), second, "AfterLoadTerrain");
    int ends = 0;
    adapter.SetEndFunc([&] { ++ends; });
    EXPECT_EQ(calls, (std::vector<std::string>{"LoadTerrain.start"}));
    EXPECT_EQ(second->State, TaskState::TS_DEFAULT);

    // A frame in which nothing has ended yet. It gives the action a normal update before the end
    // is reported.
    adapter.OnUpdate();
    loading->End();
    EXPECT_EQ(loading->State, TaskState::TS_NOTIFYEND) << "the end waits for the next update";
    calls.clear();
    adapter.OnUpdate();
    // The end is processed first, the action still updates once, and the chained task starts at once;
    // registered after its owner, it is reached by the same walk and updates in this frame too.
    EXPECT_EQ(calls, (std::vector<std::string>{"LoadTerrain.stop", "LoadTerrain.update", "AfterTerrain.start",
                                               "AfterTerrain.update"}));
    EXPECT_EQ(first->State, TaskState::TS_FINISH);
    EXPECT_EQ(second->State, TaskState::TS_START);
    EXPECT_TRUE(Logged("适配器执行承接任务，Key：AfterLoadTerrain"));
    // The finished task still counts in the frame in which it ended, and the end function has not
    // run.
    EXPECT_EQ(adapter.Count(), 2);
    EXPECT_EQ(ends, 0);

    adapter.OnUpdate();
    EXPECT_EQ(adapter.Task(std::string(SceneDefine::FIRST_TASK_INNER_KEY)), nullptr) << "dropped a frame later";
    EXPECT_EQ(adapter.Count(), 1);
    // The end function ran with the drop of the finished task, although the chained one is still
    // registered and running.
    EXPECT_EQ(ends, 1);
    adapter.OnUpdate();
    EXPECT_EQ(ends, 1) << "the end function runs once";
}

TEST_F(SceneTaskTest, StoppedTasksStartNothingAndAreDroppedTheNextFrame)
{
    // A task without actions never ends by itself.
    auto idle = std::make_shared<SceneTaskLoader>();
    adapter.InitTask(idle);
    for (int frame = 0; frame < 3; ++frame)
    {
        adapter.OnUpdate();
    }
    EXPECT_EQ(idle->State, TaskState::TS_START);

    auto chained = std::make_shared<SceneTaskLoader>();
    AddProbe(*chained, "Chained");
    adapter.AddTask(idle.get(), chained, "Next");
    bool ended = false;
    adapter.SetEndFunc([&] { ended = true; });
    // Clearing stops the owner and the chained task alike. The chained probe gets its stop without
    // a start before it, so an OnStop must cope with an action that was never started.
    adapter.ClearTask();
    EXPECT_EQ(idle->State, TaskState::TS_FINISH);
    EXPECT_EQ(chained->State, TaskState::TS_FINISH);
    EXPECT_EQ(calls, (std::vector<std::string>{"Chained.stop"})) << "stopped, never started";
    adapter.OnUpdate();
    EXPECT_EQ(adapter.Count(), 0);
    EXPECT_TRUE(ended);
    // An owner ended by a stop does not hand over to its chained task, so the hand-over message is
    // missing.
    EXPECT_FALSE(Logged("承接任务"));
}

TEST_F(SceneTaskTest, TheReservedKeysAndReplacingTheFirstTask)
{
    auto first = std::make_shared<SceneTaskLoader>();
    adapter.InitTask(first);
    auto other = std::make_shared<SceneTaskLoader>();
    // A reserved key given with an owner is refused with a log line and no exception, so a caller
    // sees the refusal just in the log and in the count.
    adapter.AddTask(first.get(), other, std::string(SceneDefine::FIGHT_TASK_INNER_KEY));
    EXPECT_TRUE(Logged("INNER_FIGHT_TASK_ADAPTER_DEFAULT_NAME 内部默认Key，不允许外部使用"));
    EXPECT_EQ(adapter.Count(), 1) << "refused, nothing registered";

    auto replacement = std::make_shared<SceneTaskLoader>();
    // Both tasks use the same inner key, so the second takes the place of the first. The adapter
    // does not stop the one it lets go, which stays at TS_START.
    adapter.InitTask(replacement);
    EXPECT_EQ(adapter.Task(std::string(SceneDefine::FIRST_TASK_INNER_KEY)), replacement.get());
    EXPECT_EQ(first->State, TaskState::TS_START) << "replaced, not stopped";

    auto fight = std::make_shared<SceneTaskLoader>();
    adapter.LoadFightTask(fight);
    EXPECT_EQ(fight->State, TaskState::TS_START);
    // An ordinary key without an owner throws. The reserved first-task key is accepted with a null
    // owner, which the next test uses to change the table.
    EXPECT_THROW(adapter.AddTask(nullptr, other, "Loose"), std::invalid_argument);
    EXPECT_THROW(AddProbe(*fight, "Twice"); AddProbe(*fight, "Twice"), std::invalid_argument);
}

TEST_F(SceneTaskTest, AChangeOfTheTableDuringTheWalkEndsTheWalkAndTheDropsStillHappen)
{
    auto done = std::make_shared<SceneTaskLoader>();
    adapter.InitTask(done);
    // Stopped by hand, so the walk finds it finished before it reaches the owner, which is
    // registered later.
    done->Stop();
    auto owner = std::make_shared<SceneTaskLoader>();
    auto action = AddProbe(*owner, "Owner");
    adapter.LoadFightTask(owner);
    // The owner's end registers another task while the adapter walks its table.
    owner->SetDoTaskEnd([&](const std::string&) { adapter.AddTask(nullptr, std::make_shared<SceneTaskLoader>(),
                                                                  std::string(SceneDefine::FIRST_TASK_INNER_KEY)); },
                        "");
    bool ended = false;
    adapter.SetEndFunc([&] { ended = true; });
    // The reported end is handled in the next update. There the owner finishes, its end callback
    // puts a new task under the first key, and the walk sees that its table has changed.
    action->End();
    adapter.OnUpdate();
    // The change is reported in the log and does not leave OnUpdate as an exception.
    EXPECT_TRUE(Logged("TaskAdapter:Collection was modified; enumeration operation may not execute."));
    EXPECT_TRUE(ended) << "the finished task found before the change is dropped";
}

TEST_F(SceneTaskTest, ALoadActionKeepsOnlySceneRulesAndReportsTheOthers)
{
    // Derives straight from the task rule and not from the scene rule, so the action cannot keep
    // it as a scene rule.
    class PlainRule : public ITaskRule
    {
    public:
        void ParseRule(const std::any&) override {}
    };
    // Keeping and reporting are separate: the bare ISceneRule is kept and still reported, while a
    // rule that is no scene rule is reported and SceneRule() stays null. TaskRule() returns the
    // given rule in both cases.
    struct Case
    {
        const char* name;
        std::shared_ptr<ITaskRule> rule;
        bool kept;
        bool reported;
    };
    const std::vector<Case> cases = {
        {"a simple scene rule", std::make_shared<SimpleSceneRule>("map_harbour", "p2"), true, false},
        {"a terrain rule", std::make_shared<TerrainLoadRule>(), true, false},
        {"the plain scene rule", std::make_shared<ISceneRule>("map"), true, true},
        {"no scene rule", std::make_shared<PlainRule>(), false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared per case, or the report of an earlier rule would count for a later one.
        log.Clear();
        SceneTaskLoader task;
        auto action = std::make_shared<ProbeAction>("Probe", calls);
        task.AddAction(action, c.rule);
        EXPECT_EQ(action->SceneRule() != nullptr, c.kept);
        EXPECT_EQ(action->TaskRule(), c.rule);
        EXPECT_EQ(Logged("[规则使用异常]场景Action只能使用场景Role：ISceneRule"), c.reported);
        EXPECT_EQ(action->SceneTask(), &task);
    }
}

TEST_F(SceneTaskTest, TheTerrainLayoutAndTheRuleFactory)
{
    const TerrainLoadRuleData defaults;
    EXPECT_EQ(defaults.LitPicCount, 35);
    EXPECT_FLOAT_EQ(defaults.LitPicPos, 2.56f);
    struct Case
    {
        int32_t x, y, horizontal, vertical;
    };
    // One small picture covers 256 units and a started one counts in full: 3584 / 256 is 14, one
    // unit more gives 15, 1 gives 1 and 0 gives 0.
    for (const Case c : {Case{3584, 2560, 14, 10}, Case{3585, 2561, 15, 11}, Case{256, 1, 1, 1}, Case{0, 0, 0, 0}})
    {
        TerrainLoadRuleData data;
        data.InitData(c.x, c.y);
        EXPECT_EQ(data.SceneMapSizeX, c.x);
        EXPECT_EQ(data.MapHorLitPicNum, c.horizontal) << c.x;
        EXPECT_EQ(data.MapVerLitPicNum, c.vertical) << c.y;
        EXPECT_EQ(data.LitPicCount, c.horizontal * c.vertical);
        EXPECT_EQ(data.OneAtlasPicCount, 1);
        EXPECT_FLOAT_EQ(data.LitPicSizePercent, 1.0f);
    }
    TerrainLoadRuleData layout;
    // 1024 / 256 by 512 / 256 is 4 by 2, the 8 pictures expected from the rule made with this
    // layout.
    layout.InitData(1024, 512);
    const auto rule = TaskRuleFactory::Instance().Create<TerrainLoadRule>(layout);
    EXPECT_TRUE(rule->SimpleRule().empty());
    EXPECT_EQ(rule->Data.LitPicCount, 8);
    // Data of another type raises no error: the rule keeps its default layout with 35 pictures.
    EXPECT_EQ(TaskRuleFactory::Instance().Create<TerrainLoadRule>(std::string("other"))->Data.LitPicCount, 35)
        << "other data is ignored";
    EXPECT_EQ(TaskRuleFactory::Instance().Create<DynamicObjRule>(TerrainDynamicObjRuleData{})->Data().LIT_PIC_SIZE,
              512);
    // The factory hands out one shared empty rule, so the pointers compare equal.
    EXPECT_EQ(TaskRuleFactory::Instance().EmptyRule(), TaskRuleFactory::Instance().EmptyRule());
    EXPECT_TRUE(TaskRuleFactory::Instance().EmptyRule()->Param2().empty());
}

} // namespace
