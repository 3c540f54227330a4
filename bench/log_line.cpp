// What escaping costs a log line: a typical message (a name, Chinese text, numbers) appended with its
// control characters escaped, against appending the same bytes as they are.
#include "framework/text/LogText.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

namespace
{

constexpr std::string_view kMessage = "RoleName: 4294967301 plate 天下第一剑客 (level 42, map 1001 at 35,17) "
                                      "entered the world; 点击人物：Sample";

void BM_EscapedLine(benchmark::State& state)
{
    std::string out;
    out.reserve(1024);
    for (auto _ : state)
    {
        out.clear();
        CorvaFramework::AppendEscapedLine(out, kMessage);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMessage.size()));
}
BENCHMARK(BM_EscapedLine);

void BM_EscapedLine_Baseline(benchmark::State& state)
{
    std::string out;
    out.reserve(1024);
    for (auto _ : state)
    {
        out.clear();
        out.append(kMessage);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kMessage.size()));
}
BENCHMARK(BM_EscapedLine_Baseline);

} // namespace
