#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harness/ArrowKeyDriver.h"
#include "platform/base/Object.h"
#include "platform/input/Input.h"
#include "platform/math/Math.h"
#include "ui/shell/UIManager.h"

namespace platform {
class CarKit;
class SceneObject;
class Window;
class World;
}  // namespace platform

/// The whole game from its splash screen, played through what it draws: taps land on the
/// window pixels where a control is drawn, and the back key is the Escape key, all
/// injected. The clock only moves when stepped.
///
/// The game runs on a data folder: a fresh temporary one (removed at the end) or a given
/// one, which a later run may reopen to find what the first one saved. With a GL context
/// (an off-screen window of the run's size) the frames can be drawn and saved as PNG;
/// without one everything else still works. Once a race lets the cars go, an
/// `ArrowKeyDriver` drives the player's car until the race's scene goes. Error lines of
/// the log are kept. Main thread only; one run at a time, since it installs its input as
/// the running game's.
class ShellRun {
public:
    struct Options {
        platform::IVec2 size{1280, 720};   ///< window pixels
        std::filesystem::path dataFolder;  ///< empty: a fresh temporary folder
        std::uint32_t seed = 1;
        float framesPerSecond = 30.f;
        bool window = true;  ///< false runs without GL even where it is to be had
        bool drive = true;   ///< the arrow-key driver takes the player's car in a race
    };

    /// Something the player can tap: a control drawn at `pixels` that a tap there reaches.
    struct Target {
        std::string path;  ///< object names from the canvas down, "/"-separated
        platform::Vec2 pixels{0.f};
        platform::Handle<platform::SceneObject> object;
    };

    explicit ShellRun(const Options& options);
    ~ShellRun();
    ShellRun(const ShellRun&) = delete;
    ShellRun& operator=(const ShellRun&) = delete;

    /// One frame: the driver looks and presses (in a race), the game steps.
    void Frame();
    void Frames(int count);
    /// Frames until `done` holds; false when `seconds` of game time pass first.
    bool RunUntil(const std::function<bool()>& done, float seconds);
    double Now() const { return now_; }

    /// The screen the registry shows now (None before the shell exists).
    UIManager::UIScreen Screen() const;
    /// Whether the screen is the registry's current one and visible.
    bool Showing(UIManager::UIScreen screen) const;

    /// Every enabled control whose centre a tap reaches, topmost canvas first.
    std::vector<Target> Tappables() const;
    /// The tappable control whose path ends with `path` (whole names), or null.
    platform::SceneObject* Find(const std::string& path) const;
    /// Taps the centre of the control at `path`; false, tapping nothing, when none is drawn.
    bool Tap(const std::string& path);
    void TapAt(platform::Vec2 pixels);
    /// Tries the controls of the screen shown now, one after another, until a tap shows
    /// `target` (and `also` holds, when given); a tap that leads elsewhere is undone with
    /// the back key. False when no control leads there, or the way back is lost.
    bool TapToReach(UIManager::UIScreen target, const std::function<bool()>& also = {});
    /// Back presses until `screen` shows again; false after a few that do not get there.
    bool BackTo(UIManager::UIScreen screen);
    /// Frames until the screen differs from `from`, then a moment for its show animation;
    /// false when it stays.
    bool SettleAfter(UIManager::UIScreen from, float seconds = 2.f);
    /// The back key: Escape down for a frame, then up.
    void Back();
    void PressKey(platform::Key key);

    /// Whether frames can be drawn.
    bool CanDraw() const;
    /// Draws the game as the player sees it now and writes it as PNG.
    bool SaveFrame(const std::filesystem::path& path, std::string& error);

    /// Error, assertion and exception lines logged so far.
    const std::vector<std::string>& Errors() const { return errors_; }
    /// Whether the player's car races now under the driver.
    bool Driving() const { return keys_ != nullptr; }

    platform::World& GetWorld() { return *world_; }
    platform::Input& GetInput() { return *input_; }
    const std::filesystem::path& DataFolder() const { return dataFolder_; }
    platform::IVec2 Size() const { return options_.size; }

private:
    void Draw();
    void FollowTheRace();

    Options options_;
    double now_ = 0.0;
    bool ownsFolder_ = false;
    std::filesystem::path dataFolder_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::Input> input_;
    std::unique_ptr<platform::World> world_;
    std::vector<std::string> errors_;
    int logListener_ = 0;
    std::uint64_t carCreated_ = 0;
    platform::Handle<platform::SceneObject> playerCar_;
    std::unique_ptr<ArrowKeyDriver> keys_;
    platform::Handle<platform::CarKit> drivenKit_;
    /// The taps from the home screen that first reached each screen.
    std::map<UIManager::UIScreen, std::vector<std::string>> routes_{{UIManager::UIScreen::HomeScreen, {}}};
};
