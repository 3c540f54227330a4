// What game-server messages give the client to use as positions, directions, item sites, sizes,
// resource names and packed values, checked before use.
#include "protocol/messages/ClientGSMessages.h"
#include "protocol/messages/CustomInfoData.h"
#include "protocol/messages/GridPosition.h"
#include "protocol/messages/ItemSites.h"
#include "protocol/messages/LogicDefine.h"
#include "protocol/messages/ServerResourceName.h"

#include "framework/log/ReceivedValueLine.h"
#include "framework/net/WireWriter.h"
#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace NetworkProtocol;
using Logic_define::container_type;
using NetTest::Bytes;

namespace
{

// Packs named values as the server does.
class CustomPacker
{
public:
    // Each half of a record opens with such a two-byte count, first the integers, then the texts.
    // The number is written as given, so a test can claim more entries than follow.
    CustomPacker& Count(uint16_t n)
    {
        m_Writer.Write<uint16_t>(n);
        return *this;
    }
    // A text is a four-byte length in bytes, then the bytes with no terminator. An empty text is
    // therefore four zero bytes.
    CustomPacker& Text(const std::string& utf8)
    {
        m_Writer.Write<int32_t>(static_cast<int32_t>(utf8.size()));
        m_Writer.WriteBytes(
            std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(utf8.data()), utf8.size()));
        return *this;
    }
    // The name goes out as a text and the value as four bytes, so Int("a", 1) takes 4 + 1 + 4 = 9
    // bytes.
    CustomPacker& Int(const std::string& name, int32_t value)
    {
        Text(name);
        m_Writer.Write<int32_t>(value);
        return *this;
    }
    // Puts a bare number where a length is due, which lets a test state a length that no text
    // backs.
    CustomPacker& Raw(int32_t value)
    {
        m_Writer.Write<int32_t>(value);
        return *this;
    }
    // Leaves the packer as it is, so one packer can give the same record cut at several places.
    // The cut is taken from the end and must not exceed the bytes written.
    CUSTOM_INFO::Ptr Info(size_t cut = 0) const
    {
        auto info = CUSTOM_INFO::Create();
        info->buf.assign(m_Writer.Bytes().begin(), m_Writer.Bytes().end() - static_cast<ptrdiff_t>(cut));
        // The byte count follows the cut, so a cut record is consistent in itself and only its
        // entries are torn.
        info->num = static_cast<uint16_t>(info->buf.size());
        return info;
    }

private:
    CorvaFramework::WireWriter m_Writer;
};

} // namespace

TEST(GameServerBounds, ServerRowsFlipInsideTheGridOnly)
{
    // The flip is height - 1 - row: 100 - 1 - 0 = 99. Row 100 is already outside a grid of 100
    // rows.
    EXPECT_EQ(GridPosition::ToClientRow(0, 100), 99);
    EXPECT_EQ(GridPosition::ToClientRow(99, 100), 0);
    EXPECT_EQ(GridPosition::ToClientRow(100, 100), std::nullopt);
    EXPECT_EQ(GridPosition::ToClientRow(-1, 100), std::nullopt);
    // A grid of no rows has no valid row, not even 0.
    EXPECT_EQ(GridPosition::ToClientRow(0, 0), std::nullopt);
    EXPECT_EQ(GridPosition::ToServerRow(99, 100), 0);
    EXPECT_EQ(GridPosition::ToServerRow(0, 100), 99);
    EXPECT_EQ(GridPosition::ToServerRow(100, 100), std::nullopt);
    // The flip would give 69999, above the 65535 that a uint16 holds.
    EXPECT_EQ(GridPosition::ToServerRow(0, 70000), std::nullopt); // no uint16 row for it
    for (int32_t row = 0; row < 7; ++row)
    {
        // The inner optional is dereferenced unchecked, which holds because each row from 0 to 6
        // lies inside 7 rows. The two flips undo each other.
        EXPECT_EQ(GridPosition::ToServerRow(*GridPosition::ToClientRow(row, 7), 7), row);
    }
    // The arguments are column, row, width and height. The last cell is 9,19, as both limits are
    // exclusive.
    EXPECT_TRUE(GridPosition::IsInside(0, 0, 10, 20));
    EXPECT_TRUE(GridPosition::IsInside(9, 19, 10, 20));
    EXPECT_FALSE(GridPosition::IsInside(10, 0, 10, 20));
    EXPECT_FALSE(GridPosition::IsInside(0, 20, 10, 20));
}

