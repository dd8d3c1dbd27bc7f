// vostrel-soak: races the game again and again in one process, through its own screens as
// a player does (taps on what is drawn, the back key), across the race types, tracks, car
// classes, restarts and early exits, and prints one line a race with the resident memory
// after it, the heap in use and what the allocator holds. Built with the sanitizers it
// shows what leaks, grows or breaks over many races.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <malloc.h>
#include <unistd.h>

#include "app/GameBackend.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/log/VOQDebug.h"
#include "core/util/EnumHelpers.h"
#include "harness/ShellRun.h"
#include "online/PlayFabManager.h"
#include "platform/base/Log.h"
#include "platform/services/BackendClient.h"
#include "platform/widgets/Button.h"
#include "ui/race/CareerModeManager.h"
#include "ui/race/CareerUI.h"
#include "ui/shell/UIManager.h"

using Screen = UIManager::UIScreen;
using RaceType = GameConstants::RaceType;
using Tracks = GameConstants::Tracks;
using CarTypes = GameConstants::CarTypes;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

constexpr const char* USAGE =
    "Usage: vostrel-soak [--races N] [--seed N] [--career-finishes N] [--trim] [--no-teardown]\n"
    "Starts the game with its built-in backend on a fresh data folder and races N times in\n"
    "this one process, through the game's screens: hot laps, single races and career races\n"
    "on every track and car class, finished, restarted from the pause screen, raced again\n"
    "from the results, quit from the pause screen, and the game quit while a track loads and\n"
    "started again. Prints one\n"
    "line a race with the resident memory after it, then the memory's growth per race.\n"
    "Exits 1 when a race goes wrong or the game logs an error.\n"
    "  --races N            races to run (default 50)\n"
    "  --seed N             seed of the order and the choices (default 1)\n"
    "  --career-finishes N  career races driven to the flag, each 20 laps (default 2); the\n"
    "                       other career races are left early\n"
    "  --trim               hand the allocator's free pages back after each race, so that\n"
    "                       the resident memory is what the game holds, not what it freed\n"
    "  --no-teardown        end without closing the game, so that a heap profiler's list\n"
    "                       of what was never freed is what was in use after the last race\n"
    "  --help               this text\n";

/// How a race ends, or how it is begun again.
enum class Way {
    Finish,         ///< from the setup to the flag and the results
    PauseRestart,   ///< paused after a while, restarted from the pause screen, driven to the flag
    RaceAgain,      ///< finished, then raced again from the results screen to the flag
    QuitFromPause,  ///< paused after a while and left for the menus from the pause screen
    LeaveLoading,   ///< the game quit while the track still loads, and started again
};

const char* NameOf(Way way) {
    switch (way) {
        case Way::Finish:
            return "finish";
        case Way::PauseRestart:
            return "pause-restart";
        case Way::RaceAgain:
            return "race-again";
        case Way::QuitFromPause:
            return "quit-from-pause";
        case Way::LeaveLoading:
            return "leave-loading";
    }
    return "?";
}

struct Plan {
    RaceType type = RaceType::HotLaps;
    Way way = Way::Finish;
    Tracks track = Tracks::CushinPushin;
    CarTypes car = CarTypes::WingedCar;
    int rivals = 1;
};

struct Arguments {
    int races = 50;
    std::uint32_t seed = 1;
    int careerFinishes = 2;
    bool trim = false;
    bool noTeardown = false;
};

bool ParseCount(const char* text, long long low, long long high, long long& value) {
    if (!text) return false;
    char* end = nullptr;
    value = std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && value >= low && value <= high;
}

/// Null on a bad argument, with `error` saying which; `help` set for --help.
std::unique_ptr<Arguments> Parse(int argc, char** argv, bool& help, std::string& error) {
    auto arguments = std::make_unique<Arguments>();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        long long number = 0;
        if (arg == "--help" || arg == "-h") {
            help = true;
            return arguments;
        } else if (arg == "--races") {
            if (!ParseCount(value, 1, 100000, number)) return error = "--races wants a count from 1", nullptr;
            arguments->races = static_cast<int>(number);
            ++i;
        } else if (arg == "--seed") {
            if (!ParseCount(value, 0, 0xFFFFFFFFll, number)) return error = "--seed wants a whole number", nullptr;
            arguments->seed = static_cast<std::uint32_t>(number);
            ++i;
        } else if (arg == "--career-finishes") {
            if (!ParseCount(value, 0, 100000, number)) return error = "--career-finishes wants a count", nullptr;
            arguments->careerFinishes = static_cast<int>(number);
            ++i;
        } else if (arg == "--trim") {
            arguments->trim = true;
        } else if (arg == "--no-teardown") {
            arguments->noTeardown = true;
        } else {
            return error = "unknown argument '" + arg + "'", nullptr;
        }
    }
    return arguments;
}

