/*
 * Sends the game's backend calls over HTTP and hands each answer to its callback from Poll, which
 * runs at the end of a frame. Call either sends at once, queues a write behind its session's
 * earlier one, or puts a refusal in failedEarly_. Finish releases the session's next write, turns
 * the reply into a result through ReadBackendAnswer, updates the reachability and then calls back.
 * Nothing here locks, so calls and polling belong on one thread.
 */
#include "platform/services/BackendClient.h"

#include <chrono>
#include <exception>
#include <utility>

#include <fmt/format.h>

#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

constexpr char UNAVAILABLE[] = "ServiceUnavailable";
constexpr float DRAIN_WAIT_STEP = 0.05f;  // s between polls while draining

// Leaves Error at 0, which Finish takes as a sign that the backend itself did not answer.
BackendError Unavailable(int httpCode, std::string message) {
    BackendError error;
    error.HttpCode = httpCode;
    error.HttpStatus = httpCode == 0 ? "" : "Unexpected reply";
    error.ErrorName = UNAVAILABLE;
    error.ErrorMessage = std::move(message);
    return error;
}

// Paths are appended with their own slash, and Configure compares addresses in this form. "host//"
// becomes "host"; an address of slashes alone becomes empty and counts as not configured.
std::string Trimmed(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// Stops exceptions here, so one failing handler does not keep the others in the same poll from
// running. An empty callback is allowed.
void CallSafely(const BackendClient::Callback& onDone, const BackendResult& result, const std::string& what) {
    if (!onDone) return;
    try {
        onDone(result);
    } catch (const std::exception& e) {
        Log::Error(fmt::format("Backend: the handler of {} failed: {}", what, e.what()));
    } catch (...) {
        Log::Error(fmt::format("Backend: the handler of {} failed", what));
    }
}

}  // namespace

std::string BackendError::GenerateErrorReport() const {
    // The first line reads like "AccountBanned (1002): message [HTTP 403 Forbidden]"; each detail
    // text then adds a line of its own.
    std::string report =
        fmt::format("{} ({}): {} [HTTP {} {}]", ErrorName.empty() ? "Error" : ErrorName, Error, ErrorMessage, HttpCode, HttpStatus);
    for (const auto& [key, texts] : ErrorDetails)
        for (const std::string& text : texts) report += fmt::format("\n{}: {}", key, text);
    return report;
}

// Checks run from the outside in: transport, JSON object, status, data. A transport error wins
// even if a body arrived, and ok becomes true only on the one path that finds a data object.
BackendResult ReadBackendAnswer(int httpCode, const std::string& body, const std::string& transportError) {
    BackendResult result;
    if (!transportError.empty()) {
        result.error = Unavailable(httpCode, fmt::format("the backend cannot be reached: {}", transportError));
        return result;
    }
    // With false as the last argument a malformed body gives a discarded value instead of an
    // exception.
    const protocol::Json answer = protocol::Json::parse(body, nullptr, false);
    if (answer.is_discarded() || !answer.is_object()) {
        result.error = Unavailable(httpCode, fmt::format("the backend's reply (HTTP {}) is not a JSON object", httpCode));
        return result;
    }
    // Only 200 counts as success; a 201 would go through the error branch below.
    if (httpCode == 200) {
        const auto data = answer.find("data");
        if (data == answer.end() || !data->is_object()) {
            result.error = Unavailable(httpCode, "the backend's reply has no data object");
            return result;
        }
        result.ok = true;
        result.data = *data;
        return result;
    }
    // Missing fields fall back to defaults. A 403 with errorCode 1002 yields Error 1002, whereas
    // an object without errorCode leaves it at 0 and names the error ServiceUnavailable.
    BackendError& error = result.error;
    error.HttpCode = httpCode;
    error.HttpStatus = answer.value("status", std::string());
    error.Error = answer.value("errorCode", 0);
    error.ErrorName = answer.value("error", std::string(UNAVAILABLE));
    error.ErrorMessage = answer.value("errorMessage", fmt::format("the backend answered HTTP {}", httpCode));
    if (const auto details = answer.find("errorDetails"); details != answer.end() && details->is_object()) {
        for (const auto& [key, value] : details->items()) {
            std::vector<std::string>& texts = error.ErrorDetails[key];
            if (value.is_array()) {
                // Values that are not strings are kept as JSON text, so the number 5 becomes "5".
                // A lone value is treated as a list of one.
                for (const auto& item : value) texts.push_back(item.is_string() ? item.get<std::string>() : item.dump());
            } else {
                texts.push_back(value.is_string() ? value.get<std::string>() : value.dump());
            }
        }
    }
    return result;
}

