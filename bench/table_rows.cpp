// Loading a 10,000-row generated table (argument 0: function_open, integers of four widths and three
// strings; argument 1: item_equip, the widest game table) in each form, against its natural baseline in the same run:
//   XML            the file's bytes as the configuration manager reads them, against pugixml parsing the
//                  same bytes alone;
//   binary         (enciphered, version header, row lengths) against the same rows built by hand after
//                  deciphering (the floor), and against deciphering the same bytes and copying them once;
//   keyed bytes    against deciphering alone;
//   text lines     against a reader of the same lines written here, and against deciphering and
//                  unzipping alone.
// The peak memory of a binary load (every byte allocated above what was live before it, the file's
// copies included) is set against the decoded rows' own size (the row objects and their strings'
// heap); both are reported as manual times so that the ratio script compares them.
#include <malloc.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <span>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/config/TableArchive.h"
#include "framework/crypto/TableCipher.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "platform/engine/Engine.h"
#include "tables/engine/TableRegistry.h"
#include "tables/items.h"
#include "tables/world.h"
#include "tests/fixtures/QuietEngine.h"

// ---- Counted allocations ---------------------------------------------------------------------------

namespace
{
// Counted only while a peak is measured, so the timed benchmarks allocate as usual.
std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_live{0};
std::atomic<int64_t> g_peak{0};

void Counted(void* p)
{
    const int64_t live = g_live.fetch_add(static_cast<int64_t>(malloc_usable_size(p))) +
                         static_cast<int64_t>(malloc_usable_size(p));
    int64_t peak = g_peak.load();
    while (live > peak && !g_peak.compare_exchange_weak(peak, live))
    {
    }
}
void* Allocate(size_t size)
{
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    if (g_counting.load(std::memory_order_relaxed))
        Counted(p);
    return p;
}
void Release(void* p) noexcept
{
    if (p != nullptr && g_counting.load(std::memory_order_relaxed))
        g_live.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)));
    std::free(p);
}
} // namespace

void* operator new(size_t size)
{
    return Allocate(size);
}
void* operator new[](size_t size)
{
    return Allocate(size);
}
void operator delete(void* p) noexcept
{
    Release(p);
}
void operator delete[](void* p) noexcept
{
    Release(p);
}
void operator delete(void* p, size_t) noexcept
{
    Release(p);
}
void operator delete[](void* p, size_t) noexcept
{
    Release(p);
}

