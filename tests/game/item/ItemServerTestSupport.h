/*
 * Runs the item manager against a loopback server and turns what the server receives into short
 * strings that a test can compare with an expected list. Control goes from a test's call or bus
 * message through the manager to the server, and Sent then reads the frames back in arrival order
 * and passes them to Describe for their wording. Server input goes the other way, either as a real
 * frame through Deliver or straight into the manager's handler through Arrive. The manager, pools,
 * table rows and hooks are shared statics, so setup and teardown both reset them. Bus messages are
 * collected separately, and only for ids that a test has passed to Record beforehand.
 */
#pragma once
// The item manager with its real senders on a client connected to a loopback game server, inside the
// game with the own role: the requests the server receives as short texts, up to a marker request.

#include "framework/kernel/MessageModule.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/item/ItemRequests.h"
#include "game/role/core/RoleCustomNotices.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tests/game/role/RoleServerTestSupport.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ItemServerTest
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::ItemDataManager;
using CorvaGame::NOTIFY;
using CorvaGame::Logic_define::container_type;
using Strings = std::vector<std::string>;

// Equal to 2^32 + 5, so a role id cut to 32 bits anywhere on the way would read as 5 and no longer
// match.
constexpr uint64_t SelfId = 4294967301;
// The GUID of the drop request that ends each reading of the server's frames.
constexpr uint64_t MarkerGuid = 999999;

enum Template : uint16_t
{
    Helmet = 1001,    // item_equip Type 2, SubType 3: site 3
    Potion = 2001,    // consumable
    MapScroll = 4001, // treasure map, LadingTime 30
};

class ItemServerFixture : public CorvaTest::RoleServerFixture
{
protected:
    // A derived fixture returns false to run without a map and an own role; self then stays null,
    // while EnterGame is still raised.
    virtual bool WithSelf() const { return true; }

    void SetUp() override
    {
        RoleServerFixture::SetUp();
        // Pools and manager are reset before the services are registered and the manager is
        // initialised, so nothing kept from an earlier test reaches this one. The rows follow
        // before the role and EnterGame, so item lookups made from there on find them.
        CorvaGame::ItemPools::ResetState();
        ItemDataManager::ResetInstanceForTests();
        CorvaGame::RegisterItemServices();
        Items().Initialization();
        AddRows();
        if (WithSelf())
        {
            self = OpenMapWithSelf(SelfId);
            // A failed assertion returns from SetUp here, so EnterGame is not raised without the
            // role that was asked for.
            ASSERT_NE(self, nullptr);
        }
        Bus().SendImmediate(GM::EnterGame);
        Step();
    }
    void TearDown() override
    {
        // The manager goes first, while the senders, rows and pools it may use are still in place;
        // the base fixture, set up first, is torn down last.
        ItemDataManager::ResetInstanceForTests();
        CorvaGame::IItemRequests::Install(nullptr);
        CorvaGame::RoleCustomHooks::Current() = {};
        itemDataPool::Instance().Clear();
        item_equipDataPool::Instance().Clear();
        item_consumableDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }

    static void AddRows()
    {
        // The three tuples must deduce to one type for the list to compile, so the numbers stay
        // int here and are narrowed when the row is filled. MapScroll, for example, becomes a row
        // with Type 4 and LadingTime 30.
        for (const auto& [id, type, lading] :
             {std::tuple{Helmet, 1, 0}, std::tuple{Potion, 2, 0}, std::tuple{MapScroll, 4, 30}})
        {
            auto row = std::make_shared<item>();
            row->Id = id;
            row->Type = static_cast<uint8_t>(type);
            row->LadingTime = static_cast<uint16_t>(lading);
            itemDataPool::Instance().Add(row->Id, row);
        }
        // Detail rows use the same id as the item row, so Helmet is found in both tables.
        // MapScroll gets no detail row.
        auto equip = std::make_shared<item_equip>();
        equip->Id = Helmet;
        equip->Type = 2;
        equip->SubType = 3;
        item_equipDataPool::Instance().Add(equip->Id, equip);
        auto potion = std::make_shared<item_consumable>();
        potion->Id = Potion;
        potion->Type = 1;
        item_consumableDataPool::Instance().Add(potion->Id, potion);
    }

    // An item arriving from the server into `container` at `site`.
    static void Arrive(uint64_t guid, uint16_t id, container_type container, uint16_t site)
    {
        auto info = ITEM_INFO::Create();
        info->guid = guid;
        info->id = id;
        info->name = "item" + std::to_string(guid);
        info->site = site;
        info->amount = 1;
        info->container = static_cast<uint16_t>(container);
        // Equipment arrives with a full-size block of zeros, and ext_len is taken from that block
        // so that the count and the bytes agree. Other items carry no extension bytes.
        if (id == Helmet)
        {
            info->ext_data.assign(CorvaGame::Equip::ByteSize, 0);
            info->ext_len = static_cast<uint16_t>(info->ext_data.size());
        }
        auto notice = ItemAddNtf::Create();
        notice->update = 0;
        notice->info = std::move(info);
        // A fatal assertion leaves only this helper; the calling test is marked failed but runs
        // on.
        ASSERT_TRUE(Items().ItemAddNtfRecv(*notice));
    }

    static ItemDataManager& Items() { return ItemDataManager::Instance(); }