/// Resident memory of this process, in MiB.
double ResidentMiB() {
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    if (!(statm >> pages >> resident)) return 0.0;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

/// Heap bytes the allocator has handed out and not taken back, in MiB: unlike the resident
/// memory it does not keep freed pages. The sanitizers' allocator does not report it.
double HeapInUseMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

/// Bytes the allocator has taken from the system over all its arenas, in use or free, in
/// MiB. Its gap to the heap in use is freed memory kept for reuse; the resident memory less
/// this is the code, the stacks and what was mapped past the allocator.
double HeapHeldMiB() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.arena + info.hblkhd) / (1024.0 * 1024.0);
}

/// Every race type meets every way, track and class in turn; the order is shuffled by the
/// seed. Career races run their own series' track and class, and only `careerFinishes` of
/// them reach the flag.
std::vector<Plan> MakePlans(const Arguments& arguments) {
    std::mt19937 random(arguments.seed);
    const RaceType types[] = {RaceType::HotLaps, RaceType::SinglePlayer, RaceType::Career};
    const Way ways[] = {Way::Finish, Way::PauseRestart, Way::RaceAgain, Way::QuitFromPause, Way::LeaveLoading};
    std::vector<Plan> plans;
    int careerFinishes = 0;
    for (int i = 0; static_cast<int>(plans.size()) < arguments.races; ++i) {
        Plan plan;
        plan.type = types[i % 3];
        plan.way = ways[(i / 3) % 5];
        plan.track = static_cast<Tracks>((i * 3 + i / 8) % 8);
        plan.car = static_cast<CarTypes>((i + i / 4) % 4);
        plan.rivals = 1 + static_cast<int>(random() % 3);
        if (plan.type == RaceType::Career && (plan.way == Way::Finish || plan.way == Way::PauseRestart || plan.way == Way::RaceAgain)) {
            if (careerFinishes >= arguments.careerFinishes) plan.way = (i / 3) % 2 ? Way::QuitFromPause : Way::LeaveLoading;
            // The career's results lead back to the career screen, whose next race is a new race.
            else if (plan.way == Way::RaceAgain)
                plan.way = Way::Finish;
            if (plan.way == Way::Finish || plan.way == Way::PauseRestart) ++careerFinishes;
        }
        plans.push_back(plan);
    }
    // The first race is a plain one, so that the first memory figure is a race's own.
    std::shuffle(plans.begin() + 1, plans.end(), random);
    return plans;
}

class Soak {
public:
    static constexpr float LOAD_TIME = 60.f;   ///< s of game time a track may take to load
    static constexpr float LAP_TIME = 180.f;   ///< s of game time the keys may take for a lap
    static constexpr float LOGIN_TIME = 60.f;  ///< s of game time the login may take
    static constexpr float DRIVE_BEFORE_PAUSE = 8.f;

    explicit Soak(std::filesystem::path data) : data_(std::move(data)) {}
    ~Soak() { Stop(); }
    Soak(const Soak&) = delete;
    Soak& operator=(const Soak&) = delete;

    /// The game as `vostrel` starts without `--server`, up to the home screen and the login.
    bool Start(std::string& problem) {
        Stop();
        ShellRun::Options options;
        options.dataFolder = data_;
        options.window = false;
        run_ = std::make_unique<ShellRun>(options);
        backend_ = GameBackend::Connect(run_->GetWorld(), data_, "");
        if (!run_->RunUntil([&] { return run_->Screen() == Screen::HomeScreen; }, 60.f))
            return problem = "no home screen after the splash", false;
        if (!Wait([] { return LoggedIn(); }, LOGIN_TIME)) return problem = "the game did not log in to its built-in backend", false;
        return true;
    }