namespace
{

using namespace CorvaFramework;

constexpr int kRows = 10000;

void Ready()
{
    static const std::unique_ptr<Platform::Engine::EngineInstance> engine = []
    {
        CDebug::UseOutPutFile = false;
        CDebug::SetConsole([](LogKind, const std::string&) {});
        CorvaTables::RegisterTables();
        return CorvaTest::QuietEngine("corva-bench-table-rows");
    }();
}

// A table as designers fill it: short names and tips, some empty texts.
void FillFunctionOpen()
{
    function_openDataPool& pool = function_openDataPool::Instance();
    pool.Clear();
    for (int i = 0; i < kRows; ++i)
    {
        auto row = std::make_shared<function_open>();
        row->Id = static_cast<uint16_t>(i);
        row->Name = "function-" + std::to_string(i * 7919 % 100000);
        row->Level = static_cast<uint16_t>(i % 120);
        row->ResId = 100000000ull + static_cast<uint64_t>(i);
        row->Tips = i % 3 == 0 ? std::string() : "open at level " + std::to_string(i % 120);
        row->LockedTips = i % 2 == 0 ? std::string() : "locked";
        row->Show = static_cast<uint8_t>(i % 2);
        row->Index = static_cast<uint8_t>(i % 50);
        pool.Add(row->Id, row);
    }
}

// The widest game table (156 columns, 20 of them texts): names and a few effects set, the rest 0.
void FillItemEquip()
{
    item_equipDataPool& pool = item_equipDataPool::Instance();
    pool.Clear();
    for (int i = 0; i < kRows; ++i)
    {
        auto row = std::make_shared<item_equip>();
        row->Id = static_cast<uint16_t>(i);
        row->Name = "equip-" + std::to_string(i * 7919 % 100000);
        row->KeyName = "equip_key_" + std::to_string(i);
        row->Type = static_cast<uint8_t>(1 + i % 7);
        row->Model1 = 200000ull + static_cast<uint64_t>(i);
        row->Effect45 = i % 4 == 0 ? std::string() : "fx_enhance_" + std::to_string(i % 45);
        row->EnhanceLv = static_cast<uint16_t>(i % 15);
        row->EnhanceEffectM1 = -static_cast<int64_t>(i);
        row->Extra10 = static_cast<uint32_t>(i);
        pool.Add(row->Id, row);
    }
}

// The decoded rows' own size: each row object and its strings' heap.
template <class Pool> int64_t OwnSizeOf(const Pool& pool)
{
    int64_t size = 0;
    for (const auto& entry : pool.Data())
    {
        size += static_cast<int64_t>(sizeof(*entry.second));
        entry.second->VisitColumns(
            [&](const char*, const char*, const auto& field)
            {
                if constexpr (std::is_base_of_v<std::string, std::decay_t<decltype(field)>>)
                    if (field.capacity() > std::string().capacity())
                        size += static_cast<int64_t>(field.capacity() + 1);
            });
    }
    return size;
}

// The tables measured, by benchmark argument.
struct Subject
{
    const char* name;
    IDataPool& (*pool)();
    void (*fill)();
    int64_t (*ownSize)();
    // Builds the loaded rows again by hand (see BM_TableRowsBinary_Floor); answers the rows built.
    size_t (*buildByHand)();
};

// The rows of `Pool` as plain values, taken once after the files are written.
template <class Row> std::vector<Row>& PlainRowsOf()
{
    static std::vector<Row> rows;
    return rows;
}

template <class Pool, class Row> void KeepPlainRows()
{
    auto& rows = PlainRowsOf<Row>();
    rows.clear();
    for (const auto& entry : Pool::Instance().Data())
        rows.push_back(*entry.second);
}

// What any loader of these rows must do at the least: the row objects in one block with their texts
// copied in (a text above the short-string size takes a heap block of its own), each filed under its key
// in a hash map through a handle sharing the block.
template <class Row> size_t BuildByHand()
{
    const auto& plain = PlainRowsOf<Row>();
    const auto block = std::make_shared<std::vector<Row>>(plain);
    std::unordered_map<decltype(plain[0].Id), std::shared_ptr<Row>> rows;
    rows.reserve(block->size());
    for (Row& row : *block)
        rows.emplace(row.Id, std::shared_ptr<Row>(block, &row));
    benchmark::DoNotOptimize(rows);
    return rows.size();
}
const Subject kSubjects[] = {
    {"function_open", []() -> IDataPool& { return function_openDataPool::Instance(); }, FillFunctionOpen,
     [] { return OwnSizeOf(function_openDataPool::Instance()); }, BuildByHand<function_open>},
    {"item_equip", []() -> IDataPool& { return item_equipDataPool::Instance(); }, FillItemEquip,
     [] { return OwnSizeOf(item_equipDataPool::Instance()); }, BuildByHand<item_equip>},
};

const Subject& SubjectOf(const benchmark::State& state)
{
    return kSubjects[state.range(0)];
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    return ObjectBytes::ReadWholeFile(path.string()).value_or(std::vector<uint8_t>());
}

struct Files
{
    std::string xml;
    std::vector<uint8_t> binary; // enciphered
    std::vector<uint8_t> keyed;  // enciphered
    std::vector<uint8_t> text;   // zipped and enciphered
};

Files WriteFiles(const Subject& subject)
{
    Ready();
    subject.fill();
    const auto folder = std::filesystem::temp_directory_path() / "corva-bench-table-rows" / "files";
    std::filesystem::create_directories(folder);
    const std::string stem = (folder / subject.name).string();
    IDataPool& pool = subject.pool();
    pool.ToXml(stem + ".xml");
    pool.ToBinaryFile(stem + ".png");
    pool.ToBinaryExFile(stem + ".ex");
    pool.ToStringFile(stem + ".mcs");
    Files f;
    const auto xml = ReadFile(stem + ".xml");
    f.xml.assign(xml.begin(), xml.end());
    f.binary = ReadFile(stem + ".png");
    f.keyed = ReadFile(stem + ".ex");
    f.text = ReadFile(stem + ".mcs");
    if (&subject == &kSubjects[0])
        KeepPlainRows<function_openDataPool, function_open>();
    else
        KeepPlainRows<item_equipDataPool, item_equip>();
    pool.Clear();
    return f;
}

const Files& TheFiles(const benchmark::State& state)
{
    static const Files files[] = {WriteFiles(kSubjects[0]), WriteFiles(kSubjects[1])};
    return files[state.range(0)];
}

IDataPool& Pool(const benchmark::State& state)
{
    return SubjectOf(state).pool();
}

void Fresh(benchmark::State& state)
{
    state.PauseTiming();
    Pool(state).Clear();
    state.ResumeTiming();
}

void Check(benchmark::State& state)
{
    if (Pool(state).Count() != kRows)
        state.SkipWithError("rows missing");
}

void BM_TableRowsXml(benchmark::State& state)
{
    const std::string& xml = TheFiles(state).xml;
    for (auto _ : state)
    {
        Fresh(state);
        benchmark::DoNotOptimize(Pool(state).FromXmlBytes(
            std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()), false));
        Check(state);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_TableRowsXml)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TableRowsXml_Baseline(benchmark::State& state)
{
    const std::string& xml = TheFiles(state).xml;
    for (auto _ : state)
    {
        pugi::xml_document document;
        benchmark::DoNotOptimize(
            document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_TableRowsXml_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TableRowsBinary(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles(state).binary;
    for (auto _ : state)
    {
        Fresh(state);
        benchmark::DoNotOptimize(Pool(state).FromBytes(bytes, "", false));
        Check(state);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TableRowsBinary)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Deciphering the same bytes and copying the plain bytes once.
void BM_TableRowsBinary_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles(state).binary;
    for (auto _ : state)
    {
        const std::optional<std::vector<uint8_t>> plain = TableCipher::Decrypt(bytes);
        std::vector<uint8_t> copy(plain->size());
        std::memcpy(copy.data(), plain->data(), plain->size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TableRowsBinary_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The floor of any binary loader: deciphering as the baseline does, then building the same rows by hand
// from values already decoded (no parsing, no checks). Its ratio to the baseline shows how much of the
// loader's ratio the rows themselves cost.
void BM_TableRowsBinary_Floor(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles(state).binary;
    for (auto _ : state)
    {
        const std::optional<std::vector<uint8_t>> plain = TableCipher::Decrypt(bytes);
        benchmark::DoNotOptimize(plain->data());
        if (SubjectOf(state).buildByHand() != static_cast<size_t>(kRows))
            state.SkipWithError("rows missing");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TableRowsBinary_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TableRowsKeyed(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles(state).keyed;
    for (auto _ : state)
    {
        Fresh(state);
        benchmark::DoNotOptimize(Pool(state).FromBytesEx(bytes, "", false));
        Check(state);
    }
}
BENCHMARK(BM_TableRowsKeyed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TableRowsKeyed_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles(state).keyed;
    for (auto _ : state)
        benchmark::DoNotOptimize(TableCipher::Decrypt(bytes));
}
BENCHMARK(BM_TableRowsKeyed_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TableRowsText(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles(state).text;
    for (auto _ : state)
    {
        Fresh(state);
        benchmark::DoNotOptimize(Pool(state).FromStringFileByDatas(bytes, false));
        Check(state);
    }
}
BENCHMARK(BM_TableRowsText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The text form read by hand: the same lines, each row cut at its top-level commas, every item trimmed
// of its blanks and one pair of parentheses and parsed into its column, the rows built in one block and
// filed as the floor files them. The files hold ASCII texts without carriage returns, so it leaves out
// the form's full-width parentheses and dropped carriage returns.
std::string_view NextLine(std::string_view& rest)
{
    const size_t end = rest.find('\n');
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    return line;
}

std::string_view NextItem(std::string_view& line)
{
    int level = 0;
    size_t i = 0;
    for (; i < line.size(); ++i)
    {
        const char c = line[i];
        if (c == '(')
            ++level;
        else if (c == ')')
            --level;
        else if (c == ',' && level == 0 && i > 0)
            break;
    }
    std::string_view item = line.substr(0, i);
    line.remove_prefix(i < line.size() ? i + 1 : line.size());
    const size_t first = item.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    item = item.substr(first, item.find_last_not_of(' ') + 1 - first);
    const bool wrapped = item.size() >= 2 && item.front() == '(' && item.back() == ')';
    return wrapped ? item.substr(1, item.size() - 2) : item;
}

template <class Row> size_t ReadTextByHand(const std::vector<uint8_t>& bytes)
{
    const auto zipped = TableCipher::Decrypt(bytes);
    std::string error;
    const auto text = TableArchive::UnZipBytes(*zipped, error);
    std::string_view rest(reinterpret_cast<const char*>(text->data()), text->size());
    NextLine(rest); // the version
    const std::string_view countLine = NextLine(rest);
    size_t count = 0;
    std::from_chars(countLine.data(), countLine.data() + countLine.size(), count);
    const auto block = std::make_shared<std::vector<Row>>(count);
    std::unordered_map<decltype(Row::Id), std::shared_ptr<Row>> rows;
    rows.reserve(count);
    for (Row& row : *block)
    {
        NextLine(rest); // the presence line
        std::string_view line = NextLine(rest);
        row.VisitColumns(
            [&](const char*, const char*, auto& field)
            {
                const std::string_view item = NextItem(line);
                using T = std::decay_t<decltype(field)>;
                if constexpr (std::is_base_of_v<std::string, T>)
                    field.assign(item);
                else if (std::from_chars(item.data(), item.data() + item.size(), field).ec != std::errc())
                    field = T{};
            });
        rows.emplace(row.Id, std::shared_ptr<Row>(block, &row));
    }
    benchmark::DoNotOptimize(rows);
    return rows.size();
}

void BM_TableRowsText_ByHand(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles(state).text;
    const bool wide = state.range(0) == 1;
    for (auto _ : state)
    {
        const size_t rows = wide ? ReadTextByHand<item_equip>(bytes) : ReadTextByHand<function_open>(bytes);
        if (rows != static_cast<size_t>(kRows))
            state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_TableRowsText_ByHand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Deciphering and unzipping alone.
void BM_TableRowsText_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles(state).text;
    for (auto _ : state)
    {
        const auto zipped = TableCipher::Decrypt(bytes);
        std::string error;
        benchmark::DoNotOptimize(TableArchive::UnZipBytes(*zipped, error));
    }
}
BENCHMARK(BM_TableRowsText_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Peak bytes of one load above what was live before it; times are bytes / 1e9 so that the ratio
// script sets the two against each other.
void PeakOfLoad(benchmark::State& state, bool rowsOnly)
{
    const std::vector<uint8_t>& bytes = TheFiles(state).binary;
    for (auto _ : state)
    {
        Pool(state).Clear();
        const int64_t before = g_live.load();
        g_peak.store(before);
        g_counting = true;
        Pool(state).FromBytes(bytes, "", false);
        g_counting = false;
        const int64_t peak = g_peak.load() - before;
        Check(state);
        state.SetIterationTime(static_cast<double>(rowsOnly ? SubjectOf(state).ownSize() : peak) * 1e-9);
        state.counters["bytes"] = static_cast<double>(rowsOnly ? SubjectOf(state).ownSize() : peak);
    }
}

void BM_TableRowsPeakMemory(benchmark::State& state)
{
    PeakOfLoad(state, false);
}
BENCHMARK(BM_TableRowsPeakMemory)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3);

void BM_TableRowsPeakMemory_Baseline(benchmark::State& state)
{
    PeakOfLoad(state, true);
}
BENCHMARK(BM_TableRowsPeakMemory_Baseline)->Arg(0)->Arg(1)->UseManualTime()->Iterations(3);

} // namespace