BackendClient::BackendClient(World& world) : world_(world), http_(std::make_unique<HttpClient>()) {
    frameHandler_ = world_.frameEnded.Add([this] { Poll(); });
}

BackendClient::~BackendClient() {
    // The handler captures this, so it must be gone before the client is; the world therefore has
    // to outlive the client.
    world_.frameEnded.Remove(frameHandler_);
}

void BackendClient::Configure(BackendSettings settings) {
    settings.baseUrl = Trimmed(std::move(settings.baseUrl));
    if (settings.baseUrl != settings_.baseUrl) SetReachability(BackendReachability::Unknown);
    settings_ = std::move(settings);
    // Starts from the current settings so that fields not set here keep their values.
    HttpSettings http = http_->Settings();
    http.connectTimeout = settings_.connectTimeout;
    http.totalTimeout = settings_.totalTimeout;
    http.caFile = settings_.caFile;
    http_->SetSettings(http);
}

BackendClient::CallId BackendClient::Call(const std::string& name, protocol::Json body, BackendCallKind kind, Callback onDone,
                                          bool authenticated) {
    Queued call;
    call.id = nextId_++;
    call.name = name;
    // A body that is not an object, null included, is sent as an empty object.
    call.body = body.is_object() ? body.dump() : std::string("{}");
    call.onDone = std::move(onDone);
    if (!Configured()) {
        // Refusals go through failedEarly_ so that the callback never runs before the caller has
        // the id.
        FailLater(call.id, std::move(call.onDone), Unavailable(0, "no backend address is configured"));
        return call.id;
    }
    if (authenticated) {
        if (ticket_.empty()) {
            BackendError error;
            error.HttpCode = 401;
            error.HttpStatus = "Unauthorized";
            error.ErrorName = "NotAuthenticated";
            error.ErrorMessage = fmt::format("{} needs a logged-in session", name);
            FailLater(call.id, std::move(call.onDone), std::move(error));
            return call.id;
        }
        // The ticket is copied into the call, so a later login or logout does not affect a write
        // still waiting.
        call.ticket = ticket_;
    }
    const CallId id = call.id;
    if (kind == BackendCallKind::Write) {
        // Writes made without authentication have an empty ticket and so share one queue. For
        // writes A, B and C in a row, A leaves now while B and C wait, with queuedCount_ at 2.
        Session& session = sessions_[call.ticket];
        if (session.inFlight) {
            session.waiting.push_back(std::move(call));
            ++queuedCount_;
            return id;
        }
        session.inFlight = true;
    }
    Send(std::move(call), kind);
    return id;
}

void BackendClient::Send(Queued call, BackendCallKind kind) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = fmt::format("{}{}{}", settings_.baseUrl, protocol::CALL_PREFIX, call.name);
    request.headers.emplace_back("Content-Type", "application/json");
    if (!call.ticket.empty()) request.headers.emplace_back(std::string(protocol::TICKET_HEADER), call.ticket);
    // The URL, headers and body are taken from the call before it moves into the callback below,
    // which needs only its name, ticket and handler.
    request.body = std::move(call.body);
    call.body.clear();
    request.onDone = [this, call = std::move(call), kind](const HttpResponse& response) { Finish(call, kind, response); };
    http_->Send(std::move(request));
}

