// Loading a 10,000-row DB table into a keyed pool, from its XML source against parsing the same bytes
// with pugixml alone, from its plain binary form (version header, rows with lengths) against copying
// the same bytes, and from its enciphered form (deciphered, then loaded) against deciphering alone.
// Each pool is made and destroyed outside the timed region.
#include "framework/crypto/TableCipher.h"
#include "framework/log/CDebug.h"
#include "platform/engine/Engine.h"
#include "tests/framework/config/TableTestRows.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace
{

using namespace TableTestRows;

// Row keys are the numbers 0 to 9,999, cast to uint16_t in the binary form. More than 65,536 rows
// would wrap onto keys already used, and the count checks after each load would no longer match.
constexpr int kRows = 10000;

// The engine takes the "Data Version" line of every load; its console stays quiet.
void Ready()
{
    // The static runs its initialiser on the first call only, so the load benchmarks share one
    // engine that lives until the process exits. They call this before their loops, which keeps
    // the start-up out of the timing.
    static const std::unique_ptr<Platform::Engine::EngineInstance> engine = []
    {
        Register();
        CDebug::UseOutPutFile = false;
        Platform::Engine::EngineOptions options;
        const auto root = std::filesystem::temp_directory_path() / "corva-bench-table-load";
        options.persistentDataPath = root / "persistent";
        options.streamingAssetsPath = root / "streaming";
        options.consoleLog = false;
        return std::make_unique<Platform::Engine::EngineInstance>(std::move(options));
    }();
}

// A DB table pool as the generated ones are: identity and key only.
class GearTable : public DictionaryDataPool<uint16_t, PlainGear>
{
public:
    std::string Path() const override { return "../../Config/DB/gear.xml"; }
    std::string HashName() const override { return "-12345"; }
    PathType CfgPathType() const override { return PathType::DB; }

protected:
    uint16_t GetKey(const PlainGear& row) const override { return row.Id; }
};

// Scatters the numbers so that neighbouring rows get unlike names: row 1 gives gear-7919, and row
// 13 gives 102,947, cut to gear-2947. 7919 shares no factor with 100,000, so no two of the rows
// have the same name. The largest product, about 79 million, fits an int.
std::string RowName(int i)
{
    return "gear-" + std::to_string(i * 7919 % 100000);
}

// Built on the first call and kept, so callers fetch it before their timed loop. Row 130, for
// example, has the name gear-29470 and level 10.
const std::string& Xml()
{
    static const std::string xml = []
    {
        std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<root>\n";
        for (int i = 0; i < kRows; ++i)
        {
            text += "  <content Id=\"" + std::to_string(i) + "\" Name=\"" + RowName(i) + "\" Level=\"" +
                    std::to_string(i % 120) + "\" />\n";
        }
        return text + "</root>\n";
    }();
    return xml;
}

// Holds the same ids, names and levels as the XML, so both forms load equal rows. The row count
// written after the header must match the number of records that follow.
const CorvaTest::Bytes& Binary()
{
    static const CorvaTest::Bytes bytes = []
    {
        CorvaTest::ByteBuilder b;
        b.Raw(VersionHeader()).I32(kRows);
        for (int i = 0; i < kRows; ++i)
        {
            b.Raw(Record(GearFrame(static_cast<uint16_t>(i), RowName(i), i % 120), true));
        }
        return b.bytes();
    }();
    return bytes;
}

// An empty pool for the next run; the last one is destroyed outside the timed region.
void Fresh(benchmark::State& state, std::optional<GearTable>& pool)
{
    state.PauseTiming();
    // On the first iteration the optional is empty and this does nothing; later it frees the
    // previous iteration's rows while the timer is stopped.
    pool.reset();
    pool.emplace();
    state.ResumeTiming();
}

void BM_TableLoadXml(benchmark::State& state)
{
    Ready();
    const std::string& xml = Xml();
    std::optional<GearTable> pool;
    for (auto _ : state)
    {
        Fresh(state, pool);
        benchmark::DoNotOptimize(pool->FromXml(xml, false));
        // A load that lost rows would look fast, so a wrong count marks the run as failed instead
        // of reporting its time.
        if (pool->Count() != kRows)
        {
            state.SkipWithError("rows missing");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_TableLoadXml)->Unit(benchmark::kMillisecond);

void BM_TableLoadXml_Baseline(benchmark::State& state)
{
    const std::string& xml = Xml();
    for (auto _ : state)
    {
        // The document is made and destroyed inside the loop, so freeing its tree is part of this
        // time. load_buffer parses a copy of its own, which leaves the shared text intact for the
        // next iteration.
        pugi::xml_document document;
        benchmark::DoNotOptimize(
            document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_TableLoadXml_Baseline)->Unit(benchmark::kMillisecond);

void BM_TableLoadBinary(benchmark::State& state)
{
    Ready();
    const CorvaTest::Bytes& bytes = Binary();
    std::optional<GearTable> pool;
    for (auto _ : state)
    {
        Fresh(state, pool);
        benchmark::DoNotOptimize(pool->FromBytesDecrypt(bytes, "", false));
        if (pool->Count() != kRows)
        {
            state.SkipWithError("rows missing");
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TableLoadBinary)->Unit(benchmark::kMillisecond);

void BM_TableLoadBinary_Baseline(benchmark::State& state)
{
    const CorvaTest::Bytes& bytes = Binary();
    // Allocated and zeroed once before the loop, so that the iterations time the copy and not the
    // allocation.
    std::vector<uint8_t> copy(bytes.size());
    for (auto _ : state)
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        // Nothing reads the copy, so without this pair the compiler could drop the memcpy
        // altogether.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TableLoadBinary_Baseline)->Unit(benchmark::kMillisecond);

const std::vector<uint8_t>& Enciphered()
{
    // Enciphers the very bytes the binary benchmark loads, so the two loads differ by the
    // deciphering step. The first call may also build the binary form, which is why it belongs
    // before the timed loop.
    static const std::vector<uint8_t> bytes = TableCipher::Encrypt(Binary());
    return bytes;
}

void BM_TableLoadEncrypted(benchmark::State& state)
{
    Ready();
    const std::vector<uint8_t>& bytes = Enciphered();
    std::optional<GearTable> pool;
    for (auto _ : state)
    {
        Fresh(state, pool);
        // Runs with the timer on, including the allocation of the plain bytes; the baseline pays
        // for the same.
        const std::optional<std::vector<uint8_t>> plain = TableCipher::Decrypt(bytes);
        // Without plain bytes there is nothing to load, so the run stops here rather than reading
        // an empty optional.
        if (!plain)
        {
            state.SkipWithError("not deciphered");
            break;
        }
        benchmark::DoNotOptimize(pool->FromBytesDecrypt(*plain, "", false));
        if (pool->Count() != kRows)
        {
            state.SkipWithError("rows missing");
        }
    }
    // Counts the enciphered size, as the baseline does, so the two byte rates share one measure.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TableLoadEncrypted)->Unit(benchmark::kMillisecond);

void BM_TableLoadEncrypted_Baseline(benchmark::State& state)
{
    const std::vector<uint8_t>& bytes = Enciphered();
    for (auto _ : state)
    {
        // A new result is allocated and freed in each iteration, as in the full load, so what the
        // load takes beyond this is mostly the building of rows.
        const std::optional<std::vector<uint8_t>> plain = TableCipher::Decrypt(bytes);
        benchmark::DoNotOptimize(plain->data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_TableLoadEncrypted_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
