#include "platform/runtime/NumberText.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <random>
#include <string>
#include <vector>

namespace
{

std::vector<float> SampleFloats()
{
    std::mt19937 random(12345);
    std::uniform_real_distribution<float> small(-1000.0f, 1000.0f);
    std::uniform_real_distribution<float> exponent(-12.0f, 12.0f);
    std::vector<float> values;
    values.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        values.push_back(i % 4 == 0 ? std::pow(10.0f, exponent(random)) : small(random));
    return values;
}

void BM_FormatSingle(benchmark::State& state)
{
    const std::vector<float> values = SampleFloats();
    std::string out;
    for (auto _ : state)
    {
        for (float value : values)
        {
            out.clear();
            Platform::Runtime::AppendNumber(out, value);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_FormatSingle);

void BM_FormatSingle_Baseline(benchmark::State& state)
{
    const std::vector<float> values = SampleFloats();
    std::string out;
    for (auto _ : state)
    {
        for (float value : values)
        {
            char buffer[32];
            // The runtime's single-precision text: general format, 7 significant digits.
            const auto written =
                std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7);
            out.assign(buffer, written.ptr);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(values.size()));
}
BENCHMARK(BM_FormatSingle_Baseline);

} // namespace
