// The driver name as a player changes it, on the game with its built-in backend: typed
// into the name popup of the settings screen, refused when too short, rude or another
// driver's, taken when fine, then found on the rank board beside a rival's (as the
// backend answers it and as the leaderboards screen draws it), and again after the game
// starts afresh.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// First: the widget headers below keep handles to it.
#include "platform/widgets/RectTransform.h"

#include "core/GameConstants.h"
#include "core/PlayerPreferencesManager.h"
#include "harness/ShellRun.h"
#include "journeys/BuiltInBackendGame.h"
#include "online/PlayFabManager.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/services/BackendClient.h"
#include "platform/storage/TemporaryFolder.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "protocol/BackendApi.h"
#include "server/BackendServer.h"
#include "ui/shell/AppSettingsUI.h"
#include "ui/shell/LeaderboardEntryUI.h"
#include "ui/shell/LeaderboardsUI.h"
#include "ui/shell/NameEntryUI.h"
#include "ui/shell/UIManager.h"

namespace {

using Screen = UIManager::UIScreen;
using State = NameEntryUI::NameState;

constexpr std::string_view RANK_BOARD = GameConstants::MP_RANK_LEADERBOARD_NAME_KEY;

struct Game : journeys::BuiltInBackendGame {
    explicit Game(const std::filesystem::path& data)
        : BuiltInBackendGame(data, [] {
              const PlayFabManager* front = PlayFabManager::Instance();
              return front && front->AccountInfo().has_value();
          }) {}

