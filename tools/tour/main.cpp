// vostrel-tour: plays the game from its splash screen as a player does, by taps on what
// is drawn and the back key, reaches every screen it can and saves one picture of each.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TourBoards.h"
#include "TourHosts.h"
#include "TourSettings.h"
#include "TourSocial.h"
#include "TourSupport.h"
#include "app/GameBackend.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/EnumHelpers.h"
#include "harness/ShellRun.h"
#include "online/LeaderboardManager.h"
#include "online/LobbyElementHandler.h"
#include "online/MultiPlayerLobbyUI.h"
#include "online/MultiPlayerWaitingRoomUI.h"
#include "online/PhotonManager.h"
#include "online/PlayFabManager.h"
#include "platform/base/Log.h"
#include "platform/services/BackendClient.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "ui/race/CareerModeManager.h"
#include "ui/shell/LeaderboardsUI.h"
#include "ui/shell/StatisticsUI.h"
#include "ui/shell/UIManager.h"

using Screen = UIManager::UIScreen;
using VOQ::Util::Helpers::EnumHelpers;

namespace {

constexpr const char* USAGE =
    "Usage: vostrel-tour --out DIR [--size WxH]\n"
    "Starts the game on a fresh data folder, reaches every screen by taps and the back key\n"
    "as a player does, and saves DIR/<Screen>.png for each. Exits 1 when a screen that the\n"
    "game has built cannot be reached or the game logs an error.\n"
    "  --out DIR     folder for the pictures and routes.txt, one line a screen with the\n"
    "                taps (window pixels from the top left) that reach it from home\n"
    "  --size WxH    window size in pixels (default 1280x720)\n"
    "  --help        this text\n";

struct Arguments {
    std::filesystem::path out;
    platform::IVec2 size{1280, 720};
};

/// Null on a bad argument, with `error` saying which; `help` set for --help.
std::unique_ptr<Arguments> Parse(int argc, char** argv, bool& help, std::string& error) {
    auto arguments = std::make_unique<Arguments>();
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            help = true;
            return arguments;
        } else if (arg == "--out") {
            const char* folder = value();
            if (!folder || !*folder) return error = "--out needs a folder", nullptr;
            arguments->out = folder;
        } else if (arg == "--size") {
            const char* text = value();
            int w = 0, h = 0;
            char tail = 0;
            if (!text || std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w < 320 || h < 240 || w > 8192 || h > 8192)
                return error = std::string("--size wants WxH between 320x240 and 8192x8192, not '") + (text ? text : "") + "'", nullptr;
            arguments->size = {w, h};
        } else {
            return error = "unknown argument '" + arg + "'", nullptr;
        }
    }
    if (arguments->out.empty()) return error = "--out DIR is required", nullptr;
    return arguments;
}

/// The screens a player reaches in offline play, each with whether the game has built it.
std::vector<Screen> BuiltScreens() {
    std::vector<Screen> built;
    const UIManager* ui = UIManager::Instance();
    if (!ui) return built;
    const std::pair<Screen, bool> screens[] = {
        {Screen::HomeScreen, static_cast<bool>(ui->HomeScreenUIInstance)},
        {Screen::RaceSetup, static_cast<bool>(ui->RaceSetupUIInstance)},
        {Screen::TrackSelection, static_cast<bool>(ui->TrackSelectionUIInstance)},
        {Screen::CarSelection, static_cast<bool>(ui->CarSelectionUIInstance)},
        {Screen::RaceOptionsScreen, static_cast<bool>(ui->RaceOptionsUIInstance)},
        {Screen::LoadingScreen, static_cast<bool>(ui->LoadingScreenUIInstance)},
        {Screen::InGame, static_cast<bool>(ui->InGameScreenUIInstance)},
        {Screen::EndOfGame, static_cast<bool>(ui->EndOfGameUIInstance)},
        {Screen::AppSettingsScreen, static_cast<bool>(ui->AppSettingsUIInstance)},
        {Screen::StatisticsScreen, static_cast<bool>(ui->StatisticsUIInstance)},
        {Screen::CareerScreen, static_cast<bool>(ui->CareerUIInstance)},
        {Screen::LeaderboardsScreen, static_cast<bool>(ui->LeaderboardsUInstance)},
        {Screen::MultiplayerMenu, static_cast<bool>(ui->MultiplayerMenuUIInstance)},
        {Screen::MultiPlayerLobby, static_cast<bool>(ui->MultiPlayerLobbyUIInstance)},
    };
    for (const auto& [screen, isBuilt] : screens)
        if (isBuilt) built.push_back(screen);
    return built;
}

