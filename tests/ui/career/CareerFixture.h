#pragma once

// The game's managers with a backend that keeps the player's user data: either a front
// that stores it as the server does (values byte for byte, each update applied whole,
// answers a frame later), or the real backend server on loopback, logged in.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../core/GameFlowFixture.h"
#include "../../platform/storage/TemporaryFolder.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayFabManager.h"
#include "platform/scene/SceneObject.h"
#include "platform/services/BackendClient.h"
#include "platform/widgets/Image.h"
#include "server/BackendServer.h"
#include "ui/race/CarRenderTexture.h"
#include "ui/race/CareerModeManager.h"

/// Leaves the menu car unfilmed: without its pictures the preview reads nothing back
/// from its cameras, which keeps the many frames of these tests quick where a GL context
/// exists. The screens under test never look at the car.
inline void StopFilmingMenuCar() {
    if (CarRenderTexture* preview = CarRenderTexture::Instance()) {
        if (platform::Image* image = preview->CarImage.Get()) image->SetEnabled(false);
        if (platform::Image* image = preview->ReflectionImage.Get()) image->SetEnabled(false);
        preview->CarImage = {};
        preview->ReflectionImage = {};
    }
}

/// The AI entrants of the current series in their stored order.
inline std::vector<std::string> CareerRivals(CareerModeManager& career) {
    std::vector<std::string> rivals;
    for (const auto& [key, points] : career.CurrentStageData()->CareerSeriesDriversAndScore)
        if (key != CareerModeManager::PlayerTag) rivals.push_back(key);
    return rivals;
}

/// A finishing order with the player at `place` and the rivals in stored order around it.
inline std::vector<std::string> CareerOrderWithPlayerAt(CareerModeManager& career, int place) {
    std::vector<std::string> order = CareerRivals(career);
    order.insert(order.begin() + place, std::string(CareerModeManager::PlayerTag));
    return order;
}

class StoringBackend : public PlayFabManager {
public:
    std::map<std::string, std::string> values;
    std::vector<UserDataUpdate> updates;  ///< every update asked for, delivered or not
    bool loggedIn = true;
    /// Whether the next update reaches the store; a refused one answers with an error.
    std::function<bool(const UserDataUpdate&)> delivers = [](const UserDataUpdate&) { return true; };

    bool IsClientLoggedIn() const override { return loggedIn; }
    void UpdateUserData(const UserDataUpdate& update, Success onSuccess, ErrorCallback onFailure) override {
        updates.push_back(update);
        if (!loggedIn || !delivers(update)) {
            PlayFabError error;
            error.Error = loggedIn ? 1123 : 1074;
            answers_.push_back([onFailure, error] { onFailure(error); });
            return;
        }
        for (const auto& [key, value] : update.Data) values[key] = value;
        for (const std::string& key : update.KeysToRemove) values.erase(key);
        answers_.push_back(std::move(onSuccess));
    }

protected:
    void OnFrame() override {
        std::vector<std::function<void()>> due;
        due.swap(answers_);
        for (auto& answer : due) answer();
    }

private:
    std::vector<std::function<void()>> answers_;
};

class CareerFixture : public GameFlowFixture {
protected:
    using Series = GameConstants::CareerSeries;
    using Status = CareerModeManager::CareerStatus;

    /// With `realServer` the game logs in to a backend server started here, else it talks
    /// to a `StoringBackend`.
    explicit CareerFixture(bool realServer = false) {
        if (realServer) {
            server::BackendConfig config;
            config.dataFolder = serverFolder.Path() / "backend";
            config.log = [](std::string_view) {};
            server = server::BackendServer::Start(config);
            Client().Configure({server->Url()});
            Boot();
            StopFilmingMenuCar();
            EXPECT_TRUE(Pump([&] { return Career().IsCareerLoaded() && PlayFabManager::Instance()->AccountInfo(); }))
                << "the game never logged in";
            EXPECT_TRUE(Pump([&] { return Client().PendingCount() == 0; }));
            return;
        }
        Boot();
        StopFilmingMenuCar();
        if (PlayFabManager* real = PlayFabManager::Instance()) {
            World().Destroy(real->Owner());
            Run(FRAME, FRAME);
        }
        backend = &World().CreateObject("Backend").AddComponent<StoringBackend>();
        Run(FRAME, FRAME);
    }
    ~CareerFixture() override {
        if (server) server->Stop(std::chrono::milliseconds(0));
    }

