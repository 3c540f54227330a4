// A loopback game server floods the client with player notices that name an NPC's GUID: the role manager
// refuses each, the log gains one line without a stack while the second lasts, the frames go on taking
// the flood, and the next player notice makes its role.

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "framework/log/CDebug.h"
#include "platform/engine/Time.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

using CorvaGame::eRoleType;
using NetManagerSupport::Body;

constexpr uint64_t kGuide = 3458764513820540929ull;
constexpr uint64_t kWanderer = 4294967298ull;
constexpr size_t kFlood = 3000;
constexpr const char* kRefused = "Role creation failure= Impostor , 20 , 16";

class AppearFloodTest : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        // Whole lines, stamp and any stack included.
        CorvaFramework::CDebug::IsEditorUse = false;
        auto npc = NetworkProtocol::NPCAppearNtf::Create();
        npc->npc_guid = kGuide;
        npc->template_id = 1;
        npc->dst_x = 20;
        npc->dst_y = 14;
        npc->dye = NetworkProtocol::DYE_INFO::Create();
        ASSERT_TRUE(server.SendFrame(3, NetworkProtocol::NPCAppearNtf::protocolid, Body(*npc)));
        ASSERT_TRUE(PumpNetwork([] { return Roles().GetRole(kGuide, true) != nullptr; }));
    }

    static CorvaTest::WireFrame PlayerNotice(uint64_t guid, const std::string& name)
    {
        return {3, NetworkProtocol::PlayerAppearNtf::protocolid, CorvaTest::PlayerAppearBody(guid, name)};
    }

    // `count` notices on the NPC's GUID in large writes, then one of the player `marker` the test waits
    // for; the frames stepped meanwhile.
    int64_t FloodAndWait(size_t count, uint64_t marker)
    {
        const int64_t firstFrame = Platform::Engine::Time::FrameCount();
        bool sent = false;
        // The client drains what the writes fill, so the server writes beside the frames.
        std::thread writer(
            [&]
            {
                const CorvaTest::WireFrame last = PlayerNotice(marker, "Wanderer");
                sent = server.SendFlood(PlayerNotice(kGuide, "Impostor"), count) &&
                       server.SendFrame(last.moduleId, last.protocolId, last.body);
            });
        const bool handled = PumpNetwork([&] { return Roles().GetRole(marker, true) != nullptr; });
        writer.join();
        EXPECT_TRUE(sent);
        EXPECT_TRUE(handled);
        return Platform::Engine::Time::FrameCount() - firstFrame;
    }
};

TEST_F(AppearFloodTest, NoticesOnAnNpcsGuidWriteOneLineASecondWithoutAStackAndTheFramesGoOn)
{
    const size_t before = log.Lines().size();
    const auto noStack = [](const std::vector<std::string>& lines)
    {
        return std::none_of(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("\n  at ") != std::string::npos; });
    };
    // A small first wave: an unbounded or stack-writing refusal shows here within seconds, before the
    // whole flood would hold the frames for minutes.
    constexpr size_t kFirstWave = 50;
    FloodAndWait(kFirstWave, kWanderer + 2);
    ASSERT_EQ(log.Count(kRefused), 1u) << log.Text();
    ASSERT_TRUE(noStack(log.Texts(before))) << log.Text();

    const int64_t frames = FloodAndWait(kFlood - kFirstWave, kWanderer);
    const std::vector<std::string> lines = log.Texts(before);

    // The clock stands while the frames take the flood: all of it falls within one second.
    EXPECT_EQ(log.Count(kRefused), 1u) << log.Text();
    // Besides it: at most the role manager's own line and the markers' roles being added.
    EXPECT_LE(lines.size(), 5u) << log.Text();
    EXPECT_TRUE(noStack(lines)) << log.Text();
    // The flood was taken over frames, not in one that held the client.
    EXPECT_GT(frames, 1);
    ASSERT_NE(Roles().GetRole(kGuide, true), nullptr);
    EXPECT_EQ(Roles().GetRole(kGuide, true)->RoleType(), eRoleType::Npc);
    EXPECT_EQ(Roles().Roles().size(), 3u);

    // A second later the next refusal is written, with the number left out meanwhile.
    harness.Clock().AdvanceRealTime(1.0);
    FloodAndWait(1, kWanderer + 1);
    EXPECT_EQ(log.Count(kRefused), 2u);
    EXPECT_TRUE(
        log.Contains(std::string(kRefused) + " [" + std::to_string(kFlood - 1) + " more like this left out]"))
        << log.Text();
}

} // namespace
