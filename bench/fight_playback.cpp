// Ten bouts of fight playback at 1/32 s frames, on the session's own decoder over the loopback game server:
// in each bout five of ours, one after another, walk out to one of theirs, strike with a critical damage
// number and walk back; frames run until the bout is shown.
//
// The baseline is the same fight idle: the same fighters, models and plates, no bout playing, for as many
// frames as the ten bouts took. A playing frame adds only a handful of timed actions and pooled numbers
// and effects, so the ratio shows per-frame allocation or lookups by name.
#include "game/fight/FightDataManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/FightScriptBuilder.h"
#include "tests/game/fight/WholeFightSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kBouts = 10;
constexpr int kPairs = 5;

class FightBench final : public WholeFightTesting::WholeFightFixture
{
public:
    bool Open()
    {
        SetUp();
        if (::testing::Test::HasFatalFailure())
        {
            return false;
        }
        WholeFightTesting::SmallBoutRows();
        std::vector<std::pair<uint64_t, uint16_t>> fighters;
        std::string text = "start\n";
        for (uint16_t i = 0; i < kPairs; ++i)
        {
            fighters.emplace_back(FightSessionTesting::SelfGuid + 10 * i, static_cast<uint16_t>(1 + i));
            fighters.emplace_back(FightSessionTesting::SelfGuid + 10 * i + 5, static_cast<uint16_t>(101 + i));
            const std::string target = std::to_string(101 + i);
            text += "do fighter=" + std::to_string(1 + i) + " skill=1 normal=1 targets=" + target + "\n" +
                    "critical target=" + target + " type=1\nhp target=" + target + " num=3 type=2\n" +
                    "last target=" + target + "\nend\nstart\n";
        }
        text += "end\n";
        m_Script = FightScriptTesting::FightScriptBuilder::Build(text);
        return Enter(fighters);
    }
    void Close() { TearDown(); }

    // Plays the ten bouts; answers the frames they took, or -1 when a bout did not end.
    int PlayBouts()
    {
        int frames = 0;
        for (int i = 0; i < kBouts; ++i)
        {
            auto turn = NetworkProtocol::FightBoutNtf::Create();
            turn->bout = static_cast<uint16_t>(++m_Bout);
            turn->count_down = 30;
            Session().OnBoutReady(*turn);
            auto data = NetworkProtocol::FightDataNtf::Create();
            data->buf = m_Script;
            data->size = static_cast<int32_t>(m_Script.size());
            Session().OnBoutData(*data);
            for (int guard = 0; Session().IsPerforming; ++guard)
            {
                if (guard == 5000)
                {
                    return -1;
                }
                Step();
                ++frames;
            }
        }
        return frames;
    }
    void Frame() { Step(); }

private:
    void TestBody() override {}

    std::vector<uint8_t> m_Script;
    int m_Bout = 0;
};

void BM_FightPlayback(benchmark::State& state)
{
    FightBench fight;
    if (!fight.Open() || fight.PlayBouts() < 0)
    {
        state.SkipWithError("the fight did not start or a bout did not end");
        fight.Close();
        return;
    }
    int64_t frames = 0;
    for (auto _ : state)
    {
        const int played = fight.PlayBouts();
        if (played < 0)
        {
            state.SkipWithError("a bout did not end");
            break;
        }
        frames += played;
    }
    state.counters["frames_per_iteration"] =
        static_cast<double>(frames) / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    fight.Close();
}
BENCHMARK(BM_FightPlayback)->Unit(benchmark::kMillisecond);

void BM_FightPlayback_Baseline(benchmark::State& state)
{
    FightBench fight;
    // The count of a second run: the first one warms the pools, as the playback's warm-up does.
    const int frames = fight.Open() && fight.PlayBouts() >= 0 ? fight.PlayBouts() : -1;
    if (frames < 0)
    {
        state.SkipWithError("the fight did not start or a bout did not end");
        fight.Close();
        return;
    }
    for (auto _ : state)
    {
        for (int i = 0; i < frames; ++i)
        {
            fight.Frame();
        }
    }
    state.counters["frames_per_iteration"] = frames;
    fight.Close();
}
BENCHMARK(BM_FightPlayback_Baseline)->Unit(benchmark::kMillisecond);

} // namespace
