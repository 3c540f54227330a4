// Loading a 10,000-row generated table (function_open: integers of four widths and three strings) in
// each form, against its natural baseline in the same run:
//   XML            against pugixml parsing the same file alone;
//   binary         (enciphered, version header, row lengths) against deciphering the same bytes and
//                  copying them once;
//   keyed bytes    and text lines, against deciphering (and for the text form unzipping) alone.
// The peak memory of a binary load (every byte allocated above what was live before it, the file's
// copies included) is set against the decoded rows' own size (the row objects and their strings'
// heap); both are reported as manual times so that the ratio script compares them.
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "framework/config/TableArchive.h"
#include "framework/crypto/TableCipher.h"
#include "framework/log/CDebug.h"
#include "framework/serialization/ObjectBytesFile.h"
#include "platform/engine/Engine.h"
#include "tables/engine/TableRegistry.h"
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

function_openDataPool& Pool()
{
    return function_openDataPool::Instance();
}

// A table as designers fill it: short names and tips, some empty texts.
void Fill()
{
    Pool().Clear();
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
        Pool().Add(row->Id, row);
    }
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

const Files& TheFiles()
{
    static const Files files = []
    {
        Ready();
        Fill();
        const auto folder = std::filesystem::temp_directory_path() / "corva-bench-table-rows" / "files";
        std::filesystem::create_directories(folder);
        Files f;
        Pool().ToXml((folder / "function_open.xml").string());
        Pool().ToBinaryFile((folder / "function_open.png").string());
        Pool().ToBinaryExFile((folder / "function_open.ex").string());
        Pool().ToStringFile((folder / "function_open.mcs").string());
        const auto xml = ReadFile(folder / "function_open.xml");
        f.xml.assign(xml.begin(), xml.end());
        f.binary = ReadFile(folder / "function_open.png");
        f.keyed = ReadFile(folder / "function_open.ex");
        f.text = ReadFile(folder / "function_open.mcs");
        Pool().Clear();
        return f;
    }();
    return files;
}

void Fresh(benchmark::State& state)
{
    state.PauseTiming();
    Pool().Clear();
    state.ResumeTiming();
}

void Check(benchmark::State& state)
{
    if (Pool().Count() != kRows)
        state.SkipWithError("rows missing");
}

void BM_TableRowsXml(benchmark::State& state)
{
    const std::string& xml = TheFiles().xml;
    for (auto _ : state)
    {
        Fresh(state);
        benchmark::DoNotOptimize(Pool().FromXml(xml, false));
        Check(state);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_TableRowsXml)->Unit(benchmark::kMillisecond);

void BM_TableRowsXml_Baseline(benchmark::State& state)
{
    const std::string& xml = TheFiles().xml;
    for (auto _ : state)
    {
        pugi::xml_document document;
        benchmark::DoNotOptimize(
            document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_TableRowsXml_Baseline)->Unit(benchmark::kMillisecond);

void BM_TableRowsBinary(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles().binary;
    for (auto _ : state)
    {
        Fresh(state);
        benchmark::DoNotOptimize(Pool().FromBytes(bytes, "", false));
        Check(state);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TableRowsBinary)->Unit(benchmark::kMillisecond);

// Deciphering the same bytes and copying the plain bytes once.
void BM_TableRowsBinary_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles().binary;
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
BENCHMARK(BM_TableRowsBinary_Baseline)->Unit(benchmark::kMillisecond);

void BM_TableRowsKeyed(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles().keyed;
    for (auto _ : state)
    {
        Fresh(state);
        benchmark::DoNotOptimize(Pool().FromBytesEx(bytes, "", false));
        Check(state);
    }
}
BENCHMARK(BM_TableRowsKeyed)->Unit(benchmark::kMillisecond);

void BM_TableRowsKeyed_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles().keyed;
    for (auto _ : state)
        benchmark::DoNotOptimize(TableCipher::Decrypt(bytes));
}
BENCHMARK(BM_TableRowsKeyed_Baseline)->Unit(benchmark::kMillisecond);

void BM_TableRowsText(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles().text;
    for (auto _ : state)
    {
        Fresh(state);
        benchmark::DoNotOptimize(Pool().FromStringFileByDatas(bytes, false));
        Check(state);
    }
}
BENCHMARK(BM_TableRowsText)->Unit(benchmark::kMillisecond);

void BM_TableRowsText_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = TheFiles().text;
    for (auto _ : state)
    {
        const auto zipped = TableCipher::Decrypt(bytes);
        std::string error;
        benchmark::DoNotOptimize(TableArchive::UnZipBytes(*zipped, error));
    }
}
BENCHMARK(BM_TableRowsText_Baseline)->Unit(benchmark::kMillisecond);

// The decoded rows' own size: each row object and its strings' heap.
int64_t RowsOwnSize()
{
    int64_t size = 0;
    for (const auto& entry : Pool().Data())
    {
        const function_open& row = *entry.second;
        size += static_cast<int64_t>(sizeof(function_open));
        for (const std::string* text : {&row.Name, &row.Tips, &row.LockedTips})
            if (text->capacity() > std::string().capacity())
                size += static_cast<int64_t>(text->capacity() + 1);
    }
    return size;
}

// Peak bytes of one load above what was live before it; times are bytes / 1e9 so that the ratio
// script sets the two against each other.
void PeakOfLoad(benchmark::State& state, bool rowsOnly)
{
    const std::vector<uint8_t>& bytes = TheFiles().binary;
    for (auto _ : state)
    {
        Pool().Clear();
        const int64_t before = g_live.load();
        g_peak.store(before);
        g_counting = true;
        Pool().FromBytes(bytes, "", false);
        g_counting = false;
        const int64_t peak = g_peak.load() - before;
        Check(state);
        state.SetIterationTime(static_cast<double>(rowsOnly ? RowsOwnSize() : peak) * 1e-9);
        state.counters["bytes"] = static_cast<double>(rowsOnly ? RowsOwnSize() : peak);
    }
}

void BM_TableRowsPeakMemory(benchmark::State& state)
{
    PeakOfLoad(state, false);
}
BENCHMARK(BM_TableRowsPeakMemory)->UseManualTime()->Iterations(3);

void BM_TableRowsPeakMemory_Baseline(benchmark::State& state)
{
    PeakOfLoad(state, true);
}
BENCHMARK(BM_TableRowsPeakMemory_Baseline)->UseManualTime()->Iterations(3);

} // namespace
