#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/ApplicationManager.h"
#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/EnumHelpers.h"
#include "harness/ShellRun.h"
#include "online/PlayerAPI.h"
#include "platform/base/Log.h"
#include "platform/storage/TemporaryFolder.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;
using RaceType = GameConstants::RaceType;
using VOQ::Util::Helpers::EnumHelpers;

std::string NameOf(Screen screen) {
    return EnumHelpers::Name(screen);
}

/// A data folder that outlives the runs of one test, so a second run finds what the first saved.
using DataFolder = platform::testing::TemporaryFolder;

std::unique_ptr<ShellRun> Start(const std::filesystem::path& data, bool drive = true) {
    ShellRun::Options options;
    options.dataFolder = data;
    options.window = false;
    options.drive = drive;
    auto run = std::make_unique<ShellRun>(options);
    run->RunUntil([&] { return run->Screen() == Screen::HomeScreen; }, 60.f);
    return run;
}

/// Skips the journey while the shell lacks a screen it goes through.
#define REQUIRE_SCREENS(run)                                                                                                \
    do {                                                                                                                    \
        const UIManager* ui = UIManager::Instance();                                                                        \
        if (!ui || !ui->HomeScreenUIInstance || !ui->RaceSetupUIInstance || !ui->TrackSelectionUIInstance ||                \
            !ui->CarSelectionUIInstance || !ui->RaceOptionsUIInstance || !ui->EndOfGameUIInstance || !ui->TopBarUIInstance) \
            GTEST_SKIP() << "the shell does not build every screen of the journey yet";                                     \
    } while (false)

/// What the player chose, as the race setup keeps it for one race type.
struct Choices {
    int laps = 0, rivals = 0;
    GameConstants::Tracks track{};
    GameConstants::CarTypes car{};
    friend bool operator==(const Choices&, const Choices&) = default;
};

Choices ChoicesFor(RaceType type) {
    ApplicationManager& application = *ApplicationManager::Instance();
    PlayerPreferencesManager& preferences = *PlayerPreferencesManager::Instance();
    const RaceType mode = application.CurrentRaceMode();
    application.SetCurrentRaceMode(type);
    Choices choices{preferences.GetNumberOfLaps(), preferences.GetAIQuantity(), preferences.GetLastPlayedTrack(),
                    preferences.GetPreferredCar()};
    application.SetCurrentRaceMode(mode);
    return choices;
}

class ShellJourney : public ::testing::TestWithParam<RaceType> {
protected:
    ShellJourney() { platform::Log::SetEcho(false); }
    ~ShellJourney() override { platform::Log::SetEcho(true); }
};

