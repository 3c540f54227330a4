/*
 * Feeds hand-built byte scripts to FightScript::Decode and checks the commands that come back,
 * their order and their fields. A script is a run of records, a four-byte head followed by a body
 * whose length follows from the command itself, so one misread body would throw off the records
 * behind it. The tests therefore put a known record after the one under test and look for its
 * value. They also pin down what survives a broken record, what is logged, and that decoded
 * commands return to the pools shared through FightData and DataInfo.
 */
#include "protocol/dispatch/FightScript.h"

#include "framework/log/ReceivedValueLine.h"
#include "protocol/dispatch/DataInfo.h"
#include "protocol/dispatch/FightData.h"
#include "protocol/dispatch/ProtocolCatalog.h"
#include "protocol/messages/FightDataMessages.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/protocol/GameServer2Samples.h"

#include <gtest/gtest.h>

using namespace NetworkProtocol;
using NetTest::B;
using NetTest::Bytes;
using NetTest::Concat;

namespace
{

// Two little-endian 16-bit numbers: module 16, then the id. The id fills just the low byte, so
// Head(26) is 10 00 1A 00 and ids up to 255 fit.
Bytes Head(int id)
{
    return B({0x10, 0x00, id, 0x00});
}

// Keeps script order, so one comparison checks the number of commands, their kinds and their
// sequence.
std::vector<uint16_t> Ids(const std::vector<FightCommand>& commands)
{
    std::vector<uint16_t> ids;
    for (const FightCommand& command : commands)
    {
        ids.push_back(command.Id());
    }
    return ids;
}

} // namespace

TEST(FightScriptDecode, RecordsBackToBack)
{
    NetTest::CapturedLog log;
    EXPECT_TRUE(FightScript::Decode({}).empty());
    const auto boutEnd = FightScript::Decode(Head(26));
    ASSERT_EQ(boutEnd.size(), 1u);
    EXPECT_TRUE(boutEnd[0].Is<CMD_BOUT_END>());

    // Two six-byte records, each a head and a 16-bit target: command 8 on target 5, then command 9
    // on target 7.
    const auto two =
        FightScript::Decode(B({0x10, 0x00, 0x08, 0x00, 0x05, 0x00, 0x10, 0x00, 0x09, 0x00, 0x07, 0x00}));
    ASSERT_EQ(Ids(two), (std::vector<uint16_t>{8, 9}));
    EXPECT_EQ(two[0].As<CMD_DEFEND>()->targetId, 5);
    EXPECT_EQ(two[1].As<CMD_MISS>()->targetId, 7);
    // As gives null when the command is of another type, so a caller can probe for a type without
    // calling Is first.
    EXPECT_EQ(two[1].As<CMD_DEFEND>(), nullptr);

    // A dropped command is still read whole: a summon list of three, then a miss.
    const auto summons =
        FightScript::Decode(Concat({Head(21), B({1, 0, 3, 0}), Bytes(12, 0xEE), Head(9), B({7, 0})}));
    // The three entries take four bytes each, twelve in all. Had the loop stopped short among the
    // 0xEE filler, the next head would read as an unknown module and the miss would be lost.
    ASSERT_EQ(Ids(summons), (std::vector<uint16_t>{21, 9}));
    EXPECT_EQ(summons[1].As<CMD_MISS>()->targetId, 7);

    // Two arrays under one count: all ids, then all numbers.
    const Bytes relive = Concat({Head(5), B({9, 0, 0, 0, 2, 0, 3, 0, 4, 0, 0x10, 0, 0x20, 0})});
    // Four bytes of head, four before the count, two for the count 2, then two ids and two numbers
    // of two bytes each.
    ASSERT_EQ(relive.size(), 18u);
    const auto revived = FightScript::Decode(relive);
    ASSERT_EQ(revived.size(), 1u);
    EXPECT_EQ(revived[0].As<CMD_RELIVE>()->targetIds, (std::vector<uint16_t>{3, 4}));
    EXPECT_EQ(revived[0].As<CMD_RELIVE>()->nums, (std::vector<uint16_t>{0x10, 0x20}));
    EXPECT_TRUE(log.lines.empty());
}

