#pragma once

// The game's managers with a backend front that keeps the player's user data as the
// server does: values byte for byte, each update applied whole, answers a frame later.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../core/GameFlowFixture.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayFabManager.h"
#include "platform/scene/SceneObject.h"
#include "ui/race/CareerModeManager.h"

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

    CareerFixture() {
        Boot();
        if (PlayFabManager* real = PlayFabManager::Instance()) {
            World().Destroy(real->Owner());
            Run(FRAME, FRAME);
        }
        backend = &World().CreateObject("Backend").AddComponent<StoringBackend>();
        Run(FRAME, FRAME);
    }

    CareerModeManager& Career() { return *CareerModeManager::Instance(); }
    /// Loads the career from what the backend holds, as a login does.
    void Load() { Career().ParseCareerPlayerData(backend->values); }
    /// Long enough for every save started so far to reach the backend.
    void SettleSaves() { Run(CareerModeManager::SERIES_SAVE_DELAY + 0.2f, 0.05f); }

    static std::string Name(Series series) { return VOQ::Util::Helpers::EnumHelpers::Name(series); }
    /// The AI entrants of the current series in their stored order.
    std::vector<std::string> Rivals() {
        std::vector<std::string> rivals;
        for (const auto& [key, points] : Career().CurrentStageData()->CareerSeriesDriversAndScore)
            if (key != CareerModeManager::PlayerTag) rivals.push_back(key);
        return rivals;
    }
    /// A finishing order with the player at `place` and the rivals in stored order around it.
    std::vector<std::string> OrderWithPlayerAt(int place) {
        std::vector<std::string> order = Rivals();
        order.insert(order.begin() + place, std::string(CareerModeManager::PlayerTag));
        return order;
    }
    PlayerCareerStatusData StoredProgress() {
        return PlayerCareerStatusData::DeserializeFromJson(backend->values.at(std::string(CareerModeManager::CareerStatusDataKey)))
            .value_or(PlayerCareerStatusData{});
    }
    CareerStageData StoredStandings(Series series) {
        return CareerStageData::DeserializeFromJson(backend->values.at(Name(series))).value_or(CareerStageData{});
    }

    StoringBackend* backend = nullptr;
};
