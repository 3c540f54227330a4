// The player trade against the loopback game server: the window's requests as the server reads them, the
// side test of the notices, offers, gold, lock and confirmation, the close the window sees, the
// invitation with the trade setting on and off, and the lookups.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/base/ClassState.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/archive/ArchiveServices.h"
#include "game/archive/ArchiverManager.h"
#include "game/archive/SaveRecordArchiver.h"
#include "game/chat/ChatDataManager.h"
#include "game/chat/QueryRoleAttr.h"
#include "game/economy/TradeP2PDataManager.h"
#include "game/item/ItemPools.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/net/GameServerRouting.h"
#include "game/pet/PetRecords.h"
#include "game/settings/SystemSettingManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::TradeP2PDataManager;
using NetManagerSupport::Id;
using Platform::Runtime::Boxed;

// The three ids are 2^32 + 5, + 6 and + 7. They do not fit 32 bits, so a cut id would no longer
// equal the one expected in the texts.
constexpr uint64_t SelfId = 4294967301;
constexpr uint64_t PartnerId = 4294967302;
constexpr uint64_t StrangerId = 4294967303;
// Reserved for Sent as the end mark. The largest id a case asks for is one less,
// 18446744073709551614.
constexpr uint64_t MarkerGuid = std::numeric_limits<uint64_t>::max();

// The name is derived from the guid, so guid 5 is "item5"; the template id is the same for all of
// them.
ITEM_INFO::Ptr WireItem(uint64_t guid, uint16_t amount)
{
    auto item = ITEM_INFO::Create();
    item->guid = guid;
    item->id = 1001;
    item->name = "item" + std::to_string(guid);
    item->amount = amount;
    return item;
}

// Counterpart of WireItem for pets, with the nested dye record created rather than left null
// before the pet is serialised.
PET_DETAIL_INFO::Ptr WirePet(uint64_t guid)
{
    auto pet = PET_DETAIL_INFO::Create();
    pet->guid = guid;
    pet->tid = 7;
    pet->name = "pet" + std::to_string(guid);
    pet->dye = DYE_INFO::Create();
    return pet;
}

// Builds an offer change: remove 0 puts on and 1 takes off, type 0 is an item and 1 a pet.
// OffersKeepOneEntryPerItemAndEveryPet also sends 2 for each of them as an unknown value.
TradeP2PArrangeNtf::Ptr Arrange(uint64_t side, uint8_t remove, uint8_t type, uint64_t guid,
                                uint16_t amount = 1)
{
    auto notice = TradeP2PArrangeNtf::Create();
    notice->player_guid = side;
    notice->remove = remove;
    notice->type = type;
    // Both records are filled with the same guid whatever the type is, so the receiver has to go
    // by the type and cannot pick the kind by which record is present.
    notice->item_info = WireItem(guid, amount);
    notice->pet_info = WirePet(guid);
    return notice;
}

// Works for any message with a player_guid field. Gold, Lock and Confirm add their one value to
// it; the clear and close notices are sent as they come from here.
template <class Message> typename Message::Ptr Notice(uint64_t side)
{
    auto notice = Message::Create();
    notice->player_guid = side;
    return notice;
}

TradeP2PGoldNtf::Ptr Gold(uint64_t side, int64_t gold)
{
    auto notice = Notice<TradeP2PGoldNtf>(side);
    notice->gold = gold;
    return notice;
}

TradeP2PLockNtf::Ptr Lock(uint64_t side, uint8_t locked)
{
    auto notice = Notice<TradeP2PLockNtf>(side);
    notice->locked = locked;
    return notice;
}

TradeP2PConfirmeNtf::Ptr Confirm(uint64_t side, uint8_t confirmed)
{
    auto notice = Notice<TradeP2PConfirmeNtf>(side);
    notice->confirmed = confirmed;
    return notice;
}

