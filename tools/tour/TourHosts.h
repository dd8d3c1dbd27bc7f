#pragma once

// Other players for the tour's lobby: each logs in to the game's backend as a device of its
// own, takes its realtime token and hosts a race on the room service that the backend hands
// out, as another copy of the game would. Their room clients live on a thread of their own,
// serviced every few milliseconds, so their races stay listed while the tour takes its time.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/GameConstants.h"
#include "core/util/EnumHelpers.h"
#include "platform/base/Format.h"
#include "platform/services/Http.h"
#include "platform/services/RoomClient.h"
#include "protocol/BackendApi.h"
#include "protocol/RoomProtocol.h"

class TourHosts {
public:
    struct Race {
        std::string host;  ///< the host's nick name
        std::string name;  ///< the race name; may be empty
        GameConstants::Tracks track;
        GameConstants::CarTypes car;
        GameConstants::DayNight time;
        int laps;
        std::string password;  ///< empty for a public race
        std::uint8_t maxPlayers;
        bool racing;  ///< the host has started the race
        /// When set, this player joins that room with these properties instead of hosting.
        std::string joinRoom = {};
        protocol::RoomProperties playerProperties = {};
    };

    TourHosts(std::string backendUrl, std::vector<Race> races)
        : url_(std::move(backendUrl)), races_(std::move(races)), worker_([this] { Run(); }) {}
    ~TourHosts() {
        stop_ = true;
        worker_.join();
    }
    TourHosts(const TourHosts&) = delete;
    TourHosts& operator=(const TourHosts&) = delete;

    /// Every race is hosted, or hosting one failed.
    bool Done() const { return done_; }
    std::string Error() const {
        const std::lock_guard lock(errorMutex_);
        return error_;
    }

private:
    using Clock = std::chrono::steady_clock;

    void Run() {
        std::vector<std::unique_ptr<platform::RoomClient>> clients;
        for (std::size_t i = 0; i < races_.size() && !stop_; ++i) {
            const Race& race = races_[i];
            platform::RoomCredentials credentials;
            if (!LogIn("vostrel-tour-host-" + std::to_string(i + 1), credentials)) break;
            platform::RoomClient& client = *clients.emplace_back(std::make_unique<platform::RoomClient>());
            client.SetNickName(race.host);
            client.Connect(credentials);
            if (!ServiceUntil(clients, [&] { return client.InLobby(); })) {
                Fail(race.host + " did not reach the lobby");
                break;
            }
            if (!race.joinRoom.empty()) {
                client.SetLocalProperties(race.playerProperties);
                client.JoinRoom(race.joinRoom, race.password);
                if (!ServiceUntil(clients, [&] { return client.InRoom(); })) {
                    Fail(race.host + " could not join " + race.joinRoom);
                    break;
                }
                continue;
            }
            // The properties the game's room manager writes, and lists in the same order.
            const protocol::RoomProperties properties{
                {"S", std::int32_t{1}},
                {"N", race.name},
                {"T", static_cast<std::int32_t>(race.track)},
                {"C", static_cast<std::int32_t>(race.car)},
                {"P", std::string(race.password.empty() ? "" : protocol::ROOM_PASSWORD_MARKER)},
                {"DT", static_cast<std::int32_t>(race.time)},
                {"L", std::int32_t{race.laps}},
            };
            const std::string room = VOQ::Util::Helpers::EnumHelpers::Name(race.track) + "," +
                                     VOQ::Util::Helpers::EnumHelpers::Name(race.car) + "," + std::to_string(i + 1);
            client.CreateRoom(room, race.password, race.maxPlayers, properties, {"S", "N", "T", "DT", "C", "P", "L"});
            if (!ServiceUntil(clients, [&] { return client.InRoom(); })) {
                Fail(race.host + " could not host " + room);
                break;
            }
            if (race.racing) client.SetRoomProperties({{"S", std::int32_t{2}}});
        }
        done_ = true;
        while (!stop_) {
            for (auto& client : clients) client->Service();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        for (auto& client : clients) client->Disconnect();
        ServiceUntil(
            clients, [] { return false; }, std::chrono::milliseconds(200));
    }

    template <class F>
    bool ServiceUntil(std::vector<std::unique_ptr<platform::RoomClient>>& clients, const F& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        const auto giveUp = Clock::now() + limit;
        while (Clock::now() < giveUp && !stop_) {
            for (auto& client : clients) client->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    /// The backend's login and realtime token, as the game asks for them.
    bool LogIn(const std::string& device, platform::RoomCredentials& credentials) {
        const auto call = [&](std::string_view name, const protocol::Json& body, const std::string& ticket, protocol::Json& data) {
            platform::HttpRequest request;
            request.method = platform::HttpMethod::Post;
            request.url = url_ + std::string(protocol::CALL_PREFIX) + std::string(name);
            request.headers.push_back({"Content-Type", "application/json"});
            if (!ticket.empty()) request.headers.push_back({std::string(protocol::TICKET_HEADER), ticket});
            request.body = body.dump();
            const platform::HttpResponse response = platform::Fetch(std::move(request));
            if (!response.Ok()) {
                Fail("the backend refused " + std::string(name) + " (" + std::to_string(response.status) + " " + response.error + ")");
                return false;
            }
            data = protocol::Json::parse(response.body).at("data");
            return true;
        };
        protocol::LoginWithDeviceIdRequest login;
        login.deviceId = device;
        protocol::Json session, token;
        if (!call(protocol::Call::LOGIN_WITH_DEVICE_ID, login, "", session)) return false;
        const auto result = session.get<protocol::LoginResult>();
        if (!call(protocol::Call::GET_REALTIME_TOKEN, protocol::GetRealtimeTokenRequest{"vostrel-tour"}, result.sessionTicket, token))
            return false;
        const auto realtime = token.get<protocol::GetRealtimeTokenResult>();
        if (realtime.roomAddress.empty()) {
            Fail("the backend runs no room service");
            return false;
        }
        credentials = {platform::RoomClient::RoomAddressFor(realtime.roomAddress, url_), result.playerId, realtime.token, realtime.roomKey,
                       platform::Format("{0}_{1}", GameConstants::ENVIRONMENT, GameConstants::PHOTON_VERSION_NUMBER)};
        return true;
    }

    void Fail(const std::string& error) {
        const std::lock_guard lock(errorMutex_);
        if (error_.empty()) error_ = error;
    }

    std::string url_;
    std::vector<Race> races_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    mutable std::mutex errorMutex_;
    std::string error_;
    std::thread worker_;  ///< last, so that it starts once everything it uses is there
};
