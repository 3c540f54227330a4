// A full bag arriving as one item list: 180 items (60 equipment pieces with their 134-byte blocks, 60
// consumables and 60 materials with their 8-byte blocks) applied by the item manager: each record
// copied, its extension decoded by its kind from the item table, put into its slot, the refresh queued.
// Between runs the containers go back to their pools, as they do when the player leaves the game.
//
// The baseline decodes the same blocks by hand into plain structs, chosen by the same table lookup, and
// fills a plain slot array of 180 entries, which it empties again between runs. A second one does the
// same with the shared records and GUID map the records' design asks for.
#include "framework/net/WireReader.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "platform/engine/Engine.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{

using namespace NetworkProtocol;
using CorvaFramework::WireReader;
using CorvaGame::ItemDataManager;
using CorvaGame::Logic_define::container_type;

constexpr int kItems = 180;
constexpr uint16_t kEquipBase = 1000;
constexpr uint16_t kConsumableBase = 2000;
constexpr uint16_t kMaterialBase = 3000;

uint16_t TemplateOf(int i)
{
    const int kind = i % 3;
    const uint16_t base = kind == 0 ? kEquipBase : kind == 1 ? kConsumableBase : kMaterialBase;
    return static_cast<uint16_t>(base + i / 3);
}

void AddRows()
{
    for (int i = 0; i < kItems; ++i)
    {
        auto row = std::make_shared<item>();
        row->Id = TemplateOf(i);
        row->Type = static_cast<uint8_t>(1 + i % 3);
        itemDataPool::Instance().Add(row->Id, row);
        if (row->Type == 2)
        {
            auto consumable = std::make_shared<item_consumable>();
            consumable->Id = row->Id;
            consumable->Type = 1;
            item_consumableDataPool::Instance().Add(consumable->Id, consumable);
        }
    }
}

std::vector<uint8_t> Block(int i)
{
    std::vector<uint8_t> bytes(i % 3 == 0 ? CorvaGame::Equip::ByteSize : CorvaGame::Consumable::ByteSize);
    for (size_t b = 0; b < bytes.size(); ++b)
    {
        bytes[b] = static_cast<uint8_t>(i + b);
    }
    return bytes;
}

ItemAddListNtf::Ptr FullBag()
{
    auto notice = ItemAddListNtf::Create();
    notice->update = 2;
    notice->num = kItems;
    for (int i = 0; i < kItems; ++i)
    {
        auto info = ITEM_INFO::Create();
        info->guid = 5000000000ull + static_cast<uint64_t>(i);
        info->id = TemplateOf(i);
        info->name = "item " + std::to_string(i);
        info->site = static_cast<uint16_t>(i);
        info->amount = 1;
        info->container = static_cast<uint16_t>(container_type::container_type_bag);
        info->ext_data = Block(i);
        info->ext_len = static_cast<uint16_t>(info->ext_data.size());
        notice->info.push_back(std::move(info));
    }
    return notice;
}

// The send queue stamps entries with the engine's frame counter.
Platform::Engine::EngineOptions QuietEngine(const std::filesystem::path& folder)
{
    Platform::Engine::EngineOptions options;
    options.persistentDataPath = folder / "persistent";
    options.streamingAssetsPath = folder / "streaming";
    options.consoleLog = false;
    return options;
}

void BM_ItemAddList(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "corva-bench-item-list";
    Platform::Engine::EngineInstance engine(QuietEngine(folder));
    CorvaGame::ItemPools::ResetState();
    AddRows();
    const ItemAddListNtf::Ptr notice = FullBag();
    ItemDataManager& items = ItemDataManager::Instance();
    int32_t filled = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(items.ItemAddListNtfRecv(*notice));
        filled = items.GetBag(container_type::container_type_bag)->getItemCount();
        // The records go back to their pools as when the player leaves the game; the emptied bag stays,
        // as a new one would only log its missing size attribute again.
        for (const auto& [type, bag] : items.allBag)
        {
            bag->Clean();
            bag->BagData.Clear();
            bag->substituteBag.Clear();
            std::fill(bag->BagKeyNameIndexList.begin(), bag->BagKeyNameIndexList.end(), 0);
        }
        items.waitForSendList.clear();
    }
    if (filled != kItems)
    {
        state.SkipWithError("the bag did not take every item");
    }
    ItemDataManager::ResetInstanceForTests();
    itemDataPool::Instance().Clear();
    item_consumableDataPool::Instance().Clear();
    CorvaGame::ItemPools::ResetState();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
BENCHMARK(BM_ItemAddList);

struct PlainEquip
{
    uint16_t durable, maxDurable;
    int32_t att1, att2;
    uint8_t enhance, refine, slots, drills;
    std::array<uint16_t, 6> addAttId;
    std::array<int32_t, 6> addAtt;
    std::array<uint16_t, 5> gemId;
    std::array<int32_t, 5> gemAtt1, gemAtt2;
    uint16_t enchantId;
    int32_t enchantValue;
    uint16_t luck, skillRandom;
    std::array<uint16_t, 5> skill1, skill2;
};

