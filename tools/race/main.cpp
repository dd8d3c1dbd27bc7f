// vostrel-race: one race of the real game without a window, with the player's car on the
// keyboard driver, printed as one JSON object. On request it also draws the race off-screen
// (reporting what the drawing cost), saves pictures of it and records its sound.

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "ai/KALDCarControllerAI.h"
#include "core/util/EnumHelpers.h"
#include "harness/PracticeRun.h"
#include "harness/RaceDrawing.h"
#include "harness/RaceMeter.h"
#include "harness/RaceRecording.h"
#include "platform/audio/AudioDevice.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "race/KALDStatistics.h"

using VOQ::Util::Helpers::EnumHelpers;

namespace {

/// s of game time a race may take before the run gives up on the cars still out.
constexpr double TIME_LIMIT = 3'600.0;
/// s of game time between two pictures of a drawn race.
constexpr double SHOT_INTERVAL = 5.0;

/// Reads an option given as one of an enumeration's value names.
template <class E>
bool ParseName(const std::string& text, const char* option, E& value) {
    // An empty text means the option was not given: `value` keeps the default the caller put there
    // and the call succeeds, so main can pass every option through without asking which were set.
    if (text.empty()) return true;
    // These enumerations count from 0 without gaps; a number is not a name.
    std::string names;
    for (int i = 0; i < EnumHelpers::GetLength<E>(); ++i) {
        const std::string name = EnumHelpers::Name(static_cast<E>(i));
        if (name == text) {
            value = static_cast<E>(i);
            return true;
        }
        // Every name that did not match is collected, so when the loop ends without a match the
        // list in the error message is complete.
        names += (names.empty() ? "" : ", ") + name;
    }
    std::cerr << "vostrel-race: " << option << " takes one of " << names << ", not '" << text << "'\n";
    return false;
}

/// The names of an enumeration's values, for help texts.
template <class E>
std::string Names() {
    std::string names;
    for (int i = 0; i < EnumHelpers::GetLength<E>(); ++i) names += (names.empty() ? "" : ", ") + EnumHelpers::Name(static_cast<E>(i));
    return names;
}

/// Reads WIDTHxHEIGHT, each 16 to 8192 pixels.
bool ParseSize(const std::string& text, platform::IVec2& size) {
    // The number must use up its whole part: from_chars stops at the first character it cannot
    // read, so "720p" fails on `end` and an empty part fails on `error`.
    const auto dimension = [](std::string_view part, int& value) {
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        return error == std::errc() && end == part.data() + part.size() && value >= 16 && value <= 8192;
    };
    // The text is split at the first 'x'. Without one the && stops before either substr is
    // reached. "1280x720x2" leaves "720x2" for the height, which is refused because reading stops
    // at the second 'x'. On failure `size` may already hold the width, so callers must not use it
    // then.
    const auto cross = text.find('x');
    return cross != std::string::npos && dimension(std::string_view(text).substr(0, cross), size.x) &&
           dimension(std::string_view(text).substr(cross + 1), size.y);
}

/// `value` rounded to `places` decimals, for a readable report.
double Rounded(double value, int places) {
    // With 12.3456 and 2 places the scale is 100: 1234.56 rounds to 1235, which gives 12.35.
    // Halves round away from zero.
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

// Processor time the process has used, not time on the clock; work on several threads adds up.
// Only the difference between two calls means anything.
double CpuSeconds() {
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

}  // namespace

// Returns 2 for bad arguments, found before any of the race is built, and 1 when the race itself
// throws. The JSON is written in one go at the very end, so a failed run leaves no half report on
// standard output.
int main(int argc, char** argv) {
    PracticeRun::Options options;
    // CLI11 writes to a bound variable only when its option is given, so these values stand as the
    // defaults. The help texts below repeat them by hand and have to change with them.
    options.aiCars = 10;
    options.laps = 10;
    options.level = GameConstants::AIDifficulty::Medium;
    std::string track, car, level, time, assist, camera, render, shots, wav;
    CLI::App cli("Runs one race of the game without a window and prints it as JSON.", "vostrel-race");
    cli.add_option("--track", track, "Track, by name (default CushinPushin)")->type_name("NAME");
    cli.add_option("--car", car, "Car class, by name (default WingedCar)")->type_name("NAME");
    cli.add_option("--level", level, "AI level: Easy, Medium, Hard or Insane (default Medium)")->type_name("NAME");
    cli.add_option("--time", time, "Time of day: Day, Night or SunSet (default Day)")->type_name("NAME");
    cli.add_option("--assist", assist, "The player's aids, by name (default FullAssist)")->type_name("NAME");
    cli.add_option("--ai", options.aiCars, "AI cars, 0 to 10 (default 10)")->check(CLI::Range(0, 10));
    cli.add_option("--laps", options.laps, "Laps, 1 to 99 (default 10)")->check(CLI::Range(1, 99));
    cli.add_option("--seed", options.seed, "Seed of the game's random numbers (default 1)");
    cli.add_option("--fps", options.framesPerSecond, "Frames a second, 10 to 240 (default 50)")->check(CLI::Range(10.f, 240.f));
    cli.add_option("--camera", camera, "The race camera's view: " + Names<GameConstants::CarCameraTypes>() + " (default: the saved one)")
        ->type_name("NAME");
    cli.add_option("--render", render, "Draw every frame off-screen at this size, such as 1280x720, and report the drawing as \"render\"")
        ->type_name("WxH");
    cli.add_option("--shots", shots, "With --render: a numbered PNG of the race every 5 s of game time into this folder")->type_name("DIR");
    cli.add_option("--wav", wav, "Record the race's sound into this 48 kHz stereo WAV file")->type_name("FILE");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp derives from ParseError, so it has to be caught first; otherwise --help
        // would end as a bad argument with code 2.
        std::cout << cli.help();
        return 0;
    } catch (const CLI::ParseError& error) {
        std::cerr << "vostrel-race: " << error.what() << " (see --help)\n";
        return 2;
    }
    // The || chain stops at the first name that fails, so one run reports one bad name.
    if (!ParseName(track, "--track", options.track) || !ParseName(car, "--car", options.car) ||
        !ParseName(level, "--level", options.level) || !ParseName(time, "--time", options.timeOfDay) ||
        !ParseName(assist, "--assist", options.assist))
        return 2;
    // Unlike the names above, the camera has no default to fall back on here: options.camera is
    // assigned only when the option was given, which leaves the saved view in force otherwise.
    if (!camera.empty()) {
        GameConstants::CarCameraTypes view{};
        if (!ParseName(camera, "--camera", view)) return 2;
        options.camera = view;
    }
    platform::IVec2 size{0};
    if (!render.empty() && !ParseSize(render, size)) {
        std::cerr << "vostrel-race: --render wants WIDTHxHEIGHT between 16 and 8192, such as 1280x720, not '" << render << "'\n";
        return 2;
    }
    // The frame hook uses `drawing` without a check whenever `shots` is set; this test is what
    // guarantees that a drawing exists then.
    if (!shots.empty() && render.empty()) {
        std::cerr << "vostrel-race: --shots needs --render, since only a drawn race has pictures\n";
        return 2;
    }
    // The folder is made before the race starts, so a bad path fails at once and not after the
    // track has loaded. A folder that already exists is no error.
    if (!shots.empty()) {
        std::error_code made;
        std::filesystem::create_directories(shots, made);
        if (made || !std::filesystem::is_directory(shots)) {
            std::cerr << "vostrel-race: --shots cannot use the folder '" << shots << "'" << (made ? ": " + made.message() : "") << "\n";
            return 2;
        }
    }

    // No window and no sound device: the race runs on the game's own clock alone.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    // The last argument of 0 keeps a value already in the environment, so another driver can still
    // be chosen from outside.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    platform::Log::SetEcho(false);
    const double cpuStart = CpuSeconds();
    try {
        // Both must come before the world: the first window settles the video driver, and
        // the world's sound device is opened in the mode set when it is first asked for.
        std::unique_ptr<RaceDrawing> drawing;
        if (!render.empty()) drawing = std::make_unique<RaceDrawing>(size);
        if (!wav.empty()) RaceRecording::UseLoopback();
        PracticeRun run(options);
        // Locals are destroyed in reverse order: the recording goes before the run, and the
        // drawing after it.
        std::unique_ptr<RaceRecording> recording;
        if (!wav.empty()) recording = std::make_unique<RaceRecording>(wav);
        int shotsTaken = 0;
        // Starting at the present time makes the first hooked frame a picture. Later ones are due
        // 5 s after the last due time, not after the last picture: one due at 5 but taken at 5.02
        // is still followed by one due at 10, so lateness does not add up.
        double nextShot = run.Now();
        if (drawing || recording)
            run.SetFrameHook([&] {
                if (drawing) drawing->Draw(run.GetWorld());
                if (!shots.empty() && run.Now() >= nextShot) {
                    char name[32];
                    std::snprintf(name, sizeof name, "shot-%04d.png", ++shotsTaken);
                    std::string error;
                    // The exception leaves through the frame being run and reaches main's catch,
                    // which ends the run with code 1 and no report.
                    if (!drawing->Screenshot((std::filesystem::path(shots) / name).string(), error))
                        throw std::runtime_error("cannot save a picture: " + error);
                    nextShot += SHOT_INTERVAL;
                }
                if (recording) recording->Record(run.GetWorld().GetService<platform::AudioDevice>(), run.Now());
            });
        const RacingLine line = RacingLine::OfLoadedTrack();
        std::vector<KALDCarControllerAI*> drivers = run.GetWorld().FindAll<KALDCarControllerAI>();
        // Filled in the same order as `drivers`; the report relies on meters[i] belonging to
        // drivers[i].
        std::vector<RaceMeter*> meters;
        for (KALDCarControllerAI* driver : drivers) {
            RaceMeter& meter = driver->Owner().AddComponent<RaceMeter>();
            meter.Watch(*driver, line);
            meters.push_back(&meter);
        }
        run.RunToTheStart();
        // The time limit and "sim_seconds" count from here, while "cpu_seconds" counts from before
        // the world was built and so includes loading.
        const double start = run.Now();
        std::map<const KALDCarControllerAI*, int> places;
        int overtakes = 0;
        const auto allFinished = [&] {
            for (const KALDCarControllerAI* driver : drivers)
                if (!driver->GetEndRace()) return false;
            return true;
        };
        // Reaching the limit is not an error: the report is still printed, with "finished" false
        // for the cars still out.
        while (!allFinished() && run.Now() - start < TIME_LIMIT) {
            run.Frame();
            // A place gained on the road: a car moving up the standings before it finishes.
            for (const KALDCarControllerAI* driver : drivers) {
                const int place = driver->racePosition;
                // emplace inserts only for a driver not seen before, so the first frame just
                // records the place to compare with.
                auto [at, fresh] = places.emplace(driver, place);
                // Only the gaining car counts, by the places it gained: from 5th to 3rd adds 2,
                // and the cars it passed add nothing. Places of 0 or less are left out on either
                // side.
                if (!fresh && place > 0 && at->second > 0 && place < at->second && !driver->GetEndRace()) overtakes += at->second - place;
                at->second = place;
            }
        }

        // The ordered kind keeps keys as inserted; plain json would sort them by name.
        nlohmann::ordered_json out;
        out["track_length_m"] = Rounded(line.Length(), 1);
        out["sim_seconds"] = Rounded(run.Now() - start, 2);
        out["cpu_seconds"] = Rounded(CpuSeconds() - cpuStart, 2);
        out["overtakes"] = overtakes;
        nlohmann::ordered_json cars = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < drivers.size(); ++i) {
            const KALDCarControllerAI& driver = *drivers[i];
            const RaceMeter& meter = *meters[i];
            std::vector<double> laps;
            // At most as many lap times as the race has laps are reported, even if the meter holds
            // more.
            for (const float lap : meter.Laps())
                if (laps.size() < static_cast<std::size_t>(options.laps)) laps.push_back(Rounded(lap, 3));
            nlohmann::ordered_json entry;
            entry["name"] = driver.driverName;
            entry["player"] = driver.IsPlayer();
            entry["position"] = driver.racePosition;
            entry["finished"] = driver.GetEndRace();
            entry["laps"] = laps;
            entry["respawns"] = meter.Respawns();
            entry["wall_hits"] = meter.WallHits();
            entry["top_speed"] = Rounded(meter.TopSpeed(), 2);
            entry["corner_slip_deg"] = Rounded(meter.CornerSlip(), 1);
            cars.push_back(entry);
        }
        out["cars"] = cars;
        if (drawing) {
            const RaceDrawing::Figures figures = drawing->Totals();
            nlohmann::ordered_json drawn;
            drawn["width"] = drawing->Size().x;
            drawn["height"] = drawing->Size().y;
            drawn["frames"] = figures.frames;
            drawn["fps"] = Rounded(figures.FramesPerSecond(), 2);
            // A braced list of pairs that each begin with a string becomes a JSON object, here
            // with the keys "mean" and "max".
            drawn["draw_calls"] = {{"mean", Rounded(figures.drawCallsMean, 1)}, {"max", figures.drawCallsMax}};
            drawn["triangles"] = {{"mean", Rounded(figures.trianglesMean, 0)}, {"max", figures.trianglesMax}};
            drawn["peak_rss_mib"] = Rounded(PeakResidentMiB(), 1);
            out["render"] = drawn;
        }
        // Closed before the report is printed, so an exception thrown here gives code 1 and no
        // JSON.
        if (recording) recording->Close();
        std::cout << out.dump(2) << "\n";
    } catch (const std::exception& error) {
        std::cerr << "vostrel-race: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
