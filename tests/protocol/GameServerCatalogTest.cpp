// Every game-server message of ids 0 to 207 and every record it reaches, against its field list in
// the descriptions: bodies built from the field list decode, encode back byte for byte, match the
// minimum wire size, and fail when cut one byte short. The descriptions are read here on their
// own, so a generator fault shows as a difference.
#include "protocol/dispatch/ClientGS.h"
#include "protocol/dispatch/ProtocolCatalog.h"

#include "framework/net/ProtocolPackage.h"
#include "framework/net/WireReader.h"
#include "framework/net/WireWriter.h"
#include "tests/framework/net/NetTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace CorvaFramework;
using NetTest::Bytes;
using NetworkProtocol::ProtocolCatalog;
using NetworkProtocol::ProtocolEntry;

namespace
{

// The module id of the game server. With the protocol id it forms the key by which the catalog
// finds a message.
constexpr uint16_t GameServer = 3;
constexpr uint16_t LastFirstHalfId = 207;

// The game-server message of each protocol id from 0 to 207.
const char* const kRows =
    "EnterGSReq EnterGSAck ExitGSReq ExitGSAck JumpGSNtf KickRoleNtf EnterMapNtf PlayerAppearNtf "
    "ItemAppearNtf NPCAppearNtf ObjDisappearNtf MoveReq MoveNtf MoveAck TurnReq TurnNtf TurnAck ObjDieNtf "
    "RoleAppNtf RoleAttrNtf RoleAttrExtNtf RoleSpouseInfoNtf RoleTitleInfoNtf RoleSetTitleReq ShowFormNtf "
    "SubmitForm SubmitFormAck MainSkillUpdateNtf SkillUpdateNtf LearnMainSkillReq LearnSkillReq "
    "UseNormalSkillReq UseNormalSkillAck BuffUpdateNtf EquipTalentSkillReq TalentSkillUpdateNtf "
    "PracticeSkillReq PracticeSkillNtf GuildSkillReq GuildSkillNtf RemoveNormalBuffReq TradeNpcBuy "
    "TradeNpcSell TradeNpcBuyBack TradeNpcBuyBackItemNtf TradeNpcShopNtf TradeNpcShopNumNtf "
    "TradeNpcFactionBuy TradeNpcFactionReset TradeNpcFactionShopNtf TradeNpcFactionShopNumNtf TradeP2PReq "
    "TradeP2PNtf TradeP2PRsp TradeP2POpenNtf TradeP2PArrange TradeP2PArrangeNtf TradeP2PClearReq "
    "TradeP2PClearNtf TradeP2PGold TradeP2PGoldNtf TradeP2PLock TradeP2PLockNtf TradeP2PConfirme "
    "TradeP2PConfirmeNtf TradeP2PClose TradeP2PCloseNtf TradeStallReadyReq TradeStallReadyNtf "
    "TradeStallOfflineReq TradeStallReq TradeStallNtf TradeStallQuery TradeStallQueryNtf "
    "TradeStallQueryPetInfoReq TradeStallQueryPetInfoAck TradeStallQueryRecordReq "
    "TradeStallQueryRecordAck TradeStallBuyReq TradeStallBuyNtf TradeStallCloseReq TradeStallCloseNtf "
    "GiveStuffReq GiveStuffAck PlayerSwitch RoleAddPoint LevelUpNtf PlayerQuery PlayerQueryBrd "
    "PlayerQueryNtf PlayerSiteSeg PlayerSiteSegBrd PlayerSiteSegNtf SysMsgNtf RelationChatNtf NpcSelect "
    "NpcSelectEx NpcTalkReq NpcTalkAck NpcTalkReqEx NpcTalkAckEx NpcQuestTalkReq NpcQuestSelReq "
    "NpcQuestTalkAck NpcOpenShopReq CommitTaskItemRsp CommitTaskItemNtf SelectAwardItemRsp "
    "SelectAwardItemNtf MoneyExchangeReq GoldDeposit GoldTake RoleAttrExtRefNtf GoldDrop NotifyMapEffect "
    "RoleTalkNtf VerifyImageQuestion VerifyImageAnswer VerifyImageReset VerifyImageResultNtf TradeMallBuy "
    "TradeMallBuyAck TradeMallListReq TradeMallListAck TradeMallChartsReq TradeMallChartsAck "
    "TradeMallQueryReq TradeMallQueryAck QuestAbandonReq QuestAddNtf QuestAddListNtf QuestStateNtf "
    "QuestTrackCountNtf JumpPointNtf InputDlgReq InputDlgAck MsgDlgReq MsgDlgAck WebDlgNtf OpenWebPageNtf "
    "GlobalNtf SpeakerMsgAck ClientKeepAlive PlayerCustomReq PlayerCustomAck WebPageNtf CustomNtf "
    "CustomBroadcast ItemCustomNtf RunClientScriptNtf ObjCustomNtf CampaignJoinReq CampaignRunNtf "
    "QuestNpcStateNtf ClientKeepAliveRet SceneMagicAppearNtf NetCheckNtf PlayerQueryEx PlayerQueryBrdEx "
    "GSVersion UpdateCheckCode ClientVerNtf ClientKeepAliveEx GSVersionEx ClientVerReq ClientVerNtfEx "
    "ApprenticeNtf ApprenticeRsp BehaviorNtf ErrorNtf GetClientCheckInfoReq GetClientCheckInfoAck "
    "GetMD5CheckListReq GetMD5CheckListAck GetAroundTeamReq GetAroundTeamAck MigrateRoleDataNtf "
    "LevelUpReq LevelUpAck ItemAddNtf ItemDestroyNtf ItemMove ItemSplit ItemDrop ItemArrange ItemTakeBack "
    "ItemBattleMove ItemAttrNtf ItemApply ItemApplyOnTarget ItemApplyOnGrid LoadingBarIntReq "
    "ShowLoadingBarNtf ItemOprReq ItemOprAck ItemProductReq ItemTransformReq ItemPickUp GemEmbedReq "
    "PathfindingNtf DigTreasureNtf DigTreasureRsp OpenWareHouseReq OpenWareHouseAck InputWareHousePswNtf "
    "InputWareHousePswRsp SaveMoney WareHouseInfo";

// Splits at any run of white space, so a blank line gives no words. The table above relies on the
// space that ends each of its literals but the last, without which two names would join.
std::vector<std::string> Words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
    {
        words.push_back(word);
    }
    return words;
}