TEST(GameServerBounds, Directions)
{
    for (int64_t d = 0; d < 8; ++d)
    {
        EXPECT_EQ(GridPosition::CheckedDirection(d), d);
    }
    EXPECT_EQ(GridPosition::CheckedDirection(8), std::nullopt);
    EXPECT_EQ(GridPosition::CheckedDirection(-1), std::nullopt);
    // An NPC's direction is brought into 0 to 7 where CheckedDirection refuses it: 9 is 8 + 1 and
    // gives 1, 255 is 31 * 8 + 7 and gives 7.
    EXPECT_EQ(GridPosition::NpcDirection(9), 1);
    EXPECT_EQ(GridPosition::NpcDirection(255), 7);
}

TEST(GameServerBounds, ItemSitesAndSizes)
{
    struct Site
    {
        int64_t container;
        int64_t site;
        bool inside;
    };
    // Most containers appear as a pair, the last site inside and the first one outside. Containers
    // 0 and 8 accept site 0, while 9 and -1 are no containers, so even site 0 is refused there.
    const Site sites[] = {
        {1, 10, true},  {1, 11, false},  {2, 3, true},   {2, 4, false},   {3, 0, true},
        {3, 179, true}, {3, 180, false}, {3, -1, false}, {4, 35, true},   {4, 36, false},
        {5, 5, true},   {5, 6, false},   {6, 287, true}, {6, 288, false}, {7, 5000, true},
        {0, 0, true},   {8, 0, true},    {9, 0, false},  {-1, 0, false},
    };
    for (const Site& s : sites)
    {
        EXPECT_EQ(ItemSites::IsSiteInside(s.container, s.site), s.inside) << s.container << ":" << s.site;
    }
    EXPECT_TRUE(ItemSites::IsContainer(8));
    EXPECT_FALSE(ItemSites::IsContainer(9));

    // A size is a number of sites, not an index, so 180 is accepted for the bag although its last
    // site is 179. Zero is a valid size.
    EXPECT_EQ(ItemSites::CheckedSize(container_type::container_type_bag, 180), 180);
    EXPECT_EQ(ItemSites::CheckedSize(container_type::container_type_bag, 0), 0);
    EXPECT_EQ(ItemSites::CheckedSize(container_type::container_type_bag, 181), std::nullopt);
    EXPECT_EQ(ItemSites::CheckedSize(container_type::container_type_bag, -1), std::nullopt);
    EXPECT_EQ(ItemSites::CheckedSize(container_type::container_type_warehouse, 288), 288);
    EXPECT_EQ(ItemSites::CheckedSize(container_type::container_type_warehouse, 289), std::nullopt);
    // For this container even a size of 1 is refused.
    EXPECT_EQ(ItemSites::CheckedSize(container_type::container_type_token, 1), std::nullopt);

    using Logic_define::item_attr;
    EXPECT_EQ(ItemSites::AttrArrayLength(static_cast<int64_t>(item_attr::item_equip_addattid)), 6u);
    EXPECT_EQ(ItemSites::AttrArrayLength(static_cast<int64_t>(item_attr::item_equip_addatt)), 6u);
    EXPECT_EQ(ItemSites::AttrArrayLength(static_cast<int64_t>(item_attr::item_equip_gemprop2)), 5u);
    // An attribute that is no array gives no length, which a caller can tell apart from a length
    // of 0.
    EXPECT_EQ(ItemSites::AttrArrayLength(static_cast<int64_t>(item_attr::item_att_amount)), std::nullopt);

    // A page holds 36 sites and pages count from 1: 35 / 36 + 1 = 1, 36 / 36 + 1 = 2 and 287 / 36
    // + 1 = 8.
    EXPECT_EQ(ItemSites::WarehousePage(0), 1);
    EXPECT_EQ(ItemSites::WarehousePage(35), 1);
    EXPECT_EQ(ItemSites::WarehousePage(36), 2);
    EXPECT_EQ(ItemSites::WarehousePage(287), 8);
    // The value -1 passes through unchanged instead of being refused, unlike -2 and 288.
    EXPECT_EQ(ItemSites::WarehousePage(-1), -1);
    EXPECT_EQ(ItemSites::WarehousePage(288), std::nullopt);
    EXPECT_EQ(ItemSites::WarehousePage(-2), std::nullopt);
}