// Fixture for the trade manager: Receive feeds it notices from the server and Notify feeds it the
// window's actions, while State, TakeRaised and Sent show what it mirrors, tells the window and
// asks of the server.
class TradeP2PTest : public CorvaTest::RoleServerFixture
{
protected:
    // The archive must be registered because SetReceiveTrade writes the trade setting through the
    // archiver. TearDown removes that manager's registration again.
    void RegisterManagers() override { CorvaGame::RegisterArchiveServices(); }
    void SetUp() override
    {
        // The base set-up comes first, since the bus and the server used below belong to it. The
        // singletons are then reset before anything is registered or initialised, so no partner or
        // offer of an earlier test is left.
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        TradeP2PDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::SystemSettingManager::ResetInstanceForTests();
        for (const GM id : {GM::TradeP2PNtf, GM::TradeP2POpenNtf, GM::TradeP2PCloseNtf,
                            GM::TradeP2PArrangeNtf, GM::QueryItemNtf, GM::QueryPetNtf, GM::TradeP2PGoldNtf,
                            GM::TradeP2PClearNtf, GM::TradeP2PLockNtf, GM::TradeP2PConfirmNtf})
        {
            // Recording starts before the trade manager does; what the set-up itself raises is
            // cleared at the end.
            Bus().Register(id, CorvaFramework::OnMessage(this, &TradeP2PTest::OnRaised));
        }
        Bus().Register(NOTIFY::ShowMessageBubble, CorvaFramework::OnMessage(this, &TradeP2PTest::OnRaised));
        CorvaGame::RegisterTradeServices();
        Trade().Initialization();
        // The own player has to exist under SelfId, because notices are sorted into mine and
        // theirs by comparing ids with it. A failure here is fatal, and googletest then skips the
        // test body but still runs TearDown.
        ASSERT_NE(OpenMapWithSelf(SelfId), nullptr);
        // Invitations are let through by default; a test of the declined case switches this off
        // itself.
        SetReceiveTrade(1);
        Step();
        // Requests sent during set-up stay out of the first Sent.
        seen = server.Frames().size();
        raised.clear();
    }
    void TearDown() override
    {
        TradeP2PDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::SystemSettingManager::ResetInstanceForTests();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
        // Undoes RegisterManagers by name, after the base class has finished its own tear-down.
        CorvaGame::ManagerFactory::Unregister("CorvaGame.ArchiverManager");
    }

    static TradeP2PDataManager& Trade() { return TradeP2PDataManager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }
    // Writes option 0 of the game settings: 1 passes invitations on to the window, 0 has them
    // declined without asking.
    static void SetReceiveTrade(uint8_t value)
    {
        CorvaGame::Managers::Archiver()->Get<CorvaGame::SaveRecordArchiver>()->SaveSyatemSetting(
            static_cast<int32_t>(CorvaGame::SystemSetting::GameSetting), 0, value, false);
    }
    static void Notify(NOTIFY id, const std::vector<Boxed>& parameters = {})
    {
        Bus().SendImmediate(static_cast<int32_t>(id), parameters);
    }

    // Sends the notice, then a player card it waits for: everything before it was handled. The card's
    // own message is not recorded.
    template <class Message> void Receive(const Message& message)
    {
        ASSERT_TRUE(server.SendFrame(3, Message::protocolid, NetManagerSupport::Body(message)));
        PlayerQueryNtf card;
        // The counter gives every card a new name. On the second call the manager still holds
        // "card 1", so waiting for "card 2" cannot succeed before this call's card has arrived.
        card.player_guid = ++markers;
        card.name = "card " + std::to_string(markers);
        ASSERT_TRUE(server.SendFrame(3, PlayerQueryNtf::protocolid, NetManagerSupport::Body(card)));
        // Waiting on the card works for notices that are meant to have no visible effect too,
        // where there would be no state change to wait for. As a side effect the stored player
        // card is replaced on every call, so tests about the card itself send their frame
        // directly.
        ASSERT_TRUE(PumpNetwork(
            [&]
            {
                const auto info = Trade().GetAnotherInfoInTradeP2P();
                return info != nullptr && info->name == card.name;
            }));
    }
    // An open trade with the partner, its notices forgotten.
    void OpenTrade()
    {
        // The own player is the inviter here, so the partner's id and name come from the joiner
        // fields.
        auto open = TradeP2POpenNtf::Create();
        open->inviter = SelfId;
        open->joiner = PartnerId;
        open->inviter_name = "Me";
        open->joiner_name = "Partner";
        Receive(*open);
        TakeRaised();
    }

