/*
 * Runs HTTP exchanges through one curl multi handle, driven entirely by the thread that calls
 * Poll. Send builds a Transfer, lets Start check the address and attach a curl handle, and files
 * it in a map that owns it until delivery or cancellation. Poll first lets curl move data through
 * OnBody and OnHeader, then turns each finished message into a response and puts its id on a ready
 * list. Addresses rejected by Start join the same list, so every outcome reaches the callback by
 * one path. Fetch wraps this cycle in a blocking loop with a client of its own.
 */
#include "platform/services/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <mutex>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "platform/base/Log.h"

namespace platform {

namespace {

constexpr char ALLOWED_PROTOCOLS[] = "http,https";
constexpr long MAX_REDIRECTS = 5;

// curl's global setup must come before its other calls and should not run twice at once, so
// clients built on different threads share this one guarded call.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Zero, negative and NaN all give 0, which curl reads as "use the default" for connecting and "no
// limit" for the whole exchange. Fractions of a millisecond are cut off: 0.25 gives 250, but
// 0.0005 gives 0 as well.
long Milliseconds(float seconds) {
    return seconds > 0.f ? static_cast<long>(seconds * 1000.f) : 0L;
}

// The four-iterator form of std::equal also compares lengths, so "http" does not match "https".
// The casts are needed because std::tolower is undefined for negative char values.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The result points into the caller's characters and lives no longer than they do. OnHeader relies
// on this to drop the line ending that curl leaves on each header.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

/// Why this address cannot be fetched, or empty when it can.
std::string AddressProblem(const std::string& url) {
    if (url.empty()) return "no address configured";
    CURLU* parsed = curl_url();
    std::string problem;
    // With no flags curl guesses no scheme, so an address without one fails here. A scheme that
    // curl knows but this client does not speak passes and is caught by the comparison below.
    if (const CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0); code != CURLUE_OK) {
        problem = fmt::format("malformed address '{}': {}", url, curl_url_strerror(code));
    } else {
        char* scheme = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        const std::string_view name = scheme ? scheme : "";
        if (!EqualsNoCase(name, "http") && !EqualsNoCase(name, "https"))
            problem = fmt::format("unsupported address '{}': only http and https", url);
        // `name` is a view into this string, so it is freed only after the comparisons. curl_free
        // accepts null.
        curl_free(scheme);
    }
    curl_url_cleanup(parsed);
    return problem;
}

// One exchange and all the memory curl borrows for it. curl keeps raw pointers to this object, its
// error buffer, header list and request body, so it must not move while the handle exists; the map
// therefore holds it by unique_ptr.
struct Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpResponse response;
    std::size_t maxBodySize = 0;
    bool tooLarge = false;
    bool attached = false;  ///< in the multi handle
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};

    // The handle goes before the list it refers to. A handle that is still attached must pass
    // through Detach first, since curl wants it out of the multi handle before cleanup.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }
};

// Appends one piece of the body as curl delivers it. With a limit of 10 bytes and 8 held, a piece
// of 2 fits exactly, while a piece of 3 aborts the transfer. It is noexcept, with the append
// guarded, because an exception must not unwind through curl's C frames.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    if (transfer.response.body.size() + length > transfer.maxBodySize) {
        // curl reports only a write error for this abort; the flag lets Describe name the real
        // cause.
        transfer.tooLarge = true;
        return 0;  // anything short of `length` aborts the transfer
    }
    try {
        transfer.response.body.append(data, length);
    } catch (...) {
        return 0;
    }
    return length;
}

// Receives one header line per call and splits it at the first colon, so a value with colons of
// its own stays whole: "Location: a:b" becomes "Location" and "a:b". The blank line that ends the
// headers has no colon and adds nothing.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) noexcept {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t length = size * count;
    const std::string_view line = Trim({data, length});
    try {
        // A status line opens another response (after a redirect or a 100
        // Continue); only the last one's headers describe the body.
        if (line.starts_with("HTTP/"))
            transfer.response.headers.clear();
        else if (const auto colon = line.find(':'); colon != std::string_view::npos)
            transfer.response.headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    } catch (...) {
        return 0;
    }
    return length;
}

