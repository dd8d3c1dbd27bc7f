#pragma once

// A social network of the test's own on loopback: it signs players in, answers profile
// queries and the server's token checks, and serves profile pictures.

#include <httplib.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include <nlohmann/json.hpp>

namespace social_testing {

/// A 4x4 PNG.
inline std::string SmallPicture() {
    static const unsigned char BYTES[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04\x00\x00\x00\x04\x08\x06\x00\x00\x00\xa9\xf1"
        "\x9e\x7e\x00\x00\x00\x12\x49\x44\x41\x54\x78\x9c\x63\x38\x11\xa0\xf1\x1f\x19\x33\x90\x2e\x00\x00\xc2\x78\x23\xf1\xbc\xcd\xa7"
        "\x9b\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    return std::string(reinterpret_cast<const char*>(BYTES), sizeof BYTES - 1);
}
/// A 2048x1 PNG: small to send, too wide to take.
inline std::string WidePicture() {
    static const unsigned char BYTES[] =
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x08\x00\x00\x00\x00\x01\x08\x06\x00\x00\x00\x4a\x14"
        "\x4e\xf2\x00\x00\x00\x25\x49\x44\x41\x54\x78\x9c\xed\xc3\x01\x09\x00\x00\x08\x03\x30\xe3\x18\xc7\xd8\x6f\xa5\x39\x84\x0d\x56"
        "\x99\x5e\x55\x55\x55\x55\x55\x55\x55\xf5\xf7\x03\x01\xe9\xf9\x00\xca\x29\x43\xda\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60"
        "\x82";
    return std::string(reinterpret_cast<const char*>(BYTES), sizeof BYTES - 1);
}

class LoopbackSocialNetwork {
public:
    struct Person {
        std::string id;
        std::string firstName;
        std::string picture = SmallPicture();  ///< the bytes served as the profile picture
        /// Overrides the picture's address in profile answers when set.
        std::optional<std::string> pictureUrl;
    };

    LoopbackSocialNetwork() {
        server_.Post("/signin", [this](const httplib::Request&, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++signIns_;
            if (signInAs_.empty()) {
                response.status = 401;
                response.set_content(R"({"error":"cancelled"})", "application/json");
                return;
            }
            const std::string token = NewTokenLocked(signInAs_);
            nlohmann::json answer = {{"access_token", token},
                                     {"user_id", signInAs_},
                                     {"expires_in", 3600},
                                     {"permissions", nlohmann::json::array({"public_profile"})}};
            response.set_content(answer.dump(), "application/json");
        });
        server_.Get("/me", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            const std::string header = request.get_header_value("Authorization");
            const std::string bearer = header.rfind("Bearer ", 0) == 0 ? header.substr(7) : std::string();
            const bool verification = request.get_param_value("fields") == "id";
            if (verification) ++verifications_;
            const auto owner = tokens_.find(bearer);
            if (bearer.empty() || owner == tokens_.end()) {
                response.status = 401;
                response.set_content(R"({"error":"invalid token"})", "application/json");
                return;
            }
            const Person& person = people_.at(owner->second);
            nlohmann::json answer = {{"id", person.id}};
            if (!verification) {
                answer["first_name"] = person.firstName;
                answer["picture"]["data"]["url"] = person.pictureUrl ? *person.pictureUrl : Url() + "/picture/" + person.id;
            }
            response.set_content(answer.dump(), "application/json");
        });
        server_.Get("/picture/([A-Za-z0-9_-]+)", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex_);
            ++pictureFetches_;
            const auto person = people_.find(request.matches[1].str());
            if (person == people_.end()) {
                response.status = 404;
                return;
            }
            response.set_content(person->second.picture, "image/png");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the loop runs would be missed, so the loop must be running first.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoopbackSocialNetwork() {
        server_.stop();
        thread_.join();
    }
    LoopbackSocialNetwork(const LoopbackSocialNetwork&) = delete;
    LoopbackSocialNetwork& operator=(const LoopbackSocialNetwork&) = delete;

    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

    void AddPerson(Person person) {
        std::lock_guard lock(mutex_);
        const std::string id = person.id;
        people_[id] = std::move(person);
    }
    /// Who the next sign-ins are; empty: the player cancels them.
    void SignInAs(std::string id) {
        std::lock_guard lock(mutex_);
        signInAs_ = std::move(id);
    }
    /// A token of `id`, as a sign-in would give.
    std::string TokenOf(const std::string& id) {
        std::lock_guard lock(mutex_);
        return NewTokenLocked(id);
    }
    int SignIns() const {
        std::lock_guard lock(mutex_);
        return signIns_;
    }
    int Verifications() const {
        std::lock_guard lock(mutex_);
        return verifications_;
    }
    int PictureFetches() const {
        std::lock_guard lock(mutex_);
        return pictureFetches_;
    }

private:
    std::string NewTokenLocked(const std::string& id) {
        std::string token = "loopback-token-" + id + "-" + std::to_string(++tokenCount_);
        tokens_[token] = id;
        return token;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, Person> people_;
    std::map<std::string, std::string> tokens_;  ///< token to person
    std::string signInAs_;
    int tokenCount_ = 0;
    int signIns_ = 0;
    int verifications_ = 0;
    int pictureFetches_ = 0;
};

}  // namespace social_testing
