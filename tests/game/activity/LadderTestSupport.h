#pragma once
// What the ladder sends, as text, for the tests that read the server's frames: "fresh", "challenge
// RANK ITEM", "shop NPC SHOP ITEM", and "marker" for the shop request of the largest NPC GUID that ends
// a reading.

#include <cstdint>
#include <limits>
#include <string>

#include "framework/net/WireReader.h"
#include "protocol/messages/ClientCSMessages.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/fixtures/gameserver/GameServer.h"

namespace CorvaTest::LadderSupport
{

inline constexpr uint64_t kMarkerNpc = std::numeric_limits<uint64_t>::max();

// Sends the request that ends a reading.
template <class Net> void SendMarker(Net& net)
{
    auto marker = NetworkProtocol::NpcOpenShopReq::Create();
    marker->npc_guid = kMarkerNpc;
    net.Send(marker);
}

// "" for a frame the ladder does not send.
inline std::string LadderRequestText(const CorvaTest::ClientFrame& frame)
{
    using namespace NetworkProtocol;
    CorvaFramework::WireReader reader(frame.body);
    if (frame.moduleId == 2 && frame.protocolId == LadderFreshReq::protocolid)
    {
        return "fresh";
    }
    if (frame.moduleId == 2 && frame.protocolId == LadderChallengeReq::protocolid)
    {
        const auto r = LadderChallengeReq::FromStream(reader);
        return "challenge " + std::to_string(r->rank) + " " + std::to_string(r->item_id);
    }
    if (frame.moduleId == 3 && frame.protocolId == NpcOpenShopReq::protocolid)
    {
        const auto r = NpcOpenShopReq::FromStream(reader);
        if (r->npc_guid == kMarkerNpc)
        {
            return "marker";
        }
        return "shop " + std::to_string(r->npc_guid) + " " + std::to_string(r->shop_id) + " " +
               std::to_string(r->item_id);
    }
    return "";
}

} // namespace CorvaTest::LadderSupport