void BackendClient::Finish(const Queued& call, BackendCallKind kind, const HttpResponse& response) {
    // The next write of the session leaves before this answer is handed out, so a
    // handler that writes again queues behind the writes made before it.
    if (kind == BackendCallKind::Write) {
        // The session's entry exists only while one of its writes is in flight. After A finishes,
        // B leaves and inFlight stays true, so a write D made by A's handler lands behind C. A
        // failed write releases the next one just the same.
        Session& session = sessions_[call.ticket];
        if (session.waiting.empty()) {
            sessions_.erase(call.ticket);
        } else {
            Queued next = std::move(session.waiting.front());
            session.waiting.pop_front();
            --queuedCount_;
            Send(std::move(next), kind);
        }
    }
    // An error such as 1002 still proves the backend is there and gives Verified; a 200 without a
    // data object gives Unreachable.
    const BackendResult result = ReadBackendAnswer(response.status, response.body, response.error);
    // Only the backend's own envelope proves that the backend answers: a proxy's error
    // page or a stranger's reply does not.
    SetReachability(result.ok || result.error.Error != 0 ? BackendReachability::Verified : BackendReachability::Unreachable);
    if (!result.ok) Log::Warning(fmt::format("Backend: {} failed: {}", call.name, result.error.GenerateErrorReport()));
    CallSafely(call.onDone, result, call.name);
}

void BackendClient::FailLater(CallId id, Callback onDone, BackendError error) {
    (void)id;
    BackendResult result;
    result.error = std::move(error);
    // Delivered by the next Poll, together with the other refusals.
    failedEarly_.emplace_back(std::move(onDone), std::move(result));
}

void BackendClient::Probe(std::function<void(bool)> onDone) {
    if (!Configured()) {
        BackendResult result;
        result.error = Unavailable(0, "no backend address is configured");
        // Wraps the handler to fit the list of refused calls. The reachability stays as it was, as
        // nothing was asked.
        failedEarly_.emplace_back(
            [onDone](const BackendResult&) {
                if (onDone) onDone(false);
            },
            std::move(result));
        return;
    }
    HttpRequest request;
    request.method = HttpMethod::Get;
    request.url = settings_.baseUrl + std::string(protocol::HEALTH_PATH);
    request.onDone = [this, onDone = std::move(onDone)](const HttpResponse& response) {
        // Judged by the response alone; unlike in Finish, the body is not examined.
        const bool reachable = response.Ok();
        SetReachability(reachable ? BackendReachability::Verified : BackendReachability::Unreachable);
        if (onDone) onDone(reachable);
    };
    http_->Send(std::move(request));
}

void BackendClient::SetReachability(BackendReachability reachability) {
    if (reachability == reachability_) return;
    // Stored before the event, so a handler that reads Reachability sees the new value. Setting
    // the same value again raises nothing.
    reachability_ = reachability;
    reachabilityChanged.Raise(reachability);
}

std::size_t BackendClient::PendingCount() const {
    // The three places do not overlap: one write on the wire, two queued behind it and one refusal
    // make 4. Probes count too.
    return http_->PendingCount() + queuedCount_ + failedEarly_.size();
}

// The refusals are detached before the loop, because a handler's new call may append to
// failedEarly_ and invalidate an iteration over it.
void BackendClient::Poll() {
    // Handlers may call again; those calls fail or finish in a later poll.
    for (auto& [onDone, result] : std::exchange(failedEarly_, {})) CallSafely(onDone, result, "a refused call");
    http_->Poll();
}

void BackendClient::WaitForActivity(float maxSeconds) {
    // Refused calls can be delivered at once, so there is no reason to block while one is waiting.
    if (failedEarly_.empty()) http_->Wait(maxSeconds);
}

// Polls at least once when something is pending, even with a zero bound. Calls that handlers make
// meanwhile count as well and can use up the time.
bool BackendClient::Drain(std::chrono::milliseconds bound) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (PendingCount() > 0) {
        Poll();
        if (PendingCount() == 0) break;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return false;
        // Waits for the shorter of the step and the time left: with 20 ms to go it waits 0.02 s,
        // not 0.05.
        http_->Wait(std::min(DRAIN_WAIT_STEP, std::chrono::duration<float>(left).count()));
    }
    return true;
}

}  // namespace platform
