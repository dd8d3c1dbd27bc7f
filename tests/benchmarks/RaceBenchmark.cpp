// How fast the game runs a race with nobody watching: simulated seconds of racing per
// second of processor time, the race's loading included. Speed is only ever measured
// here, never asserted by a test.
//
// With --drawn it also measures a drawn race (off-screen, in whatever GL the machine has):
// frames per second of drawing, draw calls and triangles per frame, peak memory, and each
// track's build time. These need a GL context and take minutes, so they run only on request.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ai/KALDCarControllerAI.h"
#include "core/util/EnumHelpers.h"
#include "harness/PracticeRun.h"
#include "harness/RaceDrawing.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"

using VOQ::Util::Helpers::EnumHelpers;

namespace {

/// s of game time after which a race that has not finished counts as stuck.
constexpr double TIME_LIMIT = 3'600.0;

double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

/// The drawn race's size, in pixels.
constexpr platform::IVec2 DRAWN_SIZE{1280, 720};

void WithoutDevices() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    platform::Log::SetEcho(false);
}

/// Ten AI cars and the player on the first track over `laps` laps.
PracticeRun::Options ElevenCars(int laps) {
    PracticeRun::Options options;
    options.track = GameConstants::Tracks::CushinPushin;
    options.car = GameConstants::CarTypes::WingedCar;
    options.level = GameConstants::AIDifficulty::Medium;
    options.aiCars = 10;
    options.laps = laps;
    options.seed = 1;
    return options;
}

bool AllFinished(const std::vector<KALDCarControllerAI*>& drivers) {
    for (const KALDCarControllerAI* driver : drivers)
        if (!driver->GetEndRace()) return false;
    return true;
}

/// Ten AI cars and the player over three laps, from the race's set-up to the last car
/// home, as `vostrel-race --ai 10 --laps 3` runs it.
void ElevenCarRace(benchmark::State& state) {
    WithoutDevices();
    const PracticeRun::Options options = ElevenCars(3);
    double raced = 0.0;
    double spent = 0.0;
    for (auto _ : state) {
        const double cpuStart = CpuSeconds();
        PracticeRun run(options);
        const std::vector<KALDCarControllerAI*> drivers = run.GetWorld().FindAll<KALDCarControllerAI>();
        run.RunToTheStart();
        const double start = run.Now();
        while (!AllFinished(drivers) && run.Now() - start < TIME_LIMIT) run.Frame();
        spent += CpuSeconds() - cpuStart;
        raced += run.Now() - start;
        if (!AllFinished(drivers)) state.SkipWithError("the race did not finish");
    }
    state.counters["sim_seconds"] = benchmark::Counter(raced / static_cast<double>(state.iterations()));
    state.counters["sim_s_per_cpu_s"] = benchmark::Counter(spent > 0.0 ? raced / spent : 0.0);
}

/// An off-screen window to draw into, or null with the benchmark skipped where none opens.
std::unique_ptr<RaceDrawing> OpenDrawing(benchmark::State& state) {
    try {
        return std::make_unique<RaceDrawing>(DRAWN_SIZE);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return nullptr;
    }
}

/// The same eleven cars over one lap, every frame drawn at 1280x720 through the race
/// camera with the interface on top, as `vostrel-race --render 1280x720` draws it.
void DrawnRace(benchmark::State& state) {
    WithoutDevices();
    const PracticeRun::Options options = ElevenCars(1);
    for (auto _ : state) {
        std::unique_ptr<RaceDrawing> drawing = OpenDrawing(state);
        if (!drawing) return;
        PracticeRun run(options);
        const std::vector<KALDCarControllerAI*> drivers = run.GetWorld().FindAll<KALDCarControllerAI>();
        run.SetFrameHook([&] { drawing->Draw(run.GetWorld()); });
        run.RunToTheStart();
        const double start = run.Now();
        while (!AllFinished(drivers) && run.Now() - start < TIME_LIMIT) run.Frame();
        if (!AllFinished(drivers)) state.SkipWithError("the race did not finish");
        const RaceDrawing::Figures figures = drawing->Totals();
        state.counters["frames"] = benchmark::Counter(figures.frames);
        state.counters["fps"] = benchmark::Counter(figures.FramesPerSecond());
        state.counters["draw_calls_mean"] = benchmark::Counter(figures.drawCallsMean);
        state.counters["draw_calls_max"] = benchmark::Counter(figures.drawCallsMax);
        state.counters["triangles_mean"] = benchmark::Counter(figures.trianglesMean);
        state.counters["triangles_max"] = benchmark::Counter(figures.trianglesMax);
        run.SetFrameHook({});
    }
    state.counters["peak_rss_mib"] = benchmark::Counter(PeakResidentMiB());
}

/// How long one track takes to build: the loading frame that builds its scene and places
/// the eleven cars on it, with an off-screen window open; then how long its first frame
/// takes to draw, which makes the GPU copies of everything in view.
void TrackBuild(benchmark::State& state, GameConstants::Tracks track) {
    WithoutDevices();
    PracticeRun::Options options = ElevenCars(1);
    options.track = track;
    double wall = 0.0;
    double cpu = 0.0;
    double firstDraw = 0.0;
    for (auto _ : state) {
        std::unique_ptr<RaceDrawing> drawing = OpenDrawing(state);
        if (!drawing) return;
        PracticeRun run(options);
        wall += run.TrackBuildSeconds();
        cpu += run.TrackBuildCpuSeconds();
        drawing->Draw(run.GetWorld());
        firstDraw += drawing->Totals().seconds;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["build_ms"] = benchmark::Counter(1000.0 * wall / iterations);
    state.counters["build_cpu_ms"] = benchmark::Counter(1000.0 * cpu / iterations);
    state.counters["first_draw_ms"] = benchmark::Counter(1000.0 * firstDraw / iterations);
}

void RegisterDrawnBenchmarks() {
    benchmark::RegisterBenchmark("DrawnRace", DrawnRace)->Unit(benchmark::kSecond)->Iterations(1);
    for (int i = 0; i < EnumHelpers::GetLength<GameConstants::Tracks>(); ++i) {
        const auto track = static_cast<GameConstants::Tracks>(i);
        benchmark::RegisterBenchmark(("TrackBuild/" + EnumHelpers::Name(track)).c_str(), TrackBuild, track)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    }
}

}  // namespace

BENCHMARK(ElevenCarRace)->Unit(benchmark::kSecond)->Iterations(3);

int main(int argc, char** argv) {
    std::vector<char*> arguments;
    bool drawn = false;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::string_view(argv[i]) == "--drawn")
            drawn = true;
        else
            arguments.push_back(argv[i]);
    }
    if (drawn) RegisterDrawnBenchmarks();
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
