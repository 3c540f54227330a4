/*
 * Sets up item tables, wire records and a recording request sink for the item cases. The base
 * fixture fills the item and consumable tables before a case and empties them afterwards. One
 * derived fixture adds the equipment, material, surprise and suit rows that queries read; the
 * other starts the kernel modules, installs the recorder and initialises a fresh item manager.
 * Both run the base set-up first and the base tear-down last. The tables and pools are shared
 * singletons, so rows left behind by one case would be visible to the next.
 */
#pragma once
// Item table rows of every kind, byte blocks written at explicit offsets, and fresh item pools per case.

#include "game/item/ItemData.h"
#include "game/item/ItemPools.h"
#include "game/item/m_ITEM_INFO.h"
#include "tables/items.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace ItemTest
{

// Template ids of the fixture rows.
enum Template : uint16_t
{
    EquipId = 100,
    ConsumableId = 200,
    PetConsumableId = 201,
    FlightFlagId = 202,
    // Has an item row of kind 2 but no item_consumable row, so the two tables disagree about it.
    ConsumableWithoutRowId = 203,
    MaterialId = 300,
    TreasureMapId = 400,
    TaskId = 500,
    NoKindId = 600,
    // Gets no row in the tables filled here, which makes it the id for failed lookups.
    MissingId = 999,
};

using Bytes = std::vector<uint8_t>;

// Little-endian `value` at `offset`, growing the block as needed.
template <class T> void Put(Bytes& bytes, size_t offset, T value)
{
    // Only ever grows the block: a two-byte value at offset 4 of an empty block gives six bytes,
    // the first four zero. The width comes from the type of the argument, so a plain int literal
    // writes four bytes; pass a typed value for a narrower field.
    if (bytes.size() < offset + sizeof(T))
    {
        bytes.resize(offset + sizeof(T));
    }
    // Copying bytes lets the offset be unaligned. The order is that of the host, so the block is
    // little-endian on a little-endian machine.
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Leaves the container field as Create made it; a caller that needs one sets it afterwards, as
// AddItem does.
inline std::shared_ptr<CorvaGame::m_ITEM_INFO> Info(uint64_t guid, uint16_t id, uint16_t site, Bytes ext = {})
{
    auto info = CorvaGame::m_ITEM_INFO::Create();
    info->guid = guid;
    info->id = id;
    info->site = site;
    info->name = "item" + std::to_string(guid);
    // The length has to be read before the next line moves the block away. It is kept in 16 bits,
    // so a block above 65535 bytes would wrap.
    info->ext_len = static_cast<uint16_t>(ext.size());
    info->ext_data = std::move(ext);
    return info;
}

class ItemFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CorvaGame::ItemPools::ResetState();
        // The number is the item kind. NoKindId gets 0, a row that exists without belonging to one
        // of the kinds 1 to 5.
        for (const auto& [id, type] :
             {std::pair{EquipId, 1}, std::pair{ConsumableId, 2}, std::pair{PetConsumableId, 2},
              std::pair{FlightFlagId, 2}, std::pair{ConsumableWithoutRowId, 2}, std::pair{MaterialId, 3},
              std::pair{TreasureMapId, 4}, std::pair{TaskId, 5}, std::pair{NoKindId, 0}})
        {
            auto row = std::make_shared<item>();
            row->Id = id;
            row->Type = static_cast<uint8_t>(type);
            itemDataPool::Instance().Add(row->Id, row);
        }
        // Here Type is the kind within consumables, not the item kind: FlightFlagId is 2 in the
        // item table and 35 in this one.
        for (const auto& [id, type] :
             {std::pair{ConsumableId, 1}, std::pair{PetConsumableId, 4}, std::pair{FlightFlagId, 35}})
        {
            auto row = std::make_shared<item_consumable>();
            row->Id = id;
            row->Type = static_cast<uint8_t>(type);
            item_consumableDataPool::Instance().Add(row->Id, row);
        }
    }
    void TearDown() override
    {
        itemDataPool::Instance().Clear();
        item_consumableDataPool::Instance().Clear();
        CorvaGame::ItemPools::ResetState();
    }
};

// ---- queries: rows of the kinds' own tables and of the suits -----------------------------------------