// ------------------------------------------------------------------- the descriptions, read again

struct FieldDesc
{
    std::string name;
    // The bare element type: an integer name, "string" or the name of a record. ParseField has
    // taken off any brackets.
    std::string type;
    std::string countField; // a counted array: the earlier field that holds its count
    size_t fixed = 0;       // a fixed array of this many elements
};

struct ClassDesc
{
    std::string name;
    // Records have no ids of their own and keep module and protocol at 0, so this flag has to be
    // tested before the two are used.
    bool record = true;
    uint16_t module = 0;
    uint16_t protocol = 0;
    std::vector<FieldDesc> fields;
};

using Descriptions = std::map<std::string, ClassDesc>;

// Serves both as the width in bytes and as the test of whether a type name is an integer at all.
const std::map<std::string, size_t> kIntWidths = {{"u8", 1},  {"i8", 1},  {"u16", 2}, {"i16", 2},
                                                  {"u32", 4}, {"i32", 4}, {"u64", 8}, {"i64", 8}};

// Reads "name type", where the type may end in brackets. A type of "u8[6]" gives a fixed array of
// 6, and "u32[n]" an array counted by the earlier field n. A line of fewer than two words throws
// from at().
FieldDesc ParseField(const std::vector<std::string>& words)
{
    FieldDesc field{words.at(0), words.at(1), "", 0};
    const size_t bracket = field.type.find('[');
    if (bracket != std::string::npos)
    {
        // The 2 stands for both brackets: "u8[16]" has 6 characters and its bracket at 2, which
        // leaves 6 - 2 - 2 = 2 for "16". The count is taken before the type is shortened, as the
        // resize drops it.
        const std::string count = field.type.substr(bracket + 1, field.type.size() - bracket - 2);
        field.type.resize(bracket);
        // A leading digit decides between a number and a field name. The cast is needed because
        // isdigit is undefined for negative char values.
        if (std::isdigit(static_cast<unsigned char>(count[0])))
        {
            field.fixed = std::stoul(count);
        }
        else
        {
            field.countField = count;
        }
    }
    return field;
}

