// An item list applied by the item manager, at a full bag (180 items: 60 equipment pieces with their
// 134-byte blocks, 60 consumables and 60 materials with their 8-byte blocks) and at 10,000 items, of which
// all past the bag's 180 slots wait in its substitute map: each record copied, its extension decoded by its
// kind from the item table, put into its slot or the substitute map, the refresh queued. Only the add is
// timed. The hand-back (the containers' records returned to their pools, as when the player leaves the
// game) is untimed there and timed on its own in BM_ItemHandBack, so the add reuses the spares of the
// hand-back before it as a bag refilled after re-entering the game does.
//
// Baselines, each timed the same way:
// - BM_ItemAddList_SharedRecords: what the item records' design asks at the least, by hand: each item a
//   shared record holding its own copy of the server record (extension bytes included) and, by kind, a
//   shared extension record, filed under its GUID in a hash map and in its slot, or in a substitute map
//   when the slot is out of range or taken. The records are dropped between runs, untimed; the goal row.
// - BM_ItemAddList_Baseline: the same blocks decoded by hand into a plain slot array, no shared records,
//   nothing allocated per item: the floor, shown without goal.
// - BM_ItemHandBack_SharedRecords: the hand-written clear of those shared records and maps, beside the
//   manager's hand-back, shown without goal.
#include "framework/net/WireReader.h"
#include "game/item/ItemDataManager.h"
#include "game/item/ItemPools.h"
#include "platform/engine/Engine.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tables/items.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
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

using Clock = std::chrono::steady_clock;

constexpr int kBagSlots = 180; // the item manager's bag size
constexpr int kTemplates = 180;
constexpr uint16_t kEquipBase = 1000;
constexpr uint16_t kConsumableBase = 2000;
constexpr uint16_t kMaterialBase = 3000;

// Items cycle through 180 templates, a third of each kind.
uint16_t TemplateOf(int i)
{
    const int t = i % kTemplates;
    const int kind = t % 3;
    const uint16_t base = kind == 0 ? kEquipBase : kind == 1 ? kConsumableBase : kMaterialBase;
    return static_cast<uint16_t>(base + t / 3);
}