    // Records a message as its name followed by its parameters, for example "TradeP2PNtf Partner".
    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        std::string text = Name(message.ID());
        // The parameter count is not asked for; the first null ends the list, so a null in the
        // middle would hide the parameters behind it.
        for (int32_t i = 0; !message.Get(i).IsNull(); ++i)
        {
            text += " " + message.Get(i).ToString();
        }
        if (message.ID() == Id(GM::TradeP2PCloseNtf))
        {
            // The state is read while the message is being delivered. This shows what the window
            // would see inside its own handler, which a check after the delivery could not tell.
            text += " [" + State() + "]";
        }
        raised.push_back(text);
    }
    // The messages delivered so far (after one more frame), then forgotten.
    std::vector<std::string> TakeRaised()
    {
        // One frame lets queued messages through first. The swap then empties the record, so each
        // call returns only what is new.
        Step();
        std::vector<std::string> taken;
        taken.swap(raised);
        return taken;
    }

    // Everything the window can read of the trade but the card, as one text.
    static std::string State()
    {
        // An item is i, guid, x and amount, a pet is p and guid, g is gold, and L and C stand for
        // locked and confirmed. Own item 5 twice, pet 6, 70 gold, locked and confirmed, reads
        // "mine i5x2 p6 g70 L C". The four lists are dereferenced without a check, so the manager
        // has to return a list even when no trade is open.
        const TradeP2PDataManager& t = Trade();
        std::string text = "partner " + std::to_string(t.GetAnotherGuidInTradeP2P()) + " '" +
                           t.GetAnotherNameInTradeP2P() + "' mine";
        for (const auto& item : *t.GetMyItemInfosInTrading())
        {
            text += " i" + std::to_string(item->guid) + "x" + std::to_string(item->amount);
        }
        for (const auto& pet : *t.GetMyPetInfosInTrading())
        {
            text += " p" + std::to_string(pet->guid);
        }
        text += " g" + std::to_string(t.GetMyGoldInTrading()) + (t.GetMyLockStateInTrading() ? " L" : "") +
                (t.GetMyConfrimedStateInTrading() ? " C" : "") + " theirs";
        for (const auto& item : *t.GetAnotherItemInfosInTrading())
        {
            text += " i" + std::to_string(item->guid) + "x" + std::to_string(item->amount);
        }
        for (const auto& pet : *t.GetAnotherPetInfosInTrading())
        {
            text += " p" + std::to_string(pet->guid);
        }
        text += " g" + std::to_string(t.GetAnotherGoldInTrading()) +
                (t.GetAnotherLockStateInTrading() ? " L" : "") +
                (t.GetAnotherConfrimedStateInTrading() ? " C" : "");
        return text;
    }

    // The trade requests the server took since the last call, as texts. A lookup of the largest GUID
    // marks the end.
    std::vector<std::string> Sent()
    {
        // The marker travels the same way as the window's own lookups and goes out last, so the
        // frames before it are all the requests made since the previous call. An empty result
        // therefore proves that nothing was sent.
        Notify(NOTIFY::QueryByGuid, {Boxed(std::to_string(MarkerGuid))});
        return RequestsBeforeMarker("marker", seen, &RequestText);
    }

    // Cards sent by Receive so far; it only ever grows, which keeps their names distinct.
    uint64_t markers = 0;
    std::vector<std::string> raised;
    // Server frames already accounted for, handed to RequestsBeforeMarker by Sent.
    size_t seen = 0;

private:
    // An id outside the table, other than the bubble, comes out as its number, so an unexpected
    // message still shows in a failed comparison.
    static std::string Name(int32_t id)
    {
        static const std::vector<std::pair<GM, std::string>> names = {
            {GM::TradeP2PNtf, "TradeP2PNtf"},           {GM::TradeP2POpenNtf, "TradeP2POpenNtf"},
            {GM::TradeP2PCloseNtf, "TradeP2PCloseNtf"}, {GM::TradeP2PArrangeNtf, "TradeP2PArrangeNtf"},
            {GM::QueryItemNtf, "QueryItemNtf"},         {GM::QueryPetNtf, "QueryPetNtf"},
            {GM::TradeP2PGoldNtf, "TradeP2PGoldNtf"},   {GM::TradeP2PClearNtf, "TradeP2PClearNtf"},
            {GM::TradeP2PLockNtf, "TradeP2PLockNtf"},   {GM::TradeP2PConfirmNtf, "TradeP2PConfirmNtf"}};
        for (const auto& [known, name] : names)
        {
            if (Id(known) == id)
            {
                return name;
            }
        }
        return id == Id(NOTIFY::ShowMessageBubble) ? "Bubble" : std::to_string(id);
    }

    // Puts the fields in a fixed order that the expected texts rely on: "rsp 4294967302 1" is the
    // inviter and then the answer, "arrange 0 1 6 3" is remove, type, guid and amount.
    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        // Joins the head and the values with spaces. One-byte flags go through std::to_string as
        // int and print as 0 or 1.
        const auto words = [](const std::string& head, const auto&... values)
        {
            std::string text = head;
            ((text += " " + std::to_string(values)), ...);
            return text;
        };
        switch (frame.protocolId)
        {
        case TradeP2PReq::protocolid:
            return words("req", TradeP2PReq::FromStream(reader)->joiner);
        case TradeP2PRsp::protocolid:
        {
            const auto r = TradeP2PRsp::FromStream(reader);
            return words("rsp", r->inviter, r->accepted);
        }
        case TradeP2PClose::protocolid:
            return "close";
        case TradeP2PArrange::protocolid:
        {
            const auto r = TradeP2PArrange::FromStream(reader);
            return words("arrange", r->remove, r->type, r->guid, r->num);
        }
        case GUIDQuery::protocolid:
        {
            const uint64_t guid = GUIDQuery::FromStream(reader)->guid;
            return guid == MarkerGuid ? "marker" : words("query", guid);
        }
        case TradeP2PGold::protocolid:
            return words("gold", TradeP2PGold::FromStream(reader)->gold);
        case TradeP2PClearReq::protocolid:
            return "clear";
        case TradeP2PLock::protocolid:
            return words("lock", TradeP2PLock::FromStream(reader)->locked);
        case TradeP2PConfirme::protocolid:
            return "confirm";
        default:
            return "";
        }
    }
};

