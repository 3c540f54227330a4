/*
 * Runs byte scripts through FightScript::Run into a parser that records which handlers were
 * called, and checks the returned number of commands, the recorded ids and values, and the log.
 * Run hands each decoded record to a virtual handler of FightData, so control passes from the loop
 * to RecordingParser and back. Broken scripts must stop at the bad record with the earlier
 * commands already handled. The log limiter keeps state between tests, so tests that expect a line
 * call ForgetAll first. The last tests cover the two ways in around the loop: the message that
 * carries a script and a package holding a single command.
 */
#include "protocol/dispatch/FightScript.h"

#include "protocol/dispatch/FightData.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/FightDataMessages.h"

#include "framework/log/ReceivedValueLine.h"
#include "framework/net/ProtocolPackage.h"
#include "framework/net/WireReader.h"
#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using NetTest::B;
using NetTest::Bytes;
using NetTest::Concat;

namespace
{

// Records what the fight client would: the command ids in arrival order and a few values.
class RecordingParser : public FightData
{
public:
    // The handlers push fixed ids, so the list shows which handler was reached and not what the
    // command says of itself. Commands without an override here, such as 22, are still run but
    // leave no trace in ids.
    void OnRecv_CMD_ACT_START(CMD_ACT_START&) override { ids.push_back(0); }
    void OnRecv_CMD_ACT_END(CMD_ACT_END&) override { ids.push_back(1); }
    void OnRecv_CMD_ACT_DO(CMD_ACT_DO& cmd) override
    {
        ids.push_back(2);
        // A copy, so the targets can be checked after the command is gone.
        targets = cmd.targetIds;
    }
    void OnRecv_CMD_HP_CHANGE(CMD_HP_CHANGE& cmd) override
    {
        if (failOnHpChange)
        {
            // Thrown before anything is recorded, so a failed HP change leaves neither its id nor
            // its number behind.
            throw std::runtime_error("handler failed");
        }
        ids.push_back(3);
        hp.push_back(cmd.num);
    }
    void OnRecv_CMD_BOUT_END(CMD_BOUT_END&) override { ids.push_back(26); }
    void OnRecv_CMD_BIGBOSS_COMBINE_BEGIN(CMD_BIGBOSS_COMBINE_BEGIN&) override { ids.push_back(34); }
    void OnRecv_CMD_BIGBOSS_DECOMBINE_BEGIN(CMD_BIGBOSS_DECOMBINE_BEGIN&) override { ids.push_back(35); }

    std::vector<int> ids;
    // Grows over all runs of one parser, so a test that checks it must count its earlier runs too.
    std::vector<int32_t> hp;
    std::vector<uint16_t> targets;
    bool failOnHpChange = false;
};

Bytes Head(int id)
{
    return B({0x10, 0x00, id, 0x00});
}
const Bytes HpChange = Concat({Head(3), B({1, 0, 0, 0, 2, 0, 0x0A, 0, 0, 0, 0})}); // 15 bytes, num 10

// Googletest builds a new fixture for each test, so the parser starts with empty lists and with
// failOnHpChange off. The pools and the log limiter are not part of it and carry over.
class FightScriptTest : public ::testing::Test
{
protected:
    NetTest::CapturedLog log;
    RecordingParser parser;
};

} // namespace