    /// One race by `plan`; false with `problem` when it went wrong.
    bool Race(const Plan& plan, std::string& problem) {
        problem.clear();
        if (!Home()) return problem = "no way home from " + EnumHelpers::Name(run_->Screen()), false;
        if (plan.type == RaceType::Career) {
            if (!ToCareerRace(problem)) return false;
        } else if (!ToSetup(plan, problem)) {
            return false;
        } else if (!Tap("StartRace", problem)) {
            return false;
        }
        if (plan.way == Way::LeaveLoading) return LeaveWhileLoading(problem);
        if (!Loaded(problem)) return false;
        switch (plan.way) {
            case Way::Finish:
                return Finish(plan, problem);
            case Way::PauseRestart:
                if (!Drive(DRIVE_BEFORE_PAUSE, problem) || !Pause(problem) || !Tap("RestartRaceButton", problem) || !Loaded(problem))
                    return false;
                return Finish(plan, problem);
            case Way::RaceAgain:
                if (!Finish(plan, problem)) return false;
                if (!Tap("RestartButton", problem) || !Loaded(problem)) return false;
                return Finish(plan, problem);
            case Way::QuitFromPause:
                if (!Drive(DRIVE_BEFORE_PAUSE, problem) || !Pause(problem) || !Tap("HomeButton", problem)) return false;
                if (!run_->RunUntil([&] { return run_->Screen() != Screen::RaceOptionsScreen && run_->Screen() != Screen::InGame; },
                                    LOAD_TIME))
                    return problem = "quitting from the pause screen stays in the race", false;
                run_->Frames(30);
                return true;
            case Way::LeaveLoading:
                break;
        }
        return true;
    }

    /// Error lines the game has logged, over every start of it, less the one that blanking
    /// the menus at a career finish logs.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors = earlierErrors_;
        if (run_) errors.insert(errors.end(), run_->Errors().begin(), run_->Errors().end());
        std::erase_if(errors, [](const std::string& line) { return line.find("No support for screen: None") != std::string::npos; });
        return errors;
    }
    /// Game time over every start of the game.
    double Now() const { return earlierTime_ + (run_ ? run_->Now() : 0.0); }

    /// Quits as the game does: the world first, then the calls still out, then the server.
    void Stop() {
        if (!run_) return;
        earlierErrors_.insert(earlierErrors_.end(), run_->Errors().begin(), run_->Errors().end());
        earlierTime_ += run_->Now();
        run_->GetWorld().Quit();
        backend_.Shutdown(run_->GetWorld());
        run_.reset();
    }

