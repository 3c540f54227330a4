// The crafting windows' requests as the loopback game server takes them, and the server's two answers
// turned into the windows' messages.

#include "tests/game/growth/EnhanceTestSupport.h"
#include "tests/game/script/ScriptFaceTestSupport.h"

namespace
{

using namespace EnhanceTest;

// The script chunks below send notices by raw number, such as 10000346 for EquipProduce and
// 10000366 for CookOrMakeDrug. If an id moved, those chunks would raise some other notice, so the
// build stops here first.
static_assert(static_cast<int32_t>(GM::EquipProduceAck) == 10000140);
static_assert(static_cast<int32_t>(GM::CookOrMakeDrugAck) == 10000171);
static_assert(static_cast<int32_t>(NOTIFY::EquipProduce) == 10000346);
static_assert(static_cast<int32_t>(NOTIFY::CookOrMakeDrug) == 10000366);

class EnhanceRequestsTest : public EnhanceServerFixture
{
};

TEST_F(EnhanceRequestsTest, EachWindowRequestSendsItsMessageOrNothing)
{
    // This is 2^64 - 6, above both 2^53 and the largest int64_t. A path through a double would
    // round it to 2^64 and a signed path would turn it negative, so its exact digits in the
    // request prove that the GUID stayed a uint64_t.
    const uint64_t big = 18446744073709551610ull;
    struct Case
    {
        NOTIFY id;
        // The boxed types vary on purpose: the same field arrives as uint64_t, int, double or
        // text, and missing trailing arguments are cases too.
        std::vector<Boxed> args;
        // Text in the form of NextRequestText, or "nothing" when the handler refuses.
        std::string request;
    };
    // In the "opr" texts the middle number is the operation type the manager chose for the notice:
    // 0 enhance, 2 repair, 7 dig, 9 merge, 10 quick merge. An absent parameter goes out as 0, so
    // GemMerge with only GUID 8 gives "opr 8 9 0". The kitchen is stricter: a missing count, or an
    // id of 65536, which is one past 16 bits, sends nothing.
    const std::vector<Case> cases = {
        {NOTIFY::EquipProduce, {Boxed(uint16_t{501}), Boxed(uint8_t{1})}, "produce 501 1"},
        {NOTIFY::EquipProduce, {}, "produce 0 0"},
        {NOTIFY::EquipRepair, {Boxed(big), Boxed(uint8_t{3})}, "opr 18446744073709551610 2 3"},
        {NOTIFY::EquipEnhance,
         {Boxed(std::string("18446744073709551610")), Boxed(1)},
         "opr 18446744073709551610 0 1"},
        {NOTIFY::GemDig, {Boxed(uint64_t{7}), Boxed(2)}, "opr 7 7 2"},
        {NOTIFY::GemMerge, {Boxed(uint64_t{8})}, "opr 8 9 0"},
        {NOTIFY::GemQuickMerge, {Boxed(uint64_t{9}), Boxed(4)}, "opr 9 10 4"},
        // A GUID that went through a floating-point number sends nothing; a text or a number that is no
        // GUID goes out as 0.
        {NOTIFY::EquipRepair, {Boxed(1.8446744073709552e19)}, "nothing"},
        {NOTIFY::EquipEnhance, {Boxed(std::string("12x"))}, "opr 0 0 0"},
        {NOTIFY::GemEmbed,
         {Boxed(big), Boxed(uint64_t{44}), Boxed(uint8_t{2})},
         "embed 18446744073709551610 1 44@2"},
        {NOTIFY::GemEmbed, {Boxed(uint64_t{5}), Boxed(-1)}, "embed 5 1 0@0"},
        {NOTIFY::EquipInherit, {Boxed(uint64_t{11}), Boxed(std::string("12"))}, "inherit 11 12"},
        {NOTIFY::EquipRefinery,
         {Boxed(std::string("18446744073709551610")), Boxed(2), Boxed(3), Boxed(std::string("77"))},
         "refine 18446744073709551610 2 3 77"},
        {NOTIFY::EquipRefinery, {Boxed(std::string("1")), Boxed(2), Boxed(3)}, "nothing"},
        // The texts are read as texts: a number is its decimal text, a floating one past 2^53 is none.
        {NOTIFY::EquipRefinery,
         {Boxed(uint64_t{1}), Boxed(2), Boxed(3), Boxed(std::string("7"))},
         "refine 1 2 3 7"},
        {NOTIFY::EquipRefinery,
         {Boxed(1.8446744073709552e19), Boxed(2), Boxed(3), Boxed(std::string("7"))},
         "nothing"},
        {NOTIFY::CookOrMakeDrug, {Boxed(301.0), Boxed(5)}, "cook 301 5"},
        {NOTIFY::CookOrMakeDrug, {Boxed(std::string("301")), Boxed(std::string("5"))}, "cook 301 5"},
        {NOTIFY::CookOrMakeDrug, {Boxed(std::string("65536")), Boxed(std::string("5"))}, "nothing"},
        {NOTIFY::CookOrMakeDrug, {Boxed(std::string("301"))}, "nothing"},
    };
    for (const Case& c : cases)
    {
        // The notice is raised before NextRequest raises its marker, so the case's own request, if
        // there is one, reaches the server first.
        Bus().SendImmediate(Id(c.id), c.args);
        EXPECT_EQ(NextRequest(), c.request) << "notify " << Id(c.id);
    }
    // Four refinery cases ran. The one with three arguments and the one with the floating GUID
    // were refused before this line was logged.
    EXPECT_EQ(log.Count("收到炼化请求."), 2u); // one per refinery request sent
}

// Puts the Lua state on top of the connected client, so a chunk's notice travels from script
// through the bus and the manager to the server.
class EnhanceScriptRequestsTest : public CorvaTest::ScriptFaceFixture<EnhanceServerFixture>
{
protected:
    struct Outcome
    {
        std::vector<std::string> requests;
        std::vector<std::string> lines;
    };
    // Runs the chunk with GameGeneralScriptUtility.SendNotify as `Send`, then delivers what it raised:
    // the crafting requests the server took for it and the lines other than plain log lines.
    Outcome Run(const std::string& chunk)
    {
        // The appended return gives a chunk that ran to its end the empty result expected here. It
        // stands on its own line, as does the local Send, so the chunk is not joined to either.
        EXPECT_EQ(Lua("local Send = GameGeneralScriptUtility.SendNotify\n" + chunk + "\nreturn ''"), "");
        // After the chunk: Lua() keeps a capture of its own while it runs.
        CorvaTest::CDebugCapture lines;
        Outcome outcome;
        // The handlers run inside Delivered, so the warnings can only be read from the capture
        // after it.
        outcome.requests = Delivered();
        outcome.lines = Warnings(lines);
        return outcome;
    }
    // Returns every request up to the marker, where NextRequest gives just the first. This is what
    // lets a case show that one chunk sent two requests, or none.
    std::vector<std::string> Delivered()
    {
        // Hands out what the script queued. The marker below is sent immediately, so without this
        // step it would overtake the script's notices and the list would come back empty.
        Step();
        Bus().SendImmediate(Id(NOTIFY::EquipProduce),
                            std::vector<Boxed>{Boxed(uint16_t{65535}), Boxed(uint8_t{0})});
        std::vector<std::string> requests;
        // An empty text means that no further frame came, which ends the loop even if the marker
        // is lost. A case must not itself ask for item 65535 with enhance 0, as that would end the
        // list early.
        for (std::string text = NextRequestText(); !text.empty() && text != "produce 65535 0";
             text = NextRequestText())
        {
            requests.push_back(text);
        }
        return requests;
    }
    static std::vector<std::string> Warnings(const CorvaTest::CDebugCapture& lines)
    {
        std::vector<std::string> texts;
        for (const auto& line : lines.Lines())
        {
            if (line.kind != CorvaFramework::LogKind::Log)
            {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
    // The index counts from 0 over the notice's arguments, without the notice id: in
    // Send(10000347, '7', 'x') the unreadable 'x' is parameter 1.
    static std::string Unreadable(const std::string& handler, int index, const std::string& text)
    {
        return handler + ": parameter " + std::to_string(index) + " \"" + text +
               "\" is not a number of its field; read as 0";
    }
};

// A script's GUID or number text that is none reads as 0 and the request goes out, with one line per
// handler and second; only the refinery's GUID texts and the kitchen's texts refuse the request.
TEST_F(EnhanceScriptRequestsTest, ATextThatIsNoNumberGoesOutAsZeroWithOneLinePerHandler)
{
    struct Case
    {
        std::string chunk;
        std::vector<std::string> requests;
        std::vector<std::string> lines;
    };
    // A text has to be a number as a whole and fit its field: '12x' is not read as 12, '-8' does
    // not fit an unsigned GUID and '256' does not fit a parameter of 8 bits. The other arguments
    // of the same notice keep their values, so '50l' with 1 gives "produce 0 1".
    const std::vector<Case> cases = {
        {"Send(10000346, '50l', 1)", {"produce 0 1"}, {Unreadable("EquipProduce", 0, "50l")}},
        {"Send(10000347, '7', 'x')", {"opr 7 2 0"}, {Unreadable("EquipRepair", 1, "x")}},
        {"Send(10000348, '12x', 1)", {"opr 0 0 1"}, {Unreadable("EquipEnhance", 0, "12x")}},
        {"Send(10000350, '', 2)", {"opr 0 7 2"}, {Unreadable("GemDig", 0, "")}},
        {"Send(10000351, '-8', 1)", {"opr 0 9 1"}, {Unreadable("GemMerge", 0, "-8")}},
        {"Send(10000352, '9', '256')", {"opr 9 10 0"}, {Unreadable("GemQuickMerge", 1, "256")}},
        // Two that do not read in one handler both go out as 0; the second line waits for its second.
        {"Send(10000349, '5', 'gem', 'h')", {"embed 5 1 0@0"}, {Unreadable("GemEmbed", 1, "gem")}},
        {"Send(10000353, '11', 'abc') Send(10000353, 'x', '12')",
         {"inherit 11 0", "inherit 0 12"},
         {Unreadable("EquipInherit", 1, "abc")}},
        {"Send(10000354, '1', 't', 3, '77')", {"refine 1 0 3 77"}, {Unreadable("EquipRefinery", 1, "t")}},
        {"Send(10000354, '1x', 2, 3, '77')",
         {},
         {"EnhanceDataManager: EquipRefinery not sent: argument 0 (1x) is not a decimal number"}},
        {"Send(10000366, 301, 5)", {"cook 301 5"}, {}},
        {"Send(10000366, '301', 'five')",
         {},
         {"EnhanceDataManager: CookOrMakeDrug not sent: argument 1 (five) is not a decimal number"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.chunk);
        const Outcome outcome = Run(c.chunk);
        EXPECT_EQ(outcome.requests, c.requests);
        EXPECT_EQ(outcome.lines, c.lines);
    }

    // A second later the handler writes again and counts what it left out.
    EXPECT_EQ(Lua("GameGeneralScriptUtility.SendNotify(10000353, 'a', '1')\n"
                  "GameGeneralScriptUtility.SendNotify(10000353, 'b', '2') return ''"),
              "");
    CorvaTest::CDebugCapture lines;
    // Both notices go out although only the first gets a line; the limit is on logging, not on
    // sending.
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"inherit 0 1", "inherit 0 2"}));
    harness.Clock().AdvanceRealTime(1.0);
    // Run directly on the state, because Lua() would put its own capture in place of the one still
    // open here.
    ASSERT_TRUE(state.DoString("GameGeneralScriptUtility.SendNotify(10000353, 'c', '3')", "later"));
    EXPECT_EQ(Delivered(), (std::vector<std::string>{"inherit 0 3"}));
    // 'a' is written, 'b' falls within the same second and is left out, and 'c' comes a second
    // later and carries the count of 1.
    EXPECT_EQ(Warnings(lines), (std::vector<std::string>{Unreadable("EquipInherit", 0, "a"),
                                                         Unreadable("EquipInherit", 0, "c") +
                                                             " [1 more like this left out]"}));
}

TEST_F(EnhanceRequestsTest, ItemOprAckRaisesTheMessageOfItsOperationType)
{
    struct Case
    {
        uint8_t type;
        int32_t code;
        std::vector<std::string> raised;
    };
    // Each operation has its own success code, and 0 means success just for type 11. Type 0 has
    // three outcomes: 1031 gives 1, 21003 gives 0 and 1035 gives -1. Type 11 passes a failing code
    // on as it is, so 1035 arrives as 1035. Types 4 and 9 hand over the item's GUID on success,
    // and type 4 then sends it in place of the result number, so the argument's type tells the two
    // apart.
    const std::vector<Case> cases = {
        {0, 1031, {Raised(GM::EquipEnhanceAck, "i32 1")}},
        {0, 21003, {Raised(GM::EquipEnhanceAck, "i32 0")}},
        {0, 1035, {Raised(GM::EquipEnhanceAck, "i32 -1")}},
        {2, 1070, {Raised(GM::EquipRepairAck, "i32 1")}},
        {2, 0, {Raised(GM::EquipRepairAck, "i32 0")}},
        {4, 21022, {Raised(GM::EquipProduceAck, "u64 18446744073709551610")}},
        {4, 1031, {Raised(GM::EquipProduceAck, "i32 0")}},
        {7, 1057, {Raised(GM::GemDigAck, "i32 1")}},
        {7, 1051, {Raised(GM::GemDigAck, "i32 0")}},
        {9, 21042, {Raised(GM::GemMergeAck, "i32 1 u64 18446744073709551610")}},
        {9, 1, {Raised(GM::GemMergeAck, "i32 0")}},
        {10, 1051, {Raised(GM::GemEmbedAck, "i32 1")}},
        {10, 1057, {Raised(GM::GemEmbedAck, "i32 0")}},
        {11, 0, {Raised(GM::EquipRefineryAck, "i32 1")}},
        {11, 1035, {Raised(GM::EquipRefineryAck, "i32 1035")}},
        {1, 0, {}},
        {3, 1070, {}},
        {5, 0, {}},
        {6, 0, {}},
        {8, 0, {}},
        {12, 0, {}},
        {255, 0, {}},
    };
    for (const Case& c : cases)
    {
        // Receive waits for its own later answer, so an empty list means that the type raised
        // nothing, not that its message is still on the way.
        Receive({{ItemOprAck::protocolid, Body(OprAck(18446744073709551610ull, c.type, c.code))}});
        EXPECT_EQ(TakeRaised(), c.raised) << "opr_type " << int{c.type} << " code " << c.code;
    }
    EXPECT_TRUE(log.Contains("服务器返回操作信息"));
}

TEST_F(EnhanceRequestsTest, ProduceAckRaisesOneOrZeroAndAFailureShowsTheServerTextAfterIt)
{
    const auto ack = [](int32_t code, const std::string& text)
    {
        auto message = ProduceAck::Create();
        message->dst_id = 301;
        message->errcode = code;
        message->errmsg = text;
        return message;
    };
    Receive({{ProduceAck::protocolid, Body(ack(0, "unused"))}});
    // On success the server's text is dropped, so no bubble follows.
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{Raised(GM::CookOrMakeDrugAck, "i32 1")}));

    Receive({{ProduceAck::protocolid, Body(ack(21005, "材料不足"))}});
    // The order is part of the check: the window hears of the failure first and the bubble comes
    // second.
    EXPECT_EQ(TakeRaised(),
              (std::vector<std::string>{Raised(GM::CookOrMakeDrugAck, "i32 0"),
                                        std::to_string(Id(NOTIFY::ShowMessageBubble)) + " 材料不足"}));
}

} // namespace