TEST_F(FightScriptTest, EmptyScriptsAndFourByteRecords)
{
    // An empty script is valid: no commands, no handler calls and no log line.
    EXPECT_EQ(FightScript::Run(parser, {}), 0);
    // These commands have no body, so a head alone is a whole record.
    for (int id : {0, 1, 26, 34, 35})
    {
        parser.ids.clear();
        EXPECT_EQ(FightScript::Run(parser, Head(id)), 1) << id;
        EXPECT_EQ(parser.ids, (std::vector<int>{id}));
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FightScriptTest, RecordsFollowEachOtherWithoutLengths)
{
    ASSERT_EQ(HpChange.size(), 15u);
    // The body is 18 bytes of fixed fields, a 16-bit count of 2, then the targets 9 and 8.
    const Bytes actDo =
        Concat({Head(2), B({1, 0, 5, 0, 0, 0, 6, 0, 0, 0, 1, 7, 0, 0, 0, 2, 0, 0, 2, 0, 9, 0, 8, 0})});
    const Bytes script = Concat({Head(0), actDo, HpChange, Head(22), B({9, 0}), Head(1)});
    // Five records are run but four ids are recorded: command 22 counts in the result although the
    // parser does not override its handler.
    EXPECT_EQ(FightScript::Run(parser, script), 5);
    EXPECT_EQ(parser.ids, (std::vector<int>{0, 2, 3, 1}));
    EXPECT_EQ(parser.targets, (std::vector<uint16_t>{9, 8}));
    EXPECT_EQ(parser.hp, (std::vector<int32_t>{10}));

    // A leftover value, so the check below shows that an empty target list was delivered and not
    // that the handler was skipped.
    parser.targets = {1};
    const Bytes noTargets = Concat({Head(2), Bytes(18, 0), B({0, 0})});
    ASSERT_EQ(noTargets.size(), 24u);
    EXPECT_EQ(FightScript::Run(parser, noTargets), 1);
    EXPECT_TRUE(parser.targets.empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FightScriptTest, ACutRecordEndsTheScriptWithTheReadersOwnMessageAndKeepsWhatCameBefore)
{
    struct Case
    {
        const char* name;
        Bytes script;
        const char* line;
    };
    // The whole records end at 4 + 15 = 19. Two bytes of head satisfy the module number, and the
    // id is then missing at 19 + 2 = 21. A body short of its last byte ends at 19 + 14 = 33.
    const Case cases[] = {
        {"two bytes of a head", Concat({Head(0), HpChange, B({0x10, 0x00})}),
         "end of body: 2 bytes needed at offset 21, 0 left"},
        {"inside a body", Concat({Head(0), HpChange, Bytes(HpChange.begin(), HpChange.end() - 1)}),
         "end of body: 1 bytes needed at offset 33, 0 left"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Forgets lines written before, which could otherwise hold back the one expected here.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        parser.ids.clear();
        log.Clear();
        // The cut record is not counted and its handler is not called.
        EXPECT_EQ(FightScript::Run(parser, c.script), 2);
        EXPECT_EQ(parser.ids, (std::vector<int>{0, 3}));
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].first, LogKind::Log) << "a test-level line";
        EXPECT_EQ(log.lines[0].second, c.line);
    }
}

TEST_F(FightScriptTest, CutScriptsFromAPeerWriteOneLineAnIntervalAndNoneOutsideTheTestState)
{
    const Bytes cut = Concat({Head(0), HpChange, B({0x10, 0x00})});
    CorvaFramework::ReceivedValueLine::ForgetAll();
    // Run and Decode fail forty times between them on the same cut script and share one limit, so
    // a single line comes out.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(FightScript::Run(parser, cut), 2);
        EXPECT_EQ(FightScript::Decode(cut).size(), 2u);
    }
    EXPECT_EQ(log.lines.size(), 1u);

    // Lifts the limit again, so that the silence below is due to the test state and not to the
    // line already written.
    CorvaFramework::ReceivedValueLine::ForgetAll();
    log.Clear();
    CDebug::IsTestState = false;
    EXPECT_EQ(FightScript::Run(parser, cut), 2);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(FightScriptTest, AnUnknownCommandEndsTheScriptWithOneLine)
{
    struct Case
    {
        Bytes head;
        const char* line;
    };
    // The first head has an id that exists in module 16, so the module must be checked as well as
    // the id. In the second, 0x2C is 44. Both start at byte 4 of a script of three heads, 12
    // bytes.
    const Case cases[] = {
        {B({0x0F, 0x00, 0x00, 0x00}), "fight script: unknown command 15:0 at byte 4 of 12"},
        {B({0x10, 0x00, 0x2C, 0x00}), "fight script: unknown command 16:44 at byte 4 of 12"},
    };
    for (const Case& c : cases)
    {
        parser.ids.clear();
        log.Clear();
        // Each case's line is the first of its kind.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        // The result is 1 because the loop stops at the unknown head and does not run the valid
        // one behind it.
        EXPECT_EQ(FightScript::Run(parser, Concat({Head(0), c.head, Head(1)})), 1);
        EXPECT_EQ(parser.ids, (std::vector<int>{0}));
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{c.line}));
    }

    const Bytes body = B({1, 2, 3});
    WireReader reader(body);
    // A refused command reads nothing from the body, so the position stays 0 after both calls.
    EXPECT_FALSE(FightScript::DispatchFightData(parser, 15, 0, reader));
    EXPECT_FALSE(FightScript::DispatchFightData(parser, 16, 44, reader));
    EXPECT_EQ(reader.Position(), 0u);
}

