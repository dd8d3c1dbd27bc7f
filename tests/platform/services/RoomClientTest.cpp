// The room client against a real room service on loopback.

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <thread>

#include "../storage/TemporaryFolder.h"
#include "platform/services/RoomClient.h"
#include "protocol/BackendApi.h"
#include "protocol/RoomProtocol.h"
#include "server/BackendServer.h"
#include "server/RoomServer.h"
#include "server/Secrets.h"

namespace platform {
namespace {

using namespace protocol;
using Clock = std::chrono::steady_clock;

/// Writes down what the client reports, one line an event.
struct Recorder : RoomClient::Listener {
    RoomClient client;
    // Kept in the order of the callbacks, so tests can compare whole lists and not just look for
    // single lines.
    std::vector<std::string> events;
    // Size of the room's player list as seen from inside OnPlayerLeft, which shows whether the
    // leaver was already removed when the callback ran.
    std::size_t playersWhenLeft = 0;
    // A copy, because the leaver is gone from the room by the time a test looks.
    RoomProperties lastLeaverProperties;

    // The client keeps a pointer to this object, so a Recorder must stay at one address; the bench
    // holds each in a unique_ptr for that reason.
    Recorder() { client.SetListener(this); }
    void Add(std::string line) { events.push_back(std::move(line)); }
    // Matches whole lines, so "call:1:Sync" is not found by "call:1".
    std::size_t Count(const std::string& line) const { return std::count(events.begin(), events.end(), line); }
    bool Has(const std::string& line) const { return Count(line) > 0; }

    void OnJoinedLobby() override { Add("lobby"); }
    void OnCreatedRoom() override { Add("created"); }
    // Reads the room inside the callback, so the client must have filled it in before it reports
    // the join.
    void OnJoinedRoom() override { Add("joined:" + std::to_string(client.Room()->localActor)); }
    void OnJoinFailed(RoomError error, bool) override { Add("failed:" + std::to_string(static_cast<int>(error))); }
    void OnLeftRoom() override { Add("left"); }
    void OnPlayerJoined(const RoomPlayer& p) override { Add("pjoin:" + std::to_string(p.actor)); }
    void OnPlayerLeft(const RoomPlayer& p) override {
        // Room is still there when somebody else leaves, so the list can be read at this point.
        playersWhenLeft = client.Room()->players.size();
        lastLeaverProperties = p.properties;
        Add("pleft:" + std::to_string(p.actor));
    }
    void OnPlayerPropertiesChanged(const RoomPlayer& p, const RoomProperties& changes) override {
        // Writes only the first key of a change and expects at least one. Tests that wait for a
        // certain key therefore change it alone or make sure that it comes first.
        Add("prop:" + std::to_string(p.actor) + ":" + changes.begin()->first);
    }
    void OnRoomPropertiesChanged(const RoomProperties& changes) override { Add("room:" + changes.begin()->first); }
    void OnMasterSwitched(const RoomPlayer& m) override { Add("master:" + std::to_string(m.actor)); }
    void OnCall(std::int32_t sender, const std::string& name, const std::vector<RoomValue>&) override {
        Add("call:" + std::to_string(sender) + ":" + name);
    }
    void OnObjectCreated(const NetObjectInfo& o) override { Add("obj+:" + std::to_string(o.owner) + ":" + o.path); }
    void OnObjectDestroyed(std::int32_t owner, std::uint32_t id) override {
        // Destruction is written with the object's id, while creation is written with its path.
        Add("obj-:" + std::to_string(owner) + ":" + std::to_string(id));
    }
    void OnCarState(std::int32_t owner, std::uint32_t, std::span<const std::uint8_t>) override { Add("state:" + std::to_string(owner)); }
    void OnDisconnected(DisconnectReason reason) override { Add("disc:" + std::string(DisconnectReasonName(reason))); }
};

// Derives a player's key from the id alone, so the service's lookup and the client's credentials
// agree without a stored table. For "A", which is 65, the first byte is 65 × 31 = 2015, cut to
// 223, and the next is 224. The id must not be empty, since its length is the divisor.
server::RoomKey KeyFor(const std::string& playerId) {
    server::RoomKey key{};
    for (std::size_t i = 0; i < key.size(); ++i) key[i] = static_cast<std::uint8_t>(playerId[i % playerId.size()] * 31 + i);
    return key;
}

/// A room service whose backend checks are a table, on a clock the test steps.
class RoomBench : public ::testing::Test {
protected:
    // Starts the service with checks that read the bench's own tables. `tweak` runs last, so a
    // test can override any of the defaults set here.
    void StartServer(std::function<void(server::RoomConfig&)> tweak = {}) {
        server::RoomConfig config;
        config.keyOf = [this](const std::string& id) -> std::optional<server::RoomKey> {
            // An id without a token is unknown to the backend and has no key, which lets a test
            // forget a player by erasing its token.
            if (!tokens_.count(id)) return std::nullopt;
            return KeyFor(id);
        };
        config.isTokenOf = [this](const std::string& id, const std::string& token) {
            const auto found = tokens_.find(id);
            return found != tokens_.end() && found->second == token;
        };
        config.isBanned = [this](const std::string& id) { return banned_.count(id) > 0; };
        // The service's time is the start time plus whatever the test has added, so delays and
        // refills measured on it do not pass by themselves.
        config.now = [this] { return base_ + std::chrono::milliseconds(clockMs_.load()); };
        config.log = [](std::string_view) {};
        if (tweak) tweak(config);
        server_ = server::RoomServer::Start(config);
    }
    void TearDown() override {
        // Clients go first, while the service they are connected to still runs and the tables its
        // checks read still exist.
        clients_.clear();
        // A test that is skipped before StartServer leaves this null.
        if (server_) server_->Stop();
    }