// Each case sends one window message and expects exactly one request. No notice arrives during the
// loop, so the partner set by OpenTrade stays in place for all cases.
TEST_F(TradeP2PTest, TheWindowsRequestsReachTheServerAsItSentThem)
{
    OpenTrade();
    // Capturing starts before the first case, because the log lines are checked only after the
    // loop.
    CorvaTest::CDebugCapture log;
    struct Case
    {
        NOTIFY id;
        std::vector<Boxed> parameters;
        std::vector<std::string> sent;
    };
    // The values are picked at the edges. 18446744073709551614 does not fit a signed 64-bit
    // number, 9007199254740993 is 2^53 + 1 and would lose its last digit in a double, and
    // 5000000000 gold needs more than 32 bits. Missing parameters count as 0, so an empty answer
    // declines and an arrange without an amount sends 0. The answer's id comes from the stored
    // partner and not from a parameter.
    const std::vector<Case> cases = {
        {NOTIFY::TradeP2PReq, {Boxed(std::string("18446744073709551614"))}, {"req 18446744073709551614"}},
        {NOTIFY::TradeP2PReq, {Boxed(int64_t{42})}, {"req 42"}},
        // A GUID text that is no number is logged and asked for as 0; the server answers it.
        {NOTIFY::TradeP2PReq, {Boxed(std::string("-1"))}, {"req 0"}},
        {NOTIFY::TradeP2PReq, {Boxed(std::string("12ab"))}, {"req 0"}},
        {NOTIFY::TradeP2PRsp, {Boxed(1)}, {"rsp 4294967302 1"}},
        {NOTIFY::TradeP2PRsp, {}, {"rsp 4294967302 0"}},
        {NOTIFY::TradeP2PClose, {}, {"close"}},
        {NOTIFY::TradeP2PArrange,
         {Boxed(0), Boxed(1), Boxed(std::string("9007199254740993")), Boxed(3)},
         {"arrange 0 1 9007199254740993 3"}},
        {NOTIFY::TradeP2PArrange, {Boxed(1), Boxed(0), Boxed(std::string("x"))}, {"arrange 1 0 0 0"}},
        {NOTIFY::QueryByGuid, {Boxed(std::string("77"))}, {"query 77"}},
        {NOTIFY::QueryByGuid, {Boxed(std::string("7 7"))}, {"query 0"}},
        {NOTIFY::QueryByGuid, {}, {"query 0"}},
        {NOTIFY::TradeP2PGold, {Boxed(int64_t{5000000000})}, {"gold 5000000000"}},
        {NOTIFY::TradeP2PClearReq, {}, {"clear"}},
        {NOTIFY::TradeP2PLock, {}, {"lock 1"}},
        {NOTIFY::TradeP2PConfirm, {}, {"confirm"}},
    };
    for (const Case& c : cases)
    {
        // Reading after every message keeps a request from being credited to the next case.
        Notify(c.id, c.parameters);
        EXPECT_EQ(Sent(), c.sent) << static_cast<int32_t>(c.id);
    }
    // Each warning names the handler, the parameter's position and the rejected text.
    for (const char* line : {"OnTradeP2PReq: parameter 0 \"-1\" is not a GUID; read as 0",
                             "OnTradeP2PArrange: parameter 2 \"x\" is not a GUID; read as 0",
                             "OnQueryByGuid: parameter 0 \"7 7\" is not a GUID; read as 0"})
    {
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << ::testing::PrintToString(log.Texts());
    }
    // The lock is a toggle of the mirrored own lock, and the requests change nothing in the mirror.
    EXPECT_FALSE(Trade().GetMyLockStateInTrading());
    // Only the server's notice changes the mirrored lock. The earlier request sent "lock 1" and
    // left it off; once the notice has switched it on, the same window message asks for 0.
    Receive(*Lock(SelfId, 1));
    Notify(NOTIFY::TradeP2PLock);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"lock 0"}));
}

