// The chat and contact messages against hand-written bytes, and the field encodings that every
// message shares, through real classes.
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientDBMessages.h"
#include "protocol/messages/GlobalMessages.h"

#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace MessageTest;

// Picks one message per wire type and fills the field of interest, so the bytes around it stay
// zero and a wrong width or byte order shows at once.
TEST(ChatMessages, EveryWireTypeIsLittleEndianAndTextsAreGB2312BehindTheirByteCount)
{
    auto logout = LogoutRpt::Create();
    logout->info = 0xAB;
    auto count = LadderChallengeCntNtf::Create();
    count->rest_cnt = 0x0102;
    auto join = GuildOneKeyJoinNtf::Create();
    join->next_valid_time = 1;
    auto sn = RoleGetSnReq::Create();
    // As an int32 this is 0xFFFFFFFE, so its low byte 0xFE comes first on the wire. The name
    // follows as a two-byte count of 3 and its letters.
    sn->sn = -2;
    sn->name = "abc";
    auto dungeon = DgnDestroyRpt::Create();
    // Eight different bytes, so a swapped pair would show: the wire starts with 8 and ends with 1.
    dungeon->map_code = 0x0102030405060708ull;
    auto attr = ITEM_ATTR_EXT::Create();
    attr->attr_name = 1;
    attr->attr_value = -1;
    auto item = ITEM_INFO::Create();
    // The field starts at offset 26, after 10 + 2 + 14 zero bytes; -2 in two bytes is 0xFE 0xFF.
    item->battle_site = -2;
    auto servant = SERVANT_INFO::Create();
    // The element count is a field of its own and is set here together with the array. On the wire
    // it takes four bytes, followed by the single element.
    servant->buff_data_len = 1;
    servant->buff_data = {-2};
    auto system = TipsMsgNtf::Create();
    // Two characters, but the count on the wire is 4, because it counts GB2312 bytes. The source
    // literal takes six bytes as UTF-8, so writing it without conversion would fail here.
    system->msg = "系统";
    auto empty = TipsMsgNtf::Create();

    struct Case
    {
        const char* what;
        Bytes written;
        Bytes wire;
    };
    const Case cases[] = {
        {"uint8", Body(*logout), B({0xAB})},
        {"uint16", Body(*count), B({0x02, 0x01})},
        {"uint32", Body(*join), B({1, 0, 0, 0})},
        {"int32 and string", Body(*sn), B({0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0x61, 0x62, 0x63})},
        {"uint64", Body(*dungeon), B({8, 7, 6, 5, 4, 3, 2, 1})},
        {"int64", Body(*attr), B({1, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"int16", Body(*item),
         Concat({Zeros(10), B({0, 0}), Zeros(14), B({0xFE, 0xFF}), Zeros(9), B({0, 0})})},
        {"int8 array", Body(*servant), Concat({Zeros(23), B({1, 0, 0, 0, 0xFE})})},
        {"GB2312 text", Body(*system), B({0x04, 0x00, 0xCF, 0xB5, 0xCD, 0xB3})},
        {"empty text", Body(*empty), B({0, 0})},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.written, c.wire) << c.what;
    }
    EXPECT_EQ(Decode<TipsMsgNtf>(B({0x04, 0x00, 0xCF, 0xB5, 0xCD, 0xB3}))->msg, "系统");
    // A body of zeros has an element count of 0, so the array is read as empty and no byte beyond
    // the minimum is needed.
    EXPECT_TRUE(Decode<SERVANT_INFO>(Zeros(SERVANT_INFO::MinWireSize))->buff_data.empty());
}

// A text whose byte count runs past the body decodes from the bytes that are there; only a count that
// is itself cut short refuses the message.
TEST(ChatMessages, ATextPastTheBodyDecodesFromTheBytesPresent)
{
    struct Case
    {
        const char* what;
        const char* message;
        Bytes body;
        bool decodes;
    };
    // The count takes two bytes. {3, 0, 'h', 'i'} promises three bytes and has two, which still
    // decodes; {1} ends inside the count and throws. The last row has the same shortage inside a
    // nested record, with a count of 9 and two bytes left.
    const Case cases[] = {
        {"whole text", "TipsMsgNtf", B({2, 0, 'h', 'i'}), true},
        {"empty text", "TipsMsgNtf", B({0, 0}), true},
        {"text past the body", "TipsMsgNtf", B({3, 0, 'h', 'i'}), true},
        {"count without its text", "TipsMsgNtf", B({1, 0}), true},
        {"half a count", "TipsMsgNtf", B({1}), false},
        {"a record's text past the body", "SpeakerMsgNtf", B({0, 0, 3, 9, 0, 'h', 'i'}), true},
    };
    for (const Case& c : cases)
    {
        // Messages are looked up by name, so one loop can decode different classes through the
        // entry's function.
        const ProtocolEntry* entry = FindEntry(c.message);
        ASSERT_NE(entry, nullptr) << c.message;
        WireReader reader(c.body);
        if (c.decodes)
        {
            EXPECT_NO_THROW(entry->decode(reader)) << c.what;
            // A short text uses up what is left, so the reader stands at the end and not beyond
            // it.
            EXPECT_EQ(reader.Remaining(), 0u) << c.what;
        }
        else
        {
            EXPECT_THROW(entry->decode(reader), WireReadError) << c.what;
        }
    }
}

TEST(ChatMessages, AChatLineWithoutSenderNameDecodesToAnEmptyName)
{
    // Type 7, an empty name as a bare count of 0, role 3, then the text "hi" behind its count. The
    // name keeps its two count bytes even when empty; without them the role would be read from the
    // wrong place.
    const Bytes wire = Concat({B({7}), B({0, 0}), B({3}), B({2, 0, 'h', 'i'})});
    auto line = Decode<RelationChatAck>(wire);
    EXPECT_EQ(line->type, 7);
    EXPECT_EQ(line->chat_message->role_name, "");
    EXPECT_EQ(line->chat_message->role, 3);
    EXPECT_EQ(line->chat_message->message, "hi");
    // Writing the decoded message gives the same bytes back, so the empty name is written as a
    // count of 0 too.
    EXPECT_EQ(Body(*line), wire);

    auto system = Decode<CSSysMsgNtf>(B({1, 2, 1, 0, 'x'})); // both numbers come before the text
    EXPECT_EQ(system->msg_type, 1);
    EXPECT_EQ(system->scroll_count, 2);
    EXPECT_EQ(system->msg, "x");
}

TEST(ChatMessages, AContactMessageOfTheClientHasNoReceiverNameAndNoTime)
{
    // The receiver name and the time are left unset on purpose. They still take their place on the
    // wire: two zero bytes for the empty name's count and four for the time, ahead of the
    // auto-reply byte.
    auto request = ContactMessageReq::Create();
    request->target_guid = 5;
    request->send_message = CONTACT_MESSAGE::Create();
    request->send_message->sender_guid = 4;
    request->send_message->sender_name = "me";
    request->send_message->sender_role = 2;
    request->send_message->receiver_guid = 5;
    request->send_message->send_message = "yo";
    request->send_message->auto_reply = 1;
    const Bytes wire =
        Concat({B({5, 0, 0, 0, 0, 0, 0, 0}), B({4, 0, 0, 0, 0, 0, 0, 0}), B({2, 0, 'm', 'e'}), B({2}),
                B({5, 0, 0, 0, 0, 0, 0, 0}), B({0, 0}), B({2, 0, 'y', 'o'}), Zeros(4), B({1})});
    EXPECT_EQ(Body(*request), wire);
    // The auto-reply is the last of the 40 bytes, so reading 1 there means that the fields before
    // it were read with the right widths.
    EXPECT_EQ(Decode<ContactMessageReq>(wire)->send_message->auto_reply, 1);
}
