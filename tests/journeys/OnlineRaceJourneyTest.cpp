// Online races between four game processes and a vostrel-server process, played through
// the screens: one player creates a race in the race setup, three find it in the lobby and
// join, all get ready, the host starts, all race and finish, vote to restart and race again.
//
// The test runs itself once per player: a child process runs only the `Player` test, with
// its part and the server in the environment, and writes what it saw to its own folder; the
// parent compares the four. Each child runs its game at the pace of the real clock, since
// the room service and the line to it do: the other players' cars are then seen in the
// same time as their owners drive them.
//
// Opt-in, since it takes minutes: VOSTREL_ONLINE_JOURNEY=1. Further runs end otherwise: the
// server or the host's game is killed in the race, the host backs out of the waiting room or
// closes its game while the race loads, or a guest's game is killed while it loads.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "app/GameBackend.h"
#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "harness/Relay.h"
#include "harness/ShellRun.h"
#include "online/LeaderboardManager.h"
#include "online/MultiPlayerResultElement.h"
#include "online/MultiPlayerWaitingRoomUI.h"
#include "online/NetworkIdentity.h"
#include "online/PhotonManager.h"
#include "online/PlayFabManager.h"
#include "online/PlayerAPI.h"
#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/services/BackendClient.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/KALDStatistics.h"
#include "ui/race/EndOfGameUI.h"
#include "ui/shell/UIManager.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Screen = UIManager::UIScreen;
using Clock = std::chrono::steady_clock;

constexpr const char* ROLE_VARIABLE = "VOSTREL_ONLINE_ROLE";      ///< "host" or "guest"
constexpr const char* SERVER_VARIABLE = "VOSTREL_ONLINE_SERVER";  ///< the backend's URL
constexpr const char* OUT_VARIABLE = "VOSTREL_ONLINE_OUT";        ///< the player's folder
constexpr const char* NAME_VARIABLE = "VOSTREL_ONLINE_NAME";
/// How the race ends when not as usual, one of the names below.
constexpr const char* ENDING_VARIABLE = "VOSTREL_ONLINE_ENDING";
/// VOSTREL_ONLINE_STALL=SECONDS: one guest's game stands still that long on the loading
/// screen of the first race, as on a machine too busy to build the track in time. Its game
/// then runs fast to catch up with the clock; still catching up when the race starts, its
/// countdown ends early and its race starts before the others' on the real clock.
constexpr const char* STALL_VARIABLE = "VOSTREL_ONLINE_STALL";
constexpr const char* STALLED_PLAYER = "Rider3";

enum class Ending {
    AsUsual,
    /// The server is killed once everyone races; the players wait for the warning.
    ServerDies,
    /// The host's game is killed once everyone races; the others finish without it, see it
    /// gone on the results and vote to race again.
    HostLost,
    /// The host backs out of the waiting room once all are ready; the next player takes the
    /// room over and starts it for the three.
    HostLeavesWaitingRoom,
    /// The host starts, then closes its game on the loading screen; the three race.
    HostQuitsLoading,
    /// A guest's game is killed on the loading screen; the three others race once the room
    /// has dropped it.
    GuestKilledLoading,
};
constexpr std::pair<Ending, const char*> ENDING_NAMES[] = {{Ending::AsUsual, ""},
                                                           {Ending::ServerDies, "server-dies"},
                                                           {Ending::HostLost, "host-lost"},
                                                           {Ending::HostLeavesWaitingRoom, "host-leaves-waiting-room"},
                                                           {Ending::HostQuitsLoading, "host-quits-loading"},
                                                           {Ending::GuestKilledLoading, "guest-killed-loading"}};
const char* NameOf(Ending ending) {
    for (const auto& [value, name] : ENDING_NAMES)
        if (value == ending) return name;
    return "";
}
Ending EndingNamed(const std::string& name) {
    for (const auto& [value, text] : ENDING_NAMES)
        if (name == text) return value;
    return Ending::AsUsual;
}
/// The guest whose game is killed while loading.
constexpr int KILLED_GUEST = 2;
constexpr int PLAYERS = 4;
constexpr int RACES = 2;
constexpr int LAPS = 2;
/// Real time the whole journey may take, per race run.
constexpr auto JOURNEY_LIMIT = 480s;
/// A frame that takes this much real time or more is written down.
constexpr double LONG_FRAME_SECONDS = 1.0;

