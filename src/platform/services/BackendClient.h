#pragma once

// The game's backend client: JSON calls over HTTP, answered once a frame.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "protocol/BackendApi.h"

#include "platform/base/Event.h"
#include "platform/services/Http.h"

namespace platform {

class World;

/// Why a backend call failed. A call that never reached the backend (no connection, a
/// timeout, a reply that is not the backend's) has `HttpCode` 0 or the bare HTTP status,
/// `ErrorName` "ServiceUnavailable" and a message saying what went wrong.
struct BackendError {
    int HttpCode = 0;          ///< 0 when the server never answered
    std::string HttpStatus;    ///< the reason phrase, e.g. "Forbidden"
    int Error = 0;             ///< the game's error code, e.g. 1002 for a banned account; 0 for none
    std::string ErrorName;     ///< e.g. "AccountBanned"
    std::string ErrorMessage;  ///< readable; never holds a ticket or a device id
    std::map<std::string, std::vector<std::string>> ErrorDetails;

    /// One line with the name, code, message and HTTP code, for logs.
    std::string GenerateErrorReport() const;
};

/// The answer to one call: the result's `data` object, or the error.
struct BackendResult {
    bool ok = false;
    protocol::Json data = protocol::Json::object();
    BackendError error;
};

/// How a call is ordered against the session's others.
enum class BackendCallKind {
    Read,   ///< sent at once
    Write,  ///< queued behind the session's earlier writes; one in flight at a time
};

/// Whether the configured backend has answered its reachability probe.
enum class BackendReachability { Unknown, Verified, Unreachable };

struct BackendSettings {
    std::string baseUrl;         ///< e.g. "http://127.0.0.1:8600"; no trailing slash needed
    float connectTimeout = 5.f;  ///< s to reach the backend
    float totalTimeout = 20.f;   ///< s for a whole call
    std::string caFile;          ///< extra trusted certificates (PEM); empty for the system's
};

/// The backend client that a whole world shares (`World::GetService<BackendClient>()`).
///
/// Every call is `POST {baseUrl}/Client/{name}` with a JSON object body; the session
/// ticket goes in "X-Authorization". Each call gets exactly one callback, on the thread
/// that steps the world, at the end of a later frame: never inside `Call`. Writes of one
/// session (one ticket) leave in the order they were made, each after the one before it
/// has been answered; reads go at once. Nothing is retried: a call that cannot reach the
/// backend fails once with a clear error. Certificates are verified. The ticket, the
/// request bodies and the answers are never written to the log.
class BackendClient {
public:
    using Callback = std::function<void(const BackendResult&)>;
    using CallId = std::uint64_t;  ///< 0 is never a call

    explicit BackendClient(World& world);
    ~BackendClient();
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    /// Applies to calls made afterwards; a new address forgets the reachability.
    void Configure(BackendSettings settings);
    const BackendSettings& Settings() const { return settings_; }
    bool Configured() const { return !settings_.baseUrl.empty(); }

    // ---- the session ----
    /// The ticket of the logged-in session; empty logs out. Calls already made keep the
    /// ticket they were made with.
    void SetSessionTicket(std::string ticket) { ticket_ = std::move(ticket); }
    bool IsClientLoggedIn() const { return !ticket_.empty(); }
    /// The logged-in player's id, as the login answered it; empty when logged out.
    const std::string& PlayerId() const { return playerId_; }
    void SetPlayerId(std::string id) { playerId_ = std::move(id); }

    // ---- calls ----
    /// Calls `name` with `body` (a JSON object). `authenticated` calls carry the ticket
    /// and fail at once (in a later frame) without one.
    CallId Call(const std::string& name, protocol::Json body, BackendCallKind kind, Callback onDone, bool authenticated = true);
    /// Asks whether the backend answers at all (`GET /health`); the answer also updates
    /// `Reachability`.
    void Probe(std::function<void(bool reachable)> onDone);
    BackendReachability Reachability() const { return reachability_; }
    /// Takes the backend for unreachable until its next answer (a testers' aid).
    void ForceUnreachable() { SetReachability(BackendReachability::Unreachable); }
    /// Raised whenever the reachability changes, with the new value.
    Event<BackendReachability> reachabilityChanged;

    /// Calls made and not yet called back.
    std::size_t PendingCount() const;
    /// Calls on the wire now (the rest wait in a session's queue or for their callback).
    std::size_t SentCount() const { return http_->PendingCount(); }
    /// Blocks until a call has news or `maxSeconds` of real time pass. For tools and
    /// tests that wait on the backend; the frame loop only polls.
    void WaitForActivity(float maxSeconds);
    /// Delivers every finished call. The world does this at the end of each frame.
    void Poll();
    /// Lets calls already made finish for at most `bound` of real time, delivering
    /// their callbacks; for quitting. Returns whether everything finished.
    bool Drain(std::chrono::milliseconds bound);

private:
    struct Queued {
        CallId id = 0;
        std::string name;
        std::string body;
        std::string ticket;
        Callback onDone;
    };
    struct Session {
        std::deque<Queued> waiting;
        bool inFlight = false;
    };

    void Send(Queued call, BackendCallKind kind);
    void Finish(const Queued& call, BackendCallKind kind, const HttpResponse& response);
    void FailLater(CallId id, Callback onDone, BackendError error);
    void SetReachability(BackendReachability reachability);

    World& world_;
    Event<>::Id frameHandler_ = 0;
    BackendSettings settings_;
    std::unique_ptr<HttpClient> http_;
    std::string ticket_;
    std::string playerId_;
    CallId nextId_ = 1;
    std::map<std::string, Session> sessions_;  ///< by ticket
    std::vector<std::pair<Callback, BackendResult>> failedEarly_;
    std::size_t queuedCount_ = 0;  ///< waiting in session queues, not yet sent
    BackendReachability reachability_ = BackendReachability::Unknown;
};

/// The result of an answer's body: whether it is the backend's success envelope, and its
/// `data` or its error. `httpCode` and `transportError` come from the exchange.
BackendResult ReadBackendAnswer(int httpCode, const std::string& body, const std::string& transportError);

}  // namespace platform