class Tour {
public:
    Tour(const Arguments& arguments, std::filesystem::path data) : arguments_(arguments), data_(std::move(data)) {}
    ~Tour() { Stop(); }
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    int Run() {
        Start();
        if (!run_->RunUntil([&] { return run_->Screen() == Screen::HomeScreen; }, 60.f)) {
            std::fprintf(stderr, "vostrel-tour: the home screen never showed after the splash\n");
            return 1;
        }
        if (!run_->CanDraw()) std::fprintf(stderr, "vostrel-tour: no GL context here: screens are visited but not pictured\n");
        ShortRaces();
        Reached(Screen::HomeScreen);
        Explore({}, 0);
        LobbyWithRaces();
        WaitingRoom();
        Boards();
        Statistics();
        if (run_->BackTo(Screen::HomeScreen)) TourSupport::Visit(*run_, [&](const std::string& name) { Picture(name); });
        if (run_->BackTo(Screen::HomeScreen)) TourSettings::Visit(*run_, [&](const std::string& name) { Picture(name); });
        if (run_->BackTo(Screen::HomeScreen)) social_.Visit(*run_, [&](const std::string& name) { Picture(name); });
        Keep(run_->Errors());

        int failures = 0;
        for (const Screen screen : BuiltScreens()) {
            if (reached_.count(screen)) continue;
            std::fprintf(stderr, "vostrel-tour: no tap or back press reached %s\n", EnumHelpers::Name(screen).c_str());
            ++failures;
        }
        for (const std::string& line : errors_) std::fprintf(stderr, "vostrel-tour: the game logged an error: %s\n", line.c_str());
        std::printf("vostrel-tour: %zu screens pictured in %s\n", reached_.size(), arguments_.out.string().c_str());
        return failures || !errors_.empty() ? 1 : 0;
    }

private:
    static constexpr int MAX_DEPTH = 4;
    static constexpr float MAX_LAP_TIME = 180.f;  ///< s of game time the keys may take for a lap
    static constexpr float LOGIN_TIME = 60.f;     ///< s of game time the login may take

    /// The game as `vostrel` starts without `--server`: with its built-in backend, up to
    /// the home screen and the login, which the career and the name need.
    void Start() {
        Stop();
        ShellRun::Options options;
        options.size = arguments_.size;
        options.dataFolder = data_;
        run_ = std::make_unique<ShellRun>(options);
        backend_ = social_.Connect(run_->GetWorld(), data_);
        if (!run_->RunUntil([&] { return run_->Screen() == Screen::HomeScreen; }, 60.f)) return;
        // Without a window a frame takes far less real time than the server needs for a reply.
        platform::BackendClient& client = run_->GetWorld().GetService<platform::BackendClient>();
        const double end = run_->Now() + LOGIN_TIME;
        while (run_->Now() < end && !LoggedIn()) {
            run_->Frame();
            client.WaitForActivity(0.02f);
        }
        if (!LoggedIn()) std::fprintf(stderr, "vostrel-tour: the game did not log in to its built-in backend\n");
    }
    /// Quits as the game does: the world first, then the calls still out, then the server.
    void Stop() {
        if (!run_) return;
        Keep(run_->Errors());
        run_->GetWorld().Quit();
        backend_.Shutdown(run_->GetWorld());
        run_.reset();
    }
    static bool LoggedIn() {
        const PlayFabManager* front = PlayFabManager::Instance();
        const CareerModeManager* career = CareerModeManager::Instance();
        return front && front->AccountInfo().has_value() && career && career->IsCareerLoaded();
    }
    void Keep(const std::vector<std::string>& lines) { errors_.insert(errors_.end(), lines.begin(), lines.end()); }

