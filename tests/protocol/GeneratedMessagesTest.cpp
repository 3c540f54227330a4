// The generated classes against hand-written byte fixtures.
#include "protocol/dispatch/ClientDB.h"
#include "protocol/dispatch/ClientGS.h"
#include "protocol/dispatch/DataInfo.h"
#include "protocol/dispatch/Global.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/FightDataMessages.h"
#include "protocol/messages/GlobalMessages.h"

#include "framework/net/ProtocolPackagePool.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using NetTest::B;
using NetTest::Bytes;
using NetTest::Concat;

namespace
{

// Writes the body alone, without module or protocol id. The bytes are copied out because the
// writer ends with this function.
template <class M> Bytes Encode(const M& message)
{
    WireWriter writer;
    M::ToStream(writer, message);
    return Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

// M cannot be deduced from the bytes, so callers name it. A body too short for its fields makes
// FromStream throw WireReadError, which the tests below rely on.
template <class M> typename M::Ptr Decode(const Bytes& body)
{
    WireReader reader(body);
    return M::FromStream(reader);
}

Bytes Repeat(size_t count, uint8_t value)
{
    // Parentheses matter here: braces would make a list of two bytes, count and value.
    return Bytes(count, value);
}

} // namespace

TEST(GeneratedMessages, FieldsGoOnTheWireInDeclaredOrder)
{
    auto ack = ErrorAck::Create();
    ack->ecode = 1;
    ack->guid = 0x0102030405060708ull;
    ack->detail = "系统";
    ack->prompt_type = 3;
    // Numbers go low byte first. The text's length prefix is 4 because it counts encoded bytes,
    // not the two characters.
    const Bytes wire = B({1, 0, 0, 0, 8, 7, 6, 5, 4, 3, 2, 1, 4, 0, 0xCF, 0xB5, 0xCD, 0xB3, 3});
    EXPECT_EQ(Encode(*ack), wire);

    auto back = Decode<ErrorAck>(Concat({wire, B({0xEE, 0xEE})})); // trailing bytes are ignored
    EXPECT_EQ(back->ecode, 1);
    EXPECT_EQ(back->guid, 0x0102030405060708ull);
    EXPECT_EQ(back->detail, "系统");
    EXPECT_EQ(back->prompt_type, 3);

    // Four bytes, two, four and one, with the signed fields in two's complement: FE FF FF FF is -2
    // and a single FF is -1.
    auto hp = Decode<CMD_HP_CHANGE>(B({1, 0, 0, 0, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(hp->magicId, 1u);
    EXPECT_EQ(hp->targetId, 0x1234);
    EXPECT_EQ(hp->num, -2);
    EXPECT_EQ(hp->type, -1);
}

TEST(GeneratedMessages, MinimumWireSizes)
{
    EXPECT_EQ(ClientKeepAlive::MinWireSize, 0u);
    // A text counts as its two-byte length alone, so ErrorAck needs 4 + 8 + 2 + 1 = 15. Fixed
    // arrays count in full, as the 256 bytes of GSVersionEx do.
    EXPECT_EQ(ErrorAck::MinWireSize, 15u);
    EXPECT_EQ(CMD_HP_CHANGE::MinWireSize, 11u);
    EXPECT_EQ(CMD_ACT_DO::MinWireSize, 20u);
    EXPECT_EQ(CHECK_BUFF::MinWireSize, 32u);
    EXPECT_EQ(GSVersionEx::MinWireSize, 256u);
    EXPECT_EQ(GetMD5CheckListReq::MinWireSize, 18u);
    EXPECT_EQ(DYE_INFO::MinWireSize, 8u);
    EXPECT_EQ(ROLE_BRIEF_INFO::MinWireSize, 58u);
    EXPECT_EQ(GetRoleListAck::MinWireSize, 15u);
    EXPECT_EQ(LoginReq::MinWireSize, 25u);
}

TEST(GeneratedMessages, AFieldlessMessageHasAnEmptyBody)
{
    auto keepAlive = ClientKeepAlive::Create();
    PackagePtr package = keepAlive->ToPackage();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->moudleid, 3);
    EXPECT_EQ(package->protocolid, 142);
    EXPECT_EQ(package->Body().size(), 0u);
    EXPECT_FALSE(package->NeedLock);
    // The package's deleter carries the pool it goes back to, so dropping the pointer returns it
    // to the ClientGS pools.
    EXPECT_EQ(package.get_deleter().pool, &ClientGS::PackagePools());
}

TEST(GeneratedMessages, CountsSizeTheirArraysWholeAndInTurn)
{
    auto ack = GetMD5CheckListAck::Create();
    EXPECT_EQ(Encode(*ack), B({0, 0}));
    ack->md5_list_num = 2;
    ack->check_num = {0x0102, 0x0304, 0x0506}; // one more than the count: not written
    for (int i = 0; i < 2; ++i)
    {
        auto buff = CHECK_BUFF::Create();
        buff->md5_data.assign(32, static_cast<int8_t>(i + 1));
        ack->md5_list.push_back(std::move(buff));
    }
    // Both check numbers come first and then both records; the two arrays are not interleaved
    // although they share one count.
    const Bytes wire = Concat({B({2, 0, 0x02, 0x01, 0x04, 0x03}), Repeat(32, 1), Repeat(32, 2)});
    EXPECT_EQ(Encode(*ack), wire);
    EXPECT_EQ(wire.size(), 2u + 2 * 2 + 2 * 32);

    auto back = Decode<GetMD5CheckListAck>(wire);
    EXPECT_EQ(back->check_num, (std::vector<uint16_t>{0x0102, 0x0304}));
    ASSERT_EQ(back->md5_list.size(), 2u);
    EXPECT_EQ(back->md5_list[1]->md5_data, std::vector<int8_t>(32, 2));

    // The count is checked against both arrays before either is made.
    EXPECT_THROW(Decode<GetMD5CheckListAck>(Concat({B({3, 0}), Repeat(101, 0)})), WireReadError);
    EXPECT_NO_THROW(Decode<GetMD5CheckListAck>(Concat({B({3, 0}), Repeat(102, 0)})));
}

TEST(GeneratedMessages, ACountNeedNotStandNextToItsArray)
{
    auto list = GetRoleListAck::Create();
    list->errcode = 0;
    list->errmsg = "ok";
    list->rolenum = 1;
    list->last_role = 9;
    auto role = ROLE_BRIEF_INFO::Create();
    role->guid = 9;
    role->name = "系统";
    role->dye = DYE_INFO::Create();
    role->dye->color_plan1 = 0x11;
    list->rolelist.push_back(std::move(role));
    const Bytes wire = Encode(*list);
    // The minimum of 15, plus 2 for "ok", 58 for one role with its nested dye, and 4 for the
    // encoded name.
    EXPECT_EQ(wire.size(), 15u + 2 + 58 + 4);

    auto back = Decode<GetRoleListAck>(wire);
    EXPECT_EQ(back->errmsg, "ok");
    EXPECT_EQ(back->last_role, 9u);
    ASSERT_EQ(back->rolelist.size(), 1u);
    EXPECT_EQ(back->rolelist[0]->name, "系统");
    EXPECT_EQ(back->rolelist[0]->dye->color_plan1, 0x11u);
    EXPECT_EQ(back->rolelist[0]->weapon_effect, "");

    // Exactly the minimum size. The role count in it is zero, so nothing needs to follow
    // last_role.
    auto none = Decode<GetRoleListAck>(B({0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(none->rolelist.empty());
}

TEST(GeneratedMessages, SignedAndFixedCountsOnBothSides)
{
    auto ex = ClientKeepAliveEx::Create();
    ex->seed = 7;
    EXPECT_EQ(Encode(*ex), B({7, 0, 0, 0, 0, 0}));
    ex->opt_num = -1; // sizes no array, so the message is refused
    ex->opt = {5};
    EXPECT_THROW(Encode(*ex), WireWriteError);
    // FF FF is the count -1. The four bytes after it could fill one element, so it is the negative
    // count that fails and not a lack of data.
    EXPECT_THROW(Decode<ClientKeepAliveEx>(B({7, 0, 0, 0, 0xFF, 0xFF, 1, 0, 0, 0})), WireReadError);
    // FF FF FF 7F reads as 2147483647 with three bytes left, so the count must be held against the
    // remaining body.
    EXPECT_THROW(Decode<BehaviorNtf>(B({1, 0, 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3})), WireReadError);

    EXPECT_THROW(Decode<GSVersionEx>(Repeat(255, 1)), WireReadError);
    // 256 bytes are taken and the extra 9 is ignored; the 255 above are one short.
    auto version = Decode<GSVersionEx>(Concat({Repeat(256, 1), B({9})}));
    EXPECT_EQ(version->version, Bytes(256, 1));
}

// The sender gets the error out of ToPackage (nothing is logged there); its text names the message.
TEST(GeneratedMessages, WhatCannotBeEncodedIsNotSent)
{
    NetTest::CapturedLog log;
    // Turns the outcome into a string, so that a message which does encode shows up as "<encoded>"
    // in the failed comparison. Other exception types pass through and fail the test.
    const auto refusal = [](const BaseProtocol& message) -> std::string
    {
        try
        {
            (void)message.ToPackage();
        }
        catch (const WireWriteError& e)
        {
            return e.what();
        }
        return "<encoded>";
    };
    auto version = GSVersionEx::Create(); // a reset version holds no 256 bytes
    EXPECT_EQ(refusal(*version), "Cannot encode message 3.163: version: count 256 but 0 elements");

    auto ack = GetRoleListAck::Create();
    ack->rolenum = 1; // no role behind the count
    EXPECT_EQ(refusal(*ack), "Cannot encode message 1.10: rolelist: count 1 but 0 elements");

    auto chat = RelationChatReq::Create();
    // One more than a two-byte length can express. Dropping one character reaches the limit of
    // 65535, and the body is then 1 + 2 + 65535 bytes.
    chat->message = std::string(65536, 'x');
    EXPECT_EQ(refusal(*chat), "Cannot encode message 2.2: text of 65536 GB2312 bytes exceeds 65535");
    chat->message.pop_back();
    PackagePtr package = chat->ToPackage();
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->Body().size(), 1u + 2 + 65535);
    EXPECT_TRUE(log.lines.empty());
}

TEST(GeneratedMessages, ResetReturnsEveryHeldRecordByTheArraysLength)
{
    // The pools are shared by the whole test program, so earlier tests may have left records in
    // them.
    const int32_t before = DataInfo::Pools().Count<ROLE_BRIEF_INFO>();
    const int32_t dyesBefore = DataInfo::Pools().Count<DYE_INFO>();
    {
        auto ack = GetRoleListAck::Create();
        ack->rolenum = 2;
        for (int i = 0; i < 3; ++i)
        {
            // Three roles against a rolenum of 2: going by the count would leave the third role
            // and its dye out of the pool.
            ack->rolelist.push_back(ROLE_BRIEF_INFO::Create());
            ack->rolelist.back()->dye = DYE_INFO::Create();
        }
    }
    // Create reuses pooled records before making new ones. With 1 in the pool, one is reused, two
    // are made and three come back, giving 3; with 5, three leave and return, giving 5.
    EXPECT_EQ(DataInfo::Pools().Count<ROLE_BRIEF_INFO>(), std::max(before, 3));
    EXPECT_EQ(DataInfo::Pools().Count<DYE_INFO>(), std::max(dyesBefore, 3));
}

TEST(GeneratedMessages, ASentMessageIsResetForItsNextUse)
{
    ErrorAck* first = nullptr;
    {
        auto ack = ErrorAck::Create();
        // Kept only to compare addresses. The block's end hands the message back to its pool, and
        // the next Create must give out the same object, or the checks on its fields would say
        // nothing about reuse.
        first = ack.get();
        ack->ecode = 5;
        ack->detail = "x";
        ASSERT_NE(ack->ToPackage(), nullptr);
    }
    auto next = ErrorAck::Create();
    EXPECT_EQ(next.get(), first);
    EXPECT_EQ(next->ecode, 0);
    EXPECT_EQ(next->detail, "");
}

TEST(GeneratedMessages, RecordsHaveNoIdsAndNoPackage)
{
    auto dye = DYE_INFO::Create();
    EXPECT_EQ(dye->GetMoudleID(), 0);
    EXPECT_EQ(dye->GetProtocolID(), 0);
    // A record travels only inside a message, so ToPackage returns null here instead of throwing.
    EXPECT_EQ(dye->ToPackage(), nullptr);
    EXPECT_EQ(dye.get_deleter().pool, &DataInfo::Pools());
}

TEST(GeneratedMessages, DumpsShowSecretsOnlyByLength)
{
    auto login = LoginReq::Create();
    login->UserName = "bob";
    login->pwd_len = 16;
    login->password.assign(16, 0xAB);
    login->session_key = 0x1234;
    login->client_type = 3;
    // The password and the session key appear as sizes only. A numeric key shows the width of its
    // type, 8 bytes for 0x1234, while the text key below shows its length, 10.
    EXPECT_EQ(login->Dump(),
              "LoginReq{UserName=\"bob\", ip=0, pwd_len=16, password=<16 bytes>, hwid=\"\", "
              "session_key=<8 bytes>, client_type=3, client_version=\"\", client_protocol_md5=\"\"}");

    auto relogin = ReLoginReq::Create();
    relogin->session_key = "secret-key";
    EXPECT_NE(relogin->Dump().find("session_key=<10 bytes>"), std::string::npos);
    EXPECT_EQ(relogin->Dump().find("secret-key"), std::string::npos);

    auto key = Decode<RandKeyNtf>(B({3, 0, 0, 0, 'a', 'b', 'c'}));
    EXPECT_EQ(key->Dump(), "RandKeyNtf{code_len=3, code=<3 bytes>}");

    auto list = Decode<GetRoleListAck>(B({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(list->Dump(), "GetRoleListAck{errcode=0, errmsg=\"\", rolenum=0, last_role=0, rolelist=[]}");
    // Type 1, then the nested record: a name of length 2, role 7 and a message of length 0. The
    // dump prints the record inside the message under its own class name.
    auto chat = Decode<PrivateChatNtf>(B({1, 2, 0, 'a', 'b', 7, 0, 0}));
    EXPECT_EQ(chat->Dump(),
              "PrivateChatNtf{type=1, chat_message=CHAT_MSG{role_name=\"ab\", role=7, message=\"\"}}");
}
