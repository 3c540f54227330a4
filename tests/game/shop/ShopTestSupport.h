/*
 * Builds shop messages and table rows, and runs a shop manager against a loopback server so that
 * tests can compare its effects as short texts. SetUp resets the shared managers, registers the
 * recorder for the shop messages, starts the manager and then discards whatever that start
 * produced. From there a test feeds notices, bag items or window requests in, and reads the
 * results through TakeRaised for bus messages and Sent for server requests. Sent relies on a
 * marker request and on the position in `seen`, which SetUp places behind the start-up frames.
 * Rows and managers live in static objects, so TearDown must empty them again.
 */
#pragma once
// A fresh shop manager on a client connected to a loopback game server: shop notices built from goods
// ids, bag items with their item rows, the bus messages the manager raises recorded by name in delivery
// order, and the requests the server took read back as texts.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "framework/net/WireReader.h"
#include "game/item/ItemData.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "game/item/m_ITEM_INFO.h"
#include "game/net/GameServerRouting.h"
#include "game/net/GameServerRoutingTable.h"
#include "game/shop/ShopDataManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"
#include "tables/skills.h"
#include "tests/game/role/RoleServerTestSupport.h"

namespace ShopTest
{

using namespace NetworkProtocol;
using CorvaGame::GM;
using CorvaGame::NOTIFY;
using CorvaGame::ShopDataManager;
using NetManagerSupport::Id;
using Platform::Runtime::Boxed;
using container_type = CorvaGame::Logic_define::container_type;

inline SHOP_ITEM_INFO::Ptr Good(uint16_t id, uint16_t num = 10, uint32_t price = 0)
{
    auto good = SHOP_ITEM_INFO::Create();
    good->id = id;
    good->num = num;
    good->price = price;
    return good;
}

inline ITEM_INFO::Ptr WireItem(uint64_t guid, uint16_t id = 1001)
{
    auto item = ITEM_INFO::Create();
    item->guid = guid;
    item->id = id;
    item->name = "item" + std::to_string(guid);
    item->amount = 1;
    return item;
}

// A shop notice with a good of each id (stock 10) and a buy-back item of each GUID, counts matching.
inline TradeNpcShopNtf::Ptr ShopNotice(uint16_t shopId, uint8_t type, const std::vector<uint16_t>& goods,
                                       const std::vector<uint64_t>& buyBack = {})
{
    auto notice = TradeNpcShopNtf::Create();
    notice->shop_id = shopId;
    notice->shop_type = type;
    notice->cost_type = 2;
    // The count is a single byte, so it matches the list up to 255 goods; 256 goods would be
    // announced as 0. The buy-back count below has the same limit.
    notice->item_count = static_cast<uint8_t>(goods.size());
    for (const uint16_t id : goods)
    {
        notice->item_list.push_back(Good(id));
    }
    notice->buy_back_item_count = static_cast<uint8_t>(buyBack.size());
    for (const uint64_t guid : buyBack)
    {
        notice->buy_back_item_list.push_back(WireItem(guid));
    }
    return notice;
}

inline TradeNpcFactionShopNtf::Ptr FactionNotice(uint16_t shopId, const std::vector<uint16_t>& goods,
                                                 uint8_t resets = 0)
{
    auto notice = TradeNpcFactionShopNtf::Create();
    notice->shop_id = shopId;
    notice->shop_name = "Guild store";
    notice->shop_level = 3;
    notice->reset_count = resets;
    notice->item_count = static_cast<uint8_t>(goods.size());
    for (const uint16_t id : goods)
    {
        auto good = FACTION_SHOP_ITEM_INFO::Create();
        good->id = id;
        // The stock comes from the id, so goods in one notice can be told apart: id 2005 gets 5,
        // while an id such as 2100 gets 0.
        good->num = static_cast<uint16_t>(id % 100);
        good->gold_bind = 50;
        good->contribution = 5;
        notice->item_list.push_back(std::move(good));
    }
    return notice;
}

// With both prices given, the sell total uses gold; bound gold counts when the gold price is 0. A
// sale flag of 0 keeps the item off the sell list whatever the prices are.
inline void AddItemRow(uint16_t id, uint8_t sale, uint32_t saleGold = 0, uint32_t saleGoldBind = 0)
{
    auto row = std::make_shared<item>();
    row->Id = id;
    row->Sale = sale;
    row->SaleGold = saleGold;
    row->SaleGoldBind = saleGoldBind;
    itemDataPool::Instance().Add(row->Id, row);
}

inline void AddPetRow(uint16_t id, uint32_t carryLevel)
{
    auto row = std::make_shared<pet>();
    row->Id = id;
    row->Level = 1;
    row->CarryLevel = carryLevel;
    // Pets are stored by id and level, so the 1 here must stay equal to the row's Level above.
    petDataPool::Instance().Add(id, 1, row);
}

class ShopFixture : public CorvaTest::RoleServerFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, since the steps below already use its bus, server and log.
        RoleServerFixture::SetUp();
        CorvaGame::ItemPools::ResetState();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        ShopDataManager::ResetInstanceForTests();
        // The messages recorded for TakeRaised. An id added here also needs an entry in Name, or
        // it appears in the texts as a bare number.
        for (int32_t id :
             {Id(GM::ShopItemNumChanged), Id(GM::ShopBuyBackItemNumChanged), Id(GM::RefreshFactionShop),
              Id(GM::OneKeyPurchaseNotify), Id(NOTIFY::ShowMessageBubble), Id(NOTIFY::QueryGuildInfo)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &ShopFixture::OnRaised));
        }
        CorvaGame::RegisterShopServices();
        Shop().Initialization();
        // One frame runs before the clearing below, so that messages queued by the start are
        // delivered now and not counted as the test's own.
        Step();
        // Frames the server already holds belong to the set-up, so Sent starts reading behind
        // them.
        seen = server.Frames().size();
        raisedMessages.clear();
        log.Clear();
    }
    // The pools outlive the fixture object, so rows left in them would be found by the next test.
    // The managers are reset before the tables are emptied, and the base goes last because it was
    // set up first.
    void TearDown() override
    {
        ShopDataManager::ResetInstanceForTests();
        CorvaGame::ItemDataManager::ResetInstanceForTests();
        itemDataPool::Instance().Clear();
        petDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
        RoleServerFixture::TearDown();
    }

    static ShopDataManager& Shop() { return ShopDataManager::Instance(); }
    static CorvaGame::ItemDataManager& Items() { return CorvaGame::ItemDataManager::Instance(); }

    // An item of template `id` with `amount` pieces at `site` of the container.
    static void AddBagItem(container_type type, uint64_t guid, uint16_t id, uint16_t site, uint16_t amount)
    {
        auto info = CorvaGame::m_ITEM_INFO::Create();
        info->guid = guid;
        info->id = id;
        info->site = site;
        info->amount = amount;
        info->container = static_cast<uint16_t>(type);
        // Slot and container are passed here and also stored in the record above; both places must
        // agree, or the item would claim another position than the one it is filed under.
        Items().AddItemInfoInBag(site, CorvaGame::ItemData::Create(type, info), type);
    }

    // A window's request, handled now.
    static void Notify(NOTIFY id, const std::vector<Boxed>& parameters)
    {
        Bus().SendImmediate(static_cast<int32_t>(id), parameters);
    }

    // The messages delivered since the last call ("OpenWnd ShopUI BagShop", "ShopItemNumChanged"), after
    // one more frame.
    std::vector<std::string> TakeRaised()
    {
        return TakeRaisedTexts([](int32_t id) { return Name(id); });
    }

    // The requests the server took since the last call, as texts. A sale of the largest GUID marks the end.
    std::vector<std::string> Sent()
    {
        // The marker leaves through the same manager and connection as the requests before it, so
        // once it arrives they have arrived too. A test must not sell this GUID itself, because
        // the reading would stop there.
        Shop().SendSellReq(std::numeric_limits<uint64_t>::max(), 1);
        return RequestsBeforeMarker("marker", seen, &RequestText);
    }

    // Gives "[1,2]" for two values and "[]" for none. The elements must be numbers, since
    // std::to_string converts them.
    static std::string Join(const auto& values)
    {
        std::string text = "[";
        for (size_t i = 0; i < values.size(); ++i)
        {
            text += (i == 0 ? "" : ",") + std::to_string(values[i]);
        }
        return text + "]";
    }

