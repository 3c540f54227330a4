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

} // namespace ItemTest
