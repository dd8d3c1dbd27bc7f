#pragma once

#include <memory>
#include <optional>
#include <string>

namespace server {

/// A social network of one's own on this machine's loopback, for developers' runs and
/// tests, where no real network can be reached: it signs players in as whoever it is
/// told, answers profile queries and the backend's token checks as `SocialVerifier`
/// asks them, and serves profile pictures. Nothing in it is secret or lasting.
///
/// `POST /signin` signs in as the chosen person (401 when none is chosen: a cancelled
/// sign-in) and answers {"access_token", "user_id", "expires_in", "permissions"};
/// `GET /me?fields=...` with the token as a bearer credential answers the person's
/// "id", and for any fields but "id" alone also "first_name" and "picture.data.url";
/// `GET /picture/<id>` serves the picture. Safe from any thread.
class LocalSocialNetwork {
public:
    struct Person {
        std::string id;  ///< letters, digits, '-' and '_'
        std::string firstName;
        std::string picture = SmallPicture();  ///< the bytes served as the profile picture
        /// Overrides the picture's address in profile answers when set.
        std::optional<std::string> pictureUrl;
    };

    /// A 4x4 PNG.
    static std::string SmallPicture();

    /// Listens on 127.0.0.1 on a free port; throws std::runtime_error when it cannot.
    LocalSocialNetwork();
    ~LocalSocialNetwork();
    LocalSocialNetwork(const LocalSocialNetwork&) = delete;
    LocalSocialNetwork& operator=(const LocalSocialNetwork&) = delete;

    /// "http://127.0.0.1:port".
    std::string Url() const;
    void AddPerson(Person person);
    /// Who the next sign-ins are; empty: the player cancels them.
    void SignInAs(std::string id);
    /// A token of `id`, as a sign-in would give.
    std::string TokenOf(const std::string& id);
    int SignIns() const;
    /// Token checks (`fields=id`) asked for.
    int Verifications() const;
    int PictureFetches() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace server
