/*
 * Gives stall tests a client that talks to a loopback game server and turns both directions of
 * traffic into short texts a test can compare. Set-up resets the shared managers, hooks the
 * recorder to the bus and then forgets whatever start-up raised or sent. A test acts through
 * Notify for the window's side and Receive for the server's side, then reads the effects with
 * TakeRaised, ChatLines and Sent. Sent appends a marker query and reads the frames before it, and
 * the seen field carries the reading position from one call to the next.
 */
#pragma once
// A fresh stall manager on a client connected to a loopback game server: the bus messages it raises
// recorded as texts, the chat's local lines, and the requests the server took read back as texts.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/chat/ChatDataManager.h"
#include "game/economy/StallDataManager.h"
#include "game/fight/FightDataManager.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/pet/PetDataManager.h"
#include "game/quest/QuestDataManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/world.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace StallTest
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::StallDataManager;
using NetManagerSupport::Id;
using Platform::Runtime::Boxed;

// 2^32 + 1, so a guid cut to 32 bits would read as 1 and fail to match.
constexpr uint64_t SelfGuid = 4294967297ull;
// Reserved for Sent: a test that queried this guid itself would look like the end of the list.
constexpr uint64_t Marker = std::numeric_limits<uint64_t>::max();

// One item (template 1001) in the own bag at that site.
inline void AddBagItem(uint64_t guid, uint16_t site)
{
    using container_type = CorvaGame::Logic_define::container_type;
    // The site and the container appear both in the record and in the arguments of the add call;
    // keep the two in step.
    auto info = CorvaGame::m_ITEM_INFO::Create();
    info->guid = guid;
    info->id = 1001;
    info->site = site;
    info->amount = 1;
    info->container = static_cast<uint16_t>(container_type::container_type_bag);
    CorvaGame::ItemDataManager::Instance().AddItemInfoInBag(
        site, CorvaGame::ItemData::Create(container_type::container_type_bag, info),
        container_type::container_type_bag);
}

// The row goes into the shared map table, which TearDown clears, so a test adds the rows it needs
// itself.
inline void AddMapRow(uint16_t id, const std::string& region)
{
    auto row = std::make_shared<map>();
    row->Id = id;
    row->StallRegion = region;
    mapDataPool::Instance().Add(id, row);
}

// Fixture for tests of the stall manager; tests reach the manager through Stall(), which looks the
// singleton up on each call, so a reset never leaves a stale reference here.
class StallFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::PetDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        StallDataManager::ResetInstanceForTests();
        // The recorders go on the bus before the manager starts. Messages outside this list and
        // the bubble below are not recorded unless a test registers them too.
        for (GM id : {GM::StallMoveNtf, GM::StallReadyNtf, GM::StallNtf, GM::StallCloseNtf, GM::ShowWnd,
                      GM::StallQueryPetInfoAck})
        {
            Bus().Register(Id(id), CorvaFramework::OnMessage(this, &StallFixture::OnRaised));
        }
        Bus().Register(Id(NOTIFY::ShowMessageBubble),
                       CorvaFramework::OnMessage(this, &StallFixture::OnRaised));
        CorvaGame::RegisterStallServices();
        Stall().Initialization();
        Step();
        // Start the count behind the frames of the set-up, so the first Sent lists the test's own
        // requests. The messages and log lines of the set-up are dropped for the same reason.
        seen = server.Frames().size();
        raisedMessages.clear();
        log.Clear();
    }
    void TearDown() override
    {
        StallDataManager::ResetInstanceForTests();
        CorvaGame::ChatDataManager::ResetInstanceForTests();
        CorvaGame::PetDataManager::ResetInstanceForTests();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        CorvaGame::ItemPools::ResetState();
        // Rows added by AddMapRow would otherwise still be there for the next test.
        mapDataPool::Instance().Clear();
        RoleServerFixture::TearDown();
    }

    static StallDataManager& Stall() { return StallDataManager::Instance(); }

    static void Notify(NOTIFY id, const std::vector<Boxed>& parameters)
    {
        Bus().SendImmediate(static_cast<int32_t>(id), parameters);
    }

    // A notice from the game server, handled once `handled` holds.
    template <class Message> void Receive(const Message& message, const std::function<bool()>& handled)
    {
        // A failed ASSERT leaves this helper only; the test body carries on after the call.
        ASSERT_TRUE(server.SendFrame(3, Message::protocolid, NetManagerSupport::Body(message)));
        ASSERT_TRUE(PumpNetwork(handled));
    }

    // The messages delivered since the last call ("ShowWnd StallUI"), after one more frame.
    std::vector<std::string> TakeRaised()
    {
        return TakeRaisedTexts([](int32_t id) { return Name(id); });
    }

    // The chat's local system lines, newest first.
    static std::vector<std::string> ChatLines()
    {
        auto& chat = CorvaGame::ChatDataManager::Instance();
        std::vector<std::string> lines;
        // The index is one-based, so the loop includes the count itself.
        for (int32_t i = 1; i <= chat.GetTypeCount(20); ++i)
        {
            lines.push_back(chat.GetMsgByType_WithIndex(20, i)->message);
        }
        return lines;
    }

    // The requests the server took since the last call, as texts. A query of the largest guid marks the end.
    std::vector<std::string> Sent()
    {
        // The marker is sent after the requests under test, so whatever precedes it on the
        // connection is the complete answer and no timeout is needed to prove that nothing was
        // sent.
        Stall().OnStallQueryReq(Marker);
        return RequestsBeforeMarker("marker", seen, &RequestText);
    }

    // Number of server frames already accounted for; it must not be reset in the middle of a test,
    // or old requests would be listed again.
    size_t seen = 0;

