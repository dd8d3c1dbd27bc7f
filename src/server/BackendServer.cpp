/*
 * Runs the backend over HTTP or HTTPS on a background thread. Start opens the store, builds the
 * calls on top of it, sets the routes, binds the port and only then starts the listener, so
 * configuration errors are thrown to the caller. Requests pass through the handlers set in Route
 * to BackendCalls, whose answers WriteAnswer copies out. Stop works in the opposite direction: it
 * refuses new work, waits for the listener, then releases the calls and the store. Afterwards the
 * query methods still answer, but as if nothing were known.
 */
#include "server/BackendServer.h"

#include <arpa/inet.h>
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "protocol/BackendApi.h"
#include "server/BackendCalls.h"
#include "server/BackendStore.h"

namespace server {
namespace {

using protocol::ErrorCode;

/// Literal loopback addresses only: a name that merely begins like one may resolve elsewhere.
bool IsLoopback(const std::string& host) {
    // The IPv6 address is compared as text because the parse below reads IPv4 only.
    if (host == "localhost" || host == "::1") return true;
    in_addr address{};
    return inet_pton(AF_INET, host.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

void WriteAnswer(httplib::Response& response, const CallAnswer& answer) {
    response.status = answer.status;
    response.set_content(answer.body, answer.contentType.c_str());
}

// Keeps a header that was not sent apart from one sent empty, although BackendCalls treats both as
// no ticket.
std::optional<std::string> TicketOf(const httplib::Request& request) {
    if (!request.has_header(std::string(protocol::TICKET_HEADER).c_str())) return std::nullopt;
    return request.get_header_value(std::string(protocol::TICKET_HEADER).c_str());
}

/// The transport errors that httplib answers on its own, with our error body.
ErrorCode CodeForStatus(int status) {
    // The answer's status is then taken from the chosen code, so a 405 goes out with the same
    // status as a 404. Unlisted statuses become InvalidRequest.
    switch (status) {
        case 413:
            return ErrorCode::RequestTooLarge;
        case 404:
        case 405:
            return ErrorCode::UnknownCall;
        case 503:
            return ErrorCode::ServiceUnavailable;
        case 500:
            return ErrorCode::InternalError;
        default:
            return ErrorCode::InvalidRequest;
    }
}

}  // namespace

// Member order matters: calls refers to store, and the routes in http use calls, so destruction in
// reverse order removes each user before what it uses. The listener and the log callback hold a
// raw pointer to this struct, which therefore must not move.
struct BackendServer::Impl {
    BackendConfig config;
    std::unique_ptr<BackendStore> store;
    std::unique_ptr<BackendCalls> calls;
    std::unique_ptr<httplib::Server> http;
    std::thread listener;
    std::promise<void> listenerDone;
    // Lets Stop wait for the listener with a time limit, which joining a thread cannot do.
    std::future<void> listenerFinished;
    int port = 0;
    bool tls = false;
    // Read by request threads without a lock, hence atomic. The separate stopped flag belongs to
    // Stop and is touched only under stopMutex.
    std::atomic<bool> stopping{false};
    std::mutex stopMutex;
    bool stopped = false;

    void Log(std::string_view line) const {
        if (config.log) {
            config.log(line);
        } else {
            // A string_view need not end in a null character, so the length is passed along.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
        }
    }
    void Route();
};

// Must run before the server listens. The lambdas capture this, so the struct has to outlive the
// listener.
void BackendServer::Impl::Route() {
    httplib::Server& server = *http;
    // Idle connections close soon, so that a stop is not held up by them.
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(5);
    server.set_write_timeout(5);
    // The transport has one limit for all paths, so it takes the log endpoint's. Client applies
    // its own limit to the other calls.
    server.set_payload_max_length(protocol::MAX_LOG_SUBMISSION_BYTES);
    // Zero or a negative setting gives one thread; without the max, -1 would become a huge size_t.
    // httplib takes ownership of the pool.
    server.new_task_queue = [threads = config.threads] { return new httplib::ThreadPool(static_cast<std::size_t>(std::max(1, threads))); };

    // Runs ahead of every route. Connections still open during a stop get ServiceUnavailable and
    // are told to close, so they send no further requests.
    server.set_pre_routing_handler([this](const httplib::Request&, httplib::Response& response) {
        if (!stopping.load()) return httplib::Server::HandlerResponse::Unhandled;
        WriteAnswer(response, BackendCalls::Error(protocol::MakeError(ErrorCode::ServiceUnavailable, "The server is stopping")));
        response.set_header("Connection", "close");
        return httplib::Server::HandlerResponse::Handled;
    });
    server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        // Errors from BackendCalls already have a body and pass unchanged; only the empty ones
        // made by httplib are filled in.
        if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
        WriteAnswer(response,
                    BackendCalls::Error(protocol::MakeError(CodeForStatus(response.status), "The request was refused by the transport")));
        return httplib::Server::HandlerResponse::Handled;
    }));
    // A last net for what escapes the handlers, since BackendCalls already answers standard
    // exceptions itself.
    server.set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
        Log("backend: a request failed inside the server");
        WriteAnswer(response, BackendCalls::Error(protocol::MakeError(ErrorCode::InternalError, "The server could not complete the call")));
    });

    // Answers 204 without touching the store, so it shows that the server is serving, not that its
    // data can be read. During a stop the handler above answers first.
    server.Get(std::string(protocol::HEALTH_PATH), [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
    server.Get(std::string(protocol::AI_SETTINGS_PATH),
               [this](const httplib::Request&, httplib::Response& response) { WriteAnswer(response, calls->AiSheet()); });
    server.Post(std::string(protocol::LOG_SUBMISSION_PATH), [this](const httplib::Request& request, httplib::Response& response) {
        WriteAnswer(response, calls->SubmitLog(request.body, TicketOf(request)));
    });
    // The pattern must match the whole path, and its group is the call's name. Letters alone reach
    // Dispatch; a name with a digit or slash finds no route and gets its error from the error
    // handler.
    server.Post(std::string(protocol::CALL_PREFIX) + "([A-Za-z]+)", [this](const httplib::Request& request, httplib::Response& response) {
        WriteAnswer(response, calls->Client(request.matches[1].str(), request.body, TicketOf(request)));
    });
}

namespace {

// Opens the store and writes the configured changes into it. Bans come before unbans, so a player
// in both lists ends up unbanned. Without a configured sheet the stored one is left alone.
std::unique_ptr<BackendStore> OpenConfigured(const BackendConfig& config) {
    if (config.dataFolder.empty()) throw std::runtime_error("no data folder given");
    std::error_code error;
    // A new data folder is the owner's alone: it holds the players' data.
    if (!std::filesystem::exists(config.dataFolder, error) && std::filesystem::create_directories(config.dataFolder, error)) {
        std::filesystem::permissions(config.dataFolder, std::filesystem::perms::owner_all, error);
    }
    // Decides the outcome for each path: a failed creation and an existing plain file both end
    // here. The earlier error code only adds its text to the message.
    if (!std::filesystem::is_directory(config.dataFolder)) {
        throw std::runtime_error("cannot create the data folder " + config.dataFolder.string() + (error ? ": " + error.message() : ""));
    }
    auto store = std::make_unique<BackendStore>(config.dataFolder);
    for (const auto& [key, value] : config.titleData) store->SetTitleData(key, value);
    for (const std::string& player : config.bans) store->SetBanned(player, true);
    for (const std::string& player : config.unbans) store->SetBanned(player, false);
    if (config.aiSettingsSheet) store->SetAiSheet(*config.aiSettingsSheet);
    return store;
}

}  // namespace

// Applies the settings without serving: the returned store is a temporary and closes at the end of
// the statement.
void BackendServer::Configure(const BackendConfig& config) {
    OpenConfigured(config);
}

// Throws on a bad configuration or an unavailable port. All such checks precede the thread, so a
// throw only has to release what impl owns.
std::unique_ptr<BackendServer> BackendServer::Start(const BackendConfig& config) {
    auto impl = std::make_unique<Impl>();
    impl->config = config;
    if (config.certificateFile.has_value() != config.keyFile.has_value()) {
        throw std::runtime_error("a certificate needs its key, and a key its certificate");
    }
    impl->tls = config.certificateFile.has_value();
    if (!impl->tls && !config.allowPlainHttp && !IsLoopback(config.host)) {
        throw std::runtime_error("listening on " + config.host + " needs a certificate and key, or an explicit permission for plain HTTP");
    }
    impl->store = OpenConfigured(config);
    // Stays valid after impl is moved into the BackendServer, since the move hands over the
    // pointer and leaves the struct in place.
    Impl* raw = impl.get();
    impl->calls = std::make_unique<BackendCalls>(*impl->store, BackendCalls::Limits{config.maxLogBytesPerAccount, config.maxLogBytesTotal},
                                                 [raw](std::string_view line) { raw->Log(line); });
    impl->calls->SetSocialProvider(config.socialProvider);

    if (impl->tls) {
        // Tested one by one to name the missing file; is_valid below cannot tell which of the two
        // is at fault.
        for (const auto& file : {*config.certificateFile, *config.keyFile}) {
            if (!std::filesystem::is_regular_file(file)) throw std::runtime_error("cannot read " + file.string());
        }
        auto secure = std::make_unique<httplib::SSLServer>(config.certificateFile->c_str(), config.keyFile->c_str());
        if (!secure->is_valid()) throw std::runtime_error("the certificate or key cannot be used: " + config.certificateFile->string());
        impl->http = std::move(secure);
    } else {
        impl->http = std::make_unique<httplib::Server>();
    }
    impl->Route();

    // Binding is separate from listening, so a busy port is reported here and not lost on the
    // thread. Port 0 lets the system choose, and Port and Url then give the chosen number.
    if (config.port == 0) {
        impl->port = impl->http->bind_to_any_port(config.host);
        if (impl->port <= 0) throw std::runtime_error("cannot listen on " + config.host);
    } else {
        if (!impl->http->bind_to_port(config.host, config.port)) {
            throw std::runtime_error("cannot listen on " + config.host + ":" + std::to_string(config.port) +
                                     " (in use, or not this machine's)");
        }
        impl->port = config.port;
    }
    impl->listenerFinished = impl->listenerDone.get_future();
    impl->listener = std::thread([raw] {
        raw->http->listen_after_bind();
        // Also ends the wait below when listening returns at once, so Start cannot hang on a
        // listener that never ran.
        raw->listenerDone.set_value();
    });
    // A stop asked for before the listener runs would be lost, so Start returns only once
    // it runs.
    while (!impl->http->is_running() && impl->listenerFinished.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
    }
    return std::unique_ptr<BackendServer>(new BackendServer(std::move(impl)));
}

BackendServer::BackendServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

BackendServer::~BackendServer() {
    // Does nothing more if Stop was already called.
    Stop(std::chrono::seconds(2));
}

int BackendServer::Port() const {
    return impl_->port;
}

std::string BackendServer::Url() const {
    const std::string& host = impl_->config.host;
    // An IPv6 host needs brackets to keep its colons apart from the port's: ::1 on port 8080 gives
    // [::1]:8080.
    const std::string shown = host.find(':') != std::string::npos ? "[" + host + "]" : host;
    return std::string(impl_->tls ? "https://" : "http://") + shown + ":" + std::to_string(impl_->port);
}

// May be called repeatedly. The lock is held throughout, so a second caller returns only after the
// first has finished. The grace does not cut requests off: it sets when the delay is logged, and
// the join still waits for the end.
void BackendServer::Stop(std::chrono::milliseconds grace) {
    std::lock_guard lock(impl_->stopMutex);
    if (impl_->stopped) return;
    impl_->stopped = true;
    // Set before the HTTP server is told to stop, so requests arriving in between are already
    // refused.
    impl_->stopping.store(true);
    impl_->http->stop();
    // The listener returns once every connection's thread has finished its request; the
    // socket timeouts bound those that outlast the grace.
    if (impl_->listenerFinished.wait_for(grace) != std::future_status::ready) {
        impl_->Log("backend: requests still running after the grace; waiting for their connections to end");
    }
    if (impl_->listener.joinable()) impl_->listener.join();
    // Only after the join, when no request thread can be using them, and calls first because it
    // refers to the store.
    impl_->calls.reset();
    impl_->store.reset();
}

// False once Stop has released the store, whatever the token.
bool BackendServer::IsRealtimeTokenOf(const std::string& playerId, const std::string& token) const {
    if (!impl_->store) return false;
    return impl_->store->IsRealtimeTokenOf(playerId, token);
}

std::optional<std::string> BackendServer::RoomKeyOf(const std::string& playerId) const {
    if (!impl_->store) return std::nullopt;
    return impl_->store->RoomKeyOf(playerId);
}

// After Stop this is false for every player, so it then says nothing about the stored ban.
bool BackendServer::IsBanned(const std::string& playerId) const {
    return impl_->store && impl_->store->IsBanned(playerId);
}

// Has no effect after Stop; before that, realtime tokens handed out from now on carry the new
// address.
void BackendServer::SetRoomsAddress(std::string address) {
    if (impl_->calls) impl_->calls->SetRoomsAddress(std::move(address));
}

}  // namespace server