// Splash to home, the race set up on every screen of the setup, the race driven, paused,
// resumed, restarted and finished, the results read, then home; a new start of the game
// finds the choices where the player left them.
TEST_P(ShellJourney, FromTheSplashThroughARaceAndItsRestartToTheResultsAndHome) {
    const RaceType type = GetParam();
    DataFolder data;
    Choices chosen;
    {
        auto run = Start(data.Path());
        REQUIRE_SCREENS(*run);
        ASSERT_EQ(run->Screen(), Screen::HomeScreen) << "the splash leads home";
        // A short race: the fewest laps against one rival, as the options screen can set it.
        ApplicationManager& application = *ApplicationManager::Instance();
        PlayerPreferencesManager& preferences = *PlayerPreferencesManager::Instance();
        application.SetCurrentRaceMode(type);
        preferences.SetNumberOfLaps(GameConstants::MIN_LAP_VALUE);
        preferences.SetAIQuantity(1);

        ASSERT_TRUE(run->TapToReach(Screen::RaceSetup, [&] { return application.CurrentRaceMode() == type; }))
            << "a home tile sets up " << EnumHelpers::Name(type);
        for (const Screen step : {Screen::TrackSelection, Screen::CarSelection, Screen::RaceOptionsScreen}) {
            ASSERT_TRUE(run->TapToReach(step)) << "the race setup opens " << NameOf(step);
            // A choice on the screen, then back to the setup by its own controls or the back key.
            if (!run->TapToReach(Screen::RaceSetup)) {
                ASSERT_TRUE(run->BackTo(Screen::RaceSetup)) << "no way back from " << NameOf(step);
            }
        }
        chosen = ChoicesFor(type);

        ASSERT_TRUE(run->TapToReach(Screen::LoadingScreen)) << "the setup starts the race";
        ASSERT_TRUE(run->RunUntil([&] { return run->Screen() == Screen::InGame; }, 60.f)) << "the track loads";
        ASSERT_TRUE(run->RunUntil([&] { return run->Driving(); }, 20.f)) << "the countdown lets the cars go";
        run->Frames(60);

        // In a race the player's own buttons lead on: a search through every control
        // would try Home, which quits the race.
        const auto tapAndSettle = [&](const char* button) {
            const Screen from = run->Screen();
            return run->Tap(button) && run->SettleAfter(from);
        };
        ASSERT_TRUE(tapAndSettle("PauseButton") && run->Screen() == Screen::RaceOptionsScreen) << "the race pauses";
        ASSERT_TRUE(tapAndSettle("ResumeButton") && run->Screen() == Screen::InGame)
            << "and resumes (stands on " << NameOf(run->Screen()) << (PlayerAPI::Instance() ? "" : ", with no player facade") << ")";
        run->Frames(30);
        ASSERT_TRUE(tapAndSettle("PauseButton") && run->Screen() == Screen::RaceOptionsScreen) << "the race pauses again";
        ASSERT_TRUE(run->Tap("RestartRaceButton")) << "the pause screen restarts the race";
        ASSERT_TRUE(run->RunUntil([&] { return run->Screen() == Screen::InGame; }, 60.f)) << "the restart loads the track again";

        // The keys drive a lap in about a minute; three leave room for a spin or a wall.
        ASSERT_TRUE(run->RunUntil([&] { return run->Screen() == Screen::EndOfGame; }, GameConstants::MIN_LAP_VALUE * 180.f))
            << "the laps on the keys finish the race";
        // The results come in row by row; their menu button shows once all are in.
        ASSERT_TRUE(run->RunUntil([&] { return run->Find("CloseButton") != nullptr; }, 30.f)) << "the results offer the menu";
        ASSERT_TRUE(tapAndSettle("CloseButton") && run->Screen() == Screen::RaceSetup) << "the results lead back to the setup";
        ASSERT_TRUE(tapAndSettle("HomeButton") && run->Screen() == Screen::HomeScreen) << "and home";
        EXPECT_EQ(run->Errors(), std::vector<std::string>{});
    }
    auto again = Start(data.Path());
    ASSERT_EQ(again->Screen(), Screen::HomeScreen);
    EXPECT_EQ(ChoicesFor(type), chosen) << "the setup survives a new start of the game";
    EXPECT_EQ(again->Errors(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(RaceTypes, ShellJourney, ::testing::Values(RaceType::HotLaps, RaceType::SinglePlayer),
                         [](const auto& info) { return EnumHelpers::Name(info.param); });

// Random taps on whatever is drawn and random back presses: the game never crashes, never
// logs an error, and never strands the player: every screen offers a control or the back
// key, and from wherever the fuzz stands a way home is found.
TEST(ShellFuzz, TwentyThousandRandomTapsAndBackPressesNeverStrandThePlayer) {
    platform::Log::SetEcho(false);
    DataFolder data;
    auto run = Start(data.Path(), false);
    if (!UIManager::Instance() || !UIManager::Instance()->HomeScreenUIInstance) GTEST_SKIP() << "the shell has no home screen yet";
    ASSERT_EQ(run->Screen(), Screen::HomeScreen);
    std::mt19937 random(20260);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    const platform::IVec2 size = run->Size();
    const auto wayHome = [&] {
        if (run->Screen() == Screen::HomeScreen) return true;
        if (run->BackTo(Screen::HomeScreen)) return true;
        // Through one of the screen's own controls, and the back key from there.
        for (int hop = 0; hop < 3 && run->Screen() != Screen::HomeScreen; ++hop)
            if (run->TapToReach(Screen::HomeScreen)) return true;
        return run->Screen() == Screen::HomeScreen;
    };
    constexpr int ACTIONS = 20000;
    for (int action = 1; action <= ACTIONS; ++action) {
        const Screen before = run->Screen();
        const float roll = unit(random);
        if (roll < 0.12f) {
            run->Back();
        } else if (roll < 0.25f) {
            run->TapAt({unit(random) * static_cast<float>(size.x), unit(random) * static_cast<float>(size.y)});
        } else {
            const std::vector<ShellRun::Target> targets = run->Tappables();
            if (targets.empty()) {
                ASSERT_TRUE(before == Screen::LoadingScreen || before == Screen::InGame)
                    << NameOf(before) << " offers nothing to tap after " << action << " actions";
                run->Back();
            } else {
                run->TapAt(targets[static_cast<std::size_t>(unit(random) * static_cast<float>(targets.size())) % targets.size()].pixels);
            }
        }
        ASSERT_EQ(run->Errors(), std::vector<std::string>{}) << "after " << action << " actions on " << NameOf(run->Screen());
        if (action % 2000 == 0) {
            const Screen stand = run->Screen();
            ASSERT_TRUE(wayHome()) << "no tap or back press leads home from " << NameOf(stand) << " after " << action << " actions";
        }
    }
    platform::Log::SetEcho(true);
}

}  // namespace
