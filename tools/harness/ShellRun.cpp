/*
 * Plays the game's user interface from code: it builds a world on a simulated clock, loads the
 * first scene, and then taps controls, presses keys and waits for screens as a player would.
 * Everything that takes time goes through Frame, which moves the clock, steers the car, steps the
 * world and closes the input frame, so results do not hang on real time. Tappables lists what a
 * touch can reach at that moment; Find, Tap and TapToReach build on it. Drawing is optional and
 * needs a window that opened.
 */
#include "harness/ShellRun.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "content/GameWorld.h"
#include "core/GameStorage.h"
#include "online/NetworkIdentity.h"
#include "platform/base/Log.h"
#include "platform/car_kit/CarKit.h"
#include "platform/math/Random.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/storage/DataFolder.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Selectable.h"
#include "race/KALDPlaceCars.h"
#include "race/KALDStatistics.h"
#include "ui/UIScreen.h"

namespace {

// mkdtemp writes the unique name over the X's in the string's own buffer, so the pattern must be a
// modifiable string, and it is the finished path afterwards.
std::filesystem::path MakeDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vostrel-shell-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a data folder for the run");
    return pattern;
}

// Joins the names from just below the nearest canvas down to the object: Play inside Menu inside a
// canvas gives "Menu/Play", without the canvas's own name.
std::string PathOf(const platform::SceneObject& object) {
    std::string path = object.Name();
    for (const platform::SceneObject* up = object.Parent(); up && !up->GetComponent<platform::Canvas>(); up = up->Parent())
        path = up->Name() + "/" + path;
    return path;
}

// An object counts as within itself, and a null inner is within nothing.
bool Within(const platform::SceneObject* inner, const platform::SceneObject& outer) {
    for (; inner; inner = inner->Parent())
        if (inner == &outer) return true;
    return false;
}

}  // namespace

// The world reads its time from now_. Storage is opened and the car listener added before the
// first scene loads, so both are ready for whatever that scene does; one frame is then run. Throws
// when the data folder cannot be made or opened.
ShellRun::ShellRun(const Options& options)
    : options_(options), input_(std::make_unique<platform::Input>()), world_(std::make_unique<platform::World>([this] { return now_; })) {
    logListener_ = platform::Log::AddListener([this](const platform::LogMessage& message) {
        if (message.level >= platform::LogLevel::Error) errors_.push_back(message.text);
    });
    if (options.window) {
        window_ = std::make_unique<platform::Window>();
        platform::WindowSettings settings;
        settings.size = options.size;
        settings.offscreen = true;
        settings.vsync = false;
        settings.resizable = false;
        std::string error;
        // A window that fails to open is not an error: the run goes on without pictures and
        // CanDraw returns false.
        if (!window_->Open(settings, error)) window_.reset();
    }
    platform::World& world = *world_;
    world.GetRandom().Seed(options.seed);
    platform::Input::SetCurrent(input_.get());
    KALDStatistics::SetCanRace(false);
    auto& pointers = world.GetService<platform::CanvasInput>();
    pointers.SetInput(input_.get());
    pointers.SetDrawableSize(options.size);

    // A folder made here is deleted by the destructor; one passed in by the caller is left in
    // place.
    ownsFolder_ = options.dataFolder.empty();
    dataFolder_ = ownsFolder_ ? MakeDataFolder() : options.dataFolder;
    std::string error;
    const auto data = platform::DataFolder::Open(dataFolder_, error);
    if (!data || !world.GetService<GameStorage>().Open(*data, error)) throw std::runtime_error("the run's data folder: " + error);
    carCreated_ = KALDPlaceCars::OnCarCreated.Add([this](platform::SceneObject& car, bool isPlayer) {
        if (isPlayer) playerCar_ = &car;
    });
    SetUpGameWorld(world);
    world.LoadScene("SplashScreen");
    Frame();
}

// The order matters. The key driver goes first because it was built on the input and the car's
// kit. The log listener outlives the world, so errors logged during its shutdown still land in
// errors_.
ShellRun::~ShellRun() {
    keys_.reset();
    KALDPlaceCars::OnCarCreated.Remove(carCreated_);
    world_->Quit();
    world_.reset();
    KALDStatistics::SetCanRace(false);
    platform::Input::SetCurrent(nullptr);
    platform::Log::RemoveListener(logListener_);
    window_.reset();
    if (ownsFolder_) {
        std::error_code ignored;
        // The error_code form is used so that a failed deletion does not throw out of the
        // destructor.
        std::filesystem::remove_all(dataFolder_, ignored);
    }
}