TEST(FightScriptDecode, ACutOrUnknownRecordEndsTheScriptAndKeepsWhatCameBefore)
{
    NetTest::CapturedLog log;
    // Fifteen bytes: the head and an eleven-byte body. The offsets expected in the cases below
    // build on this length.
    const Bytes hp = Concat({Head(3), B({1, 0, 0, 0, 2, 0, 0x0A, 0, 0, 0, 0})});
    struct Case
    {
        const char* name;
        Bytes script;
        const char* line; // how the one log line starts
    };
    // The first record ends at 4 and the HP change at 4 + 15 = 19. The cut copy adds 14 bytes, so
    // its missing last byte is at offset 33. An unknown command is reported at 19, where its head
    // starts, and not behind the head it took to recognise it.
    const Case cases[] = {
        {"a body cut short", Concat({Head(0), hp, Bytes(hp.begin(), hp.end() - 1)}),
         "end of body: 1 bytes needed at offset 33, 0 left"},
        // Records have no length, so nothing after an unknown command can be read in step.
        {"an unknown command", Concat({Head(0), hp, Head(44), Head(1)}),
         "fight script: unknown command 16:44 at byte 19 of 27"},
        {"another module", Concat({Head(0), hp, B({3, 0, 0, 0}), Head(1)}),
         "fight script: unknown command 3:0 at byte 19 of 27"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        // Each case's line is the first of its kind.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        // The broken record adds no half-filled command, and the valid Head(1) behind an unknown
        // one is not reached either.
        EXPECT_EQ(Ids(FightScript::Decode(c.script)), (std::vector<uint16_t>{0, 3})) << c.name;
        ASSERT_EQ(log.lines.size(), 1u) << c.name;
        // rfind with position 0 matches only at the very start, which makes this a prefix test.
        EXPECT_EQ(log.lines[0].second.rfind(c.line, 0), 0u) << log.lines[0].second;
    }

    // A text whose count asks for more bytes than are left is decoded from the bytes present.
    log.Clear();
    // The text claims five bytes and two are left. Unlike a number cut short, this keeps the
    // record as a third command and logs nothing.
    const auto popped = FightScript::Decode(Concat({Head(0), hp, Head(14), B({1, 2, 0, 5, 0, 'h', 'i'})}));
    EXPECT_EQ(Ids(popped), (std::vector<uint16_t>{0, 3, 14}));
    EXPECT_TRUE(log.lines.empty());
}

TEST(FightScriptDecode, CommandsGoBackToTheirPoolWithTheScript)
{
    // The pools outlive a single test, so earlier tests may have left objects in them. The counts
    // are taken first and the result is compared with them.
    const int32_t before = FightData::Pools().Count<CMD_ADD_FIGHTER>();
    const int32_t fightersBefore = DataInfo::Pools().Count<FIGHTER_INFO>();
    {
        const Bytes add = Concat({Head(16), Bytes(5, 0), Bytes(FIGHTER_INFO::MinWireSize, 0)});
        // Two equal records keep two commands and two fighters in use at once, so a pool that was
        // empty has to end up with two of each.
        const auto commands = FightScript::Decode(Concat({add, add}));
        ASSERT_EQ(commands.size(), 2u);
        ASSERT_NE(commands[1].As<CMD_ADD_FIGHTER>()->fighter_info, nullptr);
    }
    // The vector has left its scope, so its commands are back. A pool that held 0 or 1 now holds
    // 2; one that held 5 lent two, got them back and holds 5 again.
    EXPECT_EQ(FightData::Pools().Count<CMD_ADD_FIGHTER>(), std::max(before, 2));
    EXPECT_EQ(DataInfo::Pools().Count<FIGHTER_INFO>(), std::max(fightersBefore, 2));
}

// Every command's encoding, behind its head, comes back through the loop unchanged, and the
// loop stays in step with the record after it.
TEST(FightScriptDecode, EveryCommandDecodesBackThroughTheLoop)
{
    NetTest::CapturedLog log;
    int commands = 0;
    for (const ProtocolEntry& entry : ProtocolCatalog::Entries())
    {
        if (entry.isRecord || entry.moudleid != FightData::ModuleId)
        {
            continue;
        }
        ++commands;
        for (const auto& body : CatalogSamples::Bodies(entry))
        {
            const auto once = CatalogSamples::RoundTrip(entry, body);
            // Some sample bodies are refused, for instance when a changed count asks for more than
            // the body holds. They have no encoding to replay.
            if (!once)
            {
                continue;
            }
            // The encoding is used rather than the sample body, because a body may have bytes left
            // over that would be taken for the next head. The closing record carries 34 12, which
            // is 0x1234 only if the loop is exactly in step.
            const Bytes script = Concat({Head(entry.protocolid), once->encoded, Head(22), B({0x34, 0x12})});
            const auto decoded = FightScript::Decode(script);
            ASSERT_EQ(decoded.size(), 2u) << entry.name;
            EXPECT_EQ(decoded[0].Id(), entry.protocolid);
            EXPECT_EQ(CatalogSamples::Encode(decoded[0].Message()), once->encoded) << entry.name;
            EXPECT_EQ(decoded[1].As<CMD_LAST_TARGET>()->targetId, 0x1234) << entry.name;
        }
    }
    // Without this count, a filter that matched nothing would let the test pass with no command
    // checked.
    EXPECT_EQ(commands, 44);
    EXPECT_TRUE(log.lines.empty());
}
