// How fast the game runs a race with nobody watching: simulated seconds of racing per
// second of processor time, the race's loading included. Speed is only ever measured
// here, never asserted by a test.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "harness/PracticeRun.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace {

/// s of game time after which a race that has not finished counts as stuck.
constexpr double TIME_LIMIT = 3'600.0;

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

/// Ten AI cars and the player over three laps, from the race's set-up to the last car
/// home, as `vostrel-race --ai 10 --laps 3` runs it.
void ElevenCarRace(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    platform::Log::SetEcho(false);
    PracticeRun::Options options;
    options.track = GameConstants::Tracks::CushinPushin;
    options.car = GameConstants::CarTypes::WingedCar;
    options.level = GameConstants::AIDifficulty::Medium;
    options.aiCars = 10;
    options.laps = 3;
    options.seed = 1;
    double raced = 0.0;
    double spent = 0.0;
    for (auto _ : state) {
        const double cpuStart = CpuSeconds();
        PracticeRun run(options);
        const std::vector<KALDCarControllerAI*> drivers = run.GetWorld().FindAll<KALDCarControllerAI>();
        run.RunToTheStart();
        const double start = run.Now();
        const auto allFinished = [&] {
            for (const KALDCarControllerAI* driver : drivers)
                if (!driver->GetEndRace()) return false;
            return true;
        };
        while (!allFinished() && run.Now() - start < TIME_LIMIT) run.Frame();
        spent += CpuSeconds() - cpuStart;
        raced += run.Now() - start;
        if (!allFinished()) state.SkipWithError("the race did not finish");
    }
    state.counters["sim_seconds"] = benchmark::Counter(raced / static_cast<double>(state.iterations()));
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(spent > 0.0 ? raced / spent : 0.0);
}

}  // namespace

BENCHMARK(ElevenCarRace)->Unit(benchmark::kSecond)->Iterations(3);

BENCHMARK_MAIN();