private:
    static std::string Name(int32_t id)
    {
        // Built on the first call and kept for the whole run; the search is linear, which is
        // enough for a handful of ids.
        static const std::vector<std::pair<int32_t, std::string>> names = {
            {Id(GM::ShopItemNumChanged), "ShopItemNumChanged"},
            {Id(GM::ShopBuyBackItemNumChanged), "ShopBuyBackItemNumChanged"},
            {Id(GM::RefreshFactionShop), "RefreshFactionShop"},
            {Id(GM::OneKeyPurchaseNotify), "OneKeyPurchaseNotify"},
            {Id(NOTIFY::ShowMessageBubble), "ShowMessageBubble"},
            {Id(NOTIFY::QueryGuildInfo), "QueryGuildInfo"},
            {Id(NOTIFY::OpenWnd), "OpenWnd"},
            {Id(NOTIFY::CloseWnd), "CloseWnd"}};
        for (const auto& [known, name] : names)
        {
            if (known == id)
            {
                return name;
            }
        }
        // An id without a name still gives a readable text, so an unexpected message shows up in a
        // failed comparison.
        return std::to_string(id);
    }

    static std::string RequestText(const CorvaTest::ClientFrame& frame)
    {
        CorvaFramework::WireReader reader(frame.body);
        // Joins a head and any number of values with spaces: words("buy", 1, 2001, 3, 0) gives
        // "buy 1 2001 3 0". The fold runs from left to right, so the order of the arguments is the
        // order in the text. Byte-sized fields print as numbers, not as characters, because
        // std::to_string promotes them to int.
        const auto words = [](const std::string& head, const auto&... values)
        {
            std::string text = head;
            ((text += " " + std::to_string(values)), ...);
            return text;
        };
        switch (frame.protocolId)
        {
        case TradeNpcBuy::protocolid:
        {
            const auto r = TradeNpcBuy::FromStream(reader);
            return words("buy", r->shop_id, r->item_id, r->item_amount, r->is_bind);
        }
        case TradeNpcSell::protocolid:
        {
            const auto r = TradeNpcSell::FromStream(reader);
            // The marker is known by its GUID alone; its shop id and amount do not matter.
            return r->item_guid == std::numeric_limits<uint64_t>::max()
                       ? "marker"
                       : words("sell", r->shop_id, r->item_guid, r->item_amount);
        }
        case TradeNpcBuyBack::protocolid:
            return words("buyback", TradeNpcBuyBack::FromStream(reader)->item_guid);
        case TradeNpcFactionBuy::protocolid:
        {
            const auto r = TradeNpcFactionBuy::FromStream(reader);
            return words("factionbuy", r->shop_id, r->item_id, r->item_amount);
        }
        case TradeNpcFactionReset::protocolid:
            return words("factionreset", TradeNpcFactionReset::FromStream(reader)->shop_id);
        case MoneyExchangeReq::protocolid:
        {
            const auto r = MoneyExchangeReq::FromStream(reader);
            return words("exchange", r->src_type, r->dst_type, r->amount);
        }
        case InGodExchItemReq::protocolid:
        {
            const auto r = InGodExchItemReq::FromStream(reader);
            // The announced count is printed beside both arrays, so a count that differs from
            // their length is visible in the text: two items give "onekey 2 [..] [..]".
            return words("onekey", r->num) + " " + Join(r->item_id) + " " + Join(r->item_amount);
        }
        case TradeNPCMassiveSell::protocolid:
        {
            const auto r = TradeNPCMassiveSell::FromStream(reader);
            return words("sellall", r->shop_id, r->item_num) + " " + Join(r->item_guids) + " " +
                   Join(r->item_amounts);
        }
        default:
            // Frames of other protocols become an empty text. A new kind of shop request needs its
            // own case above before tests can see its fields.
            return "";
        }
    }

protected:
    // Index of the first server frame that Sent has not yet reported.
    size_t seen = 0;
};

} // namespace ShopTest