// Copies the request and the current settings onto the curl handle, so settings changed later do
// not reach a request already started. It returns false when the protocol limits cannot be set,
// and Start then fails the request rather than running it without them.
bool Configure(Transfer& transfer, const HttpSettings& settings) {
    CURL* easy = transfer.easy;
    for (const auto& [name, value] : transfer.request.headers)
        // curl drops a header given as "Name:"; "Name;" sends it empty.
        transfer.headerList =
            curl_slist_append(transfer.headerList, (value.empty() ? name + ";" : fmt::format("{}: {}", name, value)).c_str());
    if (transfer.request.method == HttpMethod::Post) {
        // Waiting for "100 Continue" costs a second against servers that never send it.
        transfer.headerList = curl_slist_append(transfer.headerList, "Expect:");
        // curl does not copy the body given here; it reads from the request held in Transfer until
        // the exchange ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer.request.body.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.request.body.data());
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    curl_easy_setopt(easy, CURLOPT_URL, transfer.request.url.c_str());
    // This pointer is how CollectFinished gets from a finished curl handle back to its Transfer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    // Keeps curl from using signals for its timeouts, which would disturb a program with several
    // threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(settings.connectTimeout));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(settings.totalTimeout));
    // Lets curl refuse early when the server announces too large a size. A reply of unannounced
    // length is caught by the count in OnBody.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodySize));
    if (!settings.caFile.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, settings.caFile.c_str());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    return curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, ALLOWED_PROTOCOLS) == CURLE_OK &&
           curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, ALLOWED_PROTOCOLS) == CURLE_OK;
}

// Fills in the outcome once curl has finished. The status is read before the result is looked at,
// so a reply that broke off halfway keeps the status it had. A completed 404 leaves `error` empty
// and fails Ok() through its status alone.
void Describe(Transfer& transfer, CURLcode result) {
    long status = 0;
    curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    HttpResponse& response = transfer.response;
    response.status = static_cast<int>(status);
    if (result == CURLE_OK) return;
    response.timedOut = result == CURLE_OPERATION_TIMEDOUT;
    if (transfer.tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        response.error = fmt::format("reply larger than {} bytes", transfer.maxBodySize);
    else
        response.error = transfer.errorText[0] ? transfer.errorText : curl_easy_strerror(result);
}

}  // namespace

// The view points into this response's headers, so it is good only while the response lives and
// its headers are unchanged.
std::optional<std::string_view> HttpResponse::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (EqualsNoCase(key, name)) return value;
    return std::nullopt;
}

// `transfers` owns every request not yet delivered, while `ready` holds bare ids. An id may
// therefore outlive its transfer, and Deliver has to look each one up again.
struct HttpClient::Impl {
    HttpSettings settings;
    CURLM* multi = nullptr;
    HttpRequestId nextId = 1;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    std::vector<HttpRequestId> ready;  ///< finished and not yet delivered, in order

    // Runs before Send has put the transfer in the map. Failures only record the id, so nothing
    // looks the transfer up too early and no callback runs inside Send.
    void Start(Transfer& transfer) {
        if (std::string problem = AddressProblem(transfer.request.url); !problem.empty()) {
            Fail(transfer, std::move(problem));
            return;
        }
        transfer.easy = curl_easy_init();
        // The checks run in order and stop at the first failure. `attached` is set only after all
        // succeed, so Detach never removes a handle that curl did not accept.
        if (!transfer.easy || !Configure(transfer, settings) || curl_multi_add_handle(multi, transfer.easy) != CURLM_OK) {
            Fail(transfer, "cannot start the request");
            return;
        }
        transfer.attached = true;
    }

    void Fail(Transfer& transfer, std::string error) {
        transfer.response.error = std::move(error);
        ready.push_back(transfer.id);
    }

    // Does nothing for a transfer that never started or was already detached, so each path that
    // ends a request can call it.
    void Detach(Transfer& transfer) {
        if (transfer.attached) curl_multi_remove_handle(multi, transfer.easy);
        transfer.attached = false;
    }