    /// The fewest laps against one rival, for both offline race types, so that the race and
    /// its results come round quickly; the player could set the same on the options screen.
    void ShortRaces() {
        ApplicationManager* application = ApplicationManager::Instance();
        PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
        if (!application || !preferences) return;
        const GameConstants::RaceType mode = application->CurrentRaceMode();
        for (const auto type : {GameConstants::RaceType::HotLaps, GameConstants::RaceType::SinglePlayer}) {
            application->SetCurrentRaceMode(type);
            preferences->SetNumberOfLaps(GameConstants::MIN_LAP_VALUE);
            preferences->SetAIQuantity(1);
        }
        application->SetCurrentRaceMode(mode);
    }

    /// Where a tap on `path` lands now, in window pixels from the top left, as other tools click.
    std::string Pixels(const std::string& path) const {
        for (const ShellRun::Target& target : run_->Tappables())
            if (target.path == path)
                return std::to_string(static_cast<int>(target.pixels.x)) + "," +
                       std::to_string(run_->Size().y - 1 - static_cast<int>(target.pixels.y));
        return "?";
    }

    void Reached(Screen screen, const std::vector<std::string>& route = {}) {
        if (!reached_.insert(screen).second) return;
        const std::string name = EnumHelpers::Name(screen);
        std::printf("vostrel-tour: reached %s\n", name.c_str());
        // One line a screen: its name, then the taps from the home screen that reach it.
        if (FILE* routes = std::fopen((arguments_.out / "routes.txt").string().c_str(), "a")) {
            std::fprintf(routes, "%s", name.c_str());
            for (const std::string& tap : route) std::fprintf(routes, " %s", tap.c_str());
            std::fprintf(routes, "\n");
            std::fclose(routes);
        }
        if (!run_->CanDraw()) return;
        std::string error;
        if (!run_->SaveFrame(arguments_.out / (name + ".png"), error))
            std::fprintf(stderr, "vostrel-tour: cannot save %s: %s\n", name.c_str(), error.c_str());
    }

    /// Back at the home screen and along `path` again, on a fresh start when the back key
    /// cannot get home.
    bool Replay(const std::vector<std::string>& path) {
        if (!run_->BackTo(Screen::HomeScreen)) {
            Start();
            if (!run_->RunUntil([&] { return run_->Screen() == Screen::HomeScreen; }, 60.f)) return false;
        }
        for (const std::string& tap : path) {
            const Screen from = run_->Screen();
            if (!run_->Tap(tap)) return false;
            run_->SettleAfter(from);
        }
        return true;
    }

    void Explore(const std::vector<std::string>& path, int depth, const std::vector<std::string>& route = {}) {
        const Screen here = run_->Screen();
        std::vector<std::string> taps;
        for (const ShellRun::Target& target : run_->Tappables()) taps.push_back(target.path);
        for (const std::string& tap : taps) {
            if (!tried_[here].insert(tap).second) continue;
            if (run_->Screen() != here && !run_->BackTo(here) && !Replay(path)) return;
            std::vector<std::string> further = route;
            further.push_back(Pixels(tap));
            // Taps on the options' sliders change the race; keep the next one short.
            if (here == Screen::RaceSetup) ShortRaces();
            if (!run_->Tap(tap)) continue;
            if (!run_->SettleAfter(here)) continue;
            const Screen there = run_->Screen();
            const bool fresh = !reached_.count(there);
            Reached(there, further);
            if (there == Screen::LoadingScreen || there == Screen::InGame) {
                Race();
                if (!Replay(path)) return;
                continue;
            }
            if (fresh && depth < MAX_DEPTH) {
                std::vector<std::string> deeper = path;
                deeper.push_back(tap);
                Explore(deeper, depth + 1, further);
            }
        }
    }