    /// A player the backend knows; its credentials as the backend hands them out.
    RoomCredentials Player(const std::string& id, const std::string& version = "Live_3") {
        // Registers the player as a side effect, so the service accepts these credentials from
        // here on; asking again for the same id gives the same token.
        tokens_[id] = "token-" + id;
        const server::RoomKey key = KeyFor(id);
        return RoomCredentials{server_->Address(), id, "token-" + id,
                               server::Secrets::ToBase64(std::string_view(reinterpret_cast<const char*>(key.data()), key.size())), version};
    }
    // The recorder is allocated on its own, so the reference stays good when the vector grows with
    // later clients.
    Recorder& NewClient() { return *clients_.emplace_back(std::make_unique<Recorder>()); }
    /// Connected, in the lobby, named after its id.
    Recorder& InLobby(const std::string& id, const std::string& version = "Live_3") {
        Recorder& r = NewClient();
        r.client.SetNickName(id);
        r.client.Connect(Player(id, version));
        // Pump services the other clients as well, so whoever is connected already goes on
        // receiving while this one logs in.
        EXPECT_TRUE(Pump([&] { return r.Has("lobby"); })) << id;
        return r;
    }
    Recorder& Host(const std::string& id, const std::string& room, std::uint8_t maxPlayers = 15, const std::string& password = "") {
        Recorder& r = InLobby(id);
        // "X" is set but not listed, and "P" is listed but not set by the host; the lobby test
        // relies on both to see what the service shows of a room.
        r.client.CreateRoom(room, password, maxPlayers, {{"S", std::int32_t{1}}, {"N", std::string("Race")}, {"X", true}}, {"S", "N", "P"});
        // The room's creator gets actor number 1, and guests count up from 2 in the order they
        // join, which is where the numbers in the expected lines come from.
        EXPECT_TRUE(Pump([&] { return r.client.InRoom(); }));
        return r;
    }
    Recorder& Guest(const std::string& id, const std::string& room, const std::string& password = "") {
        Recorder& r = InLobby(id);
        r.client.JoinRoom(room, password);
        // Waits for the guest's own join only. A test that needs the others to have seen it waits
        // for their "pjoin" line as well.
        EXPECT_TRUE(Pump([&] { return r.client.InRoom(); })) << id;
        return r;
    }