    CareerModeManager& Career() { return *CareerModeManager::Instance(); }
    platform::BackendClient& Client() { return World().GetService<platform::BackendClient>(); }
    /// Frames until `done`, waiting on the backend between them; false after `limit` s.
    bool Pump(const std::function<bool()>& done, float limit = 30.f) {
        for (float passed = 0.f; passed <= limit; passed += FRAME) {
            if (done()) return true;
            Run(FRAME, FRAME);
            if (!done()) Client().WaitForActivity(0.05f);
        }
        return done();
    }
    /// The player's user data as the backend holds it now.
    std::map<std::string, std::string> Stored() {
        if (backend) return backend->values;
        std::optional<std::map<std::string, std::string>> values;
        PlayFabManager::Instance()->GetUserData(
            [&](const PlayFabManager::UserData& data) {
                values.emplace();
                for (const auto& [key, record] : data) (*values)[key] = record.Value;
            },
            [&](const PlayFabManager::PlayFabError& error) { ADD_FAILURE() << error.GenerateErrorReport(); });
        EXPECT_TRUE(Pump([&] { return values.has_value(); }));
        return values.value_or(std::map<std::string, std::string>{});
    }
    /// Loads the career from what the backend holds, as a login does.
    void Load() { Career().ParseCareerPlayerData(Stored()); }
    /// Long enough for every save started so far to reach the backend.
    void SettleSaves() {
        Run(CareerModeManager::SERIES_SAVE_DELAY + 0.2f, 0.05f);
        if (server) {
            EXPECT_TRUE(Pump([&] { return Client().PendingCount() == 0; }));
        }
    }

    static std::string Name(Series series) { return VOQ::Util::Helpers::EnumHelpers::Name(series); }
    std::vector<std::string> Rivals() { return CareerRivals(Career()); }
    std::vector<std::string> OrderWithPlayerAt(int place) { return CareerOrderWithPlayerAt(Career(), place); }
    PlayerCareerStatusData StoredProgress() {
        return PlayerCareerStatusData::DeserializeFromJson(Stored()[std::string(CareerModeManager::CareerStatusDataKey)])
            .value_or(PlayerCareerStatusData{});
    }
    CareerStageData StoredStandings(Series series) {
        return CareerStageData::DeserializeFromJson(Stored()[Name(series)]).value_or(CareerStageData{});
    }