// Templates of the query cases; each kind's own row says Type and SubType.
enum QueryTemplate : uint16_t
{
    WeaponId = 110,       // item_equip 1/0
    RingId = 111,         // item_equip 3/1, suit 12
    NecklaceId = 112,     // item_equip 3/2, suit 15
    LooseEquipId = 113,   // item_equip 2/1, names suit 99, which has no row
    RowlessEquipId = 114, // item kind 1 without an item_equip row
    PetPotionId = 204,    // item_consumable 4/2
    OtherPotionId = 205,  // item_consumable 4/3
};

// Adds only the item_equip row; the item table needs its own row for the same id. A suit of 0 is
// the default for pieces that name none.
inline void AddEquipRow(uint16_t id, int type, int subType, uint16_t suit = 0)
{
    auto row = std::make_shared<item_equip>();
    row->Id = id;
    row->Type = static_cast<uint8_t>(type);
    row->SubType = static_cast<uint8_t>(subType);
    row->Suit = suit;
    item_equipDataPool::Instance().Add(row->Id, row);
}

class ItemQueryFixture : public ItemFixture
{
protected:
    void SetUp() override
    {
        // The base set-up already gives EquipId, MaterialId and TreasureMapId their item rows, so
        // below they only need rows in the tables of their kinds.
        ItemFixture::SetUp();
        // RowlessEquipId is in this list but gets no AddEquipRow call below, which leaves it with
        // an item kind and no equipment row.
        for (const uint16_t id : {WeaponId, RingId, NecklaceId, LooseEquipId, RowlessEquipId})
        {
            AddItemRow(id, 1);
        }
        AddItemRow(PetPotionId, 2);
        AddItemRow(OtherPotionId, 2);
        AddEquipRow(EquipId, 2, 2);
        AddEquipRow(WeaponId, 1, 0);
        AddEquipRow(RingId, 3, 1, 12);
        AddEquipRow(NecklaceId, 3, 2, 15);
        AddEquipRow(LooseEquipId, 2, 1, 99);
        AddConsumableRow(PetPotionId, 4, 2);
        AddConsumableRow(OtherPotionId, 4, 3);
        auto material = std::make_shared<item_material>();
        material->Id = MaterialId;
        material->Type = 7;
        item_materialDataPool::Instance().Add(material->Id, material);
        auto surprise = std::make_shared<item_surprise>();
        surprise->Id = TreasureMapId;
        surprise->Type = 1;
        item_surpriseDataPool::Instance().Add(surprise->Id, surprise);
        // Suit 99 is left out, so the suit named by LooseEquipId leads nowhere.
        for (const uint16_t id : {12, 15})
        {
            auto row = std::make_shared<suit>();
            row->Id = id;
            suitDataPool::Instance().Add(row->Id, row);
        }
    }
    void TearDown() override
    {
        // Clears the four tables filled only here. The item and consumable rows added by this
        // fixture go with the base tear-down, which clears those tables whole.
        item_equipDataPool::Instance().Clear();
        item_materialDataPool::Instance().Clear();
        item_surpriseDataPool::Instance().Clear();
        suitDataPool::Instance().Clear();
        ItemFixture::TearDown();
    }

    // Sets SubType as well, which the consumable rows of the base fixture leave at its default.
    static void AddConsumableRow(uint16_t id, int type, int subType)
    {
        auto row = std::make_shared<item_consumable>();
        row->Id = id;
        row->Type = static_cast<uint8_t>(type);
        row->SubType = static_cast<uint8_t>(subType);
        item_consumableDataPool::Instance().Add(row->Id, row);
    }
    static void AddItemRow(uint16_t id, int type)
    {
        auto row = std::make_shared<item>();
        row->Id = id;
        row->Type = static_cast<uint8_t>(type);
        itemDataPool::Instance().Add(row->Id, row);
    }
};

} // namespace ItemTest

// ---- the item manager on the real bus and frame routines --------------------------------------------

#include "framework/kernel/MessageModule.h"
#include "framework/kernel/Modules.h"
#include "framework/message/BaseMessage.h"
#include "framework/message/GameMessageIds.h"
#include "framework/message/OnMessage.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemRequests.h"
#include "tests/fixtures/CDebugCapture.h"
#include "tests/fixtures/EngineHarness.h"
#include "tests/framework/kernel/MessageKernelModules.h"
#include "tests/game/role/RoleMapTestSupport.h"