double WallSeconds() {
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// ---- one player ----

/// A player's game, paced to the real clock, writing down its steps and its cars.
class Player {
public:
    Player(const fs::path& out, const std::string& url, const std::string& name) : out_(out), name_(name) {
        report_.open(out / "report.txt");
        cars_.open(out / "cars.txt");
        ShellRun::Options options;
        options.dataFolder = out / "data";
        options.window = false;
        run_ = std::make_unique<ShellRun>(options);
        backend_ = GameBackend::Connect(run_->GetWorld(), options.dataFolder, url);
        start_ = WallSeconds();
    }
    ~Player() {
        run_->GetWorld().Quit();
        backend_.Shutdown(run_->GetWorld());
        run_.reset();
    }

    ShellRun& Run() { return *run_; }
    void Note(const std::string& line) {
        report_ << line << std::endl;
        std::fprintf(stderr, "online journey: %s: %s\n", name_.c_str(), line.c_str());
    }

    /// One frame, then as much real time as the frame stood for.
    void Step() {
        const double before = WallSeconds();
        run_->Frame();
        // A long frame (a track being built on a busy machine) is worth knowing of when a
        // step fails; the room link has to outlive it.
        if (const double took = WallSeconds() - before; took >= LONG_FRAME_SECONDS) {
            char line[96];
            std::snprintf(line, sizeof line, "a frame took %.1f s on screen %d", took, static_cast<int>(run_->Screen()));
            Note(line);
        }
        if (run_->Driving() && ++frame_ % 3 == 0) LogCars();
        platform::BackendClient& client = run_->GetWorld().GetService<platform::BackendClient>();
        for (double ahead = start_ + run_->Now() - WallSeconds(); ahead > 0; ahead = start_ + run_->Now() - WallSeconds())
            client.WaitForActivity(static_cast<float>(std::min(ahead, 0.02)));
    }
    /// Frames until `done`, for at most `seconds` of game time.
    bool Until(const std::function<bool()>& done, float seconds) {
        const double end = run_->Now() + seconds;
        while (!done()) {
            if (run_->Now() >= end) return false;
            Step();
        }
        return true;
    }
    /// Taps `path` once it is drawn and lets the screen settle.
    bool TapWhenShown(const std::string& path, float seconds = 30.f) {
        if (!Until([&] { return run_->Find(path) != nullptr; }, seconds)) return false;
        const Screen from = run_->Screen();
        if (!run_->Tap(path)) return false;
        Until([&] { return run_->Screen() != from; }, 1.f);
        return true;
    }
    void SetRace(int race) { race_ = race; }

private:
    /// Every networked car: when, whose, whether it is this player's own, where, and how far
    /// this game is behind the real clock (after standing still it runs fast to catch up).
    void LogCars() {
        const double now = WallSeconds();
        const double behind = now - start_ - run_->Now();
        for (const NetworkIdentity* identity : run_->GetWorld().FindAll<NetworkIdentity>()) {
            const platform::Vec3 p = identity->platform::Component::Owner().GetTransform().Position();
            char line[160];
            std::snprintf(line, sizeof line, "%d %.4f %d %d %.3f %.3f %.3f %.3f", race_, now, identity->OwnerActor(),
                          identity->IsMine() ? 1 : 0, p.x, p.y, p.z, behind);
            cars_ << line << '\n';
        }
    }

    fs::path out_;
    std::string name_;
    std::ofstream report_;
    std::ofstream cars_;
    std::unique_ptr<ShellRun> run_;
    GameBackend backend_;
    double start_ = 0;
    int frame_ = 0;
    int race_ = 0;
};

/// The order in which the players reached the line, as the room registered them.
std::vector<std::string> CrossingOrder(const EndOfGameUI& results) {
    std::vector<std::string> names;
    for (const auto& [name, status] : results.MultiplayerFinishedPlayers()) names.push_back(name);
    return names;
}

/// The finish order this player's results show, fastest first.
std::vector<std::string> FinishOrder(const EndOfGameUI& results) {
    auto finished = results.MultiplayerFinishedPlayers();
    std::stable_sort(finished.begin(), finished.end(),
                     [](const auto& a, const auto& b) { return a.second.TotalRaceTime < b.second.TotalRaceTime; });
    std::vector<std::string> names;
    for (const auto& [name, status] : finished) names.push_back(name);
    return names;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ",") + name;
    return text;
}

