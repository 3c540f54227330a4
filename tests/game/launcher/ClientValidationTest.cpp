// Client validation and first run against real mark files in the persistent data folder.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/serialization/BinaryWriter.h"
#include "framework/utility/FileUtility.h"
#include "game/app/Versions.h"
#include "game/launcher/ValidationClientState.h"
#include "tables/launcher.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"

#include <gtest/gtest.h>

namespace
{

using namespace CorvaGame;

// The launcher around the two states: a set-up stand-in that hands over to the validation, and the
// game set-up, which only records that it was reached.
class SetupStandIn : public LauncherFSMState
{
public:
    LauncherAction ID() const override { return LauncherAction::Setup; }

protected:
    void OnInitialization() override
    {
        AddTransition(LauncherState::ValidationClientState, LauncherAction::ValidationClient);
    }
    void OnEnter(LauncherAction) override {}
    void OnExit() override {}
};

class SetupGameStandIn : public LauncherFSMState
{
public:
    LauncherAction ID() const override { return LauncherAction::SetupGame; }
    std::vector<LauncherAction> enteredFrom;

protected:
    void OnEnter(LauncherAction last) override { enteredFrom.push_back(last); }
    void OnExit() override {}
};

class ClientValidationTest : public CorvaTest::EngineTest
{
protected:
    ClientValidationTest()
    {
        BootConfigDataPool::Instance().Clear();
        fsm.AddState(std::make_shared<SetupStandIn>());
        fsm.AddState(std::make_shared<ValidationClientState>());
        fsm.AddState(setupGame);
        fsm.AddState(std::make_shared<FirstRunState>());
    }
    ~ClientValidationTest() override { BootConfigDataPool::Instance().Clear(); }

    static void Boot(const std::string& version, const std::vector<std::string>& codes = {},
                     const std::string& buildTime = "2026.01.01")
    {
        BootConfigDataPool::Instance().Clear();
        auto row = std::make_shared<BootConfig>();
        auto boot = std::make_shared<BootData>();
        boot->Version = version;
        boot->BuildTime = buildTime;
        boot->AppType = ApplicationType::Mini;
        boot->NetVerificationCodes = codes;
        row->Boot.push_back(boot);
        BootConfigDataPool::Instance().Add(row);
    }
    // Runs the validation; answers the launcher states passed through (first run or not).
    bool Validate()
    {
        fsm.Transition(LauncherState::ValidationClientState);
        EXPECT_EQ(fsm.CurrentStateID(), LauncherAction::SetupGame);
        EXPECT_EQ(setupGame->enteredFrom.size(), 1u);
        return !setupGame->enteredFrom.empty() && setupGame->enteredFrom.back() == LauncherAction::FirstRun;
    }
    static std::filesystem::path MarkPath() { return Versions::MarkPath(); }
    static std::vector<uint8_t> MarkBytes()
    {
        return CorvaFramework::FileUtility::ReadAllBytes(MarkPath().string()).value();
    }
    static void WriteMark(const std::vector<uint8_t>& bytes)
    {
        CorvaFramework::FileUtility::ReplaceFile(MarkPath().string(), bytes);
    }
    static Versions::MarkFile Mark(const std::string& version, const std::vector<std::string>& codes = {})
    {
        return Versions::MarkFile{"Full", version, "old build", codes};
    }