private:
    /// A game started again is a new process, whose captured log holds only what it reads
    /// back from the log file. This process keeps the lines captured so far, and the new
    /// start would put the file's copy of them in front: every start would double the log
    /// up to its limit and hold both copies at once while it joins them.
    static void ForgetCapturedLog() {
        const int limit = VOQ::Log::VOQDebug::Limit();
        VOQ::Log::VOQDebug::SetLimit(0);
        VOQ::Log::VOQDebug::ImportOldEntries({});
        VOQ::Log::VOQDebug::SetLimit(limit);
    }

    static bool LoggedIn() {
        const PlayFabManager* front = PlayFabManager::Instance();
        const CareerModeManager* career = CareerModeManager::Instance();
        return front && front->AccountInfo().has_value() && career && career->IsCareerLoaded();
    }

    /// Frames until `done`, giving the backend real time between them: without a window a
    /// frame takes far less real time than the server needs for a reply.
    bool Wait(const std::function<bool()>& done, float seconds) {
        platform::BackendClient& client = run_->GetWorld().GetService<platform::BackendClient>();
        const double end = run_->Now() + seconds;
        while (!done()) {
            if (run_->Now() >= end) return false;
            run_->Frame();
            if (!done()) client.WaitForActivity(0.02f);
        }
        return true;
    }

    bool Tap(const std::string& path, std::string& problem) {
        const Screen from = run_->Screen();
        if (!run_->RunUntil([&] { return run_->Find(path) != nullptr; }, 10.f) || !run_->Tap(path))
            return problem = "no " + path + " to tap on " + EnumHelpers::Name(from), false;
        run_->SettleAfter(from);
        return true;
    }

    /// Home by the controls a player would use: the results' menu button, the back key, the
    /// top bar's home button.
    bool Home() {
        std::string ignored;
        for (int step = 0; step < 4 && run_->Screen() != Screen::HomeScreen; ++step) {
            if (run_->Screen() == Screen::EndOfGame && run_->Find("CloseButton")) {
                Tap("CloseButton", ignored);
            } else if (!run_->BackTo(Screen::HomeScreen) && run_->Find("HomeButton")) {
                Tap("HomeButton", ignored);
            }
        }
        return run_->Screen() == Screen::HomeScreen;
    }

    bool ToSetup(const Plan& plan, std::string& problem) {
        const char* tile = plan.type == RaceType::HotLaps ? "HotLapsButton" : "SinglePlayerButton";
        if (!Tap(tile, problem)) return false;
        if (run_->Screen() != Screen::RaceSetup)
            return problem = std::string(tile) + " leads to " + EnumHelpers::Name(run_->Screen()), false;
        ApplicationManager& application = *ApplicationManager::Instance();
        if (application.CurrentRaceMode() != plan.type) return problem = std::string(tile) + " sets up another race type", false;
        // The choices the setup's own screens make, set as they set them: the fewest laps
        // keep the race short.
        PlayerPreferencesManager& preferences = *PlayerPreferencesManager::Instance();
        preferences.SetNumberOfLaps(GameConstants::MIN_LAP_VALUE);
        preferences.SetAIQuantity(plan.rivals);
        preferences.SetLastPlayedTrack(plan.track);
        preferences.SetPreferredCar(plan.car);
        return true;
    }

    bool ToCareerRace(std::string& problem) {
        const UIManager& ui = *UIManager::Instance();
        if (!Tap("CareerButton", problem)) return false;
        if (run_->Screen() != Screen::CareerScreen) return problem = "the career tile leads to " + EnumHelpers::Name(run_->Screen()), false;
        CareerUI& career = *ui.CareerUIInstance;
        if (!run_->RunUntil([&] { return career.NextCareerRaceButton && career.NextCareerRaceButton->IsInteractable(); }, 30.f))
            return problem = "the career's next race never opens", false;
        return Tap("NextRaceButton", problem);
    }

    /// The loading screen takes every tap and the back key, so the player's one way out is
    /// to quit the game; then it starts again on the same data.
    bool LeaveWhileLoading(std::string& problem) {
        if (!run_->RunUntil([&] { return run_->Screen() == Screen::LoadingScreen; }, 5.f))
            return problem = "the loading screen never showed", false;
        run_->Frames(10);
        if (run_->Screen() != Screen::LoadingScreen) return problem = "the track loaded at once", false;
        Stop();
        ForgetCapturedLog();
        return Start(problem);
    }

    bool Loaded(std::string& problem) {
        if (!run_->RunUntil([&] { return run_->Screen() == Screen::InGame; }, LOAD_TIME)) return problem = "the track never loaded", false;
        if (!run_->RunUntil([&] { return run_->Driving(); }, 20.f)) return problem = "the countdown never let the cars go", false;
        return true;
    }

    bool Drive(float seconds, std::string& problem) {
        run_->RunUntil([] { return false; }, seconds);
        if (run_->Screen() != Screen::InGame) return problem = "the race left by itself for " + EnumHelpers::Name(run_->Screen()), false;
        return true;
    }

    bool Pause(std::string& problem) {
        if (!Tap("PauseButton", problem)) return false;
        if (run_->Screen() != Screen::RaceOptionsScreen)
            return problem = "the pause button leads to " + EnumHelpers::Name(run_->Screen()), false;
        return true;
    }

    bool Finish(const Plan& plan, std::string& problem) {
        const int laps = plan.type == RaceType::Career ? ApplicationManager::CAREER_LAPS : GameConstants::MIN_LAP_VALUE;
        if (plan.type == RaceType::Career) {
            CareerModeManager& career = *CareerModeManager::Instance();
            const UIManager& ui = *UIManager::Instance();
            const int index = career.CurrentRaceIndex();
            if (!run_->RunUntil([&] { return career.CurrentRaceIndex() != index; }, static_cast<float>(laps) * LAP_TIME))
                return problem = "the career race never finished", false;
            if (!run_->RunUntil([&] { return ui.CareerUIInstance->IsShowing() && !ui.CareerUIInstance->IsSequenceRunning(); }, 60.f))
                return problem = "the career's results never played to their end", false;
            // The series' save goes out a few seconds after the finish.
            Wait([] { return false; }, CareerModeManager::SERIES_SAVE_DELAY + 1.f);
            return true;
        }
        if (!run_->RunUntil([&] { return run_->Screen() == Screen::EndOfGame; }, static_cast<float>(laps) * LAP_TIME))
            return problem = "the race never finished", false;
        if (!run_->RunUntil([&] { return run_->Find("CloseButton") != nullptr; }, 30.f))
            return problem = "the results never offered the menu", false;
        return true;
    }

    std::filesystem::path data_;
    std::unique_ptr<ShellRun> run_;
    GameBackend backend_;
    std::vector<std::string> earlierErrors_;
    double earlierTime_ = 0.0;
};

}  // namespace

