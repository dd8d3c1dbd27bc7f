#pragma once

// Other players on the tour's boards: each logs in to the game's backend as a device of its
// own, takes a name and sends its best lap or rank points, as another copy of the game would.

#include <string>
#include <vector>

#include "platform/services/Http.h"
#include "protocol/BackendApi.h"

namespace TourBoards {

struct Rival {
    std::string name;
    std::vector<protocol::StatisticValue> statistics;
};

/// Calls `name` on the backend at `url`; false, with `error` saying why, on a refusal.
inline bool Call(const std::string& url, std::string_view name, const protocol::Json& body, const std::string& ticket, protocol::Json& data,
                 std::string& error) {
    platform::HttpRequest request;
    request.method = platform::HttpMethod::Post;
    request.url = url + std::string(protocol::CALL_PREFIX) + std::string(name);
    request.headers.push_back({"Content-Type", "application/json"});
    if (!ticket.empty()) request.headers.push_back({std::string(protocol::TICKET_HEADER), ticket});
    request.body = body.dump();
    const platform::HttpResponse response = platform::Fetch(std::move(request));
    if (!response.Ok()) {
        error = "the backend refused " + std::string(name) + " (" + std::to_string(response.status) + " " + response.error + ")";
        return false;
    }
    data = protocol::Json::parse(response.body).at("data");
    return true;
}

/// Puts every rival on the boards; false, with `error`, at the first refusal.
inline bool Seed(const std::string& url, const std::vector<Rival>& rivals, std::string& error) {
    for (std::size_t i = 0; i < rivals.size(); ++i) {
        protocol::LoginWithDeviceIdRequest login;
        login.deviceId = "vostrel-tour-board-" + std::to_string(i);
        protocol::Json session, ignored;
        if (!Call(url, protocol::Call::LOGIN_WITH_DEVICE_ID, login, "", session, error)) return false;
        const std::string ticket = session.get<protocol::LoginResult>().sessionTicket;
        if (!Call(url, protocol::Call::UPDATE_DISPLAY_NAME, protocol::UpdateDisplayNameRequest{rivals[i].name}, ticket, ignored, error))
            return false;
        if (!Call(url, protocol::Call::UPDATE_STATISTICS, protocol::UpdateStatisticsRequest{rivals[i].statistics}, ticket, ignored, error))
            return false;
    }
    return true;
}

}  // namespace TourBoards
