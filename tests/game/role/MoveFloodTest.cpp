// A loopback game server floods the client with moves to a tile off the map: the log gains the first
// line at once and nothing more while the second lasts, no line carries a stack, and the first line
// after the second tells how many were left out.

#include <algorithm>
#include <string>
#include <thread>

#include "framework/log/CDebug.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <gtest/gtest.h>

namespace
{

constexpr uint64_t kSelf = 4294967297ull;
constexpr size_t kFlood = 5000;
constexpr const char* kOffMap = "MoveNtf: (60000,60000) of 4294967297 is outside the map's 1000 x 1000 tiles";
// A move answer off the map, sent after the moves: its line shows they have all been handled.
constexpr const char* kMarker = "MoveAck: (60000,60000) is outside the map";

class MoveFloodTest : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(RoleServerFixture::SetUp());
        ASSERT_NE(OpenMapWithSelf(kSelf), nullptr);
        // Whole lines, stamp and any stack included.
        CorvaFramework::CDebug::IsEditorUse = false;
    }

    // `count` moves off the map in large writes, then the marker; handled when the marker's line has
    // been written `markers` times.
    bool FloodAndWait(size_t count, size_t markers)
    {
        auto move = NetworkProtocol::MoveNtf::Create();
        move->guid = kSelf;
        move->dst_x = 60000;
        move->dst_y = 60000;
        auto answer = NetworkProtocol::MoveAck::Create();
        answer->dst_x = 60000;
        answer->dst_y = 60000;
        const CorvaTest::WireFrame moveFrame{3, NetworkProtocol::MoveNtf::protocolid,
                                             NetManagerSupport::Body(*move)};
        bool sent = false;
        // The client drains what the writes fill, so the server writes beside the frames.
        std::thread writer(
            [&]
            {
                sent = server.SendFlood(moveFrame, count) &&
                       server.SendFrame(3, NetworkProtocol::MoveAck::protocolid,
                                        NetManagerSupport::Body(*answer));
            });
        const bool handled = PumpNetwork([&] { return log.Count(kMarker) == markers; });
        writer.join();
        return sent && handled;
    }
};

TEST_F(MoveFloodTest, MovesOffTheMapWriteTheFirstLineThenOneASecondWithTheCountAndNoStack)
{
    const size_t before = log.Lines().size();
    ASSERT_TRUE(FloodAndWait(kFlood, 1));
    std::vector<std::string> lines = log.Texts(before);
    // The clock stands while the frames take the flood: all of it falls within one second.
    EXPECT_EQ(log.Count(kOffMap), 1u);
    EXPECT_LE(lines.size(), 4u) << log.Text();
    EXPECT_TRUE(std::none_of(lines.begin(), lines.end(),
                             [](const std::string& line)
                             { return line.find("\n  at ") != std::string::npos; }))
        << log.Text();

    // A second later the next one is written, with the number left out meanwhile.
    harness.Clock().AdvanceRealTime(1.0);
    ASSERT_TRUE(FloodAndWait(1, 2));
    EXPECT_EQ(log.Count(kOffMap), 2u);
    EXPECT_TRUE(
        log.Contains(std::string(kOffMap) + " [" + std::to_string(kFlood - 1) + " more like this left out]"))
        << log.Text();
}

} // namespace
