#pragma once

// The tour's social network: a local one on loopback that the tour's built-in backend
// checks sign-ins with, the game's front to it (the desktop has none of its own), and
// the visit that links the tour's player to it from the settings screen and pictures the
// linked account with its profile picture.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// First: the widget headers below keep handles to it.
#include "platform/widgets/RectTransform.h"

#include "app/GameBackend.h"
#include "harness/ShellRun.h"
#include "online/FacebookManager.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "platform/services/BackendClient.h"
#include "platform/services/LoopbackSocialLogin.h"
#include "platform/widgets/Image.h"
#include "server/LocalSocialNetwork.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/UIManager.h"

/// The tour's social network and the game's way to it; one for the whole tour, so that
/// every start of the game reaches the same network.
class TourSocial {
public:
    static constexpr const char* PERSON_ID = "tour-driver";
    static constexpr const char* FIRST_NAME = "Wes";
    static constexpr int PICTURE_SIZE = 64;  ///< pixels a side

    /// `folder` holds the profile picture while it is made.
    explicit TourSocial(const std::filesystem::path& folder) {
        server::LocalSocialNetwork::Person person{PERSON_ID, FIRST_NAME};
        if (std::optional<std::string> picture = MakePicture(folder)) person.picture = std::move(*picture);
        network_.AddPerson(std::move(person));
    }

    /// The game's backend as the tour starts it, checking social sign-ins with this
    /// network, and the game's front to it.
    GameBackend Connect(platform::World& world, const std::filesystem::path& dataFolder) {
        GameBackend backend = GameBackend::Connect(world, dataFolder, "", network_.Url());
        front_ = &platform::LoopbackSocialLogin::InstallIn(world, network_.Url());
        return backend;
    }

    /// From the home screen of a game started by `Connect`: links the player's account
    /// with the settings screen's social button and pictures the screen with the profile
    /// picture. Whatever cannot be reached is said on stderr and skipped.
    void Visit(ShellRun& run, const std::function<void(const std::string&)>& picture) {
        using Screen = UIManager::UIScreen;
        const UIManager* ui = UIManager::Instance();
        if (!front_ || !ui || !ui->AppSettingsUIInstance || !FacebookManager::Instance()) return;
        const AppSettingsUI& settings = *ui->AppSettingsUIInstance;
        if (!run.TapToReach(Screen::AppSettingsScreen)) {
            std::fprintf(stderr, "vostrel-tour: the settings screen did not open for the social link\n");
            return;
        }
        network_.SignInAs(PERSON_ID);
        if (!Wait(run, [&] { return run.Find("FBLoginButton") != nullptr; }) || !run.Tap("FBLoginButton")) {
            std::fprintf(stderr, "vostrel-tour: the settings screen has no social button to tap\n");
            return;
        }
        const auto linked = [&] {
            const platform::Image* shown = settings.ProfilePictureImage.Get();
            // The button takes taps again once the screen has redrawn it for the new sign-in.
            return FacebookManager::Instance()->State() == FacebookManager::FBState::Idle && front_->Pending() == 0 && shown &&
                   shown->GetSprite().texture && run.Find("FBLoginButton") != nullptr;
        };
        if (!Wait(run, linked) || !run.Showing(Screen::AppSettingsScreen)) {
            std::fprintf(stderr, "vostrel-tour: the account was not linked with the tour's social network\n");
            run.BackTo(Screen::HomeScreen);
            return;
        }
        run.Frames(3);
        picture("AppSettingsScreen-social-linked");
        run.BackTo(Screen::HomeScreen);
    }

private:
    /// Frames until `done`, with real time between them for the backend, the network and
    /// the picture to answer: without a window a frame takes far less real time.
    bool Wait(ShellRun& run, const std::function<bool()>& done, float seconds = 60.f) const {
        platform::BackendClient& client = run.GetWorld().GetService<platform::BackendClient>();
        const double end = run.Now() + seconds;
        while (!done()) {
            if (run.Now() >= end) return false;
            run.Frame();
            client.WaitForActivity(0.01f);
            front_->WaitForActivity(0.01f);
            if (FacebookManager* social = FacebookManager::Instance()) social->WaitForDownload(0.01f);
        }
        return true;
    }

    /// A driver's portrait in the game's colours: a helmet on a dark ground, as PNG bytes;
    /// none when it cannot be made, leaving the network's own small picture.
    static std::optional<std::string> MakePicture(const std::filesystem::path& folder) {
        const int n = PICTURE_SIZE;
        std::vector<unsigned char> rgba(static_cast<std::size_t>(n * n * 4));
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                const float dx = (x + 0.5f) / n - 0.5f, dy = (y + 0.5f) / n - 0.55f;
                const bool helmet = dx * dx + dy * dy < 0.12f && dy < 0.18f;
                const bool visor = helmet && dy > -0.02f && dy < 0.08f && dx > -0.2f;
                unsigned char* pixel = &rgba[static_cast<std::size_t>((y * n + x) * 4)];
                const unsigned char shade = static_cast<unsigned char>(40 + 30 * y / n);
                const unsigned char colour[3] = {static_cast<unsigned char>(visor    ? 30
                                                                            : helmet ? 232
                                                                                     : shade / 2),
                                                 static_cast<unsigned char>(visor    ? 36
                                                                            : helmet ? 120
                                                                                     : shade / 2),
                                                 static_cast<unsigned char>(visor    ? 48
                                                                            : helmet ? 40
                                                                                     : shade)};
                pixel[0] = colour[0];
                pixel[1] = colour[1];
                pixel[2] = colour[2];
                pixel[3] = 255;
            }
        }
        const std::filesystem::path file = folder / "tour-profile-picture.png";
        std::string error;
        if (!platform::WritePng(file.string(), rgba, {n, n}, error)) return std::nullopt;
        std::ifstream in(file, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
        if (bytes.empty()) return std::nullopt;
        return bytes;
    }

    server::LocalSocialNetwork network_;
    platform::LoopbackSocialLogin* front_ = nullptr;  ///< the front of the game started last
};