    // The requests the server received since the last reading, up to the marker sent now. With `frames`,
    // that many frames run first, so the send queue's pass is among them.
    Strings Sent(int frames = 2)
    {
        for (int i = 0; i < frames; ++i)
        {
            Step();
        }
        // Sent after the frames have run, so requests made during them reach the server ahead of
        // the marker, and reading up to it needs no guess about how many will come.
        Items().SendItemDrop(MarkerGuid);
        Strings texts;
        for (;;)
        {
            const std::optional<CorvaTest::ClientFrame> frame = NextFrameOf(3, seen);
            if (!frame)
            {
                // Without this text a lost marker would look like a normal, possibly empty, list;
                // with it the comparison fails and shows what had arrived.
                texts.push_back("no marker");
                return texts;
            }
            CorvaFramework::WireReader reader(frame->body);
            if (frame->protocolId == ItemDrop::protocolid)
            {
                // A drop with another GUID goes on to Describe, which has no case for it and
                // returns an empty text, so ordinary drops never appear in the result. The reader
                // has already been used by then, so a case added there would need a fresh one.
                const auto drop = ItemDrop::FromStream(reader);
                if (drop && drop->item_guid == MarkerGuid)
                {
                    return texts;
                }
            }
            std::string text = Describe(frame->protocolId, reader);
            if (!text.empty())
            {
                texts.push_back(std::move(text));
            }
        }
    }
    // The request texts of the item requests; others (keep-alives, enter requests) are left out.
    static std::string Describe(uint16_t id, CorvaFramework::WireReader& reader)
    {
        // to_string promotes small integers, so a uint8_t of 2 prints as "2" and not as a
        // character.
        const auto n = [](auto value) { return std::to_string(value); };
        switch (id)
        {
        case ItemArrange::protocolid:
            return "arrange " + n(ItemArrange::FromStream(reader)->dst_container);
        case ItemApply::protocolid:
            return "apply " + n(ItemApply::FromStream(reader)->item_guid);
        case ItemMove::protocolid:
        {
            const auto m = ItemMove::FromStream(reader);
            return "move " + n(m->item_guid) + " to " + n(m->dst_container) + " site " + n(m->dst_site) +
                   " from " + n(m->src_role) + " for " + n(m->dst_role);
        }
        case RecycleItemListReq::protocolid:
        {
            const auto m = RecycleItemListReq::FromStream(reader);
            std::string text = "recycle cost " + n(m->cost_type) + " count " + n(m->count);
            // Pairs stop at the shorter list, while count is printed as it was sent, so a count
            // that disagrees with the lists stays visible. Cost 1, count 2, GUIDs 5 and 6 with
            // amounts 1 and 3 give "recycle cost 1 count 2 5x1 6x3".
            for (size_t i = 0; i < m->item_guid.size() && i < m->item_amount.size(); ++i)
            {
                text += " " + n(m->item_guid[i]) + "x" + n(m->item_amount[i]);
            }
            return text;
        }
        case ItemConsumeReq::protocolid:
        {
            const auto m = ItemConsumeReq::FromStream(reader);
            return "consume " + n(m->item_guid) + "x" + n(m->item_amount);
        }
        case ExpandSiteReq::protocolid:
            return "expand site " + n(ExpandSiteReq::FromStream(reader)->expand_site_type);
        case ComtainerExpandReq::protocolid:
            return "expand container " + n(ComtainerExpandReq::FromStream(reader)->expand_type);
        case SaveMoney::protocolid:
        {
            const auto m = SaveMoney::FromStream(reader);
            return "money " + n(m->type) + " " + n(m->gold_num);
        }
        // Despite the Rsp in its name, this message is read here as one the client sends.
        case DigTreasureRsp::protocolid:
            return "dig " + n(DigTreasureRsp::FromStream(reader)->item_guid);
        case LoadingBarIntReq::protocolid:
        {
            const auto m = LoadingBarIntReq::FromStream(reader);
            return "break " + n(m->guid) + " " + n(m->param);
        }
        case TeloportationReqEx::protocolid:
        {
            const auto m = TeloportationReqEx::FromStream(reader);
            return "teleport " + n(m->map_id) + " " + n(m->loc_x) + " " + n(m->loc_y);
        }
        case SetFlightPointReq::protocolid:
        {
            const auto m = SetFlightPointReq::FromStream(reader);
            return "mark " + n(m->item_guid) + " " + n(m->index) + " " + m->name;
        }
        case ApplyFlightPointReq::protocolid:
        {
            const auto m = ApplyFlightPointReq::FromStream(reader);
            return "fly " + n(m->item_guid) + " " + n(m->index);
        }
        default:
            // An empty text tells Sent to skip the frame, so a new request kind stays unseen by
            // tests until it has a case here.
            return {};
        }
    }

    // A server message delivered through its row.
    template <class Message> void Deliver(const Message& message)
    {
        ASSERT_TRUE(server.SendFrame(3, Message::protocolid, NetManagerSupport::Body(message)));
    }
    // Records the bus messages of these ids (their first three parameters as texts).
    void Record(std::initializer_list<int32_t> ids)
    {
        for (const int32_t id : ids)
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &ItemServerFixture::OnRaised));
        }
    }
    // The recorded messages of these frames, then forgotten.
    std::vector<NetManagerSupport::Raised> TakeRaised()
    {
        // One frame runs before the list is taken, so messages raised during it are included.
        Step();
        std::vector<NetManagerSupport::Raised> taken;
        // Swapping with an empty vector also clears the record, so the next call returns only what
        // is raised later.
        taken.swap(raisedMessages);
        return taken;
    }

    CorvaGame::Role* self = nullptr;
    // Passed to every NextFrameOf call and not reset between readings; it starts at 0 for each
    // test because GoogleTest builds a new fixture object every time.
    size_t seen = 0;
};

} // namespace ItemServerTest