private:
    static std::string Name(int32_t id)
    {
        static const std::vector<std::pair<int32_t, std::string>> names = {
            {Id(GM::StallMoveNtf), "StallMoveNtf"},
            {Id(GM::StallReadyNtf), "StallReadyNtf"},
            {Id(GM::StallNtf), "StallNtf"},
            {Id(GM::StallCloseNtf), "StallCloseNtf"},
            {Id(GM::ShowWnd), "ShowWnd"},
            {Id(GM::StallQueryPetInfoAck), "StallQueryPetInfoAck"},
            {Id(NOTIFY::ShowMessageBubble), "ShowMessageBubble"},
            {Id(NOTIFY::OpenWnd), "OpenWnd"}};
        for (const auto& [known, name] : names)
        {
            if (known == id)
            {
                return name;
            }
        }
        return std::to_string(id);
    }

    // Values 5 and 6 give "[5,6]"; an empty list gives "[]", so an empty array still shows in the
    // text.
    static std::string Join(const auto& values)
    {
        std::string text = "[";
        for (size_t i = 0; i < values.size(); ++i)
        {
            text += (i == 0 ? "" : ",") + std::to_string(values[i]);
        }
        return text + "]";
    }

    // Requests whose text is a bare word are told by protocol id alone and their body is not
    // parsed.
    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        // Appends each value after a space: words("buy", 7, 1, 5, 2) gives "buy 7 1 5 2".
        // std::to_string promotes a uint8_t to int, so small fields print as digits and not as
        // characters.
        const auto words = [](const std::string& head, const auto&... values)
        {
            std::string text = head;
            ((text += " " + std::to_string(values)), ...);
            return text;
        };
        switch (frame.protocolId)
        {
        case TradeStallReadyReq::protocolid:
            return "ready";
        case TradeStallQueryRecordReq::protocolid:
            return "records";
        case TradeStallOfflineReq::protocolid:
        {
            const auto r = TradeStallOfflineReq::FromStream(reader);
            return words("offline", r->offline_stall, r->offline_stall_time);
        }
        case TradeStallCloseReq::protocolid:
            return words("close", TradeStallCloseReq::FromStream(reader)->req);
        case TradeStallQuery::protocolid:
        {
            const uint64_t guid = TradeStallQuery::FromStream(reader)->player_guid;
            return guid == Marker ? "marker" : words("query", guid);
        }
        case TradeStallBuyReq::protocolid:
        {
            const auto r = TradeStallBuyReq::FromStream(reader);
            return words("buy", r->player_guid, r->stuff_type, r->guid, r->amount);
        }
        case TradeStallQueryPetInfoReq::protocolid:
        {
            const auto r = TradeStallQueryPetInfoReq::FromStream(reader);
            return words("pet", r->player_guid, r->pet_guid);
        }
        case TradeStallReq::protocolid:
        {
            const auto r = TradeStallReq::FromStream(reader);
            // The counts are printed beside the arrays, so a count that disagrees with its arrays
            // shows. Name "Shop", one item 5 at price 100, amount 2, and no pets reads "stall Shop
            // 1[5][100][2] 0[][][]".
            return "stall " + r->stall_name + " " + std::to_string(r->item_num) + Join(r->item_guids) +
                   Join(r->item_prices) + Join(r->item_amounts) + " " + std::to_string(r->pet_num) +
                   Join(r->pet_guids) + Join(r->pet_prices) + Join(r->pet_amounts);
        }
        default:
            return "";
        }
    }
};

} // namespace StallTest