TEST_F(FightScriptTest, HandlerErrorsLeaveTheLoopAndTheCommandReturnsToItsPool)
{
    parser.failOnHpChange = true;
    const int32_t pooled = FightData::Pools().Count<CMD_HP_CHANGE>();
    // The handler's exception passes through Run to the caller. Command 0 was handled before it,
    // and the last record is not reached.
    EXPECT_THROW(FightScript::Run(parser, Concat({Head(0), HpChange, Head(1)})), std::runtime_error);
    EXPECT_EQ(parser.ids, (std::vector<int>{0}));
    // The command was given back while the exception unwound: an empty pool now holds one, and a
    // pool that had some has as many as before.
    EXPECT_EQ(FightData::Pools().Count<CMD_HP_CHANGE>(), std::max(pooled, 1));
}

TEST_F(FightScriptTest, TheScriptLengthIsCheckedBeforeTheScriptIsRead)
{
    struct Case
    {
        const char* name;
        Bytes body;
        bool ok;
    };
    // The body opens with a signed 32-bit size. Four FF bytes are -1, a size of 5 has only four
    // bytes behind it, and FF FF FF 7F is 2147483647 with a single byte left. Such sizes must be
    // refused before they are used as a length.
    const Case cases[] = {
        {"empty script", B({0, 0, 0, 0}), true},
        {"whole script", Concat({B({4, 0, 0, 0}), Head(0)}), true},
        {"negative size", B({0xFF, 0xFF, 0xFF, 0xFF}), false},
        {"size beyond the body", Concat({B({5, 0, 0, 0}), Head(0)}), false},
        {"huge size", B({0xFF, 0xFF, 0xFF, 0x7F, 0}), false},
    };
    for (const Case& c : cases)
    {
        WireReader reader(c.body);
        if (c.ok)
        {
            auto ntf = FightDataNtf::FromStream(reader);
            EXPECT_EQ(ntf->buf.size(), static_cast<size_t>(ntf->size)) << c.name;
        }
        else
        {
            EXPECT_THROW(FightDataNtf::FromStream(reader), WireReadError) << c.name;
        }
    }
}

TEST_F(FightScriptTest, ThePackageEntryDecodesOneCommand)
{
    // The package carries module and id itself, so a command without fields needs no body.
    ProtocolPackage empty(16, 0);
    EXPECT_TRUE(parser.Dispatch(empty));
    EXPECT_EQ(parser.ids, (std::vector<int>{0}));
    ProtocolPackage other(3, 0);
    // Module 3 is not the parser's, and Dispatch says so by returning false.
    EXPECT_FALSE(parser.Dispatch(other));
    // Skips the four-byte head of the script record, because a package body starts directly with
    // the command's fields.
    ProtocolPackage hp(16, 3, Bytes(HpChange.begin() + 4, HpChange.end()));
    EXPECT_TRUE(parser.Dispatch(hp));
    EXPECT_EQ(parser.hp, (std::vector<int32_t>{10}));
}