// A heading starts in the first column as "message Name module:protocol" or "record Name", and the
// indented rows under it are its fields. The map orders the classes by name, so the order in which
// the directory lists its files does not matter.
Descriptions ReadDescriptions()
{
    Descriptions descriptions;
    for (const auto& file : std::filesystem::directory_iterator(CORVA_SOURCE_DIR "/protocol/messages"))
    {
        if (file.path().extension() != ".msg")
        {
            continue;
        }
        std::ifstream in(file.path());
        // Reset for each file, so an indented line at the top of one cannot add a field to the
        // last class of another.
        ClassDesc* current = nullptr;
        for (std::string line; std::getline(in, line);)
        {
            // Cuts the comment from the line. Without a '#', find gives npos and substr keeps the
            // whole line.
            const std::vector<std::string> words = Words(line.substr(0, line.find('#')));
            if (words.empty())
            {
                continue;
            }
            // The line has at least one word here, so its first character exists. The untrimmed
            // line is tested, because the words have lost the indentation.
            if (!std::isspace(static_cast<unsigned char>(line[0])))
            {
                // An unindented line ends the class before it, even when it opens no new one, and
                // the indented lines after such a heading are skipped.
                current = nullptr;
                if (words[0] == "message" || words[0] == "record")
                {
                    // The pointer stays valid while later classes are added, since a std::map does
                    // not move its elements.
                    current = &descriptions[words.at(1)];
                    current->name = words[1];
                    current->record = words[0] == "record";
                    if (!current->record)
                    {
                        const std::string ids = words.at(2);
                        // An id of "3:11" splits at the colon into module 3 and protocol 11.
                        current->module = static_cast<uint16_t>(std::stoul(ids.substr(0, ids.find(':'))));
                        current->protocol = static_cast<uint16_t>(std::stoul(ids.substr(ids.find(':') + 1)));
                    }
                }
            }
            else if (current != nullptr)
            {
                // The fields keep the order of the file, which is the order of their bytes in a
                // body.
                current->fields.push_back(ParseField(words));
            }
        }
    }
    return descriptions;
}

// The game-server messages of the first half and every record they reach.
std::vector<const ClassDesc*> FirstHalfClasses(const Descriptions& descriptions)
{
    // The returned pointers refer into the descriptions, which must outlive the vector.
    std::vector<const ClassDesc*> classes;
    std::set<std::string> seen;
    std::vector<const ClassDesc*> todo;
    for (const auto& [name, desc] : descriptions)
    {
        // Messages alone start the walk. Records join only when a field leads to them, so a record
        // used by no message of this range is left out.
        if (!desc.record && desc.module == GameServer && desc.protocol <= LastFirstHalfId)
        {
            todo.push_back(&desc);
            seen.insert(name);
        }
    }
    while (!todo.empty())
    {
        const ClassDesc* desc = todo.back();
        todo.pop_back();
        classes.push_back(desc);
        for (const FieldDesc& field : desc->fields)
        {
            // Integers and "string" are not in the descriptions and drop out here. The insert
            // succeeds once per name, so a record used by several classes is listed once, and
            // records that refer to each other cannot keep the walk going.
            if (descriptions.count(field.type) != 0 && seen.insert(field.type).second)
            {
                todo.push_back(&descriptions.at(field.type));
            }
        }
    }
    return classes;
}

// ------------------------------------------------------------------- bodies from a field list

// Writes a body by the field list alone. Filled: every count 2, every number its own bytes, every
// text two letters. Empty: counts 0, numbers 0, empty texts; fixed arrays keep their length.
class BodyBuilder
{
public:
    // Keeps a reference to the descriptions, which must outlive the builder.
    BodyBuilder(const Descriptions& descriptions, bool filled)
        : m_Descriptions(descriptions), m_Filled(filled)
    {
    }

    // Clears the bytes but not the running counter, so a builder used for several bodies goes on
    // with new values in each.
    Bytes Build(const ClassDesc& desc)
    {
        m_Writer.Clear();
        Write(desc);
        return Bytes(m_Writer.Bytes().begin(), m_Writer.Bytes().end());
    }

private:
    void Write(const ClassDesc& desc)
    {
        // The fields that serve as counts are collected first, because a count is written before
        // the array that names it. For "n u16" and "items u32[n]" a fresh filled builder writes 02
        // 00 and then 01 to 08.
        std::set<std::string> counts;
        for (const FieldDesc& field : desc.fields)
        {
            if (!field.countField.empty())
            {
                counts.insert(field.countField);
            }
        }
        for (const FieldDesc& field : desc.fields)
        {
            // The fixed length comes first, then one element for a plain field, then the common
            // count for a counted array.
            const size_t elements = field.fixed != 0 ? field.fixed : field.countField.empty() ? 1 : Count();
            for (size_t i = 0; i < elements; ++i)
            {
                WriteElement(field.type, counts.count(field.name) != 0);
            }
        }
    }

