// The skill manager on a client connected to a loopback game server: its notice rows reach it, and the
// learn-guild-skill request goes out only with numeric parameters.

#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/net/WireReader.h"
#include "game/growth/SkillDataManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

namespace CorvaTest
{
namespace
{

using namespace NetworkProtocol;
using CorvaGame::SkillDataManager;

class SkillRequestTest : public RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        SkillDataManager::ResetInstanceForTests();
        CorvaGame::RegisterSkillServices();
        SkillDataManager::Instance().Initialization();
    }
    void TearDown() override
    {
        SkillDataManager::ResetInstanceForTests();
        RoleServerFixture::TearDown();
    }
};

TEST_F(SkillRequestTest, TheNoticeRowsReachTheManager)
{
    auto notice = MainSkillUpdateNtf::Create();
    notice->num = 1;
    auto entry = MAIN_SKILL_INFO::Create();
    entry->skill_id = 1011;
    entry->skill_lv = 4;
    notice->info.push_back(std::move(entry));
    ASSERT_TRUE(server.SendFrame(3, MainSkillUpdateNtf::protocolid, NetManagerSupport::Body(*notice)));
    EXPECT_TRUE(PumpNetwork([] { return SkillDataManager::Instance().GetMainSkillLevel_ById(1011) == 4; }));
}

TEST_F(SkillRequestTest, TheLearnRequestGoesOutOnlyWithNumbersInRange)
{
    CorvaFramework::MessageModule& bus = *CorvaFramework::Modules::Message();
    bus.SendImmediate(CorvaGame::NOTIFY::LearnFactionSkill, std::string("71x"), std::string("1"));
    bus.SendImmediate(CorvaGame::NOTIFY::LearnFactionSkill, std::string("71"), std::string("256"));
    bus.SendImmediate(CorvaGame::NOTIFY::LearnFactionSkill, std::string("72"), std::string("2"));
    size_t seen = 0;
    const std::optional<Bytes> body = NextBodyOf(3, GuildSkillReq::protocolid, seen);
    ASSERT_TRUE(body);
    CorvaFramework::WireReader reader(*body);
    const auto request = GuildSkillReq::FromStream(reader);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->skill_id, 72);
    EXPECT_EQ(request->upgrade_type, 2);
}

class SkillScriptRequestTest : public ScriptFaceFixture<SkillRequestTest>
{
};

// The learn request's texts are parsed strictly: one that is no number in range sends nothing and says
// so, and the server takes the request whose texts read.
TEST_F(SkillScriptRequestTest, ALearnRequestWithATextThatIsNoNumberSendsNothing)
{
    const std::string learn = std::to_string(static_cast<int32_t>(CorvaGame::NOTIFY::LearnFactionSkill));
    EXPECT_EQ(Lua("local Send = GameGeneralScriptUtility.SendNotify\nSend(" + learn + ", '71x', '1')\nSend(" +
                  learn + ", '71', 'up')\nSend(" + learn + ", '72', '2')\nreturn ''"),
              "");
    // After the chunk: Lua() keeps a capture of its own while it runs.
    CDebugCapture lines;
    size_t seen = server.Frames().size();
    Step();
    const std::optional<Bytes> body = NextBodyOf(3, GuildSkillReq::protocolid, seen);
    ASSERT_TRUE(body);
    CorvaFramework::WireReader reader(*body);
    const auto request = GuildSkillReq::FromStream(reader);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->skill_id, 72);
    EXPECT_EQ(request->upgrade_type, 2);
    std::vector<std::string> warnings;
    for (const auto& line : lines.Lines())
    {
        if (line.kind != CorvaFramework::LogKind::Log)
        {
            warnings.push_back(line.text);
        }
    }
    const std::string refused =
        "LearnFactionSkill: the skill id or upgrade type is not a number; nothing is sent";
    EXPECT_EQ(warnings, (std::vector<std::string>{refused, refused}));
}

} // namespace
} // namespace CorvaTest