void ShellRun::FollowTheRace() {
    // An online race builds the player's car itself, without announcing it on the grid's
    // event: it is the networked car this game owns, once it is shown.
    if (!playerCar_) {
        for (NetworkIdentity* identity : world_->FindAll<NetworkIdentity>()) {
            if (identity->IsMine()) playerCar_ = &identity->platform::Component::Owner();
        }
    }
    platform::CarKit* kit = playerCar_ ? playerCar_->GetComponent<platform::CarKit>() : nullptr;
    if (!options_.drive || !kit || !KALDStatistics::GetCanRace()) {
        // A driver whose car is unchanged is kept while racing is not allowed, and just not
        // updated; it is dropped once the car is gone or replaced.
        if (keys_ && drivenKit_.Get() != kit) keys_.reset();
        return;
    }
    if (!keys_ || drivenKit_.Get() != kit) {
        // The racing line is read from the loaded track once per car, not every frame.
        keys_ = std::make_unique<ArrowKeyDriver>(*input_, *kit, RacingLine::OfLoadedTrack());
        drivenKit_ = kit;
    }
    keys_->Update(now_);
}

// At 60 frames per second each call adds 1/60 s, however long it really takes. The clock moves
// first so that the step sees the new time, the driver acts before the step so that its keys count
// in it, and BeginFrame comes last so that input injected between frames is met by a step first.
void ShellRun::Frame() {
    const float frame = 1.f / options_.framesPerSecond;
    now_ += frame;
    FollowTheRace();
    world_->Step(frame);
    input_->BeginFrame();
}

void ShellRun::Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
}

// The limit is game time, not real time. The condition is tested before the first frame, so one
// that already holds costs no frames, and again after the last frame before giving up.
bool ShellRun::RunUntil(const std::function<bool()>& done, float seconds) {
    const double end = now_ + seconds;
    while (!done()) {
        if (now_ >= end) return false;
        Frame();
    }
    return true;
}

// None also stands for there being no UI manager yet.
UIManager::UIScreen ShellRun::Screen() const {
    const UIManager* ui = UIManager::Instance();
    return ui ? ui->CurrentUIScreen() : UIManager::UIScreen::None;
}

bool ShellRun::Showing(UIManager::UIScreen screen) const {
    return Screen() == screen;
}

std::vector<ShellRun::Target> ShellRun::Tappables() const {
    std::vector<Target> found;
    const auto& pointers = world_->GetService<platform::CanvasInput>();
    std::vector<platform::Canvas*> canvases = pointers.SortedCanvases();
    for (auto canvas = canvases.rbegin(); canvas != canvases.rend(); ++canvas) {
        (*canvas)->Owner().VisitDepthFirst(false, [&](const platform::SceneObject& object) {
            const platform::Selectable* control = object.GetComponent<platform::Selectable>();
            const platform::RectTransform* rect = object.GetComponent<platform::RectTransform>();
            if (!control || !rect || !control->IsActiveAndEnabled() || !control->IsInteractable()) return true;
            // One point, the centre of the control, stands for all of it: a control whose centre
            // is covered is left out even if its edges could be touched.
            const platform::Vec2 pixels = (*canvas)->CanvasToScreen(rect->Rect().Center());
            // Only what a tap there reaches: the topmost widget under the centre is the
            // control or lies inside it.
            const platform::CanvasHit hit = pointers.Raycast(pixels);
            if (!hit.graphic || !Within(&hit.graphic->Owner(), object)) return true;
            found.push_back({PathOf(object), pixels, platform::Handle<platform::SceneObject>(const_cast<platform::SceneObject*>(&object))});
            return true;
        });
    }
    return found;
}

// Matches a full path or its trailing part at a slash: "Play" finds "Menu/Play" but not
// "Menu/Replay". The first match in the order of Tappables wins, and a control that is hidden,
// disabled or covered gives null.
platform::SceneObject* ShellRun::Find(const std::string& path) const {
    for (const Target& target : Tappables()) {
        if (target.path == path || (target.path.size() > path.size() && target.path.ends_with("/" + path))) return target.object.Get();
    }
    return nullptr;
}

// Uses the same matching as Find. True means that the touch was sent, not that it had any effect.
bool ShellRun::Tap(const std::string& path) {
    for (const Target& target : Tappables()) {
        if (target.path == path || (target.path.size() > path.size() && target.path.ends_with("/" + path))) {
            TapAt(target.pixels);
            return true;
        }
    }
    return false;
}

