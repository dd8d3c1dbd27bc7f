#pragma once

// HTTP for the game's services: requests go out without blocking and are
// completed by polling once a frame.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using HttpRequestId = std::uint64_t;  ///< 0 is never a request
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

/// What came back. `error` is empty when the exchange completed, whatever
/// the status; otherwise it says what went wrong and `status` is whatever
/// the server had answered by then (0 when it never answered).
struct HttpResponse {
    int status = 0;
    std::string body;  ///< raw bytes
    HttpHeaders headers;
    std::string error;
    bool timedOut = false;

    /// Completed with a 2xx status.
    bool Ok() const { return error.empty() && status >= 200 && status < 300; }
    /// The first header with this name, compared without case.
    std::optional<std::string_view> Header(std::string_view name) const;
};

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;  ///< http or https only
    HttpHeaders headers;
    std::string body;  ///< raw bytes, sent with POST
    /// Called exactly once, from a later Poll on the polling thread, unless
    /// the request is cancelled or the client destroyed first.
    std::function<void(const HttpResponse&)> onDone;
};

struct HttpSettings {
    float connectTimeout = 10.f;                    ///< s to reach the server; 0 leaves curl's own limit
    float totalTimeout = 30.f;                      ///< s for the whole exchange, connecting included; 0 for none
    std::size_t maxBodySize = 16u * 1024u * 1024u;  ///< bytes; a longer reply is aborted with an error
    std::string caFile;                             ///< PEM file of trusted certificates; empty for the system's
};

/// Many HTTP exchanges at once on the calling thread.
///
/// `Send` never calls back, not even for an address it rejects at once;
/// `Poll` delivers every finished exchange. Callbacks may send or cancel
/// requests; requests sent from a callback complete in a later Poll.
/// Certificates are verified, and only http and https are spoken, redirects
/// included. Not thread-safe: use one client from one thread.
class HttpClient {
public:
    explicit HttpClient(HttpSettings settings = {});
    /// Abandons exchanges in flight without calling their callbacks.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpRequestId Send(HttpRequest request);
    /// Advances every exchange and calls back the finished ones. Never blocks.
    void Poll();
    /// Drops a request; its callback will not run. False when it is unknown
    /// or already delivered.
    bool Cancel(HttpRequestId id);
    /// Requests sent and not yet delivered.
    std::size_t PendingCount() const;
    /// Blocks until an exchange has news or `maxSeconds` pass. For tools and
    /// tests; the frame loop only polls.
    void Wait(float maxSeconds);

    const HttpSettings& Settings() const;
    /// Applies to requests sent afterwards.
    void SetSettings(const HttpSettings& settings);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Sends one request and blocks until it completes; the request's own
/// callback is not used. For tools, never the game.
HttpResponse Fetch(HttpRequest request, HttpSettings settings = {});

}  // namespace platform