    LauncherFSMSystem fsm{LauncherState::None, LauncherAction::None};
    std::shared_ptr<SetupGameStandIn> setupGame = std::make_shared<SetupGameStandIn>();
};

TEST_F(ClientValidationTest, FreshInstallPassesTheFirstRunAndWritesTheMark)
{
    Boot("1.2.3.4", {"a", "b"});
    ASSERT_FALSE(std::filesystem::exists(MarkPath()));
    EXPECT_TRUE(Validate());
    const Versions::MarkFile written = Versions::Decode(MarkBytes());
    EXPECT_EQ(written.ClientType, "Mini");
    EXPECT_EQ(written.ClientVersion, "1.2.3.4");
    EXPECT_EQ(written.ClientBuildTime, "2026.01.01");
    EXPECT_EQ(written.NetVerificationCodes, (std::vector<std::string>{"a", "b"}));
}

// Only the version decides: a mark of the same version but another type and build time stays as it is.
TEST_F(ClientValidationTest, SameVersionSkipsTheFirstRunAndLeavesTheMark)
{
    Boot("1.2.3.4");
    const std::vector<uint8_t> old = Versions::Encode(Mark("1.2.3.4"));
    WriteMark(old);
    EXPECT_FALSE(Validate());
    EXPECT_EQ(MarkBytes(), old);
}

// A version differing only in letter case is another version. A boot entry's code list replaces the codes
// read from the old mark, an empty list included; without a boot entry those codes are written again.
TEST_F(ClientValidationTest, NewVersionRewritesTheMarkWithTheBootEntrysCodes)
{
    struct Case
    {
        const char* name;
        bool hasBoot;
        std::vector<std::string> bootCodes;
        std::vector<std::string> written;
    };
    const std::vector<Case> cases = {
        {"boot entry with codes", true, {"new-code"}, {"new-code"}},
        {"boot entry with an empty list", true, {}, {}},
        {"no boot entry", false, {}, {"old-code"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BootConfigDataPool::Instance().Clear();
        if (c.hasBoot)
        {
            Boot("1.2.3.5a", c.bootCodes);
        }
        WriteMark(Versions::Encode(Mark("1.2.3.5A", {"old-code"})));
        ASSERT_TRUE(Versions::Instance().ReadMark());
        EXPECT_TRUE(Versions::Instance().SaveMark());
        const Versions::MarkFile written = Versions::Decode(MarkBytes());
        EXPECT_EQ(written.NetVerificationCodes, c.written);
    }
}

TEST_F(ClientValidationTest, NewVersionRewritesTheMark)
{
    Boot("1.2.3.5a");
    WriteMark(Versions::Encode(Mark("1.2.3.5A", {"old-code"})));
    EXPECT_TRUE(Validate());
    EXPECT_EQ(Versions::Decode(MarkBytes()).ClientVersion, "1.2.3.5a");
}

// A mark that does not decode whole counts as a first run and is written anew, with one logged error.
TEST_F(ClientValidationTest, CorruptMarkCountsAsAFirstRun)
{
    const std::vector<uint8_t> good = Versions::Encode(Mark("9"));
    CorvaFramework::BinaryWriter hugeCount;
    hugeCount.WriteString("Full");
    hugeCount.WriteString("9");
    hugeCount.WriteString("t");
    hugeCount.WriteInt32(0x7fffffff);
    CorvaFramework::BinaryWriter negativeCount;
    negativeCount.WriteString("Full");
    negativeCount.WriteString("9");
    negativeCount.WriteString("t");
    negativeCount.WriteInt32(-1);
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"cut inside the code count", std::vector<uint8_t>(good.begin(), good.end() - 2)},
        {"text longer than the file", {0x7f, 'F'}},
        {"code count beyond the bytes", hugeCount.Bytes()},
        {"negative code count", negativeCount.Bytes()},
        {"bytes after the mark", trailing},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Boot("9");
        WriteMark(c.bytes);
        CorvaTest::CDebugCapture log;
        LauncherFSMSystem machine{LauncherState::None, LauncherAction::None};
        auto game = std::make_shared<SetupGameStandIn>();
        machine.AddState(std::make_shared<SetupStandIn>());
        machine.AddState(std::make_shared<ValidationClientState>());
        machine.AddState(game);
        machine.AddState(std::make_shared<FirstRunState>());
        machine.Transition(LauncherState::ValidationClientState);
        EXPECT_EQ(game->enteredFrom, std::vector<LauncherAction>{LauncherAction::FirstRun});
        EXPECT_EQ(log.Errors().size(), 1u);
        EXPECT_EQ(Versions::Decode(MarkBytes()).ClientVersion, "9");
    }
}

// The mark cannot be written (a folder stands in its place): logged, and the launcher still goes on.
TEST_F(ClientValidationTest, UnwritableMarkIsLoggedAndTheLauncherGoesOn)
{
    Boot("1");
    std::filesystem::create_directories(MarkPath() / "blocked");
    CorvaTest::CDebugCapture log;
    EXPECT_TRUE(Validate());
    EXPECT_FALSE(log.Errors().empty());
    EXPECT_TRUE(std::filesystem::is_directory(MarkPath()));
}

// Length prefixes count UTF-8 bytes; 128 bytes or more take two length bytes.
TEST(VersionMarkTest, LengthPrefixesCountUtf8Bytes)
{
    const std::string accented = "版本"; // six bytes
    const std::string longText(200, 'x');
    const std::vector<uint8_t> bytes = Versions::Encode(Versions::MarkFile{accented, longText, "", {}});
    ASSERT_EQ(bytes.size(), 1u + 6 + 2 + 200 + 1 + 4);
    EXPECT_EQ(bytes[0], 6);
    EXPECT_EQ(bytes[7], 0xc8); // 200 = 0x48 | 0x80, then 1
    EXPECT_EQ(bytes[8], 0x01);
    EXPECT_EQ(bytes[209], 0); // the empty build time
    const Versions::MarkFile back = Versions::Decode(bytes);
    EXPECT_EQ(back.ClientType, accented);
    EXPECT_EQ(back.ClientVersion, longText);
    EXPECT_TRUE(back.NetVerificationCodes.empty());
}

} // namespace