    // Also the length of each text, so counts and text lengths agree with what is written after
    // them.
    size_t Count() const { return m_Filled ? 2 : 0; }

    void WriteElement(const std::string& type, bool isCount)
    {
        if (kIntWidths.count(type) != 0)
        {
            for (size_t b = 0; b < kIntWidths.at(type); ++b)
            {
                // Integers are written low byte first, so a u32 count of 2 becomes 02 00 00 00. A
                // count that took running bytes instead would not match its array.
                const uint8_t value = isCount ? (b == 0 ? static_cast<uint8_t>(Count()) : 0) : Next();
                m_Writer.Write<uint8_t>(value);
            }
        }
        else if (type == "string")
        {
            m_Writer.Write<uint16_t>(static_cast<uint16_t>(Count()));
            for (size_t i = 0; i < Count(); ++i)
            {
                // The running byte is folded into 'a' to 'z': 1 gives 'b' and 26 gives 'a'. Plain
                // letters are valid UTF-8, so decoding does not replace them and the bytes come
                // back the same.
                m_Writer.Write<uint8_t>(static_cast<uint8_t>('a' + Next() % 26));
            }
        }
        else
        {
            // A nested record is its fields in place, with no length or id before them. A type
            // name that is neither built in nor described throws from at().
            Write(m_Descriptions.at(type));
        }
    }

    // Successive bytes differ, so two fields read in the wrong order or width show in the result.
    // After 255 the counter wraps to 0.
    uint8_t Next() { return m_Filled ? ++m_Counter : 0; }

    const Descriptions& m_Descriptions;
    bool m_Filled;
    uint8_t m_Counter = 0;
    WireWriter m_Writer;
};

// Gives null when the catalog has no such class. Messages are found by their ids, records by a
// search over the names, as they have no ids.
const ProtocolEntry* EntryOf(const ClassDesc& desc)
{
    if (!desc.record)
    {
        return ProtocolCatalog::Find(desc.module, desc.protocol);
    }
    for (const ProtocolEntry& entry : ProtocolCatalog::Entries())
    {
        if (entry.isRecord && desc.name == entry.name)
        {
            return &entry;
        }
    }
    return nullptr;
}

// Does not catch a read error, so a body that is refused wrongly fails the calling test. Bytes
// left unread show as well, since the result is then shorter than the body.
Bytes Reencode(const ProtocolEntry& entry, const Bytes& body, std::string* dump = nullptr)
{
    WireReader reader(body);
    auto decoded = entry.decode(reader);
    if (dump != nullptr)
    {
        *dump = decoded->Dump();
    }
    WireWriter writer;
    decoded->WriteBody(writer);
    return Bytes(writer.Bytes().begin(), writer.Bytes().end());
}

// The body is taken by value, as its last byte is removed here. It must not be empty, because
// pop_back on an empty vector is undefined.
bool DecodeFails(const ProtocolEntry& entry, Bytes body)
{
    body.pop_back();
    // Made after the byte is gone, so that the reader sees the short body.
    WireReader reader(body);
    try
    {
        entry.decode(reader);
    }
    catch (const WireReadError&)
    {
        return true;
    }
    return false;
}

// Whether the body's last bytes belong to a text: a text whose count runs past the body decodes from
// the bytes present, so such a body one byte short still decodes.
bool EndsInText(const Descriptions& descriptions, const ClassDesc& desc)
{
    if (desc.fields.empty())
    {
        return false;
    }
    // The last field is enough even for an array, since a filled body has elements in each array
    // and so ends with the last one.
    const FieldDesc& last = desc.fields.back();
    if (last.type == "string")
    {
        return true;
    }
    // An integer type is not found among the descriptions and gives false. For a record, its own
    // last field decides.
    const auto record = descriptions.find(last.type);
    return record != descriptions.end() && EndsInText(descriptions, record->second);
}

class GameServerCatalog : public testing::Test
{
protected:
    // The files are read once for the whole suite, and the tests share the result without changing
    // it.
    static void SetUpTestSuite() { s_Descriptions = new Descriptions(ReadDescriptions()); }
    static void TearDownTestSuite()
    {
        delete s_Descriptions;
        s_Descriptions = nullptr;
    }
    static Descriptions* s_Descriptions;
};

Descriptions* GameServerCatalog::s_Descriptions = nullptr;

} // namespace

