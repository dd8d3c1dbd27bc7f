/*
 * Plays a small social network over HTTP, from maps held in memory, on a server thread of its own.
 * A sign-in hands out a token for the currently chosen person, a profile query turns that token
 * back into the person, and the profile's picture address leads to the picture route. The route
 * handlers run on the HTTP library's threads while the public methods run on the caller's, so one
 * mutex guards the people, the tokens, the chosen id and the counters. The constructor returns
 * once the server is running, and the destructor stops it and joins the thread before that state
 * goes away.
 */
#include "server/LocalSocialNetwork.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

namespace server {

// Lives on the heap at a fixed address, because the route handlers and the thread keep a raw
// pointer to it. `port` is set before the thread starts and is read without the lock afterwards.
struct LocalSocialNetwork::Impl {
    httplib::Server server;
    std::thread thread;
    int port = 0;
    mutable std::mutex mutex;
    std::map<std::string, Person> people;
    std::map<std::string, std::string> tokens;  ///< token to person
    std::string signInAs;
    int tokenCount = 0;
    int signIns = 0;
    int verifications = 0;
    int pictureFetches = 0;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // The caller must hold `mutex`, which is not recursive. The counter is shared by all people
    // and keeps tokens distinct: two in a row for "ann" are local-token-ann-1 and
    // local-token-ann-2. Earlier tokens stay valid.
    std::string NewTokenLocked(const std::string& id) {
        std::string token = "local-token-" + id + "-" + std::to_string(++tokenCount);
        tokens[token] = id;
        return token;
    }
};

std::string LocalSocialNetwork::SmallPicture() {
    static const unsigned char BYTES[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08\x06\x00\x00\x00\xa9\xf1"
        "\x9e\x7e\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63\x38\x11\xa0\xf1\x1f\x19\x33\x90\x2e\x00\x00\xc2\x78\x23\xf1\xbc\xcd\xa7"
        "\x9b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    // The length is passed because the picture contains zero bytes; the 1 taken off is the
    // literal's closing zero.
    return std::string(reinterpret_cast<const char*>(BYTES), sizeof BYTES - 1);
}

LocalSocialNetwork::LocalSocialNetwork() : impl_(std::make_unique<Impl>()) {
    Impl* impl = impl_.get();
    impl->server.Post("/signin", [impl](const httplib::Request&, httplib::Response& response) {
        std::lock_guard lock(impl->mutex);
        // Counted before the check, so cancelled sign-ins count too.
        ++impl->signIns;
        if (impl->signInAs.empty()) {
            response.status = 401;
            response.set_content(R"({"error":"cancelled"})", "application/json");
            return;
        }
        const std::string token = impl->NewTokenLocked(impl->signInAs);
        const nlohmann::json answer = {{"access_token", token},
                                       {"user_id", impl->signInAs},
                                       {"expires_in", 3600},
                                       {"permissions", nlohmann::json::array({"public_profile"})}};
        response.set_content(answer.dump(), "application/json");
    });
    impl->server.Get("/me", [impl](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(impl->mutex);
        const std::string header = request.get_header_value("Authorization");
        // `rfind` at position 0 is a prefix test. Any other header leaves the bearer empty, which
        // is answered with 401 below.
        const std::string bearer = header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
        const bool verification = request.get_param_value("fields") == "id";
        // Counted before the token is looked at, so refused checks count as well.
        if (verification) ++impl->verifications;
        const auto owner = impl->tokens.find(bearer);
        // A token may name a person who was never added; that ends in the same 401 as an unknown
        // token.
        const auto person = owner == impl->tokens.end() ? impl->people.end() : impl->people.find(owner->second);
        if (bearer.empty() || person == impl->people.end()) {
            response.status = 401;
            response.set_content(R"({"error":"invalid token"})", "application/json");
            return;
        }
        nlohmann::json answer = {{"id", person->second.id}};
        if (!verification) {
            answer["first_name"] = person->second.firstName;
            answer["picture"]["data"]["url"] =
                person->second.pictureUrl ? *person->second.pictureUrl : impl->Url() + "/picture/" + person->first;
        }
        response.set_content(answer.dump(), "application/json");
    });
    // The pattern admits the characters a `Person::id` may have; an id with others would get a
    // picture address that no route matches.
    impl->server.Get("/picture/([A-Za-z0-9_-]+)", [impl](const httplib::Request& request, httplib::Response& response) {
        std::lock_guard lock(impl->mutex);
        ++impl->pictureFetches;
        const auto person = impl->people.find(request.matches[1].str());
        if (person == impl->people.end()) {
            response.status = 404;
            return;
        }
        response.set_content(person->second.picture, "image/png");
    });
    // Binding comes before the thread starts, so the port is known, and a failure can be thrown,
    // while there is no thread to clean up.
    impl->port = impl->server.bind_to_any_port("127.0.0.1");
    if (impl->port <= 0) throw std::runtime_error("the local social network cannot listen on loopback");
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // A stop before the loop runs would be missed, so the loop must be running first.
    while (!impl->server.is_running()) std::this_thread::yield();
}

LocalSocialNetwork::~LocalSocialNetwork() {
    // Stopping first makes the listen loop return; without it the join would wait forever.
    impl_->server.stop();
    impl_->thread.join();
}

std::string LocalSocialNetwork::Url() const {
    return impl_->Url();
}

void LocalSocialNetwork::AddPerson(Person person) {
    std::lock_guard lock(impl_->mutex);
    const std::string id = person.id;
    // Adding an id again replaces the person, and tokens already given out for it answer with the
    // new details.
    impl_->people[id] = std::move(person);
}

void LocalSocialNetwork::SignInAs(std::string id) {
    std::lock_guard lock(impl_->mutex);
    impl_->signInAs = std::move(id);
}

std::string LocalSocialNetwork::TokenOf(const std::string& id) {
    // Does not count as a sign-in. The person may be added later; until then the token is refused.
    std::lock_guard lock(impl_->mutex);
    return impl_->NewTokenLocked(id);
}

int LocalSocialNetwork::SignIns() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->signIns;
}

int LocalSocialNetwork::Verifications() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->verifications;
}

int LocalSocialNetwork::PictureFetches() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->pictureFetches;
}

}  // namespace server
