/*
 * Runs the bar at the top of the shell: its buttons, the title or news line, the connection marks
 * and the Escape key. Show sets what can be seen and pressed; OnLateFrame then keeps the marks up
 * to date and turns Escape into a step back while the bar is showing. Going back by key obeys
 * canGoBack_, which Show sets. The Home and Resume handlers serve races as well as menus and take
 * an existing PlayerAPI as the sign of a race. OnEnable and OnDisable bind and release the same
 * handlers.
 */
#include "ui/shell/TopBarUI.h"

#include <string_view>
#include <vector>

#include "core/AnalyticsConstants.h"
#include "core/AnalyticsManager.h"
#include "core/ApplicationManager.h"
#include "core/AudioManager.h"
#include "core/PlayerStatisticsManager.h"
#include "online/LeaderboardManager.h"
#include "online/PhotonManager.h"
#include "online/PlayFabManager.h"
#include "online/PlayerAPI.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "ui/effects/AutoTextTyper.h"
#include "ui/race/TrackSelectionUI.h"
#include "ui/shell/GenericWarningUI.h"
#include "ui/shell/UIManager.h"
#include "vehicle/CF2VOQManager.h"

using Screen = UIManager::UIScreen;

namespace {

void Play(SoundNames sound) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(sound);
}

// Used when a race is left or restarted: a start sound still running would otherwise play on into
// the next screen or the next start.
void StopCountdownSound() {
    if (AudioManager* audio = AudioManager::Instance()) audio->StopSound(SoundNames::startRace321);
}

void LeaveRoom() {
    if (PhotonManager* rooms = PhotonManager::Instance()) rooms->LeaveRoom();
}

void SetVisible(platform::SceneObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

template <class T>
void SetVisible(const platform::Handle<T>& component, bool visible) {
    if (T* target = component.Get()) target->Owner().SetActive(visible);
}

// The button's own tint reaches only its dark fill, under which a locked button would look
// the same as a live one: its picture dims with it.
constexpr float LOCKED_ICON_ALPHA = 0.3f;

void SetInteractable(const platform::Handle<platform::Button>& handle, bool interactable) {
    platform::Button* button = handle.Get();
    if (!button) return;
    button->SetInteractable(interactable);
    // The picture is found by the child's name, so renaming "Icon" ends the dimming without an
    // error. Only the alpha changes, and unlocking sets it to 1 whatever it was before.
    if (platform::SceneObject* icon = button->Owner().FindChild("Icon"))
        if (platform::Image* picture = icon->GetComponent<platform::Image>()) {
            platform::Color color = picture->GetColor();
            color.a = interactable ? 1.f : LOCKED_ICON_ALPHA;
            picture->SetColor(color);
        }
}

bool ForLeaderboards(const UIManager& shell) {
    const TrackSelectionUI* tracks = shell.TrackSelectionUIInstance.Get();
    return tracks && tracks->CurrentUIMode() == TrackSelectionUI::TrackSelectionUIMode::Leaderboards;
}

// Splits at each bar and keeps empty pieces: "a||b" gives "a", "" and "b", and an empty text gives
// one empty piece, so there is always an element to pick. The pieces are views into the text,
// which must outlive them.
std::vector<std::string_view> Pieces(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const std::size_t bar = text.find('|', start);
        pieces.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return pieces;
        start = bar + 1;
    }
}

}  // namespace

// Each Add needs a Remove with the same object and method in OnDisable; otherwise the handler
// would stay bound while the bar is disabled and be added again at the next enabling.
void TopBarUI::OnEnable() {
    if (platform::Button* button = HomeButton.Get()) button->onClick.Add(this, &TopBarUI::OnHomeButtonClicked);
    if (platform::Button* button = BackButton.Get()) button->onClick.Add(this, &TopBarUI::OnBackButtonClicked);
    if (platform::Button* button = ResumeButton.Get()) button->onClick.Add(this, &TopBarUI::OnResumeButtonClicked);
    if (platform::Button* button = RestartRaceButton.Get()) button->onClick.Add(this, &TopBarUI::OnRestartRaceButtonClicked);
    if (platform::Button* button = PlayerStatisticsButton.Get()) button->onClick.Add(this, &TopBarUI::OnPlayerStatisticsButtonClicked);
    // A game controller's menu and back buttons act as Home and Resume on the pause screen.
    if (CF2VOQManager* devices = CF2VOQManager::Instance()) {
        devices->topBarHome.Add(this, &TopBarUI::OnHomeButtonClicked);
        devices->topBarResume.Add(this, &TopBarUI::OnResumeButtonClicked);
    }
}