    /// From the loading screen on: the race, its pause screen, the finish and the results.
    void Race() {
        if (!run_->RunUntil([&] { return run_->Screen() == Screen::InGame; }, 60.f)) return;
        run_->RunUntil([&] { return run_->Driving(); }, 15.f);
        Reached(Screen::InGame);
        // The race's own buttons: a search through every control would try Home, which quits.
        if (run_->Tap("PauseButton") && run_->SettleAfter(Screen::InGame) && run_->Screen() == Screen::RaceOptionsScreen) {
            Reached(Screen::RaceOptionsScreen);
            if (!run_->Tap("ResumeButton") || !run_->SettleAfter(Screen::RaceOptionsScreen)) run_->BackTo(Screen::InGame);
        }
        // The laps on the keys, then the results, pictured once they show and their rows are in.
        if (!run_->RunUntil([&] { return run_->Screen() == Screen::EndOfGame; }, GameConstants::MIN_LAP_VALUE * MAX_LAP_TIME)) {
            std::fprintf(stderr, "vostrel-tour: the race did not finish\n");
            return;
        }
        run_->RunUntil([&] { return run_->Find("CloseButton") != nullptr; }, 30.f);
        run_->Frames(30);
        Reached(Screen::EndOfGame);
        Explore({}, MAX_DEPTH);
    }

