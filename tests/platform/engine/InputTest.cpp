#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/SystemInfo.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Platform::Engine;

namespace CorvaTest
{
namespace
{

class InputTest : public EngineTest
{
protected:
    Journal journal; // outlives the recorder's quit hook at tear-down
};

// A press is seen by every behaviour of exactly one frame: the next one to begin after it was queued.
TEST_F(InputTest, AQueuedPressIsDownDuringTheNextFrameOnly)
{
    auto* recorder = SceneObject::Create("reader")->AddComponent<Recorder>(journal, "r");
    std::vector<bool> seen;
    recorder->onUpdate = [&] { seen.push_back(Input::GetKeyDown(KeyCode::Escape)); };
    Step();
    Input::QueueKeyDown(KeyCode::Escape);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Step(2);
    // Queued inside a frame: seen by the following frame, not by the rest of this one.
    recorder->onUpdate = [&]
    {
        seen.push_back(Input::GetKeyDown(KeyCode::Escape));
        if (seen.size() == 4)
        {
            Input::QueueKeyDown(KeyCode::Escape);
        }
    };
    Step(3);
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, false, true, false}));
}

TEST(SystemInfoTest, ASimulatedDeviceAndNetworkStateReplaceTheMachineUntilCleared)
{
    SystemInfoValues simulated;
    simulated.deviceModel = "Test Phone";
    simulated.processorCount = 3;
    SystemInfo::SimulateDevice(simulated);
    SystemInfo::SimulateReachability(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(SystemInfo::Values().deviceModel, "Test Phone");
    EXPECT_EQ(SystemInfo::InternetReachability(), NetworkReachability::ReachableViaCarrierDataNetwork);
    SystemInfo::SimulateDevice(std::nullopt);
    SystemInfo::SimulateReachability(std::nullopt);
    // The machine's own facts: a running machine has a processor and some memory.
    EXPECT_GT(SystemInfo::Values().processorCount, 0);
    EXPECT_GT(SystemInfo::Values().systemMemorySize, 0);
    EXPECT_FALSE(SystemInfo::Values().operatingSystem.empty());
}

} // namespace
} // namespace CorvaTest