void TopBarUI::OnDisable() {
    if (platform::Button* button = HomeButton.Get()) button->onClick.Remove(this, &TopBarUI::OnHomeButtonClicked);
    if (platform::Button* button = BackButton.Get()) button->onClick.Remove(this, &TopBarUI::OnBackButtonClicked);
    if (platform::Button* button = ResumeButton.Get()) button->onClick.Remove(this, &TopBarUI::OnResumeButtonClicked);
    if (platform::Button* button = RestartRaceButton.Get()) button->onClick.Remove(this, &TopBarUI::OnRestartRaceButtonClicked);
    if (platform::Button* button = PlayerStatisticsButton.Get()) button->onClick.Remove(this, &TopBarUI::OnPlayerStatisticsButtonClicked);
    if (CF2VOQManager* devices = CF2VOQManager::Instance()) {
        devices->topBarHome.Remove(this, &TopBarUI::OnHomeButtonClicked);
        devices->topBarResume.Remove(this, &TopBarUI::OnResumeButtonClicked);
    }
}

void TopBarUI::Show(bool state, bool showHome, bool showBack, bool showResume, bool showRestartRace, bool showPlayerStatistics,
                    bool refreshLEDNews) {
    SetShowing(state);
    // Escape and OnBackButtonPressed do not go through the button, so locking it does not stop
    // them; they test this flag instead.
    canGoBack_ = showBack;
    EnableNavigationAndStatisticsButtons(showHome, showBack, showPlayerStatistics);
    const ApplicationManager* application = ApplicationManager::Instance();
    // Outside a race Back stays visible even when showBack is false; it is then only locked and
    // dimmed. Home is not hidden here at all.
    SetVisible(BackButton, !(application && application->IsInRace()));
    SetVisible(ResumeButton, showResume);
    SetVisible(RestartRaceButton, showRestartRace);
    SetVisible(PlayerStatisticsButton, showPlayerStatistics);
    // Either the title or the news is shown. StartNews sets the typer going, so the && below lets
    // it run only when news is wanted.
    SetVisible(ScreenTitleText, !refreshLEDNews);
    // Without news (offline, or before the title data arrives) the board stays hidden
    // rather than showing an empty box.
    SetVisible(LedBoardGo.Get(), refreshLEDNews && StartNews());
    if (!refreshLEDNews) {
        StopNews();
        // The title is chosen by the shell's current screen, so the shell must have switched
        // before Show is called, or the former screen's title appears.
        RefreshTitle();
    }
}

void TopBarUI::EnableNavigationAndStatisticsButtons(bool isHomeButtonInteractive, bool isBackButtonInteractive,
                                                    bool isPlayerStatisticsInteractive) {
    SetInteractable(HomeButton, isHomeButtonInteractive);
    SetInteractable(BackButton, isBackButtonInteractive);
    SetInteractable(PlayerStatisticsButton, isPlayerStatisticsInteractive);
}

bool TopBarUI::StartNews() {
    platform::Text* board = LedBoardText.Get();
    AutoTextTyper* typer = AutoTextTyper::Instance();
    if (!board || !typer) return false;
    const PlayFabManager* backend = PlayFabManager::Instance();
    const std::vector<std::string_view> pieces = Pieces(backend ? std::string_view(backend->LEDNews) : std::string_view());
    const std::string_view piece = pieces[static_cast<std::size_t>(GetWorld().GetRandom().Range(0, static_cast<int>(pieces.size())))];
    // A blank piece is handed over too and replaces the text that ran before; the answer false
    // then makes Show hide the board. With "Cup today| |New track" this happens when the middle
    // piece is picked. The piece is copied into a string of its own, as it is only a view into the
    // backend's text.
    typer->SetText(*board, std::string(piece), true, NEWS_LOOP_PAUSE, NEWS_CHARACTER_TIME, NEWS_WINDOW);
    return piece.find_first_not_of(' ') != std::string_view::npos;
}