    /// The waiting room with real players on the game's own room service: a race made as the
    /// race setup makes one, and three more logged-in players who join it, two of them ready.
    void WaitingRoom() {
        const UIManager* ui = UIManager::Instance();
        PhotonManager* rooms = PhotonManager::Instance();
        if (!ui || !ui->MultiPlayerWaitingRoomUIInstance || !rooms || !backend_.BuiltIn() || !run_->BackTo(Screen::HomeScreen)) return;
        MultiPlayerWaitingRoomUI& room = *ui->MultiPlayerWaitingRoomUIInstance;
        // The others answer in real time; frames without a window take almost none.
        const auto until = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 10000 && !done(); ++i) {
                run_->Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };
        if (!until([&] { return rooms->InLobby(); })) {
            std::fprintf(stderr, "vostrel-tour: the game never reached the room service's lobby\n");
            return;
        }
        if (!run_->Tap("MultiplayerButton") || !run_->SettleAfter(Screen::HomeScreen)) return;
        rooms->CreateRoom("Friday Night Heat", "", GameConstants::Tracks::VXM, GameConstants::CarTypes::WingedCar,
                          GameConstants::DayNight::Night, 8, PhotonManager::MAX_PLAYERS_IN_ROOM);
        UIManager::Instance()->ShowUI(Screen::MultiPlayerWaitingRoom);
        if (!until([&] { return room.HasJoinedRaceRoom(); })) {
            std::fprintf(stderr, "vostrel-tour: the game could not make a room\n");
            return;
        }
        using Tracks = GameConstants::Tracks;
        using Cars = GameConstants::CarTypes;
        using Time = GameConstants::DayNight;
        const std::string id = rooms->CurrentRaceRoom().ID;
        const auto guest = [&](const char* name, int points, bool ready) {
            return TourHosts::Race{name,
                                   "",
                                   Tracks::VXM,
                                   Cars::WingedCar,
                                   Time::Night,
                                   8,
                                   "",
                                   15,
                                   false,
                                   id,
                                   protocol::RoomProperties{{"RC", ready}, {"MPXP", std::int32_t{points}}}};
        };
        TourHosts guests(backend_.Server()->Url(),
                         {guest("Mara Kovac", 57, true), guest("Dusty Ortega", 41, true), guest("Lee <b>Jr</b>", 12, false)});
        if (!until([&] { return guests.Done() && rooms->PlayerList().size() == 4u; })) {
            std::fprintf(stderr, "vostrel-tour: the others never joined the waiting room: %s\n", guests.Error().c_str());
            return;
        }
        // A refresh shows them all.
        run_->RunUntil([] { return false; }, MultiPlayerWaitingRoomUI::TIME_TO_WAIT_BETWEEN_WAITING_ROOM_REFRESH * 1.5f);
        Reached(Screen::MultiPlayerWaitingRoom);
        run_->BackTo(Screen::HomeScreen);
        until([&] { return !rooms->InRoom(); });
    }

    /// The lobby with races that other players host on the game's own room service, and the
    /// password popup of a private one, pictured beside the lobby's own picture.
    void LobbyWithRaces() {
        const UIManager* ui = UIManager::Instance();
        PhotonManager* rooms = PhotonManager::Instance();
        if (!ui || !ui->MultiPlayerLobbyUIInstance || !rooms || !backend_.BuiltIn() || !run_->BackTo(Screen::HomeScreen)) return;
        using Tracks = GameConstants::Tracks;
        using Cars = GameConstants::CarTypes;
        using Time = GameConstants::DayNight;
        const std::vector<TourHosts::Race> races{
            {"Mara Kovac", "Friday Night Heat", Tracks::VXM, Cars::WingedCar, Time::Night, 10, "", 15, false},
            {"Dusty Ortega", "", Tracks::CushinPushin, Cars::MidgetCar, Time::Day, 5, "", 15, false},
            {"Lee <b>Jr</b>", "<b>Club</b> night", Tracks::ElbowsUp, Cars::NonWingedCar, Time::SunSet, 15, "2468", 15, false},
            {"Ana Ruiz", "Feature Race", Tracks::VXM, Cars::BBModifiedCar, Time::Day, 20, "", 15, true},
        };
        TourHosts hosts(backend_.Server()->Url(), races);
        // The hosts answer in real time; frames without a window take almost none.
        const auto until = [&](const std::function<bool()>& done) {
            for (int i = 0; i < 10000 && !done(); ++i) {
                run_->Frame();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            return done();
        };
        const auto listed = [&] {
            return hosts.Done() && rooms->InLobby() && rooms->GetRooms().size() >= races.size() &&
                   rooms->PlayersOnline() > static_cast<int>(races.size());
        };
        if (!until(listed)) {
            std::fprintf(stderr, "vostrel-tour: the lobby never listed the hosted races: %s\n", hosts.Error().c_str());
            return;
        }
        if (!run_->Tap("MultiplayerButton") || !run_->SettleAfter(Screen::HomeScreen) || !run_->Tap("JoinGameButton") ||
            !run_->SettleAfter(Screen::MultiplayerMenu) || run_->Screen() != Screen::MultiPlayerLobby)
            return;
        // The list wakes after its first refreshes.
        MultiPlayerLobbyUI& lobby = *ui->MultiPlayerLobbyUIInstance;
        run_->RunUntil([&] { return lobby.LobbyRefreshCount() > MultiPlayerLobbyUI::REFRESHES_BEFORE_CONTENT; }, 5.f);
        run_->Frames(5);
        Picture("MultiPlayerLobby-races");
        for (auto& row : lobby.LobbyElements)
            if (row && row->Owner().ActiveSelf() && row->RaceRoom && row->RaceRoom->IsPrivate()) {
                row->JoinRoomButton->Press();
                run_->Frames(5);
                Picture("MultiPlayerLobby-password");
                if (lobby.CancelButton) lobby.CancelButton->Press();
                break;
            }
        run_->BackTo(Screen::HomeScreen);
    }
    /// The boards with other players on the game's backend: the best laps of a track in two
    /// classes, reached by taps as a player does, and the rank points.
    void Boards() {
        const UIManager* ui = UIManager::Instance();
        if (!ui || !ui->LeaderboardsUInstance || !backend_.BuiltIn() || !run_->BackTo(Screen::HomeScreen)) return;
        std::vector<TourBoards::Rival> rivals;
        const char* names[] = {"Mara Kovac",  "Dusty Ortega", "Lee <b>Jr</b>",  "Ana Ruiz",    "Cole Brandt", "Ivy Sato",    "Reed Hollis",
                               "Nina Petrov", "Jake Moreno",  "Tess Lindqvist", "Omar Haddad", "Kit Vance",   "Bea Laurent", "Sam Okafor"};
        for (int i = 0; i < 14; ++i) {
            const float lap = 13.2f + 0.137f * static_cast<float>(i * i) / 4.f;
            std::vector<protocol::StatisticValue> statistics{
                {LeaderboardManager::GetLeaderboardName(GameConstants::CarTypes::WingedCar, GameConstants::Tracks::VXM),
                 LeaderboardManager::ConvertTimeToInt(lap)},
                {std::string(protocol::RANK_STATISTIC), 940 - 37 * i}};
            if (i % 3 == 0)
                statistics.push_back(
                    {LeaderboardManager::GetLeaderboardName(GameConstants::CarTypes::MidgetCar, GameConstants::Tracks::VXM),
                     LeaderboardManager::ConvertTimeToInt(lap + 2.5f)});
            rivals.push_back({names[i], statistics});
        }
        std::string error;
        if (!TourBoards::Seed(backend_.Server()->Url(), rivals, error)) {
            std::fprintf(stderr, "vostrel-tour: the boards could not be filled: %s\n", error.c_str());
            return;
        }
        LeaderboardsUI& boards = *ui->LeaderboardsUInstance;
        platform::BackendClient& client = run_->GetWorld().GetService<platform::BackendClient>();
        const auto drawn = [&] {
            for (int i = 0; i < 2000 && (client.PendingCount() > 0 || boards.ScrollRoutine().IsRunning()); ++i) {
                run_->Frame();
                client.WaitForActivity(0.02f);
            }
            run_->Frames(5);
        };
        // The home screen's leaderboards tile opens the track screen, whose tiles open the boards.
        std::vector<std::string> route{Pixels("LeaderboardsButton")};
        if (!run_->Tap("LeaderboardsButton") || !run_->SettleAfter(Screen::HomeScreen)) return;
        route.push_back(Pixels("VXM"));
        if (!run_->Tap("VXM") || !run_->SettleAfter(Screen::TrackSelection) || run_->Screen() != Screen::LeaderboardsScreen) return;
        drawn();
        Reached(Screen::LeaderboardsScreen, route);
        if (run_->Tap("MidgetTab")) {
            drawn();
            Picture("LeaderboardsScreen-midgets");
        }
        run_->Back();
        if (run_->SettleAfter(Screen::LeaderboardsScreen) && run_->Tap("OnlineRanks/Button") && run_->SettleAfter(Screen::TrackSelection)) {
            drawn();
            Picture("LeaderboardsScreen-rank");
        }
        run_->BackTo(Screen::HomeScreen);
    }

    /// The statistics of the races the tour drove, once every count has run to its end.
    void Statistics() {
        const UIManager* ui = UIManager::Instance();
        if (!ui || !ui->StatisticsUIInstance || !run_->BackTo(Screen::HomeScreen)) return;
        if (!run_->Tap("PlayerStatisticsButton") || !run_->SettleAfter(Screen::HomeScreen)) return;
        const StatisticsUI& screen = *ui->StatisticsUIInstance;
        run_->RunUntil([&] { return screen.PlayerMPRankText && screen.PlayerMPRankText->GetText() != "-"; }, 10.f);
        run_->Frames(30);
        Picture("StatisticsScreen-counted");
        run_->BackTo(Screen::HomeScreen);
    }

    void Picture(const std::string& name) {
        if (!run_->CanDraw()) return;
        std::string error;
        if (!run_->SaveFrame(arguments_.out / (name + ".png"), error))
            std::fprintf(stderr, "vostrel-tour: cannot save %s: %s\n", name.c_str(), error.c_str());
        else
            std::printf("vostrel-tour: pictured %s\n", name.c_str());
    }

    const Arguments& arguments_;
    std::filesystem::path data_;
    TourSocial social_{data_};  ///< outlives every start of the game and its backend
    std::unique_ptr<ShellRun> run_;
    GameBackend backend_;
    std::set<Screen> reached_;
    std::map<Screen, std::set<std::string>> tried_;
    std::vector<std::string> errors_;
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
        std::fprintf(stderr, "vostrel-tour: %s (see --help)\n", error.c_str());
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(arguments->out, made);
    if (made) {
        std::fprintf(stderr, "vostrel-tour: cannot make %s: %s\n", arguments->out.string().c_str(), made.message().c_str());
        return 2;
    }
    std::filesystem::remove(arguments->out / "routes.txt", made);
    std::string pattern = (std::filesystem::temp_directory_path() / "vostrel-tour-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::fprintf(stderr, "vostrel-tour: cannot make a data folder\n");
        return 1;
    }
    // The game's own log stays quiet; its errors are reported at the end.
    platform::Log::SetEcho(false);
    int code = 1;
    try {
        Tour tour(*arguments, pattern);
        code = tour.Run();
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "vostrel-tour: %s\n", failure.what());
        code = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    return code;
}
