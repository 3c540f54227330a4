// Every generated class, table-driven over the catalog: its minimum size, its round trip, its
// refusal of every shorter body; and the game server's second half, id by id.
#include "protocol/dispatch/ProtocolCatalog.h"

#include "protocol/dispatch/ClientGS.h"

#include "tests/framework/net/NetTestSupport.h"
#include "tests/protocol/GameServer2Samples.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

using namespace NetworkProtocol;
using CatalogSamples::Body;

namespace
{

// The game server's messages 208 to 384, in id order.
constexpr const char* SecondHalf = R"(
PetSkillListNtf PetSlotNtf PetSlotUnlcokReq PetInfoNtf PetItemUseCntNtf PetDestroyNtf PetSelectFightReq
ReleasePetReq ShowPetReq PetOpeAck PetAppearNtf PetAddPointReq PetRenameReq PetLockReq PetHatchReq PetTrainReq
PetMergeReq PetPreBlendReq PetPreBlendAck PetMove GMCommandReq GuardInfoNtf GuardSkillListNtf
GuardRelationListNtf GuardDestroyNtf GuardOpeReq GuardOpeAck GuardTrainReq LineupSetReq LineupInfoNtf
LineupOpeAck LearnSeatReq SeatInfoNtf FightBeginNtf FightFighterNtf FightBoutNtf FightCmdReq FightCmdAck
FightDataNtf RoundEndReq FightEndNtf FightCommandSetReq FightCommandReq FightCommandNtf FightBuffReportReq
FightBuffReportAck FightCmdStateNtf TeamOperation TeamJoinNtf TeamJoinResponse TeamInviteNtf TeamInviteResponse
TeamApplyLeaderNtf TeamApplyLeaderResponse TeamCallMemberNtf TeamCallMemberRsp TeamMemberChange TeamLeaderOprReq
TeamLeaderOprNtf MapJumpReq ClientTerminateNtf ReEnterGSReq ReEnterGSAck FightPVPReq QuickFightPVPReq
QuickFightPVPAck FightPVPNtf FightPVPResponse AutoFightConfigNtf AutoFightSkillSetReq RoleColorReq RoleColorAck
FightAlreadyPetNtf MailSendReq MailSendAck ProduceReq ProduceAck ContactConfigReq ContactOperateReq
ContactOperateAck ContactRoleInfoReq ContactRoleInfoNtf ContactDetailReq ContactDetailAck ContactGuidListNtf
ClientKickRoleReq ClientKickRoleAck CoupleCheckAck CoupleOpeReq CoupleOpeAck MarryInfoNtf MarryStepSet
MarryStepNtf NetDelayReq NetDelayAck ReliverNtf ReliverRsp MentorRegisterConfirmNtf MentorRegisterConfirmRsp
MentorRegisterInfoNtf CampaignListReq CampaignListAck PVPBattleFiledEntryNtf PVPBattleFiledEntryReq
PVPBattleFiledTimeNtf PVPBattleFiledReportReq PVPBattleFiledReportNtf PVPBattleFiledBriefReportNtf
PVPBattleFiledResultNtf PVPBattleFiledExitReq ExamBeginNtf ExamQuestionInfoNtf ExamAnswerReq ExamAnswerAck
ExamAnswerItemApplyReq ExamAnswerItemApplyAck ExamEndNtf MoneyTreePlayNtf MoneyTreePlayIntReq MyDeclarationNtf
MyDeclarationSubmit DeclarationInfoNtf VoteReq ForcedPKReq TeloportationReq TeloportationAck DoubleExpSettingReq
ComtainerExpandReq RedDotNtf FightViewerReq FightViewerEnterNtf FightViewerExitNtf GUIDQuery PetQueryNtf
ItemQueryNtf InGodExchItemReq InGodExchItemAck PVERoundInfoNtf PVERankListNtf PVEBossHpNtf
PVEPlayerVSBossInfoNtf PVEFightBossReq PVEBuyReq SetFlightPointReq SetFlightPointAck ApplyFlightPointReq
ApplyFlightPointAck TeloportationReqEx AutoHealReq NoobActGetPrizeReq NoobActGetPrizeAck ExchangeItemListReq
ExchangeItemListAck ExchangeItemOperateReq ExchangeItemOperateAck GiftGivingReq GiftGivingAck ExpandSiteReq
ExchangeAdventureReq EmojiBagInfoNtf ItemAddListNtf TeamMoveReq TeamMoveNtf TeamMoveStatusNtf GetNowTimeReq
GetNowTimeAck RoleAutoAddPoint RecycleItemListReq ItemConsumeReq TradeNpcBuyAck TradeNpcFactionBuyAck
TradeNPCMassiveSell TradeNpcBuyBackNtf EquipInherit AgentKeyReq AgentKeyAck EquipSkillChangeReq
)";

