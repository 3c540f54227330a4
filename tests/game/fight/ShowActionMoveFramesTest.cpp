// The frames a fight walk takes on the 1/32 s frames of the manual clock, at fight speeds 1 and 2. The
// mover stores the walk speed times the fight speed and runs its clock divided by the fight speed, so the
// walk itself lasts distance / speed seconds at either fight speed; a life ends the action after its
// milliseconds over the fight speed while the walk runs on. The role steps before each frame's clock
// moves: a walk of s seconds arrives in frame 1 + 32 s; a life of l ms ends in frame ceil(l / 31.25).

#include "game/fight/ActionGroup.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/FightDataManager.h"
#include "game/fight/ShowActions.h"
#include "game/role/core/RoleModel.h"
#include "tests/game/role/RoleActionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using namespace RoleActionTesting;
using CorvaGame::eActionState;
using CorvaGame::eParameter;
using Platform::Engine::Vector3;

class ShowActionMoveFramesTest : public RoleActionFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleActionFixture::SetUp());
        role = Fighter(9);
    }
    void TearDown() override
    {
        CorvaGame::FightDataManager::SetFightSpeed(1.0f);
        RoleActionFixture::TearDown();
    }

    Role* role = nullptr;
};

TEST_F(ShowActionMoveFramesTest, AWalkArrivesAfterDistanceOverSpeedAndALifeEndsItByTheFightSpeed)
{
    struct Case
    {
        float fightSpeed;
        float speed;
        Vector3 to;
        int lifeTime; // -1: none
        int endFrame;
        int arrivalFrame;
        bool ruleLine;
    };
    const std::vector<Case> cases = {
        // 1 unit at 2 a second: 0.5 s, 16 frames.
        {1.0f, 2.0f, {1, 0, 0}, -1, 17, 17, false},
        {2.0f, 2.0f, {1, 0, 0}, -1, 17, 17, false},
        // 2 units at 1 a second: 2 s, 64 frames.
        {1.0f, 1.0f, {0, 0, 2}, -1, 65, 65, false},
        {2.0f, 1.0f, {0, 0, 2}, -1, 65, 65, false},
        // Half a unit at 4 a second: 0.125 s, 4 frames.
        {1.0f, 4.0f, {0.5f, 0, 0}, -1, 5, 5, false},
        {2.0f, 4.0f, {0.5f, 0, 0}, -1, 5, 5, false},
        // A speed of 0 or below walks one unit a second, with a log line.
        {1.0f, 0.0f, {1, 0, 0}, -1, 33, 33, true},
        {2.0f, -3.0f, {1, 0, 0}, -1, 33, 33, true},
        // A life below a millisecond ends on arrival; 500 ms ends in frame 16, or 8 at speed 2.
        {1.0f, 2.0f, {1, 0, 0}, 0, 17, 17, false},
        {1.0f, 2.0f, {1, 0, 0}, 500, 16, 17, false},
        {2.0f, 2.0f, {1, 0, 0}, 500, 8, 17, false},
        {2.0f, 1.0f, {0, 0, 2}, 1000, 16, 65, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " at fight speed " + std::to_string(c.fightSpeed) +
                     " life " + std::to_string(c.lifeTime));
        CorvaGame::FightDataManager::SetFightSpeed(c.fightSpeed);
        role->Model()->SetLocalPosition({});
        const std::size_t lines = log.Texts().size();
        auto control = CorvaGame::ActionsControl::Create<CorvaGame::ActionsControl>();
        auto* walk = control->AddGroup()->AddAction<CorvaGame::ShowActionMove>(role);
        walk->SetParameter(eParameter::PosX, c.to.x);
        walk->SetParameter(eParameter::PosY, c.to.z);
        walk->SetParameter(eParameter::Speed, c.speed);
        if (c.lifeTime >= 0)
        {
            walk->SetParameter(eParameter::LifeTime, c.lifeTime);
        }
        control->Start();
        const std::vector<std::string> texts = log.Texts();
        EXPECT_EQ(std::any_of(texts.begin() + static_cast<std::ptrdiff_t>(lines), texts.end(),
                              [](const std::string& line) { return line.find("is not above 0") != std::string::npos; }),
                  c.ruleLine);
        int endFrame = -1;
        int arrivalFrame = -1;
        for (int frame = 1; frame <= 100 && (endFrame < 0 || arrivalFrame < 0); ++frame)
        {
            Frame();
            if (endFrame < 0 && walk->State() != eActionState::Running)
            {
                endFrame = frame;
            }
            if (arrivalFrame < 0 && role->Model()->LocalPosition() == c.to)
            {
                arrivalFrame = frame;
            }
        }
        EXPECT_EQ(endFrame, c.endFrame);
        EXPECT_EQ(arrivalFrame, c.arrivalFrame);
        control.Release();
    }
}

} // namespace
