/*
 * Tests the HTTP client against a small server on loopback. Send only queues a request; replies
 * and failures alike reach their callback inside a later Poll, so the tests send, poll until
 * something arrives and then check the reply. Exchange wraps that round for the plain cases, and
 * the tests about order, cancelling and bad addresses drive Send and Poll themselves. The last
 * test uses the blocking Fetch instead.
 */
#include "platform/services/Http.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "platform/services/LocalHttpServer.h"

namespace platform {
namespace {

using ::testing::HasSubstr;

// Enough for any exchange here to finish; a hang fails instead of stalling.
constexpr int MAX_POLLS = 400;
// Together with MAX_POLLS this allows 400 × 0.05 = 20 seconds of waiting.
constexpr float POLL_WAIT = 0.05f;  // s

class Http : public ::testing::Test {
protected:
    /// Sends and polls until the reply arrives; counts the callbacks.
    HttpResponse Exchange(HttpRequest request) {
        HttpResponse result;
        int calls = 0;
        // Replaces any callback the request carried, and refers to locals here, which is why the
        // method polls before it returns.
        request.onDone = [&](const HttpResponse& response) {
            result = response;
            ++calls;
        };
        client.Send(std::move(request));
        PollUntil([&] { return calls > 0; });
        // One more Poll after the reply would bring a callback that is delivered twice.
        client.Poll();
        EXPECT_EQ(calls, 1);
        return result;
    }

    template <class Done>
    void PollUntil(Done done) {
        for (int i = 0; i < MAX_POLLS && !done(); ++i) {
            // Wait only sleeps until there is activity or the time is up; the callbacks run in
            // Poll, so `done` can change only there.
            client.Wait(POLL_WAIT);
            client.Poll();
        }
        // ASSERT leaves this method alone, not the test that called it, so the checks after a
        // timeout still run.
        ASSERT_TRUE(done()) << "no reply in time";
    }

    testing::LocalHttpServer server;  // declared first so that it outlives the client's connections
    HttpClient client;
};

TEST_F(Http, GetSendsHeadersAndReadsTheReply) {
    const HttpResponse response = Exchange({.url = server.Url("/headers"), .headers = {{"X-Probe", "forty two"}}});
    EXPECT_TRUE(response.Ok()) << response.error;
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "forty two");
    // The server sends "X-Reply"; asking in lower case checks that names are matched without
    // regard to case.
    EXPECT_EQ(response.Header("x-reply"), "yes");
    EXPECT_EQ(response.Header("X-Absent"), std::nullopt);
    EXPECT_FALSE(response.timedOut);
}

TEST_F(Http, PostSendsTheRawBody) {
    std::string body(3000, '\0');  // long enough that a client might wait for "100 Continue"
    // Stepping by 7 runs through all 256 byte values, zero among them at i = 0 and i = 256, so a
    // body cut at the first zero or changed as text would not compare equal.
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7);
    const HttpResponse response = Exchange(
        {.method = HttpMethod::Post, .url = server.Url("/echo"), .headers = {{"Content-Type", "application/octet-stream"}}, .body = body});
    EXPECT_EQ(response.status, 201);
    // The echo route answers 201, so Ok must accept more than a plain 200.
    EXPECT_TRUE(response.Ok());
    EXPECT_EQ(response.body, body);
    EXPECT_EQ(response.Header("Content-Type"), "application/octet-stream");
}

TEST_F(Http, AnErrorStatusIsAnAnswerNotAFailure) {
    const HttpResponse response = Exchange({.url = server.Url("/missing")});
    EXPECT_EQ(response.status, 404);
    // `error` is for exchanges that brought no reply; a 404 is a reply, so it stays empty while Ok
    // is false.
    EXPECT_EQ(response.error, "");
    EXPECT_FALSE(response.Ok());
}