TEST(OnlineRaceJourney, Player) {
    const char* role = std::getenv(ROLE_VARIABLE);
    if (!role) GTEST_SKIP() << "one player of the online journey, run by it";
    const bool host = std::string(role) == "host";
    const std::string name = std::getenv(NAME_VARIABLE);
    Player player(std::getenv(OUT_VARIABLE), std::getenv(SERVER_VARIABLE), name);
    ShellRun& run = player.Run();
    const auto step = [&](bool ok, const std::string& what) {
        player.Note((ok ? "ok " : "FAIL ") + what + " (on " + std::to_string(static_cast<int>(run.Screen())) + ")");
        return ok;
    };

    ASSERT_TRUE(step(player.Until([&] { return run.Screen() == Screen::HomeScreen; }, 60.f), "home"));
    PlayerPreferencesManager& preferences = *PlayerPreferencesManager::Instance();
    preferences.Prefs.Settings.PlayerName = name;
    ApplicationManager::Instance()->SetCurrentRaceMode(GameConstants::RaceType::MultiPlayer);
    preferences.SetNumberOfLaps(LAPS);
    preferences.SetLastPlayedTrack(GameConstants::Tracks::CushinPushin);
    preferences.SetPreferredCar(GameConstants::CarTypes::MidgetCar);
    PhotonManager* rooms = nullptr;
    ASSERT_TRUE(step(player.Until(
                         [&] {
                             const PlayFabManager* front = PlayFabManager::Instance();
                             rooms = PhotonManager::Instance();
                             return front && front->IsClientLoggedIn() && rooms && rooms->InLobby();
                         },
                         60.f),
                     "logged in and in the lobby"));

    ASSERT_TRUE(step(player.TapWhenShown("MultiplayerButton") && run.Screen() == Screen::MultiplayerMenu, "multiplayer menu"));
    if (host) {
        ASSERT_TRUE(step(player.TapWhenShown("CreateNewGameButton") && run.Screen() == Screen::RaceSetup, "race setup"));
        ASSERT_TRUE(step(player.TapWhenShown("StartRace") && run.Screen() == Screen::MultiPlayerWaitingRoom, "waiting room"));
    } else {
        ASSERT_TRUE(step(player.TapWhenShown("JoinGameButton") && run.Screen() == Screen::MultiPlayerLobby, "lobby"));
        ASSERT_TRUE(step(player.TapWhenShown("JoinRoomButton", 60.f), "join tapped"));
    }
    ASSERT_TRUE(step(player.Until([&] { return rooms->InRoom(); }, 30.f), "in the room"));
    ASSERT_TRUE(step(player.TapWhenShown("ReadyButton"), "ready"));
    const Ending ending = EndingNamed(std::getenv(ENDING_VARIABLE) ? std::getenv(ENDING_VARIABLE) : "");
    const UIManager& ui = *UIManager::Instance();
    const auto readyCount = [&] {
        const auto list = rooms->PlayerList();
        return std::count_if(list.begin(), list.end(), [](const auto& p) {
            const auto ready = p.properties.find(std::string(PhotonManager::READY_CHECK_KEY));
            return ready != p.properties.end() && ready->second == protocol::RoomValue{true};
        });
    };
    const auto allReady = [&](int players) {
        return rooms->PlayerList().size() == static_cast<std::size_t>(players) && readyCount() == players;
    };
    if (host) {
        ASSERT_TRUE(step(player.Until([&] { return allReady(PLAYERS); }, 120.f), "all four in the room and ready"));
        if (ending == Ending::HostLeavesWaitingRoom) {
            // Back leaves the room for the lobby and returns to the race setup.
            ASSERT_TRUE(step(player.TapWhenShown("BackButton"), "backed out of the waiting room"));
            ASSERT_TRUE(step(player.Until([&] { return !rooms->InRoom() && rooms->InLobby(); }, 30.f), "out of the room, in the lobby"));
            EXPECT_TRUE(step(run.Screen() == Screen::RaceSetup, "on the race setup"));
            player.Note("done");
            return;
        }
        ASSERT_TRUE(step(player.TapWhenShown("StartRaceButton", 60.f), "started"));
    } else if (ending == Ending::HostLeavesWaitingRoom) {
        // The room goes on with the three; the lowest actor number takes it over and names
        // the race after itself, and every one of them sees that.
        const auto hostLeft = [&] {
            const auto& room = rooms->Client().Room();
            return rooms->PlayerList().size() == static_cast<std::size_t>(PLAYERS - 1) && room && room->Find(room->masterActor);
        };
        ASSERT_TRUE(step(player.Until(hostLeft, 60.f), "the host left the waiting room"));
        // The new host may have started already, within the same frame's messages.
        EXPECT_TRUE(step(run.Screen() == Screen::MultiPlayerWaitingRoom || run.Screen() == Screen::LoadingScreen,
                         "still in the waiting room, or on to the race"));
        const platform::Text& raceName = *ui.MultiPlayerWaitingRoomUIInstance->ServerNameText;
        const auto renamed = [&] {
            const std::string text = raceName.GetText();
            return text.ends_with("'s Race") && text.find("Rider1") == std::string::npos;
        };
        const bool wasRenamed = player.Until(renamed, 30.f);
        EXPECT_TRUE(step(wasRenamed, "the race renamed after its new host: " + raceName.GetText()));
        if (rooms->IsMasterClient()) {
            EXPECT_NE(raceName.GetText().find(name), std::string::npos) << raceName.GetText();
            ASSERT_TRUE(step(player.Until([&] { return allReady(PLAYERS - 1); }, 30.f), "the three ready"));
            ASSERT_TRUE(step(player.TapWhenShown("StartRaceButton", 60.f), "started as the new host"));
        }
    }

    // The three that race on after someone left before the race; the host's game closing
    // while the race loads is its own leave.
    const bool threeRace =
        ending == Ending::HostLeavesWaitingRoom || ending == Ending::HostQuitsLoading || ending == Ending::GuestKilledLoading;
    for (int race = 1; race <= RACES; ++race) {
        player.SetRace(race);
        const std::string r = "race " + std::to_string(race) + ": ";
        if (race == 1) {
            const bool loading =
                player.Until([&] { return run.Screen() == Screen::LoadingScreen || run.Screen() == Screen::InGame; }, 90.f) &&
                run.Screen() == Screen::LoadingScreen;
            ASSERT_TRUE(step(loading, r + "on the loading screen"));
            if (const char* stall = std::getenv(STALL_VARIABLE); stall && name == STALLED_PLAYER) {
                // As a busy machine's game does while it builds the track.
                player.Note(std::string("standing still for ") + stall + " s");
                std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(stall)));
            }
        }
        if (host && ending == Ending::HostQuitsLoading) {
            player.Note("closing the game");
            player.Note("done");
            return;
        }
        ASSERT_TRUE(step(player.Until([&] { return run.Screen() == Screen::InGame; }, 90.f), r + "loaded"));
        ASSERT_TRUE(step(player.Until([&] { return run.Driving(); }, 60.f), r + "racing"));
        if (ending == Ending::ServerDies) {
            // The link times out without the server's goodbye: the race ends on the warning.
            ASSERT_TRUE(step(player.Until([&] { return run.Screen() == Screen::GenericWarning; }, 90.f), "warned of the lost server"));
            EXPECT_FALSE(rooms->InRoom());
            player.Note("done");
            return;
        }
        if (threeRace || (ending == Ending::HostLost && race == 2)) {
            // Three in the room and on the grid; no car of the one who left.
            const auto threeCars = [&] {
                int copies = 0, own = 0;
                for (const NetworkIdentity* identity : run.GetWorld().FindAll<NetworkIdentity>()) (identity->IsMine() ? own : copies) += 1;
                return rooms->PlayerList().size() == static_cast<std::size_t>(PLAYERS - 1) && own == 1 && copies == PLAYERS - 2;
            };
            ASSERT_TRUE(step(player.Until(threeCars, 30.f), r + "three race"));
            player.Note("done");
            return;
        }
        // When this player's countdown ended, on the real clock.
        if (player.Until([] { return KALDStatistics::GetCanRace(); }, 30.f)) {
            char line[64];
            std::snprintf(line, sizeof line, "start %d %.3f", race, WallSeconds());
            player.Note(line);
        }
        const int xpBefore = LeaderboardManager::Instance() ? LeaderboardManager::Instance()->PendingRankXP() : 0;
        const int totalBefore = ApplicationManager::Instance()->MultiPlayerXp;
        ASSERT_TRUE(step(player.Until([&] { return run.Screen() == Screen::EndOfGame; }, LAPS * 90.f), r + "finished"));
        const EndOfGameUI& results = *ui.EndOfGameUIInstance;
        if (ending == Ending::HostLost) {
            // The host's link times out; the three others finish and the results list them.
            ASSERT_TRUE(step(player.Until(
                                 [&] {
                                     return results.MultiplayerFinishedPlayers().size() == static_cast<std::size_t>(PLAYERS - 1) &&
                                            rooms->PlayerList().size() == static_cast<std::size_t>(PLAYERS - 1);
                                 },
                                 90.f),
                             "the three others finished"));
            // The host's row: last, not finished, and marked as gone.
            const auto hostRow = [&]() -> const MultiPlayerResultElement* {
                for (const auto& handle : results.MultiPlayerResultElements)
                    if (const MultiPlayerResultElement* row = handle.Get();
                        row && row->Owner().ActiveSelf() && row->DriverName() == "Rider1")
                        return row;
                return nullptr;
            };
            const auto hostShownGone = [&] {
                const MultiPlayerResultElement* row = hostRow();
                return row && row->FinishPositionText->GetText() == MultiPlayerResultElement::DID_NOT_FINISH &&
                       row->StatusIcon->Owner().ActiveSelf() && row->StatusIcon->GetSprite().texture == row->DisconnectedIcon.texture;
            };
            ASSERT_TRUE(step(player.Until(hostShownGone, 10.f), "the host's row: did not finish, gone"));
            // The vote opens for the three and takes them to the next race.
            ASSERT_TRUE(step(player.TapWhenShown("RestartButton", 60.f), r + "voted to restart"));
            ASSERT_TRUE(step(player.Until([&] { return run.Screen() != Screen::EndOfGame; }, 60.f), r + "restarting"));
            continue;
        }
        ASSERT_TRUE(step(
            player.Until([&] { return results.MultiplayerFinishedPlayers().size() == static_cast<std::size_t>(PLAYERS); }, LAPS * 90.f),
            r + "all four finished"));
        // The rank points are granted a moment after the results show.
        player.Until([] { return false; }, 5.f);
        const PlayerAPI* api = PlayerAPI::Instance();
        const int xp = (LeaderboardManager::Instance() ? LeaderboardManager::Instance()->PendingRankXP() : 0) - xpBefore;
        player.Note("result " + std::to_string(race) + " " + Joined(FinishOrder(results)) + " " +
                    std::to_string(api && api->IsCurrentRaceMpRanked()) + " " + std::to_string(xp) + " " + std::to_string(totalBefore) +
                    " " + Joined(CrossingOrder(results)));
        if (race < RACES) {
            ASSERT_TRUE(step(player.TapWhenShown("RestartButton", 60.f), r + "voted to restart"));
            ASSERT_TRUE(step(player.Until([&] { return run.Screen() != Screen::EndOfGame; }, 60.f), r + "restarting"));
        }
    }
    ASSERT_TRUE(step(player.TapWhenShown("CloseButton"), "left the results"));
    player.Until([&] { return !rooms->InRoom(); }, 10.f);
    player.Note("done");
}