// Walks the catalog and compares the text of the names, giving null for a name that is not there.
// A name finds one entry for certain because another test checks that no name occurs twice.
const ProtocolEntry* ByName(const std::string& name)
{
    for (const ProtocolEntry& entry : ProtocolCatalog::Entries())
    {
        if (name == entry.name)
        {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

// Compares the catalog with the hand-written list by position: the name at index i belongs to id
// 208 + i, so id 210 must be the third name, PetSlotUnlcokReq. A name inserted, dropped or moved
// in the list shifts the ids behind it.
TEST(GameServer2Catalog, EveryIdFrom208To384HasExactlyOneMessage)
{
    // Reading by whitespace makes the line breaks of the raw string irrelevant.
    std::istringstream names(SecondHalf);
    std::vector<std::string> expected;
    for (std::string name; names >> name;)
    {
        expected.push_back(name);
    }
    // 384 - 208 + 1 = 177. Checked as an assertion because the loop below indexes the list by id.
    ASSERT_EQ(expected.size(), 177u);

    // Holds a list of names per id, so two messages that share an id both show up instead of one
    // replacing the other.
    std::map<uint16_t, std::vector<std::string>> byId;
    for (const ProtocolEntry& entry : ProtocolCatalog::Entries())
    {
        // Records are left out, since they are parts of messages. There is no upper bound on
        // purpose of the count: a message with an id above 384 would make the map larger than 177
        // and fail the next check.
        if (!entry.isRecord && entry.moudleid == 3 && entry.protocolid >= 208)
        {
            byId[entry.protocolid].push_back(entry.name);
        }
    }
    ASSERT_EQ(byId.size(), 177u);
    for (uint16_t id = 208; id <= 384; ++id)
    {
        // The index operator creates an empty list for an id that is missing, so a gap fails here
        // with size 0 and stops before the name is read.
        ASSERT_EQ(byId[id].size(), 1u) << id;
        EXPECT_EQ(byId[id][0], expected[id - 208u]) << id;
        // Looks the same id up through the catalog's own function, which must agree with the walk
        // over its entries.
        EXPECT_STREQ(ProtocolCatalog::Name(3, id), expected[id - 208u].c_str());
    }
    // The first id past the end has no entry, and Find reports that with null.
    EXPECT_EQ(ProtocolCatalog::Find(3, 385), nullptr);
}

TEST(GameServer2Catalog, TheDispatcherDecodesEachIdWithItsClass)
{
    ClientGS dispatcher;
    // Goes one past the last message, so that 385 also covers the path of an id the dispatcher
    // does not know.
    for (uint16_t id = 208; id <= 385; ++id)
    {
        const ProtocolEntry* entry = ProtocolCatalog::Find(3, id);
        // Eight zero bytes more than the message needs. A class that reads too far then shows up
        // as a wrong position instead of an error at the end of the body.
        const Body body(entry != nullptr ? entry->minWireSize + 8 : 8, 0);
        CorvaFramework::WireReader reader(body);
        // The dispatcher and the catalog must know the same ids: true where there is an entry,
        // false for 385.
        EXPECT_EQ(dispatcher.DispatchProtocol(id, reader), entry != nullptr) << id;
        // With zeros for counts and text lengths, a message takes exactly its minimum size. An
        // unknown id must leave the reader where it was.
        EXPECT_EQ(reader.Position(), entry != nullptr ? entry->minWireSize : 0) << id;
    }
}

TEST(GameServer2Catalog, EveryClassDecodesItsMinimumBodyAndRefusesEveryShorterOne)
{
    NetTest::CapturedLog log;
    std::set<std::string> names;
    for (const ProtocolEntry& entry : ProtocolCatalog::Entries())
    {
        // insert reports false in its second part when the name was there already, which is how a
        // duplicate is caught.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        // All zeros means empty texts and lists, the shortest body the class can decode.
        const Body minimum(entry.minWireSize, 0);
        const auto decoded = CatalogSamples::RoundTrip(entry, minimum);
        ASSERT_TRUE(decoded) << entry.name;
        // Both checks are needed: the first that the body was used up, the second that writing the
        // message gives the same bytes again.
        EXPECT_EQ(decoded->read, entry.minWireSize) << entry.name;
        EXPECT_EQ(decoded->encoded, minimum) << entry.name;
        // Tries each shorter length, so a missing byte is noticed wherever it falls. ExamEndNtf
        // with 5 bytes is tried with 0 to 4; a message with a minimum of 0 has nothing to refuse
        // and skips the loop.
        for (size_t length = 0; length < entry.minWireSize; ++length)
        {
            EXPECT_FALSE(CatalogSamples::RoundTrip(entry, Body(length, 0))) << entry.name << " " << length;
        }

        // Decodes once more through the entry itself, because the checks below need the object and
        // not just its encoding.
        CorvaFramework::WireReader reader(minimum);
        const auto object = entry.decode(reader);
        EXPECT_EQ(object->GetMoudleID(), entry.moudleid) << entry.name;
        EXPECT_EQ(object->GetProtocolID(), entry.protocolid) << entry.name;
        // The dump must open with the name and a brace, so a class listed under another class's
        // name is noticed.
        EXPECT_EQ(object->Dump().rfind(std::string(entry.name) + "{", 0), 0u) << entry.name;
        const CorvaFramework::PackagePtr package = object->ToPackage();
        if (entry.isRecord)
        {
            // A record travels inside a message and cannot be sent alone, so it yields no package
            // and the checks of the package are skipped.
            EXPECT_EQ(package, nullptr) << entry.name;
            continue;
        }
        ASSERT_NE(package, nullptr) << entry.name;
        EXPECT_EQ(package->moudleid, entry.moudleid);
        EXPECT_EQ(package->protocolid, entry.protocolid);
        // The package body holds the fields alone; module and id are kept beside it.
        EXPECT_EQ(Body(package->Body().begin(), package->Body().end()), minimum) << entry.name;
    }
    // Covers the whole sweep, including the refused bodies: a failed decode is reported to the
    // caller and writes no line.
    EXPECT_TRUE(log.lines.empty());
}

// A byte set to 1 at each place of the minimum body reaches every count, text length and number;
// whatever then decodes must encode to exactly the bytes it was read from.
TEST(GameServer2Catalog, EveryClassEncodesWhatItDecodedByteForByte)
{
    for (const ProtocolEntry& entry : ProtocolCatalog::Entries())
    {
        size_t decodedBodies = 0;
        for (const Body& body : CatalogSamples::Bodies(entry))
        {
            const auto decoded = CatalogSamples::RoundTrip(entry, body);
            // Not a failure. A 1 in the high byte of a 16-bit count, for example, makes it 256 and
            // asks for more than the body has.
            if (!decoded)
            {
                continue;
            }
            ++decodedBodies;
            // Compares with the part that was read, since a body may be longer than what the
            // message took from it.
            EXPECT_EQ(decoded->encoded,
                      Body(body.begin(), body.begin() + static_cast<ptrdiff_t>(decoded->read)))
                << entry.name;
        }
        // At least the minimum body and the one starting with 1 (a number, or a count of one).
        EXPECT_GE(decodedBodies, entry.minWireSize > 0 ? 2u : 1u) << entry.name;
    }
}

// A second source for the minimum sizes, written by hand. LINEUP_INFO, for example, is 1 byte of
// index, 2 for the length of an empty name, 2 of seat and four guids of 8 bytes, 37 in all.
// PetMergeReq is two guids, a type byte and a 16-bit count: 19.
TEST(GameServer2Catalog, BodySizes)
{
    // Always this long, or this long with empty texts and lists.
    const std::pair<const char*, uint32_t> sizes[] = {
        {"FightBeginNtf", 40},
        {"FIGHTER_INFO", 68},
        {"FightBuffReportAck", 4},
        {"REPORT_FIGHTER_INFO", 13},
        {"TeamOperation", 7},
        {"TeamCallMemberNtf", 0},
        {"FightBuffReportReq", 0},
        {"PetSlotUnlcokReq", 0},
        {"PetMergeReq", 19},
        {"LINEUP_INFO", 37},
        {"SEAT_INFO", 14},
        {"ExpandSiteReq", 1},
        {"ComtainerExpandReq", 1},
        {"MailSendReq", 32},
        {"ContactConfigReq", 5},
        {"CONTACT_BRIEF", 24},
        {"CONTACT_ATTRIBUTE", 17},
        {"MentorRegisterInfoNtf", 2},
        {"VoteReq", 8},
        {"EXCHANGE_ITEM_INFO", 17},
        {"ExchangeItemOperateReq", 17},
        {"TradeNPCMassiveSell", 4},
        {"ReEnterGSAck", 14},
        {"NetDelayReq", 13},
        {"NetDelayAck", 22},
        {"GetNowTimeReq", 0},
        {"AgentKeyReq", 0},
        {"CampaignListAck", 9},
        {"CAMPAIGN_INFO", 17},
        {"PVP_FIGHTER_INFO", 25},
        {"PVE_RANK_INFO", 14},
        {"ExamBeginNtf", 30},
        {"ExamQuestionInfoNtf", 16},
        {"ExamAnswerReq", 2},
        {"ExamAnswerAck", 44},
        {"ExamAnswerItemApplyReq", 1},
        {"ExamAnswerItemApplyAck", 4},
        {"ExamEndNtf", 5},
        {"MoneyTreePlayNtf", 12},
        {"MoneyTreePlayIntReq", 8},
        {"NoobActGetPrizeReq", 3},
        {"NoobActGetPrizeAck", 4},
        {"MapJumpReq", 4},
        {"RoleColorReq", 12},
        {"RoleColorAck", 13},
        {"ReliverRsp", 2},
        {"TeloportationReq", 5},
        {"TeloportationAck", 24},
        {"DoubleExpSettingReq", 5},
        {"RedDotNtf", 2},
        {"GUIDQuery", 8},
        {"ApplyFlightPointReq", 9},
        {"TeloportationReqEx", 6},
        {"AutoHealReq", 9},
        {"RoleAutoAddPoint", 32},
        {"TEAM_INFO", 35},
    };
    for (const auto& [name, size] : sizes)
    {
        // Looked up by name because the table mixes messages with records such as FIGHTER_INFO.
        const ProtocolEntry* entry = ByName(name);
        // Stops the test at a name the catalog does not have, before the entry is used.
        ASSERT_NE(entry, nullptr) << name;
        EXPECT_EQ(entry->minWireSize, size) << name;
    }
}