TEST_F(GameServerCatalog, EveryIdFrom0To207HasTheMessageOfItsRow)
{
    const std::vector<std::string> rows = Words(kRows);
    // The ids index this list below, so a name missing or too many has to stop the test. Ids 0 to
    // 207 make 208 names.
    ASSERT_EQ(rows.size(), LastFirstHalfId + 1u);
    for (uint16_t id = 0; id <= LastFirstHalfId; ++id)
    {
        const ProtocolEntry* entry = ProtocolCatalog::Find(GameServer, id);
        ASSERT_NE(entry, nullptr) << "id " << id;
        EXPECT_EQ(entry->name, rows[id]) << "id " << id;
        // Has to hold before at(), which throws for an unknown name.
        ASSERT_EQ(s_Descriptions->count(rows[id]), 1u) << rows[id];
        EXPECT_EQ(s_Descriptions->at(rows[id]).protocol, id);
    }
    // An id without a message gives null rather than an entry.
    EXPECT_EQ(ProtocolCatalog::Find(GameServer, 385), nullptr);
}

TEST_F(GameServerCatalog, TheDispatcherDecodesEveryIdAndNoneBeyondTheTable)
{
    ClientGS dispatcher;
    // One builder serves all ids, so the values run on from one message to the next.
    BodyBuilder filled(*s_Descriptions, true);
    for (uint16_t id = 0; id <= LastFirstHalfId; ++id)
    {
        const Bytes body = filled.Build(s_Descriptions->at(ProtocolCatalog::Find(GameServer, id)->name));
        WireReader reader(body);
        EXPECT_TRUE(dispatcher.DispatchProtocol(id, reader)) << "id " << id;
        // Shows that the dispatcher chose a class of the right size. A decoder that is too short
        // would leave bytes behind.
        EXPECT_EQ(reader.Remaining(), 0u) << "id " << id;
    }
    WireReader empty(std::span<const uint8_t>{});
    EXPECT_FALSE(dispatcher.DispatchProtocol(385, empty));
}

TEST_F(GameServerCatalog, EveryClassRoundTripsMatchesItsFieldListAndRefusesAShortBody)
{
    const std::vector<const ClassDesc*> classes = FirstHalfClasses(*s_Descriptions);
    // At least the 208 messages and 26 records. A walk that found fewer classes would otherwise
    // pass without checking them.
    EXPECT_GE(classes.size(), 208u + 26u);
    for (const ClassDesc* desc : classes)
    {
        SCOPED_TRACE(desc->name);
        const ProtocolEntry* entry = EntryOf(*desc);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->isRecord, desc->record);

        const Bytes least = BodyBuilder(*s_Descriptions, false).Build(*desc);
        // The least body has zero counts and empty texts, but fixed arrays at full length, which
        // the catalog's minimum must include as well.
        EXPECT_EQ(entry->minWireSize, least.size());
        EXPECT_EQ(Reencode(*entry, least), least);

        const Bytes body = BodyBuilder(*s_Descriptions, true).Build(*desc);
        std::string once;
        std::string twice;
        const Bytes back = Reencode(*entry, body, &once);
        EXPECT_EQ(back, body);
        Reencode(*entry, back, &twice);
        // The dump of the second decode has to match the first, so the printed values survive a
        // full round trip.
        EXPECT_EQ(twice, once);

        // A message without fields has an empty body, which DecodeFails cannot shorten.
        if (!body.empty())
        {
            // Compares two answers: a class ending in a text must still decode, any other must be
            // refused. Two letters cut to one are still read as a text.
            EXPECT_EQ(DecodeFails(*entry, body), !EndsInText(*s_Descriptions, *desc));
        }
        if (!least.empty())
        {
            // No exception for texts here: an empty text ends in its two-byte length, and half a
            // length is refused like half a number.
            EXPECT_TRUE(DecodeFails(*entry, least));
        }
        if (!desc->record)
        {
            // Decodes afresh, because Reencode returns only the bytes and the object's ids are
            // needed now.
            WireReader reader(body);
            auto message = entry->decode(reader);
            EXPECT_EQ(message->GetMoudleID(), desc->module);
            EXPECT_EQ(message->GetProtocolID(), desc->protocol);
            PackagePtr package = message->ToPackage();
            ASSERT_NE(package, nullptr);
            // The package body holds the field bytes alone, with neither module nor protocol id
            // among them.
            EXPECT_EQ(Bytes(package->Body().begin(), package->Body().end()), body);
        }
    }
}