// Runs the same five notices for the own player, the partner and a third player. They must land on
// the matching side, or nowhere for the third.
TEST_F(TradeP2PTest, ANoticeActsOnTheSideItNamesAndOnNoOtherPlayersTrade)
{
    struct Case
    {
        uint64_t side;
        std::string state;
        std::string cleared; // after that side's clear notice: the offer goes, the flags stay
    };
    // The own and the partner's texts mirror each other: the same offer moves from "mine" to
    // "theirs". The clear notice takes items, pets and gold but leaves L and C standing.
    const std::vector<Case> cases = {
        {SelfId, "partner 4294967302 'Partner' mine i5x2 p6 g70 L C theirs g0",
         "partner 4294967302 'Partner' mine g0 L C theirs g0"},
        {PartnerId, "partner 4294967302 'Partner' mine g0 theirs i5x2 p6 g70 L C",
         "partner 4294967302 'Partner' mine g0 theirs g0 L C"},
        {StrangerId, "partner 4294967302 'Partner' mine g0 theirs g0",
         "partner 4294967302 'Partner' mine g0 theirs g0"},
    };
    const std::string told = "Bubble " + std::string(TradeP2PDataManager::PartnerConfirmedText);
    for (const Case& c : cases)
    {
        // Opening the trade anew empties the mirror, so the offer and flags of one case do not
        // reach the next.
        OpenTrade();
        Receive(*Arrange(c.side, 0, 0, 5, 2));
        Receive(*Arrange(c.side, 0, 1, 6));
        Receive(*Gold(c.side, 70));
        // The lock has to come before the confirmation. A lock notice clears both confirmations,
        // so in the other order the C would be missing from the state.
        Receive(*Lock(c.side, 1));
        Receive(*Confirm(c.side, 1));
        EXPECT_EQ(State(), c.state) << c.side;
        std::vector<std::string> expected;
        if (c.side != StrangerId)
        {
            expected = {"TradeP2PArrangeNtf", "TradeP2PArrangeNtf", "TradeP2PGoldNtf", "TradeP2PLockNtf"};
            // Only the partner's confirmation is told in a bubble, and the bubble is raised before
            // the confirm event.
            if (c.side == PartnerId)
            {
                expected.push_back(told);
            }
            expected.push_back("TradeP2PConfirmNtf");
        }
        EXPECT_EQ(TakeRaised(), expected) << c.side;
        Receive(*Notice<TradeP2PClearNtf>(c.side));
        // A close that names a third player must be ignored: the partner is still there in the
        // state and no close event is recorded.
        Receive(*Notice<TradeP2PCloseNtf>(StrangerId));
        EXPECT_EQ(State(), c.cleared) << c.side;
        EXPECT_EQ(TakeRaised(), c.side == StrangerId ? std::vector<std::string>{}
                                                     : std::vector<std::string>{"TradeP2PClearNtf"});
    }
}

// A changed offer lock makes earlier agreement void for both players, whichever of them locked.
TEST_F(TradeP2PTest, ALockOfEitherSideClearsBothConfirmations)
{
    OpenTrade();
    for (const uint64_t locker : {SelfId, PartnerId})
    {
        Receive(*Confirm(SelfId, 1));
        Receive(*Confirm(PartnerId, 1));
        // Without this check the later EXPECT_FALSE lines would also pass if the confirmations had
        // never been set.
        ASSERT_TRUE(Trade().GetMyConfrimedStateInTrading() && Trade().GetAnotherConfrimedStateInTrading());
        Receive(*Lock(locker, 1));
        EXPECT_FALSE(Trade().GetMyConfrimedStateInTrading()) << locker;
        EXPECT_FALSE(Trade().GetAnotherConfrimedStateInTrading()) << locker;
        // The two comparisons together say that the locker's flag is on and the other one is off.
        EXPECT_EQ(locker == SelfId, Trade().GetMyLockStateInTrading());
        EXPECT_EQ(locker == PartnerId, Trade().GetAnotherLockStateInTrading());
        // The lock is released so that the second round, with the partner locking, starts with
        // both locks off.
        Receive(*Lock(locker, 0));
    }
}