    // Lets curl do whatever work is possible now, then drains its queue of finished transfers.
    // Each one is detached before it is described and queued; its handle stays alive, as Describe
    // still reads the status from it.
    void CollectFinished() {
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            const CURLcode result = message->data.result;  // the message dies with the detach below
            char* owner = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
            auto* transfer = reinterpret_cast<Transfer*>(owner);
            Detach(*transfer);
            Describe(*transfer, result);
            ready.push_back(transfer->id);
        }
    }

    // Taking the whole list first means that a request rejected inside a callback lands in the
    // fresh list and waits for the next Poll.
    void Deliver() {
        // Callbacks may send or cancel, which changes both containers.
        for (const HttpRequestId id : std::exchange(ready, {})) {
            auto it = transfers.find(id);
            if (it == transfers.end()) continue;  // cancelled
            // The transfer leaves the map before its callback runs. A Send in the callback may
            // rehash the map without harm, and a Cancel of the same id returns false.
            std::unique_ptr<Transfer> transfer = std::move(it->second);
            transfers.erase(it);
            Call(*transfer);
        }
    }

    // Exceptions stop here because the remaining ids have already been taken off `ready`; one
    // escaping would leave those requests undelivered.
    static void Call(const Transfer& transfer) {
        if (!transfer.request.onDone) return;
        try {
            transfer.request.onDone(transfer.response);
        } catch (const std::exception& e) {
            Log::Error(fmt::format("HTTP: the handler for '{}' failed: {}", transfer.request.url, e.what()));
        } catch (...) {
            Log::Error(fmt::format("HTTP: the handler for '{}' failed", transfer.request.url));
        }
    }
};

HttpClient::HttpClient(HttpSettings settings) : impl_(std::make_unique<Impl>()) {
    InitCurlOnce();
    impl_->settings = std::move(settings);
    impl_->multi = curl_multi_init();
}

// The order matters to curl: detach the handles, destroy them with their transfers, then clean up
// the multi handle.
HttpClient::~HttpClient() {
    for (auto& [id, transfer] : impl_->transfers) impl_->Detach(*transfer);
    impl_->transfers.clear();
    curl_multi_cleanup(impl_->multi);
}

HttpRequestId HttpClient::Send(HttpRequest request) {
    auto transfer = std::make_unique<Transfer>();
    transfer->id = impl_->nextId++;
    transfer->request = std::move(request);
    // The limit is copied so that OnBody and the error text keep the value in force when the
    // request was sent.
    transfer->maxBodySize = impl_->settings.maxBodySize;
    impl_->Start(*transfer);
    const HttpRequestId id = transfer->id;
    impl_->transfers.emplace(id, std::move(transfer));
    return id;
}

void HttpClient::Poll() {
    impl_->CollectFinished();
    impl_->Deliver();
}

// A request that has finished but not been delivered can still be cancelled. Its id then stays in
// `ready`, and Deliver skips it.
bool HttpClient::Cancel(HttpRequestId id) {
    auto it = impl_->transfers.find(id);
    if (it == impl_->transfers.end()) return false;
    impl_->Detach(*it->second);
    impl_->transfers.erase(it);
    return true;
}

std::size_t HttpClient::PendingCount() const {
    return impl_->transfers.size();
}

void HttpClient::Wait(float maxSeconds) {
    // Results already in `ready` need Poll, not the network. A rejected address has no socket to
    // wake curl, so waiting here would just use up the full time.
    if (impl_->transfers.empty() || !impl_->ready.empty()) return;
    curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(Milliseconds(maxSeconds)), nullptr);
}

const HttpSettings& HttpClient::Settings() const {
    return impl_->settings;
}
void HttpClient::SetSettings(const HttpSettings& settings) {
    impl_->settings = settings;
}

// Rejected addresses also complete through Poll, so the loop ends for them too. For a server that
// stays silent, `totalTimeout` bounds the wait.
HttpResponse Fetch(HttpRequest request, HttpSettings settings) {
    constexpr float WAIT_STEP = 0.1f;  // s between polls while nothing happens
    HttpClient client(std::move(settings));
    std::optional<HttpResponse> result;
    request.onDone = [&result](const HttpResponse& response) { result = response; };
    client.Send(std::move(request));
    while (!result) {
        client.Poll();
        if (!result) client.Wait(WAIT_STEP);
    }
    return *result;
}

}  // namespace platform