    // A whole career, series by series, with the player's place in each race: a won series,
    // a lost one, a tie won by the earlier entry, a tie lost in a repeated series, and the
    // restart after the last series. After every series end the backend holds the career
    // that a new login loads again.
    void PlayWholeCareer() {
        enum class Finish { Win, Second, TieWithFirstRival };
        struct Leg {
            Series series;
            Finish finish;
            Status outcome;
        };
        std::vector<Leg> legs;
        for (int id = 0; id < 16; ++id) {
            const Series series = static_cast<Series>(id);
            if (series == Series::MidgetCarMedium) {
                legs.push_back({series, Finish::Second, Status::FailedSeries});
                legs.push_back({series, Finish::TieWithFirstRival, Status::FailedSeries});  // the rival is stored first now
                legs.push_back({series, Finish::Win, Status::CompletedSeries});
            } else if (series == Series::WingedCarEasy) {
                legs.push_back({series, Finish::TieWithFirstRival, Status::CompletedSeries});  // fresh: the player is stored first
            } else {
                legs.push_back({series, Finish::Win, id == 15 ? Status::CompletedFullCareer : Status::CompletedSeries});
            }
        }
        // The restart after the completion runs the Insane series only.
        for (Series series : {Series::MidgetCarInsane, Series::NonWingedCarInsane})
            legs.push_back({series, Finish::Win, Status::CompletedSeries});

        Load();
        for (const Leg& leg : legs) {
            const std::string name = Name(leg.series);
            if (Career().CurrentCareerStatus() == Status::CompletedFullCareer) {
                EXPECT_EQ(StoredProgress().RaceSeriesIndex, "16");
                Career().ResetCareerModeData();
                SettleSaves();
                const std::map<std::string, std::string> kept = Stored();
                EXPECT_FALSE(kept.contains(std::string(CareerModeManager::CareerStatusDataKey)));
                for (int id = 0; id < CareerModeManager::SERIES_COUNT; ++id)
                    EXPECT_FALSE(kept.contains(Name(static_cast<Series>(id)))) << "only the completed careers survive a restart";
                EXPECT_EQ(Stored().at(std::string(CareerModeManager::CompletedCareerModeKey)), "1");
            }
            ASSERT_EQ(Career().CurrentSeriesId(), static_cast<int>(leg.series)) << name;
            ASSERT_EQ(Career().CurrentRaceIndex(), 0) << name;
            const std::string rival = Rivals().front();
            for (int race = 0; race < CareerModeManager::RACE_COUNT_IN_SERIES; ++race) {
                int place = leg.finish == Finish::Win ? 0 : 1;
                std::vector<std::string> order = OrderWithPlayerAt(place);
                if (leg.finish == Finish::TieWithFirstRival && race % 2 == 1) std::swap(order[0], order[1]);
                if (race == CareerModeManager::RACE_COUNT_IN_SERIES - 1) SettleSaves();  // the end's saves come after the others
                Career().ScoreRace(order);
                if (race < CareerModeManager::RACE_COUNT_IN_SERIES - 1) {
                    EXPECT_EQ(Career().CurrentCareerStatus(), Status::InRaces);
                    Run(FRAME, FRAME);
                }
            }
            EXPECT_EQ(Career().CurrentCareerStatus(), leg.outcome) << name;
            ASSERT_TRUE(Career().CachedSeriesData()) << name;
            EXPECT_EQ(Career().CachedSeriesData()->Ranked()[0].first, leg.outcome == Status::FailedSeries ? rival : "(Player)") << name;
            SettleSaves();

            // What a later login reads is the career as it stands now.
            const PlayerCareerStatusData progress = *Career().PlayerCareerStatusDataInstance();
            const CareerStageData standings = *Career().CurrentStageData();
            EXPECT_EQ(StoredProgress(), progress) << name;
            EXPECT_EQ(StoredStandings(standings.SeriesId), standings) << name;
            Career().SetCareerLoaded(false);
            Load();
            EXPECT_EQ(*Career().PlayerCareerStatusDataInstance(), progress) << name;
            EXPECT_EQ(*Career().CurrentStageData(), standings) << name;
            EXPECT_EQ(Career().CurrentCareerStatus() == Status::CompletedFullCareer, leg.outcome == Status::CompletedFullCareer) << name;
            if (leg.outcome == Status::FailedSeries) {
                for (const auto& [key, points] : standings.CareerSeriesDriversAndScore) EXPECT_EQ(points, 0) << name << " " << key;
            }
            Career().SetCurrentCareerStatus(Career().CurrentCareerStatus() == Status::CompletedFullCareer ? Status::CompletedFullCareer
                                                                                                          : Status::InRaces);
        }
        EXPECT_EQ(Career().TimesCompletedCareerMode(), 1);
        // The recording service keeps only the latest events; the log keeps every one.
        EXPECT_EQ(CountLines("sending event: CompletedFullCareerMode") + CountLines("sending CompletedFullCareerMode"), 1);
        EXPECT_EQ(CountLines("sending event: FailedCareerSeries"), 2);
        EXPECT_EQ(CountLines("sending event: ResetCareerProgress"), 1);
    }

    StoringBackend* backend = nullptr;
    platform::testing::TemporaryFolder serverFolder;
    std::unique_ptr<server::BackendServer> server;
};
