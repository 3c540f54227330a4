// The crafting windows' requests as the loopback game server takes them, and the server's two answers
// turned into the windows' messages.

#include "tests/game/growth/EnhanceTestSupport.h"

namespace
{

using namespace EnhanceTest;

static_assert(static_cast<int32_t>(GM::EquipProduceAck) == 10000140);
static_assert(static_cast<int32_t>(GM::CookOrMakeDrugAck) == 10000171);
static_assert(static_cast<int32_t>(NOTIFY::EquipProduce) == 10000346);
static_assert(static_cast<int32_t>(NOTIFY::CookOrMakeDrug) == 10000366);

class EnhanceRequestsTest : public EnhanceServerFixture
{
};

TEST_F(EnhanceRequestsTest, EachWindowRequestSendsItsMessageOrNothing)
{
    const uint64_t big = 18446744073709551610ull;
    struct Case
    {
        NOTIFY id;
        std::vector<Boxed> args;
        std::string request;
    };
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
        // A GUID that went through a floating-point number, or a text that is none, sends nothing.
        {NOTIFY::EquipRepair, {Boxed(1.8446744073709552e19)}, "nothing"},
        {NOTIFY::EquipEnhance, {Boxed(std::string("12x"))}, "nothing"},
        {NOTIFY::GemEmbed,
         {Boxed(big), Boxed(uint64_t{44}), Boxed(uint8_t{2})},
         "embed 18446744073709551610 1 44@2"},
        {NOTIFY::GemEmbed, {Boxed(uint64_t{5}), Boxed(-1)}, "nothing"},
        {NOTIFY::EquipInherit, {Boxed(uint64_t{11}), Boxed(std::string("12"))}, "inherit 11 12"},
        {NOTIFY::EquipRefinery,
         {Boxed(std::string("18446744073709551610")), Boxed(2), Boxed(3), Boxed(std::string("77"))},
         "refine 18446744073709551610 2 3 77"},
        {NOTIFY::EquipRefinery, {Boxed(std::string("1")), Boxed(2), Boxed(3)}, "nothing"},
        {NOTIFY::EquipRefinery, {Boxed(uint64_t{1}), Boxed(2), Boxed(3), Boxed(std::string("7"))}, "nothing"},
        {NOTIFY::CookOrMakeDrug, {Boxed(std::string("301")), Boxed(std::string("5"))}, "cook 301 5"},
        {NOTIFY::CookOrMakeDrug, {Boxed(std::string("65536")), Boxed(std::string("5"))}, "nothing"},
        {NOTIFY::CookOrMakeDrug, {Boxed(std::string("301"))}, "nothing"},
    };
    for (const Case& c : cases)
    {
        Bus().SendImmediate(Id(c.id), c.args);
        EXPECT_EQ(NextRequest(), c.request) << "notify " << Id(c.id);
    }
    EXPECT_EQ(log.Count("收到炼化请求."), 1u);
}

TEST_F(EnhanceRequestsTest, ItemOprAckRaisesTheMessageOfItsOperationType)
{
    struct Case
    {
        uint8_t type;
        int32_t code;
        std::vector<std::string> raised;
    };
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
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{Raised(GM::CookOrMakeDrugAck, "i32 1")}));

    Receive({{ProduceAck::protocolid, Body(ack(21005, "材料不足"))}});
    EXPECT_EQ(TakeRaised(),
              (std::vector<std::string>{Raised(GM::CookOrMakeDrugAck, "i32 0"),
                                        std::to_string(Id(NOTIFY::ShowMessageBubble)) + " 材料不足"}));
}

} // namespace