void AddRows()
{
    for (int i = 0; i < kTemplates; ++i)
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

void DropRows()
{
    itemDataPool::Instance().Clear();
    item_consumableDataPool::Instance().Clear();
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

// `count` bag items at slots 0 to count - 1, in lists of a full bag each (a list counts its items in one
// byte); those past the bag's slots go to its substitute map.
std::vector<ItemAddListNtf::Ptr> ItemLists(int count)
{
    std::vector<ItemAddListNtf::Ptr> lists;
    for (int first = 0; first < count; first += kBagSlots)
    {
        auto notice = ItemAddListNtf::Create();
        notice->update = 2;
        const int last = std::min(count, first + kBagSlots);
        notice->num = static_cast<uint8_t>(last - first);
        for (int i = first; i < last; ++i)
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
        lists.push_back(std::move(notice));
    }
    return lists;
}

double Seconds(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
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

// The item manager over a quiet engine with the item table loaded, and the list it is given.
class ManagerRun
{
public:
    explicit ManagerRun(int count)
        : m_folder(std::filesystem::temp_directory_path() / "corva-bench-item-list"),
          m_engine(QuietEngine(m_folder)), m_lists(FreshTables(count)), m_items(ItemDataManager::Instance()),
          m_count(count)
    {
    }

    ManagerRun(const ManagerRun&) = delete;
    ManagerRun& operator=(const ManagerRun&) = delete;

    ~ManagerRun()
    {
        ItemDataManager::ResetInstanceForTests();
        DropRows();
        CorvaGame::ItemPools::ResetState();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }

    void Add()
    {
        for (const auto& list : m_lists)
        {
            benchmark::DoNotOptimize(m_items.ItemAddListNtfRecv(*list));
        }
    }

    // The records go back to their pools as when the player leaves the game; the emptied bag stays, as a
    // new one would only log its missing size attribute again.
    void HandBack()
    {
        m_filled = m_items.GetBag(container_type::container_type_bag)->getItemCount();
        for (const auto& [type, bag] : m_items.allBag)
        {
            bag->Clean();
            bag->BagData.Clear();
            bag->substituteBag.Clear();
            std::fill(bag->BagKeyNameIndexList.begin(), bag->BagKeyNameIndexList.end(), 0);
        }
        m_items.waitForSendList.clear();
    }

    void Check(benchmark::State& state) const
    {
        if (m_filled != m_count)
        {
            state.SkipWithError("the bag did not take every item");
        }
    }

private:
    // New pools and the item table, then the list.
    static std::vector<ItemAddListNtf::Ptr> FreshTables(int count)
    {
        CorvaGame::ItemPools::ResetState();
        AddRows();
        return ItemLists(count);
    }

    std::filesystem::path m_folder;
    Platform::Engine::EngineInstance m_engine;
    std::vector<ItemAddListNtf::Ptr> m_lists;
    ItemDataManager& m_items;
    int m_count;
    int32_t m_filled = 0;
};

void BM_ItemAddList(benchmark::State& state)
{
    ManagerRun run(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        const auto start = Clock::now();
        run.Add();
        state.SetIterationTime(Seconds(start));
        run.HandBack();
    }
    run.Check(state);
}
BENCHMARK(BM_ItemAddList)->Arg(kBagSlots)->Arg(10000)->UseManualTime();

void BM_ItemHandBack(benchmark::State& state)
{
    ManagerRun run(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        run.Add();
        const auto start = Clock::now();
        run.HandBack();
        state.SetIterationTime(Seconds(start));
    }
    run.Check(state);
}
BENCHMARK(BM_ItemHandBack)->Arg(kBagSlots)->Arg(10000)->UseManualTime();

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

void DecodeInto(const ITEM_INFO& info, PlainItem& item)
{
    WireReader reader = CopyPlain(info, item);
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

void BM_ItemAddList_Baseline(benchmark::State& state)
{
    AddRows();
    const int count = static_cast<int>(state.range(0));
    const std::vector<ItemAddListNtf::Ptr> lists = ItemLists(count);
    std::vector<PlainItem> slots(static_cast<size_t>(count));
    for (auto _ : state)
    {
        const auto start = Clock::now();
        for (const auto& list : lists)
        {
            for (const auto& info : list->info)
            {
                DecodeInto(*info, slots[info->site]);
            }
        }
        benchmark::DoNotOptimize(slots.data());
        benchmark::ClobberMemory();
        state.SetIterationTime(Seconds(start));
        for (PlainItem& item : slots)
        {
            item.guid = 0;
            item.name.clear();
        }
    }
    DropRows();
}
BENCHMARK(BM_ItemAddList_Baseline)->Arg(kBagSlots)->Arg(10000)->UseManualTime();

struct SharedItem
{
    PlainItem copy;
    std::vector<uint8_t> ext; // the record's own copy of the block, as the manager's copy keeps it
    std::shared_ptr<PlainEquip> equip;
    std::shared_ptr<PlainPair> pair;
};

// The shared records by hand: a GUID map of every record, the bag's slots and its substitute map.
class SharedRecords
{
public:
    explicit SharedRecords(int count) : m_lists(WithRows(count)), m_slots(kBagSlots), m_count(count)
    {
        m_byGuid.reserve(static_cast<size_t>(count));
        m_substitutes.reserve(static_cast<size_t>(count));
    }

    SharedRecords(const SharedRecords&) = delete;
    SharedRecords& operator=(const SharedRecords&) = delete;
    ~SharedRecords() { DropRows(); }

    void Add()
    {
        for (const auto& list : m_lists)
        {
            for (const auto& info : list->info)
            {
                auto record = std::make_shared<SharedItem>();
                DecodeShared(*info, *record);
                const uint64_t guid = record->copy.guid;
                const uint16_t site = info->site;
                if (site < m_slots.size() && m_slots[site] == nullptr)
                {
                    m_slots[site] = record;
                }
                else
                {
                    m_substitutes.insert_or_assign(guid, record);
                }
                m_byGuid.insert_or_assign(guid, std::move(record));
            }
        }
        benchmark::DoNotOptimize(m_slots.data());
        benchmark::ClobberMemory();
    }

    void Drop()
    {
        m_filled = static_cast<int>(m_byGuid.size());
        m_byGuid.clear();
        m_substitutes.clear();
        std::fill(m_slots.begin(), m_slots.end(), nullptr);
        benchmark::ClobberMemory();
    }

    void Check(benchmark::State& state) const
    {
        if (m_filled != m_count)
        {
            state.SkipWithError("the records did not take every item");
        }
    }

private:
    static std::vector<ItemAddListNtf::Ptr> WithRows(int count)
    {
        AddRows();
        return ItemLists(count);
    }

    static void DecodeShared(const ITEM_INFO& info, SharedItem& record)
    {
        PlainItem& item = record.copy;
        WireReader reader = CopyPlain(info, item);
        record.ext.assign(info.ext_data.begin(), info.ext_data.begin() + info.ext_len);
        if (item.kind == 1)
        {
            record.equip = std::make_shared<PlainEquip>();
            DecodeEquip(reader, *record.equip);
        }
        else if (item.kind == 2 || item.kind == 3)
        {
            record.pair = std::make_shared<PlainPair>();
            record.pair->att1 = reader.Read<int32_t>();
            record.pair->att2 = reader.Read<int32_t>();
        }
    }

    std::vector<ItemAddListNtf::Ptr> m_lists;
    std::vector<std::shared_ptr<SharedItem>> m_slots;
    std::unordered_map<uint64_t, std::shared_ptr<SharedItem>> m_byGuid;
    std::unordered_map<uint64_t, std::shared_ptr<SharedItem>> m_substitutes;
    int m_count;
    int m_filled = 0;
};

void BM_ItemAddList_SharedRecords(benchmark::State& state)
{
    SharedRecords records(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        const auto start = Clock::now();
        records.Add();
        state.SetIterationTime(Seconds(start));
        records.Drop();
    }
    records.Check(state);
}
BENCHMARK(BM_ItemAddList_SharedRecords)->Arg(kBagSlots)->Arg(10000)->UseManualTime();

void BM_ItemHandBack_SharedRecords(benchmark::State& state)
{
    SharedRecords records(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        records.Add();
        const auto start = Clock::now();
        records.Drop();
        state.SetIterationTime(Seconds(start));
    }
    records.Check(state);
}
BENCHMARK(BM_ItemHandBack_SharedRecords)->Arg(kBagSlots)->Arg(10000)->UseManualTime();

} // namespace