struct PlainPair
{
    int32_t att1, att2;
};

struct PlainItem
{
    uint64_t guid = 0;
    uint16_t id = 0;
    std::string name;
    uint16_t site = 0, amount = 0, container = 0;
    uint8_t kind = 0;
    PlainEquip equip{};
    PlainPair pair{};
};

template <class T, size_t N> void ReadArray(WireReader& reader, std::array<T, N>& out)
{
    for (T& value : out)
    {
        value = reader.Read<T>();
    }
}

void DecodeEquip(WireReader& reader, PlainEquip& e)
{
    e.durable = reader.Read<uint16_t>();
    e.maxDurable = reader.Read<uint16_t>();
    e.att1 = reader.Read<int32_t>();
    e.att2 = reader.Read<int32_t>();
    e.enhance = reader.Read<uint8_t>();
    e.refine = reader.Read<uint8_t>();
    e.slots = reader.Read<uint8_t>();
    reader.ReadSpan(1);
    ReadArray(reader, e.addAttId);
    ReadArray(reader, e.addAtt);
    e.drills = reader.Read<uint8_t>();
    reader.ReadSpan(1);
    ReadArray(reader, e.gemId);
    ReadArray(reader, e.gemAtt1);
    ReadArray(reader, e.gemAtt2);
    e.enchantId = reader.Read<uint16_t>();
    e.enchantValue = reader.Read<int32_t>();
    e.luck = reader.Read<uint16_t>();
    e.skillRandom = reader.Read<uint16_t>();
    ReadArray(reader, e.skill1);
    ReadArray(reader, e.skill2);
}

// The server record's fields into `item`, its kind from the item table; the reader over its block.
WireReader CopyPlain(const ITEM_INFO& info, PlainItem& item)
{
    item.guid = info.guid;
    item.id = info.id;
    item.name = info.name;
    item.site = info.site;
    item.amount = info.amount;
    item.container = info.container;
    const auto row = itemDataPool::Instance().Get(info.id);
    item.kind = row != nullptr ? row->Type : 0;
    return WireReader(std::span<const uint8_t>(info.ext_data.data(), info.ext_len));
}

void BM_ItemAddList_Baseline(benchmark::State& state)
{
    AddRows();
    const ItemAddListNtf::Ptr notice = FullBag();
    std::vector<PlainItem> slots(kItems);
    for (auto _ : state)
    {
        for (const auto& info : notice->info)
        {
            PlainItem& item = slots[info->site];
            WireReader reader = CopyPlain(*info, item);
            if (item.kind == 1)
            {
                DecodeEquip(reader, item.equip);
            }
            else if (item.kind == 2 || item.kind == 3)
            {
                item.pair.att1 = reader.Read<int32_t>();
                item.pair.att2 = reader.Read<int32_t>();
            }
        }
        benchmark::DoNotOptimize(slots.data());
        benchmark::ClobberMemory();
        for (PlainItem& item : slots)
        {
            item.guid = 0;
            item.name.clear();
        }
    }
    itemDataPool::Instance().Clear();
    item_consumableDataPool::Instance().Clear();
}
BENCHMARK(BM_ItemAddList_Baseline);

// What the item records' design asks at the least, written by hand: each item a shared record holding
// its own copy of the server record and, by kind, a shared extension record, filed under its GUID in a
// hash map and in its slot; the records are dropped again between runs. Beside the plain baseline it
// shows how much of the manager's ratio the shared records themselves cost.
struct SharedItem
{
    PlainItem copy;
    std::shared_ptr<PlainEquip> equip;
    std::shared_ptr<PlainPair> pair;
};

void BM_ItemAddList_SharedRecords(benchmark::State& state)
{
    AddRows();
    const ItemAddListNtf::Ptr notice = FullBag();
    std::vector<std::shared_ptr<SharedItem>> slots(kItems);
    std::unordered_map<uint64_t, std::shared_ptr<SharedItem>> byGuid;
    byGuid.reserve(kItems);
    for (auto _ : state)
    {
        for (const auto& info : notice->info)
        {
            auto record = std::make_shared<SharedItem>();
            PlainItem& item = record->copy;
            WireReader reader = CopyPlain(*info, item);
            if (item.kind == 1)
            {
                record->equip = std::make_shared<PlainEquip>();
                DecodeEquip(reader, *record->equip);
            }
            else if (item.kind == 2 || item.kind == 3)
            {
                record->pair = std::make_shared<PlainPair>();
                record->pair->att1 = reader.Read<int32_t>();
                record->pair->att2 = reader.Read<int32_t>();
            }
            byGuid.emplace(item.guid, record);
            slots[info->site] = std::move(record);
        }
        benchmark::DoNotOptimize(slots.data());
        benchmark::ClobberMemory();
        byGuid.clear();
        std::fill(slots.begin(), slots.end(), nullptr);
    }
    itemDataPool::Instance().Clear();
    item_consumableDataPool::Instance().Clear();
}
BENCHMARK(BM_ItemAddList_SharedRecords);

} // namespace