void TopBarUI::StopNews() {
    if (platform::Text* board = LedBoardText.Get())
        if (AutoTextTyper* typer = AutoTextTyper::Instance()) typer->ResetText(*board);
}

void TopBarUI::RefreshTitle() {
    platform::Text* title = ScreenTitleText.Get();
    const UIManager* shell = UIManager::Instance();
    if (!title || !shell) return;
    // Stays null for a screen that has no title here, and the text already on the bar is then left
    // alone.
    const std::string* text = nullptr;
    switch (shell->CurrentUIScreen()) {
        case Screen::CarSelection:
            text = &CarSelectionTitle;
            break;
        case Screen::TrackSelection:
            text = ForLeaderboards(*shell) ? &LeaderboardTitle : &TrackSelectionTitle;
            break;
        case Screen::RaceSetup:
            if (const ApplicationManager* application = ApplicationManager::Instance()) {
                switch (application->CurrentRaceMode()) {
                    case GameConstants::RaceType::HotLaps:
                        text = &HotLapsTitle;
                        break;
                    case GameConstants::RaceType::SinglePlayer:
                        text = &SinglePlayerTitle;
                        break;
                    case GameConstants::RaceType::MultiPlayer:
                        text = &MultiplayerTitle;
                        break;
                    case GameConstants::RaceType::Career:
                        break;  // the career's race setup keeps the title it came with
                }
            }
            break;
        case Screen::MultiplayerMenu:
        case Screen::MultiPlayerLobby:
        case Screen::MultiPlayerWaitingRoom:
            text = &MultiplayerTitle;
            break;
        case Screen::CareerScreen:
            text = &CareerTitle;
            break;
        case Screen::RaceOptionsScreen:
            text = &RaceOptionsTitle;
            break;
        case Screen::LeaderboardsScreen:
            text = &LeaderboardTitle;
            break;
        case Screen::AppSettingsScreen:
            text = &SettingsTitle;
            break;
        case Screen::StatisticsScreen:
            text = &PlayerStatisticsTitle;
            break;
        default:
            break;
    }
    if (text) title->SetText(*text);
}

void TopBarUI::OnLateFrame() {
    if (!IsShowing()) return;
    const ApplicationManager* application = ApplicationManager::Instance();
    const bool online = application && application->HasInternet();
    const CF2VOQManager* controls = CF2VOQManager::Instance();
    SetVisible(GameControllerNotificationGo.Get(), controls && controls->IsControllerConnected());
    SetVisible(WifiWarningNotificationGo.Get(), !online);
    if (UIManager* shell = UIManager::Instance()) {
        const Screen current = shell->CurrentUIScreen();
        // The screens that are covered while offline. The blocker is set again each frame, so it
        // goes away by itself once the connection is back, but only while the bar is showing.
        const bool covered = current == Screen::CareerScreen || current == Screen::MultiplayerMenu ||
                             (current == Screen::TrackSelection && ForLeaderboards(*shell));
        SetVisible(shell->NoInternetConnectionBlocker.Get(), !online && covered);
    }
    if (platform::Image* icon = WifiIcon.Get()) {
        // Taken once, before the first recolouring. Only its red, green and blue are used, since
        // the alpha is worked out anew in each offline frame.
        if (!wifiImageStartColor_) wifiImageStartColor_ = icon->GetColor();
        if (!online) {
            platform::Color color = *wifiImageStartColor_;
            const float time = static_cast<float>(GetWorld().GetTime().time);
            // Moves the alpha from GLOW_ALPHA_ADDITION up by GLOW_ALPHA_SWING and back. One way
            // takes GLOW_SPEED times GLOW_ALPHA_SWING seconds, so a larger GLOW_SPEED is slower:
            // with 2 and 0.5, time / 2 would reach 0.5 after 1 s.
            color.a = platform::math::PingPong(time / GLOW_SPEED, GLOW_ALPHA_SWING) + GLOW_ALPHA_ADDITION;
            icon->SetColor(color);
        }
    }
    const platform::Input* input = platform::Input::Current();
    if (!input || !input->GetKeyDown(platform::Key::Escape)) return;
    // A warning popup locks navigation: the back key closes it instead of getting round it.
    const UIManager* shell = UIManager::Instance();
    GenericWarningUI* warning = shell ? shell->GenericWarningUIInstance.Get() : nullptr;
    if (warning && warning->IsShowing()) {
        warning->OnBackKey();
    } else if (canGoBack_) {
        OnBackButtonClicked();
    }
}

