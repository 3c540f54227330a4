// Texts that game-server messages carry in byte arrays: compressed and plain form texts, the
// message dialog's button mark-up, and the texts built for the dialogue windows.
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/DialogButtonMarkup.h"
#include "protocol/messages/NpcDialogText.h"
#include "protocol/messages/ServerText.h"

#include "framework/net/WireReader.h"
#include "framework/net/WireText.h"
#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

using namespace NetworkProtocol;
using NetTest::Bytes;

namespace
{

// The message classes hold these texts as int8_t arrays. A byte above 127 turns negative here but
// keeps its bits: 0xC8 becomes -56.
std::vector<int8_t> Signed(const Bytes& bytes)
{
    return std::vector<int8_t>(bytes.begin(), bytes.end());
}

Bytes Gbk(const std::string& utf8)
{
    const std::string encoded = CorvaFramework::WireText::Encode(utf8);
    return Bytes(encoded.begin(), encoded.end());
}

// Returns a whole zlib stream, header and checksum included. compressBound gives the worst-case
// size, compress2 then lowers size to what it wrote, and the resize cuts the unused tail. Without
// that cut, padding zeros would follow the stream and the "cut short" case below would cut only
// padding.
Bytes Deflate(const Bytes& plain)
{
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    Bytes out(size);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and so does not compile in
    // a function that returns Bytes.
    EXPECT_EQ(
        compress2(out.data(), &size, plain.data(), static_cast<uLong>(plain.size()), Z_BEST_COMPRESSION),
        Z_OK);
    out.resize(size);
    return out;
}

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(GameServerText, FormTextsArePlainUnlessCompIsOne)
{
    NetTest::CapturedLog log;
    const Bytes text = Gbk("宝石镶嵌");
    EXPECT_EQ(ServerText::Decode(Signed(text), 0, "form"), "宝石镶嵌");
    // Only comp 1 means compressed; another nonzero value such as 2 still leaves the bytes plain.
    EXPECT_EQ(ServerText::Decode(Signed(text), 2, "form"), "宝石镶嵌");
    EXPECT_EQ(ServerText::Decode({}, 0, "form"), "");

    // A compressed form read off the wire.
    const Bytes stream = Deflate(text);
    // Each of the two counted fields starts with a two-byte length, low byte first: 4, 0 stands
    // before "Gems". The stream's length is written with a high byte of 0, which holds only while
    // the stream is shorter than 256 bytes. The 1 appended last is read as comp.
    Bytes body = {4, 0, 'G', 'e', 'm', 's', static_cast<uint8_t>(stream.size()), 0};
    body = Concat(Concat(body, stream), {1});
    CorvaFramework::WireReader reader(body);
    auto form = ShowFormNtf::FromStream(reader);
    EXPECT_EQ(ServerText::Decode(form->form_content, form->comp, "ShowFormNtf"), "宝石镶嵌");
    // Bytes after the stream's end do not matter.
    EXPECT_EQ(ServerText::Decode(Signed(Concat(stream, {1, 2, 3})), 1, "form"), "宝石镶嵌");
    EXPECT_TRUE(log.lines.empty());
}

TEST(GameServerText, InvalidCompressedTextsAreDroppedWithOneError)
{
    const Bytes stream = Deflate(Gbk("确定"));
    // One byte over the limit and exactly at it, so the pair pins the limit as inclusive: 1048577
    // bytes fail, 1048576 pass.
    const Bytes huge = Deflate(Bytes(ServerText::MaxInflatedBytes + 1, 'x'));
    const Bytes atCap = Deflate(Bytes(ServerText::MaxInflatedBytes, 'x'));
    struct Case
    {
        const char* name;
        Bytes bytes;
        const char* error;
    };
    // A zlib stream ends in a four-byte checksum. Dropping three bytes leaves the compressed data
    // whole but the checksum unfinished, and that already counts as cut short. With comp 1 an
    // empty array is an error too, whereas a plain empty array decodes to an empty text.
    const Case cases[] = {
        {"not zlib", Gbk("确定"), "form: compressed text is not a valid zlib stream"},
        {"cut short", Bytes(stream.begin(), stream.end() - 3), "form: compressed text is cut short"},
        {"over the cap", huge, "form: text inflates beyond 1048576 bytes"},
        {"no bytes", {}, "form: compressed text is cut short"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        NetTest::CapturedLog log;
        // A failure is nullopt and not an empty string, so callers can tell a dropped text from
        // one that is really empty.
        EXPECT_EQ(ServerText::Decode(Signed(c.bytes), 1, "form"), std::nullopt);
        ASSERT_EQ(log.lines.size(), 1u);
        // rfind with position 0 tests for a prefix, so the logged line may go on after the
        // expected words.
        EXPECT_EQ(log.lines[0].second.rfind(c.error, 0), 0u) << log.lines[0].second;
    }
    NetTest::CapturedLog log;
    EXPECT_EQ(ServerText::Decode(Signed(atCap), 1, "form")->size(), ServerText::MaxInflatedBytes);
    EXPECT_TRUE(log.lines.empty());
}

TEST(GameServerText, DialogButtonMarkup)
{
    // The text goes in, shown is what remains once the buttons are cut out, and buttons lists each
    // one as number, underscore, label, underscore. "Pick#BUTTON1#Yes#BUTTONEND#" gives "Pick" and
    // "1_Yes_". The number is copied as written, so "--12" keeps both signs.
    struct Case
    {
        std::string text;
        std::string shown;
        std::string buttons;
    };
    const Case cases[] = {
        {"", "", ""},
        {"no buttons", "no buttons", ""},
        {"Pick#BUTTON1#Yes#BUTTONEND##BUTTON2#No#BUTTONEND#", "Pick", "1_Yes_2_No_"},
        {"确定吗？#BUTTON1#确定#BUTTONEND#", "确定吗？", "1_确定_"},
        {"#BUTTON-5#x#BUTTONEND#", "", "-5_x_"},
        {"#BUTTON--12#x#BUTTONEND#", "", "--12_x_"},
        {"#BUTTON1##BUTTONEND#", "", "1__"},
        {"#BUTTON1#a\nb#BUTTONEND#", "", "1_a\nb_"},                       // a label spans lines
        {"#BUTTON1#a#BUTTONEND#mid#BUTTONEND#", "mid#BUTTONEND#", "1_a_"}, // the shortest label
        {"#BUTTON1#x#BUTTON2#y#BUTTONEND#", "", "1_x#BUTTON2#y_"},         // one button
        {"#BUTTON1#a#BUTTONEND#t#BUTTON1#a#BUTTONEND#", "t", "1_a_1_a_"},  // both removed, both listed
        {"#BUTTON#BUTTON3#ok#BUTTONEND#", "#BUTTON", "3_ok_"},             // no number, then a button
        {"#BUTTON-#x#BUTTONEND#", "#BUTTON-#x#BUTTONEND#", ""},            // '-' without a digit
        {"#BUTTON12a#x#BUTTONEND#", "#BUTTON12a#x#BUTTONEND#", ""},        // the number ends badly
        {"#BUTTON１#x#BUTTONEND#", "#BUTTON１#x#BUTTONEND#", ""},          // only ASCII digits
        {"a#BUTTON1#x", "a#BUTTON1#x", ""},                                // never closed
        {"#button1#x#BUTTONEND#", "#button1#x#BUTTONEND#", ""},            // case counts
        {"x#BUTTON2#b#BUTTONEND#y#BUTTON2#b#BUTTONEND", "xy#BUTTON2#b#BUTTONEND", "2_b_"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        const DialogButtonMarkup::Result result = DialogButtonMarkup::Parse(c.text);
        EXPECT_EQ(result.text, c.shown);
        EXPECT_EQ(result.buttons, c.buttons);
    }
}

TEST(GameServerText, DialogButtonMarkupOnLongTexts)
{
    std::string unclosed;
    while (unclosed.size() < 65536)
    {
        // Nine characters a turn, so the loop stops after 7282 openers at 65538 characters. None
        // has an end mark, so a parser that searched to the end of the text from each opener would
        // do quadratic work.
        unclosed += "#BUTTON1#";
    }
    const DialogButtonMarkup::Result none = DialogButtonMarkup::Parse(unclosed);
    EXPECT_EQ(none.text, unclosed);
    EXPECT_EQ(none.buttons, "");

    std::string many;
    for (int i = 0; i < 3000; ++i)
    {
        many += "#BUTTON" + std::to_string(i) + "#b#BUTTONEND#";
    }
    const DialogButtonMarkup::Result all = DialogButtonMarkup::Parse(many);
    EXPECT_EQ(all.text, "");
    // Four characters per one-digit button, so twelve cover buttons 0 to 2 and show that the order
    // of the text is kept.
    EXPECT_EQ(all.buttons.substr(0, 12), "0_b_1_b_2_b_");
}

TEST(GameServerText, NpcTalkTexts)
{
    auto ack = NpcTalkAck::Create();
    ack->func_text = Signed(Deflate(Gbk("你好#功能一#功能二")));
    ack->func_text_len = static_cast<uint16_t>(ack->func_text.size());
    ack->comp = 1;
    const std::optional<std::string> text = NpcDialogText::TalkText(*ack);
    ASSERT_TRUE(text.has_value());
    // The split falls at the first '#', which stays with the second part; later ones do not split
    // again. A text without '#' is all speech.
    EXPECT_EQ(NpcDialogText::SplitFunctions(*text),
              (std::pair<std::string, std::string>{"你好", "#功能一#功能二"}));
    EXPECT_EQ(NpcDialogText::SplitFunctions("只说话"), (std::pair<std::string, std::string>{"只说话", ""}));

    // An empty text is an empty dialogue, also when marked compressed (a form so marked posts nothing).
    ack->func_text.clear();
    // func_text_len still holds the old compressed length, so the empty result comes from the
    // array itself.
    EXPECT_EQ(NpcDialogText::TalkText(*ack), "");

    ack->comp = 0;
    ack->func_text = Signed(Gbk("[#UnShowFlag#]"));
    // The flag contains '#', so it is compared as TalkText returns it, before any split;
    // SplitFunctions would break it after the "[".
    EXPECT_EQ(NpcDialogText::TalkText(*ack), std::string(NpcDialogText::UnShowFlag));

    auto states = QUEST_STATES_INFO::Create();
    // No entries give an empty string, not a "0," header.
    EXPECT_EQ(NpcDialogText::Entries(*states), "");
    for (uint32_t id : {5u, 6u})
    {
        auto item = QUEST_STATE_ITEM::Create();
        item->title = id == 5 ? "|| |送信" : "商店";
        item->template_id = id;
        item->state = id == 5 ? 3 : NpcDialogText::FunctionEntryState;
        states->item.push_back(std::move(item));
    }
    states->num = 2;
    // The count and a comma come first, then title|id|state for each entry with ':' between
    // entries. The first title contains '|' itself and is not escaped, so its id and state can be
    // found only by counting from the entry's end.
    EXPECT_EQ(NpcDialogText::Entries(*states), "2,|| |送信|5|3:商店|6|99");
}

TEST(GameServerText, QuestDialogueTexts)
{
    auto ack = NpcQuestTalkAck::Create();
    // An ack without talk text yields the word "nil", unlike TalkText above, which yields an empty
    // string.
    EXPECT_EQ(NpcDialogText::QuestTalkText(*ack), "nil");
    ack->talk_text = Signed(Gbk("任务已经接过了"));
    EXPECT_EQ(NpcDialogText::QuestTalkText(*ack), "任务已经接过了");

    ack->npc_guid = 0x3000000000000001ull;
    ack->talk_npc_id = 12;
    ack->talk_node_id = 3;
    ack->talk_effect = 1;
    ack->talk_effect_end = 0;
    ack->task_id = 900;
    // The order is guid, NPC id, the text passed in, node id, effect, effect end and task id. The
    // guid is printed as an unsigned decimal: 0x3000000000000001 is 3 * 2^60 + 1. The ack's own
    // talk_text is not used.
    EXPECT_EQ(NpcDialogText::MovieText(*ack, "开场"),
              "3458764513820540929#cutl#12#cutl#开场#cutl#3#cutl#1#cutl#0#cutl#900");

    const uint64_t ids[] = {11, 12};
    EXPECT_EQ(NpcDialogText::CommitItemText(ids, 77, 0), "11,12##0#77#0");
    // Without ids the separators stay, so the later fields keep their places. The 0 after "##" is
    // the same in both calls, while the last number follows the third argument.
    EXPECT_EQ(NpcDialogText::CommitItemText({}, 77, 1), "##0#77#1");
}
