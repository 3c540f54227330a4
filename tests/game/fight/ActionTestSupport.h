#pragma once
// A started kernel (frame timers, bus) on frames of 1/128 s, so that counted time is exact in single
// precision, and actions that write what happens to them into one log.

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/kernel/FrameTimerModule.h"
#include "framework/kernel/Framework.h"
#include "framework/kernel/Modules.h"
#include "game/fight/ActionFrameworkState.h"
#include "game/fight/ActionsControl.h"
#include "game/fight/CAction.h"
#include "game/role/core/FightState.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/SceneObject.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

namespace ActionTesting
{

constexpr double kFrameMs = 1000.0 / 128.0;

// The first frame after a start whose counted time reaches `ms`; 0 is the start call itself.
inline int FrameAt(double ms)
{
    return static_cast<int>(std::ceil(ms / kFrameMs));
}

struct Log
{
    std::vector<std::string> lines;
    int frame = 0;

    void Add(const std::string& what) { lines.push_back(what + "@" + std::to_string(frame)); }
};

// Counts its per-frame steps.
class CountingAction : public CorvaGame::CAction
{
public:
    int updates = 0;
    void OnUpdate() override { ++updates; }
    void Reset() override
    {
        CAction::Reset();
        updates = 0;
    }
};

class OtherAction : public CorvaGame::CAction
{
public:
    OtherAction() : CAction(ShowActionType::eSAT_MOVE) {}
};

// Updates the framework's modules (the frame timers among them) once a frame, as the application does.
class FrameworkDriver : public Platform::Engine::Behaviour
{
protected:
    void Update() override { CorvaFramework::Framework::Instance().Update(); }
};

class ActionFixture : public CorvaTest::EngineTest
{
protected:
    ActionFixture() : CorvaTest::EngineTest(Options()) {}

    static CorvaTest::EngineHarnessOptions Options()
    {
        CorvaTest::EngineHarnessOptions options;
        options.frameDelta = kFrameMs / 1000.0;
        return options;
    }

    void SetUp() override
    {
        kernel.emplace(harness);
        Platform::Engine::SceneObject::Create("framework driver")->AddComponent<FrameworkDriver>();
    }
    void TearDown() override
    {
        kernel.reset();
        CorvaTest::EngineTest::TearDown();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            ++log.frame;
            Step();
        }
    }
    // An action that logs its start and end as "<name> start@<frame>" and "<name> end@<frame>".
    template <class T = CountingAction> T* Logged(CorvaGame::ActionGroup* group, const std::string& name)
    {
        T* action = group->AddAction<T>();
        action->AddStartAction([this, name] { log.Add(name + " start"); });
        action->AddEndAction([this, name] { log.Add(name + " end"); });
        return action;
    }
    void LogEnd(CorvaGame::ActionsControl& control, const std::string& name = "control")
    {
        control.RegEndEvent([this, name] { log.Add(name + " end"); });
    }
    static bool HasTimer(const std::string& key)
    {
        return CorvaFramework::Modules::FrameTimer()->HasTimer(key);
    }
    static CorvaGame::ActionFrameworkState::InUse Idle() { return {}; }

    std::optional<CorvaTest::StartedKernelModules> kernel;
    Log log;
};

} // namespace ActionTesting