// Press and release fall in separate frames, so the world steps once with the finger down and once
// with it lifted.
void ShellRun::TapAt(platform::Vec2 pixels) {
    input_->InjectTouch(0, platform::TouchPhase::Began, pixels);
    Frame();
    input_->InjectTouch(0, platform::TouchPhase::Ended, pixels);
    Frame();
}

// Half a second more is run whether or not the screen changed, 30 frames at 60 per second, to let
// a transition finish. The second check rejects a screen that changed and then went back to the
// old one.
bool ShellRun::SettleAfter(UIManager::UIScreen from, float seconds) {
    const bool changed = RunUntil([&] { return Screen() != from; }, seconds);
    Frames(static_cast<int>(0.5f * options_.framesPerSecond));
    return changed && Screen() != from;
}

bool ShellRun::BackTo(UIManager::UIScreen screen) {
    for (int press = 0; press < 4 && Screen() != screen; ++press) {
        Back();
        // Once the wanted screen is up, None is passed so that the wait ends at once and just the
        // settling time runs. Otherwise up to a second is given for the current screen to change
        // before the next press.
        SettleAfter(Screen() == screen ? UIManager::UIScreen::None : Screen(), 1.f);
    }
    return Screen() == screen;
}

// Tries each control in turn, starting again from the original screen, until one leads to the
// target and the extra condition, if given, holds. The paths are copied up front because every tap
// can change what is tappable.
bool ShellRun::TapToReach(UIManager::UIScreen target, const std::function<bool()>& also) {
    const UIManager::UIScreen origin = Screen();
    std::vector<std::string> tried;
    for (const Target& target_ : Tappables()) tried.push_back(target_.path);
    // Back to where the search started: by the back key, else from the home screen along
    // the taps that first led there.
    const auto recover = [&] {
        if (Screen() == origin || BackTo(origin)) return true;
        const auto route = routes_.find(origin);
        if (Screen() != UIManager::UIScreen::HomeScreen || route == routes_.end()) return false;
        for (const std::string& step : route->second) {
            const UIManager::UIScreen from = Screen();
            if (!Tap(step)) return false;
            SettleAfter(from);
        }
        return Screen() == origin;
    };
    for (const std::string& path : tried) {
        if (!recover()) return false;
        // A control from the first list may no longer be there after coming back; it is skipped.
        if (!Tap(path)) continue;
        SettleAfter(origin);
        if (Screen() == target && (!also || also())) {
            // A route is the origin's route plus this tap, so it can be stored just when the
            // origin has one, and the first route found is kept. An origin reached by "A" and a
            // tap on "B" give "A", "B".
            if (!routes_.count(target) && routes_.count(origin)) {
                std::vector<std::string> route = routes_[origin];
                route.push_back(path);
                routes_[target] = std::move(route);
            }
            return true;
        }
    }
    // Tries to leave the game where the search began; the result is false either way.
    recover();
    return false;
}

// Down and up take a frame each, as in TapAt, so the world sees the key held for one step.
void ShellRun::PressKey(platform::Key key) {
    input_->InjectKey(key, true);
    Frame();
    input_->InjectKey(key, false);
    Frame();
}

void ShellRun::Back() {
    PressKey(platform::Key::Escape);
}

bool ShellRun::CanDraw() const {
    return window_ && window_->IsOpen();
}

// Call it after CanDraw has returned true, since the window is used unchecked. The canvas input
// gets the same size, so tap positions match the picture drawn.
void ShellRun::Draw() {
    const platform::IVec2 size = window_->DrawableSize();
    world_->GetService<platform::CanvasInput>().SetDrawableSize(size);
    world_->GetService<platform::Renderer>().Render(size);
    world_->GetService<platform::CanvasRenderer>().Draw(*world_, size);
}

bool ShellRun::SaveFrame(const std::filesystem::path& path, std::string& error) {
    if (!CanDraw()) {
        error = "no GL context to draw with";
        return false;
    }
    // Pictures filmed into textures (the menu car) reach the screen a frame after they
    // are drawn, so a few frames are drawn before the one kept.
    for (int i = 0; i < 3; ++i) {
        // These frames advance the game: at 60 per second the picture shows it 0.05 s later than
        // at the call. The final Draw has no Frame after it, so the game is left in the state
        // pictured.
        Draw();
        Frame();
    }
    Draw();
    return window_->Screenshot(path.string(), error);
}
