// The client's entry lines on the real bus: two notices of one change print one line, a later change
// prints its own, and each kind of line (each skill, each contact group) keeps its own last line.

#include <string>

#include "apps/client/EntryLines.h"
#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/GameMessageIds.h"
#include "game/pet/PetDataManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::GM;

class EntryLinesTest : public CorvaTest::EngineTest
{
protected:
    void TearDown() override
    {
        CorvaGame::PetDataManager::ResetInstanceForTests();
        CorvaTest::EngineTest::TearDown();
    }

    // What the notices sent by `send` print once the bus has delivered them.
    template <class F> std::string Printed(F send)
    {
        testing::internal::CaptureStdout();
        send();
        Step();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(EntryLinesTest, EachLinePrintsOnceUntilWhatItSaysChanges)
{
    CorvaTest::StartedKernelModules kernel(harness);
    CorvaFramework::MessageModule* bus = CorvaFramework::Modules::Message();
    ASSERT_NE(bus, nullptr);
    CorvaClient::EntryLines::Install();

    const std::string before = "entry: pets none; slots 0 open, 0 from level none, 0 locked\n";
    EXPECT_EQ(Printed(
                  [&]
                  {
                      bus->Send(GM::PetListUpdate);
                      bus->Send(GM::PetListUpdate);
                  }),
              before);
    // The slots arrive with the pet list: the manager raises the notice for each, one line follows.
    EXPECT_EQ(Printed(
                  [&]
                  {
                      auto slots = NetworkProtocol::PetSlotNtf::Create();
                      slots->normal_num = 3;
                      slots->level_lock_num = 1;
                      slots->level_array = {30};
                      slots->lock_num = 1;
                      CorvaGame::PetDataManager::Instance().OnRecv_PetSlotNtf(*slots);
                      bus->Send(GM::PetListUpdate, 0);
                  }),
              "entry: pets none; slots 3 open, 1 from level 30, 1 locked\n");
    EXPECT_EQ(Printed([&] { bus->Send(GM::PetListUpdate); }), "");

    // Two skills are two lines; each one's repeat is not printed again.
    EXPECT_EQ(Printed(
                  [&]
                  {
                      bus->Send(GM::MainSkillUpdate, std::string("1011_1"));
                      bus->Send(GM::MainSkillUpdate, std::string("1012_1"));
                      bus->Send(GM::MainSkillUpdate, std::string("1011_1"));
                  }),
              "entry: skill 1011 level 1\nentry: skill 1012 level 1\n");
    EXPECT_EQ(Printed([&] { bus->Send(GM::MainSkillUpdate, std::string("1011_2")); }),
              "entry: skill 1011 level 2\n");
}

// A pet the server names with a line feed, a fake entry line and terminal controls prints one line,
// the controls escaped as the log escapes them.
TEST_F(EntryLinesTest, ANameWithALineFeedAndAnEscapePrintsOneLine)
{
    CorvaTest::StartedKernelModules kernel(harness);
    CorvaClient::EntryLines::Install();
    auto notice = NetworkProtocol::PetInfoNtf::Create();
    notice->info = NetworkProtocol::PET_INFO::Create();
    notice->info->guid = (uint64_t{1} << 60) | 1;
    notice->info->name = "Fox\nentry: pets none\x1b[2J\x1b]0;owned\x07\x7f\xc2\x85";
    notice->info->custom = NetworkProtocol::CUSTOM_INFO::Create();
    const std::string printed =
        Printed([&] { CorvaGame::PetDataManager::Instance().OnRecv_PetInfoNtf(*notice); });
    EXPECT_EQ(printed,
              "entry: pets 1152921504606846977 Fox\\nentry: pets none\\x1B[2J\\x1B]0;owned\\x07\\x7F\\u0085; "
              "slots 0 open, 0 from level none, 0 locked\n");
}

} // namespace
