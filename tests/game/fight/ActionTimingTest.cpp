// When actions start and exit on the frame timers, at several fight speeds, and the speed rules.

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/game/fight/ActionTestSupport.h"

namespace
{

using CorvaGame::ActionsControl;
using CorvaGame::CAction;
using CorvaGame::eActionState;
using CorvaGame::eParameter;
using namespace ActionTesting;

// Speeds that are no finite number and the ends of the int range, where a plain division and cast
// would go wrong.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int kIntMax = std::numeric_limits<int>::max();
constexpr int kIntMin = std::numeric_limits<int>::min();

// A time is divided by the effective speed and cut toward zero: 1000 / 1.5 gives 666, and -301 / 2
// gives -150. Speeds below 0.1, zero and negatives included, count as 0.1, so 300 ms become 3000;
// NaN and both infinities count as 1. A result beyond the int range is held at its end, and
// 2147483520 is the largest float below 2^31.
TEST(FightSpeedScaling, DividesTruncatesAndKeepsTheSpeedAndTheResultInRange)
{
    struct Case
    {
        float speed;
        int milliseconds;
        float effective;
        int scaled;
    };
    const Case cases[] = {
        {1.0f, 300, 1.0f, 300},
        {2.0f, 300, 2.0f, 150},
        {2.0f, 1, 2.0f, 0},
        {1.5f, 1000, 1.5f, 666},
        {0.0f, 300, 0.1f, 3000},
        {-2.0f, 300, 0.1f, 3000},
        {1e-30f, 300, 0.1f, 3000},
        {kNaN, 300, 1.0f, 300},
        {kInf, 300, 1.0f, 300},
        {-kInf, 300, 1.0f, 300},
        {0.1f, kIntMax, 0.1f, 2147483520},
        {0.1f, kIntMin, 0.1f, kIntMin},
        {2.0f, -301, 2.0f, -150},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", " << c.milliseconds << " ms");
        EXPECT_EQ(CAction::EffectiveFightSpeed(c.speed), c.effective);
        EXPECT_EQ(CAction::ScaleByFightSpeed(c.milliseconds, c.speed), c.scaled);
    }
}

class ActionTimingTest : public ActionFixture
{
};

TEST_F(ActionTimingTest, StartAndExitFollowTheFightSpeedCountedFromTheGroupStart)
{
    // Times as given to the action, and the moments expected from them in milliseconds after the
    // group started.
    struct Row
    {
        float speed;
        std::optional<int> startTime;
        std::optional<int> lifeTime;
        double startMs;               // after the group started; 0: inside Start
        std::optional<double> exitMs; // none: no exit timer
    };
    // Both times are scaled: at speed 2, 300 and 1000 give a start at 150 and an exit at 150 + 500
    // = 650. A life that scales to 0 sets no exit timer, so 1 ms at speed 2 never ends, while 3 ms
    // becomes 1 and does. A start of -200 leaves 800 of a 1000 ms life.
    const Row rows[] = {
        {1.0f, 300, 1000, 300, 1300},  {2.0f, 300, 1000, 150, 650},
        {0.5f, 100, 100, 200, 400},    {2.0f, 1, std::nullopt, 0, std::nullopt},
        {2.0f, 1, 1, 0, std::nullopt}, {2.0f, std::nullopt, 3, 0, 1},
        {kNaN, 300, 1000, 300, 1300},  {kInf, 300, 1000, 300, 1300},
        {1e-30f, 30, 25, 300, 550},
        // A negative start starts at once and shortens the life; a life it uses up exits at once.
        {1.0f, -200, 1000, 0, 800},    {1.0f, -600, 500, 0, 1},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(::testing::Message() << "speed " << row.speed << ", start " << row.startTime.value_or(-1)
                                          << ", life " << row.lifeTime.value_or(-1));
        // The speed is shared state that stays from row to row, so each row sets it before its
        // control starts.
        CorvaGame::FightState::SetFightSpeed(row.speed);
        // This also puts the frame counter back to 0, so the expected frames count from this row's
        // start.
        log = {};
        auto control = ActionsControl::Create<ActionsControl>();
        LogEnd(*control);
        CountingAction* action = Logged(control->AddGroup(), "a");
        if (row.startTime)
        {
            action->SetParameter(eParameter::StartTime, *row.startTime);
        }
        if (row.lifeTime)
        {
            action->SetParameter(eParameter::LifeTime, *row.lifeTime);
        }
        control->Start();
        const int startFrame = FrameAt(row.startMs);
        // With no exit expected the row runs for 1500 ms, longer than the latest exit in the
        // table, to show that none comes.
        const int exitFrame = row.exitMs ? FrameAt(*row.exitMs) : FrameAt(1500);
        Frames(exitFrame + 2);
        std::vector<std::string> expected{"a start@" + std::to_string(startFrame)};
        if (row.exitMs)
        {
            expected.push_back("a end@" + std::to_string(exitFrame));
            // The timers fire before the routine pass of the same frame, so the control ends in
            // the frame its only action does.
            expected.push_back("control end@" + std::to_string(exitFrame));
        }
        EXPECT_EQ(log.lines, expected);
        EXPECT_FALSE(HasTimer(action->StartTimerKey()));
        EXPECT_FALSE(HasTimer(action->ExitTimerKey()));
        // An action without an exit timer stays Running, and with it the control.
        EXPECT_EQ(action->State(), row.exitMs ? eActionState::Completed : eActionState::Running);
    }
}

// A group is over when its last action is, not its first: b ends at frame 9, but c has to wait for
// a.
TEST_F(ActionTimingTest, GroupsPlayOneAfterAnotherEachFromItsOwnStart)
{
    auto control = ActionsControl::Create<ActionsControl>();
    LogEnd(*control);
    CorvaGame::ActionGroup* first = control->AddGroup();
    Logged(first, "a")->SetParameter(eParameter::LifeTime, 100);
    CountingAction* b = Logged(first, "b");
    b->SetParameter(eParameter::StartTime, 50);
    b->SetParameter(eParameter::LifeTime, 20);
    Logged(control->AddGroup(), "c")->SetParameter(eParameter::LifeTime, 30);
    control->Start();
    Frames(FrameAt(100) + FrameAt(30) + 2);
    // The second group starts in the routine pass of the frame the first one finished, and its timers count
    // from the next frame on.
    const int firstEnd = FrameAt(100);
    // In frames of 7.8125 ms, b starts at 7 and ends at 9, since its life of 20 counts from its
    // start at 50. The first group ends at 13, and c takes four frames more and ends at 17.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a start@0", "b start@" + std::to_string(FrameAt(50)),
                                                   "b end@" + std::to_string(FrameAt(70)),
                                                   "a end@" + std::to_string(firstEnd),
                                                   "c start@" + std::to_string(firstEnd),
                                                   "c end@" + std::to_string(firstEnd + FrameAt(30)),
                                                   "control end@" + std::to_string(firstEnd + FrameAt(30))}));
}

} // namespace