TEST(GameServerBounds, EnumerationValues)
{
    using Logic_define::role_attr;
    // These numbers travel in messages, so they are pinned at points spread along the enumeration.
    // A member added or dropped between two implicitly numbered ones would shift those after it.
    EXPECT_EQ(static_cast<int>(role_attr::role_sn), 18);
    EXPECT_EQ(static_cast<int>(role_attr::role_move_speed), 82);
    EXPECT_EQ(static_cast<int>(role_attr::role_bag_size), 136);
    EXPECT_EQ(static_cast<int>(role_attr::role_exam_qualified), 191);
    EXPECT_EQ(static_cast<int>(role_attr::role_pet_life), 200);
    EXPECT_EQ(static_cast<int>(role_attr::role_auto_agi), 246);
    EXPECT_EQ(static_cast<int>(role_attr::role_dyn_att7), 314);
    EXPECT_EQ(static_cast<int>(role_attr::role_dyn_value99), 499);
    EXPECT_EQ(static_cast<int>(role_attr::role_attr_max), 500);
    EXPECT_EQ(static_cast<int>(Logic_define::role_attr_ext::role_gold_deposit), 6);
    EXPECT_EQ(static_cast<int>(Logic_define::item_attr::item_warehouse_move), 26);
    EXPECT_EQ(static_cast<int>(QuestDataDefine::quest_state::quest_delete), 8);
    // The object type comes from the high end of the 64-bit id. The two ids here differ in the top
    // hex digit alone.
    EXPECT_EQ(ObjTypeOf(0x3000000000000001ull), EObjType::E_OBJ_NPC);
    EXPECT_EQ(ObjTypeOf(0xE000000000000001ull), EObjType::E_OBJ_DUMMY);
}

TEST(GameServerBounds, ResourceNamesArePlainNamesOnly)
{
    struct Case
    {
        // A std::string and not a char pointer, because one case holds a NUL inside the name.
        std::string name;
        bool plain;
    };
    const Case cases[] = {
        {"Effect_Fire01", true},
        {"火焰特效", true},
        {"map.logic", true},
        {"", false},
        {"a/b", false},
        {"a\\b", false},
        {"/abs", false},
        {"C:fire", false},
        {"..", false},
        {"a..b", false},
        {std::string("a\0b", 3), false},
    };
    // Must exist before the first Accept, so that the refusals of all cases are collected in
    // order.
    NetTest::CapturedLog log;
    size_t warnings = 0;
    for (const Case& c : cases)
    {
        // Each case's line is the first of its kind.
        CorvaFramework::ReceivedValueLine::ForgetAll();
        EXPECT_EQ(ServerResourceName::IsPlainName(c.name), c.plain) << c.name;
        EXPECT_EQ(ServerResourceName::Accept(c.name, "body effect"), c.plain) << c.name;
        // An empty name is refused without a log line, so it is left out of the count. Of the
        // eight refused names, seven write a line.
        warnings += !c.plain && !c.name.empty() ? 1 : 0;
    }
    // Stops the test here on a mismatch, since the checks below index the first and the last line.
    ASSERT_EQ(log.lines.size(), warnings);
    EXPECT_EQ(log.lines[0].second, "Ignored body effect \"a/b\": not a plain resource name");
    // The NUL shows escaped.
    EXPECT_EQ(log.lines.back().second, "Ignored body effect \"a\\x00b\": not a plain resource name");
}

TEST(GameServerBounds, CustomInfoUnpacksNamedValues)
{
    NetTest::CapturedLog log;
    CustomPacker packer;
    // Three entries are announced and three follow, but "__mb" comes twice, so two names remain.
    packer.Count(3).Int("__mb", 60).Int("__mw", 72).Int("__mb", 90).Count(2);
    packer.Text("clothes").Text("{\"dressed_id\":3}").Text("RoleEffect").Text("");
    const CustomInfoData data = CustomInfoData::Unpack(*packer.Info());
    EXPECT_EQ(data.Ints.Count(), 2);
    EXPECT_EQ(data.Ints.At("__mb"), 90); // a later entry replaces an earlier one
    EXPECT_EQ(data.Ints.At("__mw"), 72);
    EXPECT_EQ(data.Ints.KeysSnapshot(), (std::vector<std::string>{"__mb", "__mw"}));
    EXPECT_EQ(data.Texts.At("clothes"), "{\"dressed_id\":3}");
    // An empty text is kept as an entry of its own and is not taken for a missing one.
    EXPECT_EQ(data.Texts.At("RoleEffect"), "");
    EXPECT_TRUE(log.lines.empty());

    // A record with nothing packed into it unpacks to no entries.
    EXPECT_EQ(CustomInfoData::Unpack(*CUSTOM_INFO::Create()).Ints.Count(), 0);
}

