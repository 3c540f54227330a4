// The process's resident memory a few frames after a fight of 256 fighters is left, against the same run
// without the fight: the same world, the same frames. Each run is a child process of its own, so that
// neither inherits the other's heap; the figure is the counter resident_MB (the time is the run's).
//
// The fighters come in over the loopback game server, two to a site on both sides, each with its role,
// model and plates; one idle second of the fight goes by before the server ends it.
#include "game/fight/FightDataManager.h"
#include "protocol/messages/ClientGSMessages.h"
#include "tests/game/fight/WholeFightSupport.h"

#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kFighters = 256;
constexpr int kWorldFrames = 64;
constexpr int kFightFrames = 32;
// Frames after the fight's end, before the figure is read.
constexpr int kAfterFrames = 8;

// VmRSS of /proc/self/status in kB; none where it cannot be read.
std::optional<int64_t> ResidentKb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
    {
        if (key == "VmRSS:")
        {
            int64_t kb = 0;
            if (status >> kb)
            {
                return kb;
            }
            return std::nullopt;
        }
        status.ignore(1 << 12, '\n');
    }
    return std::nullopt;
}

class FightMemory final : public WholeFightTesting::WholeFightFixture
{
public:
    // The resident memory at the end of the run in kB, or -1 when a step failed.
    int64_t Run(bool withFight)
    {
        SetUp();
        if (::testing::Test::HasFatalFailure())
        {
            return -1;
        }
        Sites();
        StepFrames(kWorldFrames);
        if (withFight && !Fight())
        {
            return -1;
        }
        // The fixture's capture keeps every line of the run in memory, which the client does not (it keeps
        // at most log.cache.max.bytes of the newest): let go before the idle frames, so that the lines the
        // fight wrote (its plates find no pictures here) do not pin the freed heap between them.
        log.Clear();
        // The frames the fight took, idle, so that both runs go through as many.
        StepFrames(withFight ? kAfterFrames : kFightFrames + kAfterFrames);
        return ResidentKb().value_or(-1);
    }

private:
    void TestBody() override {}

    void StepFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            Step();
        }
    }

    // Every site of both sides, each apart.
    static void Sites()
    {
        for (int32_t id : {1, 2})
        {
            std::vector<FightSessionTesting::SitePlace> places;
            for (int32_t site = 1; site <= 55; ++site)
            {
                places.push_back({site, 300 * id + 2 * site, 120 * id + site});
                places.push_back({site + 100, 300 * id + 2 * site + 1, 120 * id + site + 60});
            }
            FightSessionTesting::AddLineup(id, places);
        }
        CorvaGame::RoleLineupManager::Instance().Clear();
    }

    bool Fight()
    {
        std::vector<std::pair<uint64_t, uint16_t>> fighters;
        for (int i = 0; i < kFighters; ++i)
        {
            fighters.emplace_back(FightSessionTesting::SelfGuid + static_cast<uint64_t>(i),
                                  static_cast<uint16_t>(i + 1));
        }
        if (!EnterAt(fighters))
        {
            return false;
        }
        StepFrames(kFightFrames);
        auto end = NetworkProtocol::FightEndNtf::Create();
        end->result = 1;
        return Receive(*end, [] { return !Session().IsFighting(); });
    }

    // Fighter i at site i % 55 + 1 on our side for the first half, at 101 + i % 55 on theirs for the rest.
    bool EnterAt(const std::vector<std::pair<uint64_t, uint16_t>>& fighters)
    {
        if (!Begin(1))
        {
            return false;
        }
        auto notice = NetworkProtocol::FightFighterNtf::Create();
        for (size_t i = 0; i < fighters.size(); ++i)
        {
            const auto site = static_cast<uint16_t>((i < fighters.size() / 2 ? 1 : 101) + i % 55);
            notice->fighters.push_back(FightSessionTesting::Fighter(
                fighters[i].first, fighters[i].second, site, "F" + std::to_string(fighters[i].second)));
        }
        notice->size = static_cast<uint16_t>(notice->fighters.size());
        const size_t count = fighters.size();
        return Receive(*notice,
                       [count] { return static_cast<size_t>(Session().FightersData().Count()) == count; });
    }
};

// Runs one measurement in a child process; the resident memory in kB, or -1.
int64_t MeasureInChild(bool withFight)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
    {
        return -1;
    }
    const pid_t child = fork();
    if (child == 0)
    {
        close(pipeEnds[0]);
        int64_t kb = -1;
        {
            FightMemory run;
            kb = run.Run(withFight);
            // The child leaves without tearing down: the figure is taken, and the parent reports it.
            if (write(pipeEnds[1], &kb, sizeof kb) != static_cast<ssize_t>(sizeof kb))
            {
                _exit(1);
            }
            _exit(0);
        }
    }
    close(pipeEnds[1]);
    int64_t kb = -1;
    if (child < 0 || read(pipeEnds[0], &kb, sizeof kb) != static_cast<ssize_t>(sizeof kb))
    {
        kb = -1;
    }
    close(pipeEnds[0]);
    if (child > 0)
    {
        int status = 0;
        waitpid(child, &status, 0);
    }
    return kb;
}

void Report(benchmark::State& state, bool withFight)
{
    int64_t kb = -1;
    for (auto _ : state)
    {
        kb = MeasureInChild(withFight);
    }
    if (kb < 0)
    {
        state.SkipWithError("the run failed or its resident memory could not be read");
        return;
    }
    state.counters["resident_MB"] = static_cast<double>(kb) / 1024.0;
}

void BM_ResidentAfterBigFight(benchmark::State& state)
{
    Report(state, true);
}
BENCHMARK(BM_ResidentAfterBigFight)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ResidentAfterBigFight_Baseline(benchmark::State& state)
{
    Report(state, false);
}
BENCHMARK(BM_ResidentAfterBigFight_Baseline)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