// In a race this settles the abandoned race and leaves it; in the menus it goes straight to the
// home screen. The early return keeps the two paths apart. The controller's topBarHome event ends
// up here as well.
void TopBarUI::OnHomeButtonClicked() {
    ApplicationManager* application = ApplicationManager::Instance();
    if (PlayerAPI* player = PlayerAPI::Instance()) {
        StopCountdownSound();
        // Asked before ExitRace, and player is not used after this line, so the later steps do not
        // depend on the race still being there.
        const bool ranked = player->IsCurrentRaceMpRanked();
        if (application) application->SetIsPaused(false);
        // Leaving a ranked race early costs one point of rank XP; an unranked race leaves the
        // total alone.
        if (ranked)
            if (LeaderboardManager* boards = LeaderboardManager::Instance()) boards->AddLeaderboardRankXP(-1);
        if (PlayerStatisticsManager* statistics = PlayerStatisticsManager::Instance()) statistics->AddStatistics(0, 0, true);
        if (application) {
            const bool career = application->CurrentRaceMode() == GameConstants::RaceType::Career;
            application->ExitRace(false, false, !career, career, false);
        }
        if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendRaceAnalytics(true, false);
        LeaveRoom();
        Play(SoundNames::close);
        return;
    }
    StopCountdownSound();
    OnCloseCurrentScreen.Raise();
    if (UIManager* shell = UIManager::Instance()) {
        // Emptied before the home screen is requested, so Back finds no earlier menu steps to
        // return to.
        shell->ClearNavigationHistory();
        shell->ShowUI(Screen::HomeScreen);
    }
    Play(SoundNames::close);
}

void TopBarUI::OnBackButtonPressed() {
    if (canGoBack_) OnBackButtonClicked();
}

void TopBarUI::OnBackButtonClicked() {
    // Raised before the switch, so that listeners are told while the screen being left is still
    // the current one.
    OnCloseCurrentScreen.Raise();
    if (UIManager* shell = UIManager::Instance()) shell->ShowPreviousScreen();
    Play(SoundNames::close);
}

void TopBarUI::OnResumeButtonClicked() {
    UIManager* shell = UIManager::Instance();
    if (PlayerAPI::Instance()) {
        // The pause is lifted before the race screen is shown; without a race, Resume leads to the
        // race setup instead.
        if (ApplicationManager* application = ApplicationManager::Instance()) application->SetIsPaused(false);
        if (shell) shell->ShowUI(Screen::InGame);
    } else if (shell) {
        shell->ShowUI(Screen::RaceSetup);
    }
    Play(SoundNames::close);
}

void TopBarUI::OnPlayerStatisticsButtonClicked() {
    if (UIManager* shell = UIManager::Instance()) shell->ShowUI(Screen::StatisticsScreen);
    Play(SoundNames::click);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance()) analytics->SendCustomEvent(AnalyticsConstants::AccessStatistics);
}

// Unlike Home, this lifts no pause and records no statistics or rank change itself; it asks the
// application for the restart and then leaves the online room.
void TopBarUI::OnRestartRaceButtonClicked() {
    StopCountdownSound();
    if (ApplicationManager* application = ApplicationManager::Instance()) application->RestartGame();
    Play(SoundNames::click);
    LeaveRoom();
}