// ---- the journey ----

/// A process of the journey, killed at the end if it still runs.
struct Child {
    pid_t pid = -1;
    ~Child() {
        if (pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

fs::path SelfProgram() {
    return fs::read_symlink("/proc/self/exe");
}

/// Starts `arguments` with `environment` added, its output to `log`.
pid_t Spawn(const std::vector<std::string>& arguments, const std::map<std::string, std::string>& environment, const fs::path& log,
            int stdoutPipe = -1) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    for (const auto& [key, value] : environment) setenv(key.c_str(), value.c_str(), 1);
    const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(stdoutPipe >= 0 ? stdoutPipe : fd, STDOUT_FILENO);
    dup2(fd, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
}

/// A UDP port free on loopback now.
int FreeUdpPort() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

struct Sample {
    double t;
    float x, y, z;
    double behind;  ///< s the player's game was behind the real clock
};

/// m/s: an owner's car that moved faster than this between two samples was put elsewhere
/// (back on the track); its path has no point in between to compare with.
constexpr double JUMP_SPEED = 150.0;

/// s: a game further behind the real clock than this is catching up after standing still
/// (a busy machine), running its race faster than real time; its cars are not compared then.
constexpr double CATCHING_UP = 0.25;

/// How far the copies of each car were from where their owner had it at the same moment.
struct Distances {
    double sum = 0, max = 0;
    long count = 0;
    long catchingUp = 0;  ///< samples left out while the owner's game or the watcher's caught up
    std::vector<double> all;
    /// The largest: whose copy, seen by which player, when, and where the two were.
    std::string worst;
    /// The distance that `fraction` of the samples stay within.
    double Within(double fraction) {
        if (all.empty()) return 0;
        std::sort(all.begin(), all.end());
        return all[std::min(all.size() - 1, static_cast<std::size_t>(fraction * static_cast<double>(all.size())))];
    }
};

Distances CompareCars(const std::vector<fs::path>& logs) {
    // (race, actor) -> the owner's own samples; and every copy's samples with the player that saw it.
    std::map<std::pair<int, int>, std::vector<Sample>> own;
    std::vector<std::tuple<std::pair<int, int>, Sample, std::size_t>> copies;
    for (std::size_t player = 0; player < logs.size(); ++player) {
        std::ifstream in(logs[player]);
        int race = 0, actor = 0, mine = 0;
        Sample s{};
        while (in >> race >> s.t >> actor >> mine >> s.x >> s.y >> s.z >> s.behind) {
            if (mine)
                own[{race, actor}].push_back(s);
            else
                copies.push_back({{race, actor}, s, player});
        }
    }
    Distances d;
    std::printf("online journey: %zu cars driven by their owners, %zu samples of copies\n", own.size(), copies.size());
    for (const auto& [key, copy, player] : copies) {
        const auto found = own.find(key);
        if (found == own.end()) continue;
        const std::vector<Sample>& path = found->second;
        const auto after = std::lower_bound(path.begin(), path.end(), copy.t, [](const Sample& s, double t) { return s.t < t; });
        if (after == path.begin() || after == path.end()) continue;
        const Sample& a = *(after - 1);
        const Sample& b = *after;
        if (b.t - a.t > 0.5) continue;  // the owner was not racing in between
        const double step = std::hypot(b.x - a.x, b.y - a.y, b.z - a.z);
        if (step > JUMP_SPEED * (b.t - a.t)) continue;
        if (std::max({a.behind, b.behind, copy.behind}) > CATCHING_UP) {
            ++d.catchingUp;
            continue;
        }
        const double f = (copy.t - a.t) / (b.t - a.t);
        const double ox = a.x + f * (b.x - a.x), oy = a.y + f * (b.y - a.y), oz = a.z + f * (b.z - a.z);
        const double distance = std::hypot(ox - copy.x, oy - copy.y, oz - copy.z);
        d.sum += distance;
        if (distance > d.max) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "race %d, actor %d's car seen by player %zu %.2f s into its path: (%.1f %.1f %.1f) against (%.1f %.1f %.1f)",
                          key.first, key.second, player, copy.t - path.front().t, copy.x, copy.y, copy.z, ox, oy, oz);
            d.worst = line;
        }
        d.max = std::max(d.max, distance);
        d.all.push_back(distance);
        ++d.count;
    }
    return d;
}

/// Whether the player's report has a line starting with `prefix`.
bool Reported(const fs::path& out, const std::string& prefix) {
    std::ifstream report(out / "report.txt");
    for (std::string line; std::getline(report, line);)
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

/// `stallSeconds`: the held guest stands still that long on its first loading screen.
void RunJourney(bool throughRelay, Ending ending = Ending::AsUsual, int stallSeconds = 0) {
    const bool serverDies = ending == Ending::ServerDies;
    const bool hostLost = ending == Ending::HostLost;
    const bool guestKilled = ending == Ending::GuestKilledLoading;
    /// The player whose game the journey kills; none when -1.
    const int victim = hostLost ? 0 : guestKilled ? KILLED_GUEST : -1;
    if (!std::getenv("VOSTREL_ONLINE_JOURNEY")) GTEST_SKIP() << "opt-in: VOSTREL_ONLINE_JOURNEY=1 (four games race for minutes)";
#ifdef VOSTREL_SERVER_PROGRAM
    const fs::path server = VOSTREL_SERVER_PROGRAM;
#else
    GTEST_SKIP() << "built without vostrel-server";
    const fs::path server;
#endif
    ASSERT_TRUE(fs::exists(server)) << server;
    const auto began = Clock::now();
    platform::testing::TemporaryFolder folder;
    // VOSTREL_ONLINE_KEEP=DIR keeps the players' folders and logs there instead.
    const char* keep = std::getenv("VOSTREL_ONLINE_KEEP");
    const std::string runName = ending != Ending::AsUsual ? NameOf(ending) : stallSeconds > 0 ? "held" : throughRelay ? "relay" : "direct";
    const fs::path root = keep ? fs::path(keep) / runName : folder.Path();
    if (keep) fs::create_directories(root);

    // The server, and the relay in front of its rooms.
    std::vector<std::string> serverArguments{server.string(), "--data-dir", (root / "server").string(), "--listen", "127.0.0.1:0"};
    std::unique_ptr<Relay> relay;
    if (throughRelay) {
        const int roomsPort = FreeUdpPort();
        RelaySettings line{100ms, 20ms, 0.1, 9};
        relay = Relay::Start("127.0.0.1:" + std::to_string(roomsPort), line);
        serverArguments.insert(serverArguments.end(),
                               {"--rooms-listen", "127.0.0.1:" + std::to_string(roomsPort), "--rooms-advertise", relay->Address()});
    }
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    Child serverProcess;
    serverProcess.pid = Spawn(serverArguments, {}, root / "server.log", pipeFds[1]);
    close(pipeFds[1]);
    std::string url;
    {
        FILE* out = fdopen(pipeFds[0], "r");
        char line[512];
        // The server says where it listens first; it ends the line by itself, or dies.
        while (url.empty() && std::fgets(line, sizeof line, out)) {
            const std::string text = line;
            const std::size_t at = text.find("listening on ");
            if (at != std::string::npos) url = text.substr(at + 13, text.find(' ', at + 13) - at - 13);
        }
        ASSERT_FALSE(url.empty()) << "vostrel-server did not start";
        std::thread([out] {
            char rest[512];
            while (std::fgets(rest, sizeof rest, out)) {
            }
            std::fclose(out);
        }).detach();
    }

    // The four players: the host first, so that its race is there for the others to find.
    std::vector<Child> players(PLAYERS);
    std::vector<fs::path> outs;
    for (int i = 0; i < PLAYERS; ++i) {
        const fs::path out = root / ("player" + std::to_string(i));
        fs::create_directories(out);
        outs.push_back(out);
        std::map<std::string, std::string> environment{{ROLE_VARIABLE, i == 0 ? "host" : "guest"},
                                                       {SERVER_VARIABLE, url},
                                                       {OUT_VARIABLE, out.string()},
                                                       {NAME_VARIABLE, "Rider" + std::to_string(i + 1)},
                                                       {ENDING_VARIABLE, NameOf(ending)}};
        if (stallSeconds > 0) environment[STALL_VARIABLE] = std::to_string(stallSeconds);
        players[i].pid = Spawn({SelfProgram().string(), "--gtest_filter=OnlineRaceJourney.Player"}, environment, out / "log.txt");
    }
    // Each player ends on its own; the journey as a whole is bounded.
    const auto giveUp = Clock::now() + JOURNEY_LIMIT;
    std::vector<int> exits(PLAYERS, -1);
    const auto allRacing = [&] {
        return std::all_of(outs.begin(), outs.end(), [](const fs::path& out) { return Reported(out, "ok race 1: racing"); });
    };
    const auto timeToKill = [&] {
        if (serverDies || hostLost) return allRacing();
        if (guestKilled) return Reported(outs[KILLED_GUEST], "ok race 1: on the loading screen");
        return false;
    };
    bool killed = false;
    for (int left = PLAYERS; left > 0 && Clock::now() < giveUp;) {
        if (!killed && timeToKill()) {
            kill(serverDies ? serverProcess.pid : players[victim].pid, SIGKILL);
            killed = true;
        }
        for (int i = 0; i < PLAYERS; ++i) {
            int status = 0;
            if (exits[i] == -1 && players[i].pid > 0 && waitpid(players[i].pid, &status, WNOHANG) == players[i].pid) {
                exits[i] = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                players[i].pid = -1;
                --left;
            }
        }
        std::this_thread::sleep_for(100ms);
    }
    if (serverDies || victim >= 0) {
        EXPECT_TRUE(killed) << "the moment to kill never came";
    }
    kill(serverProcess.pid, SIGTERM);
    waitpid(serverProcess.pid, nullptr, 0);
    serverProcess.pid = -1;

    // What each saw.
    std::vector<std::vector<std::string>> orders(RACES);
    std::vector<std::vector<std::pair<double, int>>> starts(RACES);  ///< (real time, player) of each race's start
    for (int i = 0; i < PLAYERS; ++i) {
        std::ifstream report(outs[i] / "report.txt");
        std::string line, last;
        bool done = false;
        while (std::getline(report, line)) {
            last = line;
            done = done || line == "done";
            std::istringstream fields(line);
            std::string word, order;
            int race = 0, ranked = 0, xp = 0, before = 0;
            double at = 0;
            if (!(fields >> word)) continue;
            if (word == "start" && fields >> race >> at && race >= 1 && race <= RACES) starts[race - 1].push_back({at, i});
            if (word == "result" && fields >> race >> order >> ranked >> xp >> before && race >= 1 && race <= RACES) {
                // The line can be reached in another order than the race times give, when
                // the races started apart.
                if (std::string crossing; fields >> crossing && crossing != order)
                    std::printf("online journey: player %d, race %d: reached the line as %s, placed as %s\n", i, race, crossing.c_str(),
                                order.c_str());
                orders[race - 1].push_back(order);
                // A ranked race pays this player for its own place in a field of four.
                std::vector<std::string> names;
                for (std::istringstream split(order); std::getline(split, word, ',');) names.push_back(word);
                const auto place = std::find(names.begin(), names.end(), "Rider" + std::to_string(i + 1));
                ASSERT_NE(place, names.end()) << "player " << i << " is missing from its own results: " << order;
                const int position = static_cast<int>(place - names.begin()) + 1;
                // A loss that would take the total below nothing is not taken.
                const int points = GameConstants::GetMPRankPointsForPosition(position, PLAYERS);
                EXPECT_EQ(xp, ranked && before + points >= 0 ? points : 0) << "player " << i << ", race " << race << ", place " << position;
            }
        }
        if (i == victim) continue;  // killed
        if (exits[i] != 0 || !done) {
            // What the player's game said last.
            std::ifstream log(outs[i] / "log.txt");
            std::vector<std::string> lines;
            for (std::string text; std::getline(log, text);) lines.push_back(text);
            std::printf("---- player %d, the end of its log:\n", i);
            for (std::size_t l = lines.size() > 40 ? lines.size() - 40 : 0; l < lines.size(); ++l) std::printf("%s\n", lines[l].c_str());
        }
        EXPECT_EQ(exits[i], 0) << "player " << i << " ended badly; its last step: " << last << " (log: " << (outs[i] / "log.txt") << ")";
        EXPECT_TRUE(done) << "player " << i << " stopped at: " << last;
    }
    std::printf("online journey (%s): %.0f s\n", runName.c_str(), std::chrono::duration<double>(Clock::now() - began).count());
    if (ending != Ending::AsUsual) return;
    for (int race = 0; race < RACES; ++race) {
        ASSERT_EQ(orders[race].size(), static_cast<std::size_t>(PLAYERS)) << "race " << race + 1 << " results";
        for (const std::string& order : orders[race]) EXPECT_EQ(order, orders[race][0]) << "race " << race + 1;
        std::printf("online journey: race %d finish order %s\n", race + 1, orders[race][0].c_str());
        if (auto& at = starts[race]; !at.empty()) {
            std::sort(at.begin(), at.end());
            std::printf("online journey: race %d started %.2f s apart, Rider%d first, Rider%d last\n", race + 1,
                        at.back().first - at.front().first, at.front().second + 1, at.back().second + 1);
        }
    }

    std::vector<fs::path> logs;
    for (const fs::path& out : outs) logs.push_back(out / "cars.txt");
    Distances d = CompareCars(logs);
    ASSERT_GT(d.count, 0) << "no copy of another player's car was seen racing";
    std::printf(
        "online journey%s: the other players' cars were %.2f m from their owners' paths on average, %.2f m for 99%% of the "
        "time, %.2f m at most (%ld samples)\n",
        throughRelay ? " through the slow lossy line" : "", d.sum / static_cast<double>(d.count), d.Within(0.99), d.max, d.count);
    std::printf("online journey: the largest was %s; %ld samples left out while a game caught up with the clock\n", d.worst.c_str(),
                d.catchingUp);
    if (relay) {
        const Relay::Counts counts = relay->GetCounts();
        std::printf("online journey: the line carried %llu packets and lost %llu\n", static_cast<unsigned long long>(counts.forwarded),
                    static_cast<unsigned long long>(counts.dropped));
    }
}

TEST(OnlineRaceJourney, FourPlayersCreateJoinRaceAndRaceAgain) {
    RunJourney(false);
}

TEST(OnlineRaceJourney, FourPlayersRaceThroughASlowUnevenLossyLine) {
    RunJourney(true);
}

// The held rider's game catches up after standing still. On a busy machine it is still
// catching up when the race starts: its race then starts seconds before the others' on the
// real clock, and it may reach the line first with a longer race time. Every player's
// results still place and pay everyone by race time.
TEST(OnlineRaceJourney, ARiderHeldOnTheLoadingScreenIsPlacedAndPaidByItsRaceTime) {
    RunJourney(true, Ending::AsUsual, 20);
}

TEST(OnlineRaceJourney, AServerThatDiesInTheRaceLeavesEveryPlayerOnTheWarning) {
    RunJourney(false, Ending::ServerDies);
}

TEST(OnlineRaceJourney, AHostLostInTheRaceLeavesTheOthersToFinishSeeItGoneAndRaceAgain) {
    RunJourney(false, Ending::HostLost);
}

TEST(OnlineRaceJourney, AHostWhoBacksOutOfTheWaitingRoomLeavesTheRoomToTheNextPlayer) {
    RunJourney(false, Ending::HostLeavesWaitingRoom);
}

TEST(OnlineRaceJourney, AHostWhoClosesItsGameWhileTheRaceLoadsLeavesTheThreeToRace) {
    RunJourney(false, Ending::HostQuitsLoading);
}

TEST(OnlineRaceJourney, AGuestKilledWhileTheRaceLoadsIsDroppedAndTheThreeRace) {
    RunJourney(false, Ending::GuestKilledLoading);
}

}  // namespace
