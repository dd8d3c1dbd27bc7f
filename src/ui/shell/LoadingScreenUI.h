#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <boost/describe/enum.hpp>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/World.h"
#include "ui/UIScreen.h"

namespace platform {
class CanvasGroup;
class Image;
class RectTransform;
class Scene;
class ScrollView;
class Text;
}  // namespace platform

class LoadingScreenElementHandler;

/// The race loading screen, shown while a track scene loads. It shows a loading tip, the
/// track's icon and a bar that fills over `TIME_TO_LOAD_SP` s (`TIME_TO_LOAD_MP` online) of
/// game time whatever the real load does, and it decides when the held track load may
/// replace the menus: offline once the bar is full and the load has reached 0.9; online
/// once every player of the room has loaded.
///
/// Online it also runs the start barrier: each player publishes its loading stage in its
/// player property "LR"; the screen shows one row per player and, every
/// `MULTIPLAYER_REFRESH_RATE` s, lets the scene activate once every row has loaded, and
/// (on the master client only) sends the spawn call once every row has activated and the
/// race-start call 1 s after every row has spawned. Rows whose player left are dropped;
/// after `ATTEMPTS_BEFORE_MP_KICK` refreshes every row is dropped, so the race starts
/// with whoever is there. The screen is opaque and takes every tap while it shows.
/// Main thread only.
class LoadingScreenUI : public UIScreen {
public:
    /// A player's loading stage, the value of its property "LR".
    enum class MultiplayerLoadingState : std::int32_t {
        Connecting = 0,
        Loading = 1,
        Loaded = 2,
        Activated = 3,
        Spawned = 4,
        Disconnected = 5,  ///< never sent: a row whose player has left the room
    };
    BOOST_DESCRIBE_NESTED_ENUM(MultiplayerLoadingState, Connecting, Loading, Loaded, Activated, Spawned, Disconnected)

    static constexpr const char* LOADING_STATE_KEY = "LR";
    static constexpr float TIME_TO_LOAD_SP = 4.5f;            ///< s of game time the bar takes offline
    static constexpr float TIME_TO_LOAD_MP = 8.5f;            ///< s online
    static constexpr float ACTIVATION_PROGRESS = 0.9f;        ///< load progress at which the track may activate
    static constexpr float MULTIPLAYER_REFRESH_RATE = 0.25f;  ///< s between two refreshes of the barrier
    static constexpr int ATTEMPTS_BEFORE_MP_KICK = 160;       ///< refreshes before every row still waiting is dropped
    static constexpr float SCROLLBAR_LAG = 0.1f;              ///< of the bar, how far the marker runs behind it
    static constexpr float GLOW_SPEED = 1.5f;
    static constexpr float GLOW_SWING = 0.4f;        ///< the glow's alpha swings between 1 - this and 1
    static constexpr float ACTIVATION_DELAY = 0.5f;  ///< s from a full barrier to the scene's activation
    static constexpr float START_RACE_DELAY = 1.f;   ///< s from every car spawned to the race-start call

    // ---- wiring, set by the layout ----
    platform::Handle<platform::Text> LoadingTipText;
    platform::Handle<platform::Image> TrackIconImage;
    /// Canvas units the track icon moves along x online, to make room for the player list.
    float TrackIconShiftOnline = 0.f;
    platform::Handle<platform::Image> ProgressFillImage;  ///< a filled image
    platform::Handle<platform::Text> LoadingPercentageText;
    /// The marker, a handle `SCROLLBAR_LAG` of the bar long: its anchors span `ScrollbarValue`
    /// to that plus the lag along x, so it trails the fill by the lag and leads at its edge.
    platform::Handle<platform::RectTransform> ProgressBarScrollbar;
    platform::Handle<platform::Image> ProgressBarLoadingGlowImage;
    platform::Handle<platform::ScrollView> MultiplayerScrollRect;  ///< the player list, active only online
    platform::Handle<platform::SceneObject> MultiplayerScrollViewContentParent;
    /// Builds one player row (its root carries a `LoadingScreenElementHandler`).
    platform::Template RowTemplate;

    void Show(bool state);
    /// Arms (or disarms) publishing `Activated` on the next change of active scene.
    void SetHandleOnActivateScene(bool value) { handleOnActivateScene_ = value; }

    // ---- read by tests and the layout ----
    /// 0..1, how full the bar is.
    float Progress() const;
    /// The marker's place, `Progress` - `SCROLLBAR_LAG` (may be below 0).
    float ScrollbarValue() const { return Progress() - SCROLLBAR_LAG; }
    /// The rows still in the barrier, and those dropped from it (still on screen).
    const std::vector<platform::Handle<LoadingScreenElementHandler>>& Rows() const { return rows_; }
    const std::vector<platform::Handle<LoadingScreenElementHandler>>& DroppedRows() const { return droppedRows_; }
    /// The barrier is being refreshed.
    bool IsRefreshingBarrier() const { return shouldRefreshMPUI_; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    void SetupMultiplayerRows();
    void RefreshBarrier();
    void ClearMultiplayerRows();
    void OnActiveSceneChanged(platform::Scene* previous, platform::Scene& next);

    float elapsedTimeFakeLoading_ = 0.f;  ///< s since the screen was shown
    float timeToLoad_ = TIME_TO_LOAD_SP;
    float elapsedTimeMPRefresh_ = 0.f;
    int counterBeforeKickNonReadyPeople_ = 0;
    bool shouldRefreshMPUI_ = false;
    bool handleOnActivateScene_ = false;
    bool isWaitingToActivateScene_ = false;
    bool isWaitingToSpawnCar_ = false;
    bool isWaitingToStartRace_ = false;
    std::vector<platform::Handle<LoadingScreenElementHandler>> rows_;
    std::vector<platform::Handle<LoadingScreenElementHandler>> droppedRows_;
    std::uint64_t sceneChangedHandler_ = 0;
    std::optional<platform::Vec2> trackIconHome_;  ///< the icon's place offline, taken at the first show
};