// The bubble depends on the own confirmation at the moment the partner's notice arrives, so the
// order of the notices is what is tested here.
TEST_F(TradeP2PTest, ThePartnersConfirmationIsToldOnlyBeforeTheOwn)
{
    OpenTrade();
    const std::string told = "Bubble " + std::string(TradeP2PDataManager::PartnerConfirmedText);
    Receive(*Confirm(PartnerId, 1));
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{told, "TradeP2PConfirmNtf"}));
    // With the own confirmation on, the partner's repeated one raises the event but no bubble,
    // which gives two plain events.
    Receive(*Confirm(SelfId, 1));
    Receive(*Confirm(PartnerId, 1));
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"TradeP2PConfirmNtf", "TradeP2PConfirmNtf"}));
    // An own confirmation withdrawn lets the next one be told again; a withdrawn partner's is told too.
    Receive(*Confirm(SelfId, 0));
    Receive(*Confirm(PartnerId, 0));
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"TradeP2PConfirmNtf", told, "TradeP2PConfirmNtf"}));
}

// Both sides are given something first, so that the empty state afterwards is the work of the
// close notice.
TEST_F(TradeP2PTest, AfterACloseNoticeTheWindowReadsAnEmptyTrade)
{
    OpenTrade();
    Receive(*Arrange(SelfId, 0, 0, 5, 2));
    Receive(*Arrange(PartnerId, 0, 1, 6));
    Receive(*Gold(PartnerId, 9));
    Receive(*Lock(SelfId, 1));
    Receive(*Confirm(PartnerId, 1));
    TakeRaised();
    // The list is fetched before the close, the way a window might keep hold of it, to check that
    // the manager empties this very list and does not merely put a new one in its place.
    const auto mine = Trade().GetMyItemInfosInTrading();
    // Sent directly and not through Receive, whose card would arrive after the close and fill the
    // player card again; the last check needs it to be null.
    ASSERT_TRUE(server.SendFrame(3, TradeP2PCloseNtf::protocolid,
                                 NetManagerSupport::Body(*Notice<TradeP2PCloseNtf>(PartnerId))));
    ASSERT_TRUE(PumpNetwork([] { return Trade().GetAnotherGuidInTradeP2P() == 0; }));
    // The bracketed part was taken during delivery, so the mirror was already empty when the
    // window heard of the close.
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"TradeP2PCloseNtf [partner 0 '' mine g0 theirs g0]"}));
    EXPECT_TRUE(mine->empty()) << "a list the window holds is emptied too";
    EXPECT_EQ(Trade().GetAnotherInfoInTradeP2P(), nullptr);
}

// Covers both values of the setting in one test, so the second half can show that a declined
// invitation leaves the first inviter in place.
TEST_F(TradeP2PTest, AnInvitationFollowsTheTradeSetting)
{
    auto invite = TradeP2PNtf::Create();
    invite->inviter = PartnerId;
    invite->inviter_name = "Partner";
    Receive(*invite);
    // The inviter's name travels with the event as its parameter.
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"TradeP2PNtf Partner"}));
    // The invitation alone already stores the partner, before any trade is open; the window's
    // later answer is addressed with it.
    EXPECT_EQ(Trade().GetAnotherGuidInTradeP2P(), PartnerId);
    EXPECT_EQ(Sent(), std::vector<std::string>{}) << "the answer is the window's";

    // Off: declined at once for the notice's inviter; the stored partner stays and the window hears nothing.
    SetReceiveTrade(0);
    invite->inviter = StrangerId;
    invite->inviter_name = "Stranger";
    Receive(*invite);
    // The refusal goes to the id in the notice, 4294967303, and not to the stored partner
    // 4294967302.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"rsp 4294967303 0"}));
    EXPECT_EQ(TakeRaised(), std::vector<std::string>{});
    EXPECT_EQ(Trade().GetAnotherGuidInTradeP2P(), PartnerId);
    EXPECT_EQ(Trade().GetAnotherNameInTradeP2P(), "Partner");
}