#include <functional>
#include <string>

namespace ItemTest
{

// What the send queue would have sent, one text a request ("move 7 equip 3", "arrange bag").
class RecordingItemRequests : public CorvaGame::IItemRequests
{
public:
    using container_type = CorvaGame::Logic_define::container_type;

    void SendItemArrange(container_type type) override { sent.push_back("arrange " + Short(type)); }
    void SendItemApply(uint64_t guid) override
    {
        sent.push_back("apply " + std::to_string(guid));
        // The text is recorded first, so a callback already finds this request in the list. An
        // empty std::function would throw if called, hence the test.
        if (onApply)
        {
            onApply();
        }
    }
    void SendItemMove(uint64_t guid, container_type target, std::optional<int16_t> site) override
    {
        // Without a site the text ends in "any": guid 7 to the bag gives "move 7 bag any". Site 0
        // is still a value and prints as 0.
        sent.push_back("move " + std::to_string(guid) + " " + Short(target) + " " +
                       (site ? std::to_string(*site) : std::string("any")));
    }
    void SendExpandSiteReq(CorvaGame::expand_site_type type) override
    {
        sent.push_back("expand " + std::to_string(static_cast<int32_t>(type)));
    }
    void SendWareHouseCoinOperate(CorvaGame::warehousecoin_operation_type operation, uint64_t amount) override
    {
        sent.push_back("coin " + std::to_string(static_cast<int32_t>(operation)) + " " +
                       std::to_string(amount));
    }

    void SendRecycleItemListReq(uint8_t costType, const std::vector<uint64_t>& guids,
                                const std::vector<uint16_t>& amounts) override
    {
        std::string text = "recycle " + std::to_string(costType);
        // Pairs the lists by index and stops at the shorter one: cost type 1, guids 7 and 8,
        // amounts 2 and 3 give "recycle 1 7x2 8x3". A guid without an amount would be missing from
        // the text.
        for (size_t i = 0; i < guids.size() && i < amounts.size(); ++i)
        {
            text += " " + std::to_string(guids[i]) + "x" + std::to_string(amounts[i]);
        }
        sent.push_back(text);
    }
    void SendItemConsumeReq(uint64_t guid, uint16_t amount) override
    {
        sent.push_back("consume " + std::to_string(guid) + "x" + std::to_string(amount));
    }

    std::vector<std::string> sent;
    std::function<void()> onApply; // runs inside the send queue's pass

private:
    static std::string Short(container_type type)
    {
        const std::string name = CorvaGame::ContainerTypeName(type);
        const std::string prefix = "container_type_";
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test. A name without the prefix is returned whole.
        return name.rfind(prefix, 0) == 0 ? name.substr(prefix.size()) : name;
    }
};

// A fresh item manager, initialised on the started kernel (bus and routine host) with the fixture rows,
// an equipment row (Type 2, SubType 3: site 3), the recording requests and, when asked, the own role at
// tile (500, 375). Bus messages the manager raises are recorded as (id, text of the first parameter).
class ItemManagerFixture : public ItemFixture
{
protected:
    using Manager = CorvaGame::ItemDataManager;
    using container_type = CorvaGame::Logic_define::container_type;

    struct Raised
    {
        int32_t id = 0;
        std::string first; // "none" without parameters
        bool operator==(const Raised&) const = default;
    };

    // Asked in both SetUp and TearDown, so an override must give the same answer each time to keep
    // Open and Close paired.
    virtual bool WithSelf() const { return true; }

