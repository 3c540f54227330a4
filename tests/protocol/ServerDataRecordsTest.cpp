// The records that no message carries, at their smallest encoded sizes, and their signed counts.
#include "protocol/messages/DataInfoMessages.h"
#include "protocol/messages/data.h"

#include "tests/protocol/MessageTestSupport.h"

#include <gtest/gtest.h>

using namespace CorvaFramework;
using namespace NetworkProtocol;
using namespace MessageTest;

// Compares each record's registered minimum with a hand-counted one, in which a text costs its
// two-byte length and a list only its count.
TEST(ServerDataRecords, SmallestSizesWithEmptyTextsAndNoEntries)
{
    const uint32_t item = ITEM_INFO::MinWireSize;
    EXPECT_EQ(item, 39u);
    struct Case
    {
        const char* name;
        uint32_t bytes;
    };
    // BlobData is 2 for the name length plus 4 for the size. ROLE_DATA_INFO is 12 for three
    // counts, 6 for its empty gamedata and 16 for four numbers, 34 in all. Records that hold an
    // item add its 39 bytes, so TAOBAO_ITEM_INFO comes to 43.
    const Case cases[] = {
        {"BlobData", 6},
        {"CONSUME_YUANBAO_DB_INFO", 31},
        {"DELEGATE_BUY_ITEM", 29},
        {"DELEGATE_INFO", 28},
        {"DELEGATE_SELL_ITEM", 23 + item},
        {"DUMMY_BRIEF_INFO", 8},
        {"GLORY_STATE", 3},
        {"LADDER_PLAYER_PRIZE", 6},
        {"MALL_ITEM_DETAIL", 8},
        {"MAP_INFO", 6},
        {"MAP_REGION_INFO", 9},
        {"PET_RANK_DB_INFO", 24},
        {"QUEST_HUNTING_INFO", 6},
        {"QUEST_HUNTLEVEL_INFO", 8},
        {"QUEST_ITEM_INFO", 6},
        {"QUEST_NPC_INFO", 4},
        {"QUICK_BAR_INFO", 12},
        {"RANK_LIST_DB_INFO", 31},
        {"ROLE_DATA_INFO", 34},
        {"ROLE_FORBIDTALK_INFO", 6},
        {"TABLE_INFO", 14},
        {"TAOBAO_ITEM_INFO", 4 + item},
        {"TOPLIST_INFO", 14},
        {"TOPLIST_ITEM_INFO", 1},
        {"VIP_ITEM", 11},
        {"VIP_LEVEL", 10},
    };
    for (const Case& c : cases)
    {
        const ProtocolEntry* entry = MessageTest::FindEntry(c.name);
        // Must stop the test here, since the entry is dereferenced next.
        ASSERT_NE(entry, nullptr) << c.name;
        EXPECT_TRUE(entry->isRecord) << c.name;
        EXPECT_EQ(entry->minWireSize, c.bytes) << c.name;
    }
}

TEST(ServerDataRecords, AnEmptyBlobIsItsNameAndFourZeroBytes)
{
    auto blob = BlobData::Create();
    blob->name = "n";
    EXPECT_EQ(Body(*blob), B({1, 0, 'n', 0, 0, 0, 0}));
    auto back = Decode<BlobData>(Body(*blob));
    EXPECT_TRUE(back->buf.empty());

    // The size is a field of its own, set here to match the three bytes in buf.
    blob->size = 3;
    blob->buf = {0xFF, 0, 7};
    EXPECT_EQ(Body(*blob), B({1, 0, 'n', 3, 0, 0, 0, 0xFF, 0, 7}));
}

TEST(ServerDataRecords, NegativeCountsAreRefusedBothWays)
{
    // An empty name followed by a size of -1.
    EXPECT_THROW(Decode<BlobData>(B({0, 0, 0xFF, 0xFF, 0xFF, 0xFF})), WireReadError);
    const Bytes gamedata = B({0, 0, 0, 0, 0, 0});
    const Bytes tail = Zeros(16);
    // With all three counts zero the same layout decodes, so the refusal below comes from the
    // second count, -2, alone.
    EXPECT_NO_THROW(Decode<ROLE_DATA_INFO>(Concat({Zeros(12), gamedata, tail})));
    EXPECT_THROW(
        Decode<ROLE_DATA_INFO>(Concat({Zeros(4), B({0xFE, 0xFF, 0xFF, 0xFF}), Zeros(4), gamedata, tail})),
        WireReadError);

    auto role = ROLE_DATA_INFO::Create();
    // The role gets its gamedata record so that the negative count is what the encoder meets as
    // wrong.
    role->gamedata = BlobData::Create();
    role->blobdatanum = -1;
    EXPECT_THROW(Body(*role), WireWriteError);
}

TEST(ServerDataRecords, RoleDataListsFollowTheirOwnCounts)
{
    // Each count stands directly before its own entries, not in a block with the other counts. The
    // int entry is name "i", type 2 and value 5 in eight bytes; the last line holds the four
    // closing numbers, 1 to 4.
    const Bytes wire = Concat({B({1, 0, 0, 0}), B({1, 0, 'i', 2, 5, 0, 0, 0, 0, 0, 0, 0}), // one IntData
                               B({1, 0, 0, 0}), B({1, 0, 's', 1, 0, 'v'}),                 // one StrData
                               B({0, 0, 0, 0}),                                            // no blobs
                               B({1, 0, 'g', 1, 0, 0, 0, 9}),                              // gamedata
                               B({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0})});
    auto role = Decode<ROLE_DATA_INFO>(wire);
    ASSERT_EQ(role->roleintdata.size(), 1u);
    EXPECT_EQ(role->roleintdata[0]->type, 2);
    EXPECT_EQ(role->roleintdata[0]->value, 5u);
    EXPECT_EQ(role->rolestrdata[0]->value, "v");
    EXPECT_TRUE(role->roleblobdata.empty());
    EXPECT_EQ(role->gamedata->buf, (std::vector<uint8_t>{9}));
    // The last number on the wire: it reads 4 only if everything before it was consumed at the
    // right width.
    EXPECT_EQ(role->gameoutyuanbao, 4);
    EXPECT_EQ(Body(*role), wire);
}