// An invitation changes who the partner is, and with that whose notices are accepted, even while a
// trade is open.
TEST_F(TradeP2PTest, AnInvitationDuringAnOpenTradeReplacesThePartner)
{
    OpenTrade();
    // Left in the mirror on purpose, to see what the invitation does to an offer already made.
    Receive(*Gold(PartnerId, 9));
    auto invite = TradeP2PNtf::Create();
    invite->inviter = StrangerId;
    invite->inviter_name = "Stranger";
    Receive(*invite);
    EXPECT_EQ(Trade().GetAnotherGuidInTradeP2P(), StrangerId);
    EXPECT_EQ(Trade().GetAnotherNameInTradeP2P(), "Stranger");
    // The old partner's notices now go nowhere; the new partner's reach the partner's side.
    Receive(*Gold(PartnerId, 11));
    // Still 9: the 11 from the old partner was ignored, and the invitation replaced the id and the
    // name without emptying the offer.
    EXPECT_EQ(Trade().GetAnotherGoldInTrading(), 9);
    Receive(*Gold(StrangerId, 12));
    EXPECT_EQ(Trade().GetAnotherGoldInTrading(), 12);
    // The window's yes now goes to the new partner, as the answer takes the stored id.
    Notify(NOTIFY::TradeP2PRsp, {Boxed(1)});
    EXPECT_EQ(Sent(), (std::vector<std::string>{"rsp 4294967303 1"}));
}

// An open notice is about this client when either of its two ids is the own one; the partner is
// then the other one.
TEST_F(TradeP2PTest, AnOpenNoticeForOthersEmptiesTheMirrorSilently)
{
    struct Case
    {
        uint64_t inviter;
        uint64_t joiner;
        std::string state;
        std::vector<std::string> raised;
    };
    // As inviter the own player faces the joiner "B", as joiner the inviter "A". In the third case
    // neither id is the own one, so the partner is dropped and no event is raised.
    const std::vector<Case> cases = {
        {SelfId, PartnerId, "partner 4294967302 'B' mine g0 theirs g0", {"TradeP2POpenNtf"}},
        {PartnerId, SelfId, "partner 4294967302 'A' mine g0 theirs g0", {"TradeP2POpenNtf"}},
        {PartnerId, StrangerId, "partner 0 '' mine g0 theirs g0", {}},
    };
    for (const Case& c : cases)
    {
        OpenTrade();
        // Some own gold, so that "mine g0" in the expected text shows the notice emptied the
        // mirror in all three cases.
        Receive(*Gold(SelfId, 3));
        TakeRaised();
        auto open = TradeP2POpenNtf::Create();
        open->inviter = c.inviter;
        open->joiner = c.joiner;
        open->inviter_name = "A";
        open->joiner_name = "B";
        Receive(*open);
        EXPECT_EQ(State(), c.state) << c.inviter << " " << c.joiner;
        EXPECT_EQ(TakeRaised(), c.raised) << c.inviter << " " << c.joiner;
    }
}

// Items are keyed by guid while pets are simply appended, and both rules show in the order and
// number of the entries.
TEST_F(TradeP2PTest, OffersKeepOneEntryPerItemAndEveryPet)
{
    OpenTrade();
    Receive(*Arrange(PartnerId, 0, 0, 5, 2));
    Receive(*Arrange(PartnerId, 0, 0, 8, 1));
    // The second offer of item 5 replaces the first: the amount becomes 9, not 11, and the entry
    // keeps its place in front of item 8.
    Receive(*Arrange(PartnerId, 0, 0, 5, 9));
    Receive(*Arrange(PartnerId, 0, 1, 6));
    // The same pet offered twice stays in the list twice.
    Receive(*Arrange(PartnerId, 0, 1, 6));
    EXPECT_EQ(State(), "partner 4294967302 'Partner' mine g0 theirs i5x9 i8x1 p6 p6 g0");
    // Every notice raises its event, also the two that repeat an earlier guid.
    EXPECT_EQ(TakeRaised().size(), 5u);
    // A removal of what is not offered and an unknown kind change nothing and raise the event all the same.
    Receive(*Arrange(PartnerId, 1, 0, 99));
    Receive(*Arrange(PartnerId, 1, 1, 99));
    EXPECT_EQ(State(), "partner 4294967302 'Partner' mine g0 theirs i5x9 i8x1 p6 p6 g0");
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"TradeP2PArrangeNtf", "TradeP2PArrangeNtf"}));
    Receive(*Arrange(PartnerId, 2, 0, 5));
    Receive(*Arrange(PartnerId, 0, 2, 5));
    EXPECT_EQ(TakeRaised(), (std::vector<std::string>{"TradeP2PArrangeNtf", "TradeP2PArrangeNtf"}));
    // A removal takes one pet entry, so "p6 p6" becomes "p6". The item goes as a whole entry,
    // whatever its amount, leaving "i8x1".
    Receive(*Arrange(PartnerId, 1, 1, 6));
    Receive(*Arrange(PartnerId, 1, 0, 5));
    EXPECT_EQ(State(), "partner 4294967302 'Partner' mine g0 theirs i8x1 p6 g0");
    // Records taken off go back to their pools.
    EXPECT_EQ(CorvaGame::m_ITEM_INFO::m_ItemDataPools().GetCurCount(), 1);
}