    void SetUp() override
    {
        ItemFixture::SetUp();
        auto equipRow = std::make_shared<item_equip>();
        equipRow->Id = EquipId;
        equipRow->Type = 2;
        equipRow->SubType = 3;
        item_equipDataPool::Instance().Add(equipRow->Id, equipRow);
        // The modules come before the role, the manager and the registrations, because Bus()
        // dereferences the message module.
        modules = std::make_unique<CorvaTest::StartedKernelModules>(harness);
        if (WithSelf())
        {
            self = CorvaTest::RoleMap::Open();
            ASSERT_NE(self, nullptr);
        }
        // The recorder is in place before the manager is initialised, and the reset makes Items()
        // start from a new instance.
        CorvaGame::IItemRequests::Install(requests);
        Manager::ResetInstanceForTests();
        Items().Initialization();
        for (int32_t id : {static_cast<int32_t>(CorvaGame::GM::RefreshBag),
                           static_cast<int32_t>(CorvaGame::NOTIFY::ShowMessageBubble)})
        {
            Bus().Register(id, CorvaFramework::OnMessage(this, &ItemManagerFixture::OnRaised));
        }
    }
    void TearDown() override
    {
        // Undoes the set-up in reverse: manager, requests, role, then modules. The manager thus
        // goes while the bus still exists, and the engine shuts down only after the modules built
        // on it are gone.
        Manager::ResetInstanceForTests();
        CorvaGame::IItemRequests::Install(nullptr);
        if (WithSelf())
        {
            CorvaTest::RoleMap::Close();
        }
        modules.reset();
        item_equipDataPool::Instance().Clear();
        harness.Engine().Shutdown();
        ItemFixture::TearDown();
    }

    static Manager& Items() { return Manager::Instance(); }
    static CorvaFramework::MessageModule& Bus() { return *CorvaFramework::Modules::Message(); }

    // A record of template `id` in container `type` at `site`, whose wire record says that container.
    static std::shared_ptr<CorvaGame::ItemData> AddItem(container_type type, uint64_t guid, uint16_t id,
                                                        uint16_t site, Bytes ext = {})
    {
        auto info = Info(guid, id, site, std::move(ext));
        // Filled in before Create receives the wire record, so the record and the bag it is put in
        // name the same container.
        info->container = static_cast<uint16_t>(type);
        auto record = CorvaGame::ItemData::Create(type, info);
        Items().AddItemInfoInBag(site, record, type);
        return record;
    }
    static Bytes EquipBlock() { return Bytes(CorvaGame::Equip::ByteSize, 0); }
    static Bytes ConsumableBlock() { return Bytes(CorvaGame::Consumable::ByteSize, 0); }
    static Bytes MaterialBlock() { return Bytes(CorvaGame::ItemMaterial::ByteSize, 0); }
    // The 16-bit parameters keep each write two bytes wide. Map 5 at (10, 20) becomes 05 00 0A 00
    // 14 00, and the rest of the block stays zero.
    static Bytes MapBlock(uint16_t map, uint16_t x, uint16_t y)
    {
        Bytes bytes(CorvaGame::Surprise::ByteSize, 0);
        ItemTest::Put(bytes, 0, map);
        ItemTest::Put(bytes, 2, x);
        ItemTest::Put(bytes, 4, y);
        return bytes;
    }

    // A window's request, delivered now.
    template <class E, class... A> static void Raise(E id, A&&... args)
    {
        Bus().SendImmediate(id, std::forward<A>(args)...);
    }
    // The messages raised so far (delivered by one more frame), then forgotten.
    std::vector<Raised> TakeRaised()
    {
        harness.Step();
        std::vector<Raised> taken;
        taken.swap(raised);
        return taken;
    }
    std::vector<std::string> TakeSent()
    {
        // Steps no frame, unlike TakeRaised: it returns only what has reached the recorder by now,
        // and the swap leaves the list empty for the next check.
        std::vector<std::string> taken;
        taken.swap(requests->sent);
        return taken;
    }

    void OnRaised(const CorvaFramework::BaseMessage& message)
    {
        // The null test comes first so that a message without a first parameter is never read as
        // text.
        raised.push_back({message.ID(), message.Get(0).IsNull() ? "none" : message.Get<std::string>(0)});
    }

    // Members are destroyed in reverse order, so the harness outlives the modules that were
    // started on it.
    CorvaTest::EngineHarness harness; // first: it resets the log and the class state
    CorvaTest::CDebugCapture log;
    std::unique_ptr<CorvaTest::StartedKernelModules> modules;
    std::shared_ptr<RecordingItemRequests> requests = std::make_shared<RecordingItemRequests>();
    // Stays null when WithSelf() is false; otherwise it is usable only until TearDown closes the
    // role map.
    CorvaGame::Role* self = nullptr;
    std::vector<Raised> raised;
};

} // namespace ItemTest
