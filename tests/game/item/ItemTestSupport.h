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
    ConsumableWithoutRowId = 203,
    MaterialId = 300,
    TreasureMapId = 400,
    TaskId = 500,
    NoKindId = 600,
    MissingId = 999,
};

using Bytes = std::vector<uint8_t>;

// Little-endian `value` at `offset`, growing the block as needed.
template <class T> void Put(Bytes& bytes, size_t offset, T value)
{
    if (bytes.size() < offset + sizeof(T))
    {
        bytes.resize(offset + sizeof(T));
    }
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

inline std::shared_ptr<CorvaGame::m_ITEM_INFO> Info(uint64_t guid, uint16_t id, uint16_t site, Bytes ext = {})
{
    auto info = CorvaGame::m_ITEM_INFO::Create();
    info->guid = guid;
    info->id = id;
    info->site = site;
    info->name = "item" + std::to_string(guid);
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
        ItemFixture::SetUp();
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
        for (const uint16_t id : {12, 15})
        {
            auto row = std::make_shared<suit>();
            row->Id = id;
            suitDataPool::Instance().Add(row->Id, row);
        }
    }
    void TearDown() override
    {
        item_equipDataPool::Instance().Clear();
        item_materialDataPool::Instance().Clear();
        item_surpriseDataPool::Instance().Clear();
        suitDataPool::Instance().Clear();
        ItemFixture::TearDown();
    }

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