int main(int argc, char** argv) {
    bool help = false;
    std::string error;
    const auto arguments = Parse(argc, argv, help, error);
    if (help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (!arguments) {
        std::fprintf(stderr, "vostrel-soak: %s (see --help)\n", error.c_str());
        return 2;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "vostrel-soak-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "vostrel-soak: cannot make a data folder\n");
        return 1;
    }
    platform::Log::SetEcho(false);
    int code = 0;
    try {
        Soak soak(pattern);
        if (!soak.Start(error)) throw std::runtime_error(error);
        std::printf("vostrel-soak: started, %.1f MiB resident\n", ResidentMiB());
        const std::vector<Plan> plans = MakePlans(*arguments);
        std::vector<double> resident, heap, held;
        std::size_t errorsSeen = 0;
        for (std::size_t n = 0; n < plans.size(); ++n) {
            const Plan& plan = plans[n];
            const double began = soak.Now();
            const auto wall = std::chrono::steady_clock::now();
            const bool ok = soak.Race(plan, error);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
            if (arguments->trim) malloc_trim(0);
            resident.push_back(ResidentMiB());
            heap.push_back(HeapInUseMiB());
            held.push_back(HeapHeldMiB());
            const std::string track = plan.type == RaceType::Career ? "career" : EnumHelpers::Name(plan.track);
            const std::string car = plan.type == RaceType::Career ? "series" : EnumHelpers::Name(plan.car);
            std::printf(
                "race %3zu %-12s %-15s %-18s %-13s rivals %d  %6.1f s game %6.1f s real  %s  %.1f MiB resident %.1f MiB heap %.1f MiB "
                "held\n",
                n + 1, EnumHelpers::Name(plan.type).c_str(), NameOf(plan.way), track.c_str(), car.c_str(), plan.rivals, soak.Now() - began,
                seconds, ok ? "ok" : error.c_str(), resident.back(), heap.back(), held.back());
            std::fflush(stdout);
            const std::vector<std::string> errors = soak.Errors();
            for (; errorsSeen < errors.size(); ++errorsSeen) std::printf("  the game logged an error: %s\n", errors[errorsSeen].c_str());
            if (!ok) code = 1;
        }
        if (!soak.Errors().empty()) code = 1;
        // Growth per race over the later races, by least squares: the first races fill caches.
        // A long run also gives its second half's, which a cache still filling does not reach.
        const std::size_t from = resident.size() >= 10 ? 9 : 0;
        const std::size_t half = resident.size() / 2;
        const auto slope = [](const std::vector<double>& figures, std::size_t first) {
            double sx = 0, sy = 0, sxx = 0, sxy = 0;
            const double count = static_cast<double>(figures.size() - first);
            for (std::size_t i = first; i < figures.size(); ++i) {
                const double x = static_cast<double>(i + 1);
                sx += x;
                sy += figures[i];
                sxx += x * x;
                sxy += x * figures[i];
            }
            return count > 1 ? (count * sxy - sx * sy) / (count * sxx - sx * sx) : 0.0;
        };
        for (const auto& [name, figures] : {std::pair{"resident", &resident}, std::pair{"heap", &heap}, std::pair{"held", &held}}) {
            if (figures->empty()) break;
            // The figure after races 1, 10, 30 and 50 where the run got that far, and after its last.
            std::vector<std::size_t> races;
            for (const std::size_t race : {std::size_t{1}, std::size_t{10}, std::size_t{30}, std::size_t{50}, figures->size()})
                if (race <= figures->size() && std::find(races.begin(), races.end(), race) == races.end()) races.push_back(race);
            std::string after;
            for (const std::size_t race : races) {
                char figure[64];
                std::snprintf(figure, sizeof figure, "%s %zu %.1f", after.empty() ? "" : ",", race, (*figures)[race - 1]);
                after += figure;
            }
            std::string later;
            if (resident.size() >= 20) {
                char figure[64];
                std::snprintf(figure, sizeof figure, ", %+.3f from race %zu on", slope(*figures, half), half + 1);
                later = figure;
            }
            std::printf("vostrel-soak: %zu races; %s MiB after race%s; %+.3f MiB a race from race %zu on%s\n", plans.size(), name,
                        after.c_str(), slope(*figures, from), from + 1, later.c_str());
        }
        if (arguments->noTeardown) {
            std::error_code ignored;
            std::filesystem::remove_all(pattern, ignored);
            std::fflush(stdout);
            std::_Exit(code);
        }
        soak.Stop();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vostrel-soak: %s\n", failure.what());
        code = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return code;
}