    /// Services every client until `done` holds; false if it never does.
    bool Pump(const std::function<bool()>& done) {
        const auto giveUp = Clock::now() + std::chrono::seconds(10);
        while (Clock::now() < giveUp) {
            for (auto& r : clients_) r->client.Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::map<std::string, std::string> tokens_;
    // Looked up at each connection, so a test can fill it after the server has started.
    std::set<std::string> banned_;
    const Clock::time_point base_ = Clock::now();
    // Atomic because the test adds to it while the running service reads it through `config.now`.
    std::atomic<std::int64_t> clockMs_{0};
    std::unique_ptr<server::RoomServer> server_;
    std::vector<std::unique_ptr<Recorder>> clients_;
};

TEST_F(RoomBench, ConnectionChecksRefuseOnceWithTheirReason) {
    StartServer();
    banned_ = {"Banned"};
    const struct {
        const char* what;
        // A function and not a value, so a case changes the tables only when its turn comes.
        std::function<RoomCredentials()> credentials;
        std::string expected;
    } cases[] = {
        {"wrong token",
         [&] {
             auto c = Player("A");
             c.token = "stolen";
             return c;
         },
         "disc:BadCredentials"},
        {"unknown player",
         [&] {
             auto c = Player("B");
             // Taking the token away after the credentials were made leaves a client with a
             // well-formed token for an id that the service cannot find.
             tokens_.erase("B");
             return c;
         },
         "disc:BadCredentials"},
        {"wrong key",
         [&] {
             auto c = Player("C");
             // The key is a real one, but it belongs to another player, so a known id with its
             // right token is still refused.
             c.roomKey = Player("D").roomKey;
             return c;
         },
         "disc:BadCredentials"},
        {"banned", [&] { return Player("Banned"); }, "disc:Banned"},
        {"empty version", [&] { return Player("E", ""); }, "disc:BadVersion"},
        {"no server",
         [&] {
             auto c = Player("F");
             c.address = "127.0.0.1:1";
             return c;
         },
         "disc:ConnectFailed"},
    };
    for (const auto& c : cases) {
        // Each case gets its own client, so its event list holds the outcome of this one attempt.
        Recorder& r = NewClient();
        r.client.Connect(c.credentials());
        EXPECT_TRUE(Pump([&] { return !r.events.empty(); })) << c.what;
        // Comparing the whole list also rules out a "lobby" before the refusal and a second report
        // after it.
        EXPECT_EQ(r.events, std::vector<std::string>{c.expected}) << c.what;
        EXPECT_FALSE(r.client.IsConnected());
    }

    Recorder& good = InLobby("Good");
    good.client.Connect(Player("Good"));  // connecting while connected does nothing
    good.client.Disconnect();
    good.client.Disconnect();
    EXPECT_TRUE(Pump([&] { return good.Has("disc:ClientDisconnected"); }));
    // One line each: neither the second Connect nor the second Disconnect may leave a trace.
    EXPECT_EQ(good.events, (std::vector<std::string>{"lobby", "disc:ClientDisconnected"}));

    Recorder& stays = InLobby("Stays");
    // TearDown stops the server again, so Stop has to bear being called twice.
    server_->Stop();
    EXPECT_TRUE(Pump([&] { return !stays.client.IsConnected(); }));
    EXPECT_EQ(stays.events, (std::vector<std::string>{"lobby", "disc:ServerStopping"}));
}

TEST_F(RoomBench, LobbyListsRoomsOfTheSameVersionWithoutTheirPassword) {
    StartServer();
    Recorder& watcher = InLobby("Watcher");
    Recorder& other = InLobby("Other", "Live_4");
    // Room for one player only, which the host takes, so the room is full from the start.
    Recorder& host = Host("Host", "VXM,MidgetCar,1", 1, "4321");

    ASSERT_TRUE(Pump([&] { return watcher.client.LobbyRooms().size() == 1; }));
    // Refers into the watcher's own list, so it is read before the next Pump can change that list.
    const LobbyRoomInfo& row = watcher.client.LobbyRooms().front();
    EXPECT_EQ(row.name, "VXM,MidgetCar,1");
    // The row says that there is a password without giving it: the marker stands in place of
    // "4321", for the host too.
    EXPECT_EQ(std::get<std::string>(row.listed.at("P")), ROOM_PASSWORD_MARKER);
    EXPECT_EQ(row.listed.count("X"), 0u) << "only the listed keys reach the lobby";
    EXPECT_EQ(row.players, 1);
    EXPECT_EQ(row.maxPlayers, 1);
    EXPECT_EQ(std::get<std::string>(host.client.Room()->properties.at("P")), ROOM_PASSWORD_MARKER);

    // A full room stays listed; a newcomer's list is complete on arrival.
    Recorder& late = InLobby("Late");
    EXPECT_EQ(late.client.LobbyRooms().size(), 1u);
    EXPECT_TRUE(other.client.LobbyRooms().empty()) << "different versions never meet";
    // Watcher, Host and Late share a version and make 3; Other counts only itself.
    EXPECT_EQ(late.client.PlayersOnline(), 3);
    EXPECT_EQ(other.client.PlayersOnline(), 1);
    // The service's clock is stepped by a second before the watcher, who arrived when nobody else
    // was there, is expected to show 3.
    clockMs_ += 1000;
    EXPECT_TRUE(Pump([&] { return watcher.client.PlayersOnline() == 3; }));
    // Name and password are both right, yet a player of another version is told that the room is
    // gone, the same answer as for one that never existed.
    other.client.JoinRoom("VXM,MidgetCar,1", "4321");
    EXPECT_TRUE(Pump([&] { return other.Has("failed:" + std::to_string(static_cast<int>(RoomError::RoomGone))); }));

    host.client.LeaveRoom();
    EXPECT_TRUE(Pump([&] { return watcher.client.LobbyRooms().empty() && host.Has("left") && host.client.InLobby(); }));
    // The host's whole list reads lobby, created, joined:1, left, lobby, which is why the next two
    // checks can go by index.
    EXPECT_EQ(host.Count("lobby"), 2u) << "leaving a room rejoins the lobby";
    EXPECT_EQ(host.events[1], "created");
    EXPECT_EQ(host.events[2], "joined:1");
}

// Two hundred rooms do not fit in one packet; the list still arrives whole, at once.
TEST_F(RoomBench, ALobbyOfTwoHundredRoomsArrivesCompleteInOneGo) {
    StartServer();
    constexpr std::size_t ROOMS = 200;
    for (std::size_t i = 0; i < ROOMS; ++i) {
        // Only the lobby is awaited here; the rooms are created without waiting and collected by
        // the one Pump after the loop.
        Recorder& host = InLobby("Host" + std::to_string(i));
        host.client.CreateRoom("CushinPushin,WingedCar," + std::to_string(i), "", 15,
                               {{"S", std::int32_t{1}}, {"N", std::string("Friday night feature race number ") + std::to_string(i)}},
                               {"S", "N", "P"});
    }
    ASSERT_TRUE(Pump([&] { return std::all_of(clients_.begin(), clients_.end(), [](const auto& r) { return r->client.InRoom(); }); }));

    // The list is told once, complete, to a newcomer...
    struct Counting : Recorder {
        // The size of the list at each call of OnJoinedLobby, taken inside the callback, so a list
        // that was reported early and filled later would show a smaller number. This override
        // writes no "lobby" line.
        std::vector<std::size_t> sizesWhenTold;
        void OnJoinedLobby() override { sizesWhenTold.push_back(client.LobbyRooms().size()); }
    };
    // The element was made as a Counting just now, so the cast down from Recorder holds.
    auto& newcomer = static_cast<Counting&>(*clients_.emplace_back(std::make_unique<Counting>()));
    newcomer.client.Connect(Player("Newcomer"));
    ASSERT_TRUE(Pump([&] { return !newcomer.sizesWhenTold.empty(); }));
    // A single entry of 200: told once, and complete when told.
    EXPECT_EQ(newcomer.sizesWhenTold, (std::vector<std::size_t>{ROOMS}));
    EXPECT_TRUE(newcomer.client.InLobby());

    // ...and to a player back from its room, which went away with it.
    Recorder& leaver = *clients_.front();
    leaver.client.LeaveRoom();
    ASSERT_TRUE(Pump([&] { return leaver.Count("lobby") == 2; }));
    EXPECT_EQ(leaver.client.LobbyRooms().size(), ROOMS - 1);
    // The newcomer never left the lobby, so it learns of the lost room through an update to the
    // list it already has.
    EXPECT_TRUE(Pump([&] { return newcomer.client.LobbyRooms().size() == ROOMS - 1; }));
}

TEST_F(RoomBench, JoinFailuresAndASlowedWrongPassword) {
    StartServer([](server::RoomConfig& c) { c.wrongPasswordDelay = std::chrono::milliseconds(1000); });
    auto failed = [](RoomError e) { return "failed:" + std::to_string(static_cast<int>(e)); };

    // Full with its host alone, since the limit is 1.
    Host("Solo", "full", 1);
    Recorder& closer = Host("Closer", "closed");
    closer.client.SetRoomOpen(false);
    Recorder& racer = Host("Racer", "racing");
    // Writing the racing state into "S" is enough for the service to turn newcomers away; no
    // separate call closes the room.
    racer.client.SetRoomProperties({{"S", ROOM_STATE_RACING}});
    Host("Twin", "twins");
    Recorder& guest = InLobby("Guest");
    // One guest tries all four in turn, which also shows that a failed join leaves the client able
    // to try again.
    for (const auto& [room, error] : std::vector<std::pair<std::string, RoomError>>{{"gone", RoomError::RoomGone},
                                                                                    {"full", RoomError::RoomFull},
                                                                                    {"closed", RoomError::RoomClosed},
                                                                                    {"racing", RoomError::RoomRacing}}) {
        guest.client.JoinRoom(room, "");
        EXPECT_TRUE(Pump([&] { return guest.Has(failed(error)); })) << room;
    }
    EXPECT_TRUE(racer.client.Room()) << "a racing room keeps its players";
    Recorder& twin = InLobby("Twin2");
    // Twin2 is a different player with its own token but takes the nickname of the room's host, so
    // it is the name that counts as already inside.
    twin.client.SetNickName("Twin");
    twin.client.JoinRoom("twins", "");
    EXPECT_TRUE(Pump([&] { return twin.Has(failed(RoomError::AlreadyInside)); }));

    // A wrong password holds that client's answer until its delay has passed on the
    // server's clock; another client is served meanwhile.
    Host("Keeper", "private", 15, "1234");
    Recorder& guesser = InLobby("Guesser");
    guesser.client.JoinRoom("private", "9999");
    // Sent right behind the wrong guess, before any answer. It must wait its turn, so the right
    // password does not get round the delay.
    guesser.client.JoinRoom("private", "1234");
    // Joining takes many rounds of Pump, which services the guesser too, so its answer has had
    // every chance to arrive by now.
    Recorder& friendly = Guest("Friend", "private", "1234");
    EXPECT_TRUE(friendly.client.InRoom());
    for (auto& r : clients_) r->client.Service();
    EXPECT_FALSE(guesser.Has(failed(RoomError::WrongPassword)));
    // Exactly the configured delay, which must be enough to release the first answer and then let
    // the second request through.
    clockMs_ += 1000;
    EXPECT_TRUE(Pump([&] { return guesser.client.InRoom(); }));
    // The keeper is 1, the friend 2, so the guesser enters as 3, after its failure was reported.
    EXPECT_EQ(guesser.events, (std::vector<std::string>{"lobby", failed(RoomError::WrongPassword), "joined:3"}));
}

TEST_F(RoomBench, TheLowestActorSucceedsALeavingMasterAndNumbersAreNeverReused) {
    StartServer();
    Recorder& a = Host("A", "room");
    Recorder& b = Guest("B", "room");
    Recorder& c = Guest("C", "room");
    a.client.SetLocalProperties({{"TRT", 61.5f}});
    // Makes sure that the property has reached C before A leaves; A's departure is then checked
    // for carrying it.
    ASSERT_TRUE(Pump([&] { return c.Has("prop:1:TRT"); }));
    a.client.LeaveRoom();
    ASSERT_TRUE(Pump([&] { return b.Has("master:2") && c.Has("master:2"); }));
    // B and C are left, so 2; had the leaver still been in the list during the callback, this
    // would be 3.
    EXPECT_EQ(b.playersWhenLeft, 2u) << "the list already excludes the leaver";
    // Although A is out of the list, the callback still hands over what A had set, so a result can
    // be read after its player is gone.
    EXPECT_EQ(std::get<float>(b.lastLeaverProperties.at("TRT")), 61.5f);
    EXPECT_TRUE(b.client.Room()->Local()->isMaster);

    a.client.JoinRoom("room", "");
    // A comes back as 4 and not as 1. Reusing its number would let old objects and messages of
    // actor 1 pass for the new player's.
    ASSERT_TRUE(Pump([&] { return a.client.InRoom() && c.Has("pjoin:4"); }));
    EXPECT_EQ(a.client.Room()->localActor, 4);
    // Coming back does not return the role either: B became master as the lowest number left and
    // remains so.
    EXPECT_EQ(a.client.Room()->masterActor, 2);
}

TEST_F(RoomBench, PropertiesAreTypedOwnedAndTravelWithTheJoin) {
    StartServer();
    Recorder& host = Host("Host", "room");
    Recorder& guest = InLobby("Guest");
    // Set before there is a room, so these values must travel with the join. The monostate stands
    // for no value, and the key is expected to be absent afterwards.
    guest.client.SetLocalProperties({{"RC", false}, {"LR", std::int32_t{0}}, {"TRT", std::monostate{}}});
    guest.client.JoinRoom("room", "");
    // Falls between the join request, which carries 0, and its answer. The answer must not put the
    // old 0 back over the 3, neither here nor at the host.
    guest.client.SetLocalProperties({{"LR", std::int32_t{3}}});  // before "joined": no echo may undo it
    ASSERT_TRUE(Pump([&] { return guest.client.InRoom() && host.Has("prop:2:LR"); }));
    EXPECT_EQ(std::get<std::int32_t>(guest.client.Room()->Local()->properties.at("LR")), 3);
    // Points into the host's player list, so it is used up before the next Pump.
    const RoomPlayer* seen = host.client.Room()->Find(2);
    EXPECT_EQ(std::get<bool>(seen->properties.at("RC")), false);
    EXPECT_EQ(std::get<std::int32_t>(seen->properties.at("LR")), 3);
    EXPECT_EQ(seen->properties.count("TRT"), 0u);

    guest.client.SetLocalProperties({{"GP", std::int32_t{1}}});
    // No Pump in between, so the value comes from the client's own copy and not from the service.
    EXPECT_EQ(std::get<std::int32_t>(guest.client.Room()->Local()->properties.at("GP")), 1) << "readable at once";

    // Only the master writes the room's; nobody rewrites the password marker.
    EXPECT_FALSE(guest.client.SetRoomProperties({{"N", std::string("Mine")}}));
    // The client already refuses a guest's change on its own, as the line above shows. The raw
    // message goes past that check, so this time the service has to turn it down.
    guest.client.SendRawForTest(EncodeClientMessage(SetRoomProperties{{{"N", std::string("Forged")}}}), true);
    // A change that mixes an allowed key with "P": the name must go through while the marker stays
    // as it was.
    EXPECT_TRUE(host.client.SetRoomProperties({{"N", std::string("Renamed")}, {"P", std::string("leak")}}));
    ASSERT_TRUE(Pump([&] { return guest.Has("room:N"); }));
    EXPECT_EQ(std::get<std::string>(guest.client.Room()->properties.at("N")), "Renamed");
    // Read from the room itself, because the recorder writes only the first key of a change and
    // "room:N" would not show a changed "P". It is empty, as the room was made without a password.
    EXPECT_EQ(std::get<std::string>(guest.client.Room()->properties.at("P")), "");
    // The guest's own attempt would have added a second line.
    EXPECT_EQ(guest.Count("room:N"), 1u);
}

TEST_F(RoomBench, OneOrderAcrossCallsPropertiesObjectsJoinsAndLeaves) {
    StartServer();
    Recorder& master = Host("M", "room");
    Recorder& other = Guest("O", "room");
    Recorder& watcher = Guest("W", "room");
    // Drops the lines from joining, so the list starts with what is sent below.
    watcher.events.clear();

    other.client.SendCall("SpawnCar_RPC", CallTarget::All, {});  // the master's alone: dropped
    other.client.SendCall("EndOfGameMessage_RPC", CallTarget::All, {});
    master.client.SendCall("StartRace_RPC", CallTarget::Others, {std::vector<std::uint8_t>{1, 0, 0, 0, 2, 0, 0, 0}});
    // Properties, objects and calls alternate on purpose: sent over separate paths, they could
    // overtake one another.
    master.client.SetLocalProperties({{"GP", std::int32_t{0}}});
    ASSERT_TRUE(master.client.Instantiate("Cars/MidgetCar", {0, 1, 0}, {0, 0, 0, 1}));
    master.client.SetLocalProperties({{"TRT", 90.0f}});
    master.client.SendCall("EndOfGameMessage_RPC", CallTarget::All, {});
    master.client.SetRoomProperties({{"S", ROOM_STATE_RACING}});
    other.client.LeaveRoom();
    // The master sends to the master, so it comes back to the sender and to nobody else.
    master.client.SendCall("RestartGameFlowTrigger_RPC", CallTarget::Master, {});
    master.client.SendCall("KALDStartRace_RPC", CallTarget::All, {});
    // The last thing the master sent. Once it has arrived, everything the master sent earlier must
    // be there too if the order holds, so no further waiting is needed.
    ASSERT_TRUE(Pump([&] { return watcher.Has("call:1:KALDStartRace_RPC") && master.Has("call:1:KALDStartRace_RPC"); }));
    // Calls from one client and another's leave may interleave, but never reorder.
    std::vector<std::string> fromMaster;
    for (const std::string& e : watcher.events) {
        // Picks out what came from actor 1: calls and properties carry ":1:", creations begin with
        // "obj+:1", and room changes name no sender but are the master's alone. Lines of actor 2
        // fall through, as their place among these is not fixed.
        if (e.find(":1:") != std::string::npos || e.rfind("obj+:1", 0) == 0 || e.rfind("room:", 0) == 0) fromMaster.push_back(e);
    }
    // The call to the master alone is absent from this list, because the watcher must not hear it.
    EXPECT_EQ(fromMaster, (std::vector<std::string>{"call:1:StartRace_RPC", "prop:1:GP", "obj+:1:Cars/MidgetCar", "prop:1:TRT",
                                                    "call:1:EndOfGameMessage_RPC", "room:S", "call:1:KALDStartRace_RPC"}));
    EXPECT_FALSE(watcher.Has("call:2:SpawnCar_RPC"));
    EXPECT_TRUE(watcher.Has("call:2:EndOfGameMessage_RPC"));
    EXPECT_TRUE(watcher.Has("pleft:2"));
    EXPECT_TRUE(master.Has("call:1:RestartGameFlowTrigger_RPC")) << "sent to the master: the sender itself";
    EXPECT_FALSE(watcher.Has("call:1:RestartGameFlowTrigger_RPC"));
}

TEST_F(RoomBench, OnlyOwnersStreamAndDestroyAndALeaversCarStays) {
    StartServer();
    Recorder& owner = Host("Owner", "room");
    Recorder& rival = Guest("Rival", "room");
    // The path is not one the client will create, so it returns nothing and sends nothing.
    EXPECT_FALSE(owner.client.Instantiate("Cars/Tank", {}, {0, 0, 0, 1}));
    const auto car = owner.client.Instantiate("Cars/WingedCar", {}, {0, 0, 0, 1});
    ASSERT_TRUE(car);
    // Built by hand to go past the client's check on paths, so the service has to refuse it.
    rival.client.SendRawForTest(EncodeClientMessage(Instantiate{{0, 9, "Cars/Forged", {}, {0, 0, 0, 1}}}), true);
    ASSERT_TRUE(Pump([&] { return rival.Has("obj+:1:Cars/WingedCar"); }));

    // The right length with zero content; these tests look at who may send a state and not at what
    // it says.
    const std::vector<std::uint8_t> state(CAR_STATE_BYTES, 0);
    rival.client.SendRawForTest(EncodeClientMessage(SendCarState{*car, state}), false);  // not the owner
    // Names the owner's real object id, so the only thing that speaks against it is the sender.
    rival.client.SendRawForTest(EncodeClientMessage(Destroy{*car}), true);
    owner.client.SendRawForTest(EncodeClientMessage(SendCarState{*car, std::vector<std::uint8_t>(CAR_STATE_BYTES - 4, 0)}), false);
    owner.client.SendCarState(*car, state);
    ASSERT_TRUE(Pump([&] { return rival.Has("state:1"); }));
    // Serves as a mark: waiting for this later call at both ends gives the earlier messages time
    // to show an effect before the counts are read.
    owner.client.SendCall("Sync", CallTarget::All, {});
    ASSERT_TRUE(Pump([&] { return owner.Has("call:1:Sync") && rival.Has("call:1:Sync"); }));
    EXPECT_EQ(owner.Count("state:2") + rival.Count("obj+:2:Cars/Forged"), 0u);
    // One object means two things here: the rival's Destroy did not remove the car, and its
    // made-up car was not added.
    EXPECT_EQ(owner.client.Room()->objects.size(), 1u) << "only its owner destroys a car";

    owner.client.LeaveRoom();
    ASSERT_TRUE(Pump([&] { return rival.Has("pleft:1"); }));
    ASSERT_EQ(rival.client.Room()->objects.size(), 1u) << "a leaver's car stays";
    // The car must not just stay in the list; its end must not have been announced either.
    EXPECT_FALSE(rival.Has("obj-:1:" + std::to_string(*car)));
}

TEST_F(RoomBench, WhatAPlayerSendsJustBeforeItDisconnectsOrClosesReachesTheRoomBeforeItsLeave) {
    StartServer();
    Recorder& stay = Host("Stay", "room");
    for (const bool destroyed : {false, true}) {
        Recorder& goes = Guest(destroyed ? "Closes" : "Disconnects", "room");
        // Copied out now, since the second round destroys the client before the number is used for
        // the last time.
        const std::int32_t actor = goes.client.Room()->localActor;
        // The others must know the player before it goes, or its leave could not be told apart
        // from a join that was never seen.
        ASSERT_TRUE(Pump([&] { return stay.Has("pjoin:" + std::to_string(actor)); }));
        // Sent and gone within one frame, with no service in between.
        goes.client.SetLocalProperties({{"TRT", 61.5f}});
        goes.client.SendCall("Goodbye", CallTarget::Others, {});
        if (destroyed) {
            // Destroys the recorder and its client, so `goes` refers to nothing after this line.
            std::erase_if(clients_, [&](const auto& r) { return r.get() == &goes; });
        } else {
            goes.client.Disconnect();
        }
        const std::string left = "pleft:" + std::to_string(actor);
        ASSERT_TRUE(Pump([&] { return stay.Has(left); })) << destroyed;
        const auto at = [&](const std::string& line) { return std::find(stay.events.begin(), stay.events.end(), line); };
        // Compares positions in the event list. If the call never came, its position is the end of
        // the list and the check fails, so this covers arrival as well as order.
        EXPECT_LT(at("call:" + std::to_string(actor) + ":Goodbye"), at(left)) << destroyed;
        // The property was set in the same breath as the goodbye and must still be part of what
        // the leave hands over.
        EXPECT_EQ(std::get<float>(stay.lastLeaverProperties.at("TRT")), 61.5f) << destroyed;
    }
}

TEST_F(RoomBench, AMalformedOrFloodingClientIsCutOffWhileOthersGoOn) {
    StartServer([](server::RoomConfig& c) {
        // With the clock standing still only the burst counts: of the loud client's 60 calls, 50
        // at most fit, and the rest go over the limit.
        c.messagesPerSecond = 10;
        c.messageBurst = 50;
    });
    Recorder& a = Host("A", "room");
    Recorder& b = Guest("B", "room");
    Recorder& bad = Guest("Bad", "room");
    Recorder& loud = Guest("Loud", "room");

    // Bytes that cannot be read as a client message, sent past the encoder.
    bad.client.SendRawForTest(std::vector<std::uint8_t>{3, 0xFF, 0xFF, 1}, true);
    for (int i = 0; i < 60; ++i) loud.client.SendCall("Spam", CallTarget::Others, {});  // the clock stands still: no refill
    a.client.SendCall("StillHere", CallTarget::All, {});
    // Waits for both removals and for an ordinary call of a third client, which must get through
    // in the middle of them.
    ASSERT_TRUE(Pump([&] { return bad.Has("disc:Malformed") && loud.Has("disc:Flooding") && b.Has("call:1:StillHere"); }));
    // Four players were in the room; A and B remain.
    EXPECT_TRUE(Pump([&] { return b.client.Room()->players.size() == 2; }));
    EXPECT_TRUE(b.client.IsConnected());
    EXPECT_EQ(bad.Count("disc:Malformed"), 1u);
}

// The game stops servicing the link while it is in the background; the service is
// real-time, so this takes its full ten seconds and runs only when slow tests are asked for.
TEST_F(RoomBench, TheLinkOutlivesTenSecondsWithoutService) {
    if (!std::getenv("VOSTREL_SLOW_TESTS")) GTEST_SKIP() << "set VOSTREL_SLOW_TESTS=1 to run";
    StartServer();
    Recorder& away = Host("Away", "room");
    Recorder& here = Guest("Here", "room");
    // Sent while Away is not serviced, so it has to be held until that client services again.
    here.client.SendCall("WhileAway", CallTarget::Others, {});
    const auto back = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < back) {
        // Services only this one client, by hand. Pump would service Away too and so spoil the
        // silence the test is about.
        here.client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // From here on Pump services both again, and the call from the start of the silence must still
    // arrive.
    EXPECT_TRUE(Pump([&] { return away.Has("call:2:WhileAway"); }));
    EXPECT_TRUE(away.client.IsConnected());
    EXPECT_EQ(here.Count("pleft:1") + away.Count("disc:ConnectionLost"), 0u);
}

// A game's thread can stand still for seconds while it builds a track. Kept while away, the
// client keeps its room through a stall that the service would not allow a silent client,
// and hears what came meanwhile, in order, once it services again.
TEST_F(RoomBench, AClientKeptWhileAwayOutlastsAStallAndHearsWhatCameMeanwhileInOrder) {
    // Short enough that a stall of two seconds is far beyond what a silent client is allowed.
    StartServer([](server::RoomConfig& config) { config.silenceTimeout = std::chrono::milliseconds(500); });
    Recorder& away = NewClient();
    // Set before Connect, which is why this client is built step by step and not through Host.
    away.client.SetKeptWhileAway(true);
    away.client.SetNickName("Away");
    away.client.Connect(Player("Away"));
    ASSERT_TRUE(Pump([&] { return away.Has("lobby"); }));
    away.client.CreateRoom("room", "", 15, {}, {});
    ASSERT_TRUE(Pump([&] { return away.client.InRoom(); }));
    Recorder& here = Guest("Here", "room");
    ASSERT_TRUE(Pump([&] { return away.Has("pjoin:2"); }));

    // Here calls through the whole stall, which lasts four times what the service allows.
    int sent = 0;
    const auto back = Clock::now() + std::chrono::seconds(2);
    for (int frame = 0; Clock::now() < back; ++frame) {
        here.client.Service();
        // A call every fifth frame of 20 ms, so roughly one in 100 ms and about 20 in all. Frame 0
        // sends one, so there is at least one to wait for.
        if (frame % 5 == 0) here.client.SendCall("C" + std::to_string(sent++), CallTarget::Others, {});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The number of the last call sent; when it is there, the earlier ones must be too.
    ASSERT_TRUE(Pump([&] { return away.Has("call:2:C" + std::to_string(sent - 1)); })) << "the service dropped the silent client";
    std::vector<std::string> calls;
    std::copy_if(away.events.begin(), away.events.end(), std::back_inserter(calls),
                 [](const std::string& e) { return e.starts_with("call:"); });
    std::vector<std::string> expected;
    for (int i = 0; i < sent; ++i) expected.push_back("call:2:C" + std::to_string(i));
    // Comparing the full list catches a lost, doubled or swapped call alike.
    EXPECT_EQ(calls, expected);
    EXPECT_EQ(here.Count("pleft:1") + away.Count("disc:ConnectionLost"), 0u);

    // Its goodbye still ends the link at once and is heard as a leave.
    away.client.Disconnect();
    EXPECT_TRUE(Pump([&] { return away.Has("disc:ClientDisconnected") && here.Has("pleft:1"); }));
}

}  // namespace
}  // namespace platform

namespace platform {
namespace {

TEST(RoomClientAddress, AnAddressWithoutHostIsTheBackendsHost) {
    // An empty host before the colon is filled in from the backend's address; that address's
    // scheme, port 8470 and path are dropped, and the room's own port 8471 stays.
    EXPECT_EQ(RoomClient::RoomAddressFor(":8471", "https://race.example.net:8470/x"), "race.example.net:8471");
    // With a host of its own the address is taken as it is, and the backend's plays no part.
    EXPECT_EQ(RoomClient::RoomAddressFor("10.0.0.2:9000", "http://127.0.0.1:8470"), "10.0.0.2:9000");
}

// The backend hands out the room service's address and the key with the token, and the
// room service checks them with the backend.
TEST(RoomClientWithBackend, TheTokenResultIsAllAClientNeedsToReachTheLobby) {
    testing::TemporaryFolder folder;
    server::BackendConfig backendConfig;
    backendConfig.dataFolder = folder.Path() / "backend";
    backendConfig.log = [](std::string_view) {};
    // The backend has to be up before the room service, whose checks ask it.
    auto backend = server::BackendServer::Start(backendConfig);
    server::RoomConfig roomConfig;
    roomConfig.log = [](std::string_view) {};
    auto rooms = server::RoomServer::Start(server::WithBackendChecks(roomConfig, *backend));
    // The room service's address is known only once it has started, so the backend is told
    // afterwards and before any token is requested.
    backend->SetRoomsAddress(rooms->Address());

    httplib::Client http("127.0.0.1", backend->Port());
    // Posts one backend call and returns the "data" part of the answer, or a null value when there
    // was no reply. The ticket header is left out for an empty ticket, as the login has none yet.
    auto call = [&](std::string_view name, const protocol::Json& body, const std::string& ticket) {
        httplib::Headers headers;
        if (!ticket.empty()) headers.emplace(std::string(protocol::TICKET_HEADER), ticket);
        const auto result = http.Post(std::string(protocol::CALL_PREFIX) + std::string(name), headers, body.dump(), "application/json");
        return result ? protocol::Json::parse(result->body).at("data") : protocol::Json();
    };
    const protocol::Json login = call(protocol::Call::LOGIN_WITH_DEVICE_ID, {{"deviceId", "device-1"}, {"createAccount", true}}, "");
    const auto token = call(protocol::Call::GET_REALTIME_TOKEN, protocol::Json::object(), login.at("sessionTicket"))
                           .get<protocol::GetRealtimeTokenResult>();
    EXPECT_EQ(token.roomAddress, rooms->Address());

    Recorder player;
    // Apart from the version, the credentials come from the backend's two answers, so nothing else
    // is needed to connect.
    player.client.Connect({token.roomAddress, login.at("playerId"), token.token, token.roomKey, "Live_3"});
    Recorder stranger;
    // The same token and key under another player's id: they are valid only for the player they
    // were given to.
    stranger.client.Connect({token.roomAddress, "0000000000000000", token.token, token.roomKey, "Live_3"});
    const auto giveUp = Clock::now() + std::chrono::seconds(10);
    // Ends as soon as both clients have heard something, and after ten seconds at the latest.
    // There is no bench here, so both are serviced by hand.
    while (Clock::now() < giveUp && (player.events.empty() || stranger.events.empty())) {
        player.client.Service();
        stranger.client.Service();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(player.events, std::vector<std::string>{"lobby"});
    EXPECT_EQ(stranger.events, std::vector<std::string>{"disc:BadCredentials"});
    // Stopped while the backend still exists, since the room service's checks call into it.
    rooms->Stop();
}

}  // namespace
}  // namespace platform