// Lookup answers and player cards each have one slot that the latest arrival overwrites, and none
// of it needs an open trade.
TEST_F(TradeP2PTest, LookupsKeepTheLastAnswer)
{
    // Two rounds with items 31 and 32 and pets 41 and 42; the values of the second round have to
    // be the ones left.
    for (const uint64_t guid : {31u, 32u})
    {
        ItemQueryNtf item;
        item.info = WireItem(guid, 4);
        Receive(item);
        PetQueryNtf pet;
        pet.info = WirePet(guid + 10);
        Receive(pet);
    }
    // Each answer raises an event of its own, in the order of arrival. The cards Receive sends
    // along raise none that this fixture records.
    EXPECT_EQ(TakeRaised(),
              (std::vector<std::string>{"QueryItemNtf", "QueryPetNtf", "QueryItemNtf", "QueryPetNtf"}));
    ASSERT_NE(Trade().GetQueryItemInfo(), nullptr);
    EXPECT_EQ(Trade().GetQueryItemInfo()->guid, 32u);
    ASSERT_NE(Trade().GetQueryPetInfo(), nullptr);
    EXPECT_EQ(Trade().GetQueryPetInfo()->guid, 42u);
    // Every player card replaces the last one, whoever asked for it.
    PlayerQueryNtf card;
    card.player_guid = PartnerId;
    card.name = "Partner";
    card.level = 30;
    // Sent without Receive, because the card that Receive adds would overwrite this one at once.
    ASSERT_TRUE(server.SendFrame(3, PlayerQueryNtf::protocolid, NetManagerSupport::Body(card)));
    ASSERT_TRUE(PumpNetwork(
        []
        {
            const auto info = Trade().GetAnotherInfoInTradeP2P();
            return info != nullptr && info->name == "Partner";
        }));
    // The stored card keeps the guid as text, unlike the partner's guid, which is a number.
    EXPECT_EQ(Trade().GetAnotherInfoInTradeP2P()->guid, std::to_string(PartnerId));
    EXPECT_EQ(Trade().GetAnotherInfoInTradeP2P()->level, 30);
    EXPECT_EQ(Trade().GetAnotherGuidInTradeP2P(), 0u) << "a card is no partner";
    // Clear forgets the looked-up item and pet as well as the trade.
    Trade().Clear();
    EXPECT_EQ(Trade().GetQueryItemInfo(), nullptr);
    EXPECT_EQ(Trade().GetQueryPetInfo(), nullptr);
}

// Runs without the fixture and without a connection: it checks only which routes
// RegisterTradeServices fills.
TEST(TradeServicesTest, TheRegistrationInstallsEveryTradeAndMallRow)
{
    // Starting from reset class state keeps handlers installed by other tests out of the result;
    // the reset at the end does the same for the tests that follow.
    CorvaFramework::ClassState::ResetAll();
    CorvaGame::RegisterTradeServices();
    std::vector<uint16_t> installed;
    for (const CorvaGame::GameServerRoute& route : CorvaGame::GameServerRouting::Routes())
    {
        for (const std::string_view slot : route.Slots())
        {
            // Slots are named by manager and method. The trade registration is expected to fill
            // the mall's slots too, so both prefixes are gathered.
            if (slot.starts_with("TradeP2PDataManager.") || slot.starts_with("MallDataManager."))
            {
                EXPECT_TRUE(CorvaGame::GameServerRouting::IsInstalled(route.id, slot))
                    << route.id << " " << slot;
                EXPECT_FALSE(route.IsPending()) << route.id;
                // Added once per matching slot, so a route with two such slots would appear twice
                // in the list.
                installed.push_back(route.id);
            }
        }
    }
    // The order is that of the routing table. A new trade or mall route has to be added here as
    // well as there.
    EXPECT_EQ(installed,
              (std::vector<uint16_t>{52, 54, 56, 58, 60, 62, 64, 66, 89, 121, 123, 125, 127, 341, 342}));
    // Route 89 is in the list above for its trade slot. The chat's slot for the same notice must
    // stay uninstalled, as the trade registration may fill only its own.
    EXPECT_FALSE(CorvaGame::GameServerRouting::IsInstalled(89, "ChatDataManager.OnRecv_PlayerQueryNtf"))
        << "the chat's slot is the chat's own";
    CorvaFramework::ClassState::ResetAll();
}

} // namespace