TEST(GameServerBounds, ATornCustomInfoKeepsTheEntriesReadBeforeTheDamage)
{
    // "ints; texts" of what the record gave.
    const auto render = [](const CustomInfoData& data)
    {
        std::string text;
        for (const auto& [name, value] : data.Ints)
        {
            text += name + "=" + std::to_string(value) + " ";
        }
        text += ";";
        for (const auto& [name, value] : data.Texts)
        {
            text += " " + name + "=" + value;
        }
        return text;
    };
    struct Case
    {
        const char* name;
        // Each case owns its record, because shortCount is changed after packing and then moved
        // in.
        CUSTOM_INFO::Ptr info;
        const char* kept;
    };
    CustomPacker whole;
    // The layout is 2 + 9 bytes for the integers, then 2 + 8 + 9 + 8 + 8 for the texts, 46 in all.
    // The cuts below are measured against it.
    whole.Count(1).Int("a", 1).Count(2).Text("name").Text("value").Text("next").Text("text");
    CustomPacker negative;
    negative.Count(2).Int("a", 1).Raw(-4);
    CustomPacker huge;
    // The length claims 2147483647 bytes with none behind it, so it has to be checked against what
    // is left before anything is read or allocated.
    huge.Count(1).Raw(0x7FFFFFFF);
    // A count of 65535 over two entries: what is there is read, nothing is sized by the count.
    CustomPacker hostileCount;
    hostileCount.Count(65535).Int("a", 1).Int("b", 2);
    // The second "a" ends before its value, so the first one's value stands.
    CustomPacker tornRepeat;
    tornRepeat.Count(2).Int("a", 1).Text("a");
    const size_t size = whole.Info()->buf.size();
    auto shortCount = whole.Info();
    // Sets the byte count to 35 while the array keeps its 46 bytes. Reading must stop at the
    // count, one letter into "next", just as when the array itself is cut by 11.
    shortCount->num = static_cast<uint16_t>(size - 11);
    Case cases[] = {
        {"cut in the last text", whole.Info(2), "a=1 ; name=value"},
        {"cut in a text's name", whole.Info(11), "a=1 ; name=value"},
        {"cut after the integers", whole.Info(size - 11), "a=1 ;"},
        {"byte count short of the bytes", std::move(shortCount), "a=1 ; name=value"},
        {"negative length", negative.Info(), "a=1 ;"},
        {"length beyond the bytes", huge.Info(), ";"},
        {"count beyond the entries", hostileCount.Info(), "a=1 b=2 ;"},
        {"a repeated name cut short", tornRepeat.Info(), "a=1 ;"},
        {"cut in the first count", whole.Info(size - 1), ";"},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CorvaFramework::ReceivedValueLine::ForgetAll();
        NetTest::CapturedLog log;
        CustomInfoData data;
        // Parse has to clear what its target held before, otherwise "stale=1" would appear in the
        // rendered text.
        data.Ints.Set("stale", 1);
        // The return value reports the damage, while the entries read up to it stay in the target.
        EXPECT_FALSE(CustomInfoData::Parse(c.info->buf, c.info->num, data));
        EXPECT_EQ(render(data), c.kept);
        EXPECT_EQ(render(CustomInfoData::Unpack(*c.info)), c.kept);
        ASSERT_EQ(log.lines.size(), 1u) << "one line for the two reads";
        EXPECT_EQ(log.lines[0].first, CorvaFramework::LogKind::Error);
        // rfind from position 0 gives 0 only when the line begins with this text, so the rest of
        // the line stays free.
        EXPECT_EQ(log.lines[0].second.rfind("CustomInfo Exception : ", 0), 0u) << log.lines[0].second;
    }
    // A flood of torn records from a peer writes one line, not one per record.
    CorvaFramework::ReceivedValueLine::ForgetAll();
    NetTest::CapturedLog log;
    for (int i = 0; i < 50; ++i)
    {
        // The entry before the damage is still delivered each time, even when no line is written
        // for it.
        EXPECT_EQ(CustomInfoData::Unpack(*negative.Info()).Ints.Count(), 1);
    }
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(GameServerBounds, CustomInfoReadsNoMoreThanItsBytes)
{
    // A byte count beyond the array reads the array.
    CustomPacker packer;
    packer.Count(1).Int("k", 7).Count(0);
    auto info = packer.Info();
    // The array has 13 bytes. A count of 60000 is limited to them and is not treated as damage, so
    // nothing is logged.
    info->num = 60000;
    NetTest::CapturedLog log;
    const CustomInfoData data = CustomInfoData::Unpack(*info);
    EXPECT_EQ(data.Ints.At("k"), 7);
    EXPECT_TRUE(log.lines.empty());

    CustomInfoData out;
    out.Ints.Set("stale", 1);
    // With a byte count of 0 even the first entry count cannot be read, whatever the array holds.
    // The read fails and the target is emptied.
    EXPECT_FALSE(CustomInfoData::Parse(info->buf, 0, out));
    EXPECT_EQ(out.Ints.Count(), 0);
}

TEST(GameServerBounds, CustomInfoTextsAreWellFormedUtf8)
{
    CustomPacker packer;
    // The byte 0xFF never occurs in UTF-8. It comes out as the replacement character U+FFFD, the
    // three bytes EF BF BD, and the letter before it stays.
    packer.Count(0).Count(1).Text("bad").Text(std::string("a\xFF", 2));
    EXPECT_EQ(CustomInfoData::Unpack(*packer.Info()).Texts.At("bad"), "a\xEF\xBF\xBD");
}