    NameEntryUI& Popup() { return *UIManager::Instance()->NameEntryUIInstance; }
    std::string Feedback() { return Popup().PlayerNameFeedbackText->GetText(); }
    /// Clears the focused field key by key and types `name`, as the player does.
    void Type(const std::string& name) {
        platform::InputField& field = *Popup().DriverNameInputField;
        for (std::size_t i = field.GetText().size(); i > 0; --i) run->PressKey(platform::Key::Backspace);
        run->GetInput().InjectText(name);
        run->Frame();
    }
    /// Another driver on the same server, through a backend client of its own: logged in
    /// on its own device, named `name` and holding `points` rank points.
    bool Rival(const std::string& name, std::int32_t points) {
        platform::BackendClient other(run->GetWorld());
        other.Configure({backend.Server()->Url()});
        int answers = 0;
        bool ok = true;
        const auto answered = [&](const platform::BackendResult& result) {
            ok = ok && result.ok;
            ++answers;
        };
        const auto pump = [&](int count) {
            for (int i = 0; i < 3000 && answers < count; ++i) {
                run->Frame();
                if (answers < count) other.WaitForActivity(0.02f);
            }
            return answers == count && ok;
        };
        protocol::LoginWithDeviceIdRequest login;
        login.deviceId = "rival-device";
        other.Call(
            std::string(protocol::Call::LOGIN_WITH_DEVICE_ID), login, platform::BackendCallKind::Read,
            [&](const platform::BackendResult& result) {
                if (result.ok) other.SetSessionTicket(result.data.get<protocol::LoginResult>().sessionTicket);
                answered(result);
            },
            false);
        if (!pump(1)) return false;
        other.Call(std::string(protocol::Call::UPDATE_DISPLAY_NAME), protocol::UpdateDisplayNameRequest{name},
                   platform::BackendCallKind::Write, answered);
        other.Call(std::string(protocol::Call::UPDATE_STATISTICS), protocol::UpdateStatisticsRequest{{{std::string(RANK_BOARD), points}}},
                   platform::BackendCallKind::Write, answered);
        return pump(3) && other.PendingCount() == 0;
    }
    /// The rank board's rows as the backend gives them to the game.
    std::optional<PlayFabManager::Leaderboard> RankBoard() {
        std::optional<PlayFabManager::Leaderboard> rows;
        bool failed = false;
        PlayFabManager::Instance()->GetLeaderboard(
            std::string(RANK_BOARD), 0, 10, [&](const PlayFabManager::Leaderboard& read) { rows = read; },
            [&](const PlayFabManager::PlayFabError&) { failed = true; });
        Wait([&] { return rows.has_value() || failed; });
        return rows;
    }
};

class DriverNameJourney : public ::testing::Test {
protected:
    DriverNameJourney() { platform::Log::SetEcho(false); }
    ~DriverNameJourney() override { platform::Log::SetEcho(true); }
};

TEST_F(DriverNameJourney, ANameTypedInThePopupIsCheckedTakenByTheServerAndShownOnTheRankBoard) {
    platform::testing::TemporaryFolder data;
    {
        Game game(data.Path());
        ShellRun& run = *game.run;
        ASSERT_TRUE(game.backend.BuiltIn());
        ASSERT_TRUE(game.Rival("Taken Driver", 40)) << "a rival already races as \"Taken Driver\" and has rank points";

        ASSERT_TRUE(run.TapToReach(Screen::AppSettingsScreen)) << "the home screen's settings tile";
        ASSERT_TRUE(run.Tap("ChangeNameButton"));
        ASSERT_TRUE(run.RunUntil([&] { return run.Screen() == Screen::NameEntry; }, 2.f));
        const AppSettingsUI& settings = *UIManager::Instance()->AppSettingsUIInstance;
        EXPECT_EQ(game.Popup().DriverNameInputField->GetText(), PlayerPreferencesManager::Instance()->Prefs.Settings.PlayerName);

        game.Type("Kit");
        EXPECT_EQ(game.Feedback(), "Name too short");
        EXPECT_FALSE(run.Tap("ApplyButton")) << "Apply is shut while the name is refused";
        game.Type("Big Shit Racer");
        EXPECT_EQ(game.Feedback(), "Name not appropriate");
        EXPECT_EQ(game.Popup().CurrentNameState(), State::Inappropriate);

        game.Type("taken driver");
        ASSERT_TRUE(run.Tap("ApplyButton"));
        ASSERT_TRUE(game.Wait([&] { return game.Feedback() == "Name not available. Try another one."; }, 10.f))
            << "another driver has it, in any letter case: " << game.Feedback();
        EXPECT_EQ(run.Screen(), Screen::NameEntry);

        game.Type("Dusty Ortega 7");
        ASSERT_TRUE(run.Tap("ApplyButton"));
        ASSERT_TRUE(game.Wait([&] { return run.Screen() == Screen::AppSettingsScreen; }, 10.f)) << game.Feedback();
        EXPECT_EQ(settings.PlayerNameText->GetText(), "Dusty Ortega 7");
        EXPECT_EQ(PlayerPreferencesManager::Instance()->Prefs.Settings.PlayerName, "Dusty Ortega 7");

        // Rank points as an online race sends them; the board then names both drivers.
        bool sent = false;
        PlayFabManager::Instance()->UpdatePlayerStatistics(
            {{std::string(RANK_BOARD), 25}}, [&] { sent = true; }, [](const PlayFabManager::PlayFabError&) {});
        ASSERT_TRUE(game.Wait([&] { return sent; }, 10.f));
        const std::optional<PlayFabManager::Leaderboard> board = game.RankBoard();
        ASSERT_TRUE(board.has_value());
        std::vector<std::string> names;
        for (const PlayFabManager::PlayerLeaderboardEntry& row : *board) names.push_back(row.DisplayName);
        EXPECT_EQ(names, (std::vector<std::string>{"Taken Driver", "Dusty Ortega 7"}));

        // And the leaderboards screen draws them, reached by taps from the home screen.
        ASSERT_TRUE(run.BackTo(Screen::HomeScreen));
        ASSERT_TRUE(run.Tap("LeaderboardsButton") && run.SettleAfter(Screen::HomeScreen));
        ASSERT_TRUE(run.Tap("OnlineRanks/Button") && run.SettleAfter(Screen::TrackSelection));
        ASSERT_EQ(run.Screen(), Screen::LeaderboardsScreen);
        const LeaderboardsUI& boards = *UIManager::Instance()->LeaderboardsUInstance;
        const auto drawn = [&] {
            std::vector<std::string> rows;
            for (const auto& entry : boards.Entries())
                if (entry && entry->Owner().ActiveInHierarchy()) rows.push_back(entry->NameText->GetText());
            return rows;
        };
        ASSERT_TRUE(game.Wait([&] { return drawn().size() >= 2u; }, 10.f));
        EXPECT_EQ(drawn(), (std::vector<std::string>{"Taken Driver", "Dusty Ortega 7"}));
        // The backend front logs the refusal of the taken name as an error; nothing else may be one.
        std::vector<std::string> errors;
        for (const std::string& line : run.Errors())
            if (line.find("The name taken driver is not available") == std::string::npos) errors.push_back(line);
        EXPECT_EQ(errors, std::vector<std::string>{});
    }

    // A fresh start reads the name from the account.
    Game again(data.Path());
    EXPECT_EQ(PlayFabManager::Instance()->AccountInfo()->TitleDisplayName, "Dusty Ortega 7");
    ASSERT_TRUE(again.run->TapToReach(Screen::AppSettingsScreen));
    EXPECT_EQ(UIManager::Instance()->AppSettingsUIInstance->PlayerNameText->GetText(), "Dusty Ortega 7");
}

}  // namespace