TEST_F(Http, NoAnswerGivesStatusZero) {
    // A port that was free a moment ago refuses the connection.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the system choose one. The socket never listens,
    // getsockname tells which port it was, and closing it leaves nobody there to answer.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length), 0);
    close(probe);

    const HttpResponse response = Exchange({.url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/"});
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error, "");
    EXPECT_FALSE(response.timedOut);
}

TEST_F(Http, UnusableAddressesFailOnTheNextPollAndNeverInsideSend) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "no address configured"},
        {"127.0.0.1/no-scheme", "malformed address"},
        {"http://[::1/", "malformed address"},
        {"ftp://127.0.0.1/file", "only http and https"},
        {"file:///etc/hostname", "only http and https"},
    };
    for (const auto& [url, error] : cases) {
        // The callback captures these locals by reference, which holds because both polls happen
        // within the same round of the loop.
        int calls = 0;
        HttpResponse result;
        client.Send({.url = url, .onDone = [&](const HttpResponse& response) {
                         result = response;
                         ++calls;
                     }});
        EXPECT_EQ(calls, 0) << url;
        client.Poll();
        // The first Poll reports the failure; the second shows that it is not reported again.
        client.Poll();
        EXPECT_EQ(calls, 1) << url;
        EXPECT_THAT(result.error, HasSubstr(error)) << url;
        EXPECT_EQ(result.status, 0) << url;
    }
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(Http, CallbacksRunOnceEachAndMaySendMore) {
    int first = 0, second = 0, third = 0;
    client.Send({.url = server.Url("/headers"), .onDone = [&](const HttpResponse&) {
                     ++first;
                     // Sending from inside a callback adds a request while Poll is handing out
                     // replies, so the client must cope with its list changing under it.
                     client.Send({.url = "", .onDone = [&](const HttpResponse&) { ++second; }});
                 }});
    // A handler that throws is logged and does not rob the others of their reply.
    client.Send({.url = "", .onDone = [](const HttpResponse&) { throw std::runtime_error("handler broke"); }});
    client.Send({.url = "", .onDone = [&](const HttpResponse&) { ++third; }});
    EXPECT_EQ(first + second + third, 0);

    PollUntil([&] { return first > 0; });
    // PollUntil stops right after the Poll that delivered `first`, so a nested failure handed out
    // in that same Poll would already be counted here.
    EXPECT_EQ(second, 0);  // sent from a callback: delivered by a later Poll
    client.Poll();
    client.Poll();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(Http, ASlowReplyTimesOut) {
    // The connection itself succeeds at once on loopback, so it is the total limit of 0.3 and not
    // the connect limit that ends this request.
    client.SetSettings({.connectTimeout = 5.f, .totalTimeout = 0.3f});
    const HttpResponse response = Exchange({.url = server.Url("/slow")});
    EXPECT_TRUE(response.timedOut);
    EXPECT_EQ(response.status, 0);
    EXPECT_NE(response.error, "");
    EXPECT_FALSE(response.Ok());
}

TEST_F(Http, RepliesLongerThanTheCapAreAborted) {
    for (const std::string path : {"/big", "/big-chunked"}) {
        // BIG_SIZE is 1000, so the cap is 999 and the reply is one byte too long. The chunked
        // route sends 100 bytes at a time and passes the cap with its tenth piece, at 1000.
        client.SetSettings({.maxBodySize = testing::LocalHttpServer::BIG_SIZE - 1});
        const HttpResponse tooLong = Exchange({.url = server.Url(path)});
        EXPECT_FALSE(tooLong.Ok()) << path;
        EXPECT_THAT(tooLong.error, HasSubstr("larger than 999 bytes")) << path;
        EXPECT_LT(tooLong.body.size(), testing::LocalHttpServer::BIG_SIZE) << path;

        // A reply of exactly the cap must still pass, which pins the limit as inclusive.
        client.SetSettings({.maxBodySize = testing::LocalHttpServer::BIG_SIZE});
        const HttpResponse fits = Exchange({.url = server.Url(path)});
        EXPECT_TRUE(fits.Ok()) << path << ": " << fits.error;
        EXPECT_EQ(fits.body.size(), testing::LocalHttpServer::BIG_SIZE) << path;
    }
}

TEST_F(Http, ACancelledRequestNeverCallsBack) {
    int cancelledCalls = 0, otherCalls = 0;
    const HttpRequestId slow = client.Send({.url = server.Url("/slow"), .onDone = [&](const HttpResponse&) { ++cancelledCalls; }});
    const HttpRequestId failing = client.Send({.url = "", .onDone = [&](const HttpResponse&) { ++cancelledCalls; }});
    const HttpRequestId other = client.Send({.url = server.Url("/headers"), .onDone = [&](const HttpResponse&) { ++otherCalls; }});
    // The failure of an empty address is already due, yet cancelling before the next Poll must
    // still suppress it.
    EXPECT_TRUE(client.Cancel(failing));  // before the Poll that would report it
    client.Poll();
    EXPECT_TRUE(client.Cancel(slow));  // in flight
    // A second cancel of the same id finds nothing, and neither does 0, which is no request's id.
    EXPECT_FALSE(client.Cancel(slow));
    EXPECT_FALSE(client.Cancel(0));

    // Lets the held reply go, so that a cancelled request that was still listening would get its
    // answer during the polling below.
    server.Release();
    PollUntil([&] { return otherCalls > 0; });
    client.Poll();
    EXPECT_EQ(cancelledCalls, 0);
    EXPECT_EQ(otherCalls, 1);
    EXPECT_FALSE(client.Cancel(other));  // already delivered
    EXPECT_EQ(client.PendingCount(), 0u);
}

TEST_F(Http, FetchBlocksUntilTheReply) {
    // Needs no Poll from the caller, so the fixture's client takes no part; only the server is
    // used.
    const HttpResponse response = Fetch({.url = server.Url("/headers"), .headers = {{"X-Probe", "tool"}}});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "tool");
}

}  // namespace
}  // namespace platform
