#pragma once

// The game's managers and menus on a stepped clock, driven by injected taps and keys on
// a drawable of a chosen size, and drawn offscreen when a test asks for a picture.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "../../core/GameFlowFixture.h"
#include "../../platform/render/RenderTestSupport.h"
#include "platform/input/Input.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "ui/UIScreen.h"
#include "ui/theme/Theme.h"

class ShellFixture : public GameFlowFixture {
protected:
    explicit ShellFixture(platform::IVec2 size = {1280, 720}) : drawable(size) {
        platform::Input::SetCurrent(&input);
        World().GetService<platform::CanvasInput>().SetInput(&input);
        World().GetService<platform::CanvasInput>().SetDrawableSize(drawable);
    }
    ~ShellFixture() override {
        // The saved records write their files while the data folder is there, and the
        // widgets let go of the input before it goes.
        World().Quit();
        platform::Input::SetCurrent(nullptr);
    }

    void Frame() {
        World().Step(FRAME);
        input.BeginFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Resize(platform::IVec2 size) {
        drawable = size;
        World().GetService<platform::CanvasInput>().SetDrawableSize(size);
        Frame();
    }

    /// The object at `path` ("Root/Panel/Title") below `from`, or null.
    static platform::SceneObject* Find(platform::SceneObject& from, std::string_view path) {
        platform::SceneObject* at = &from;
        while (!path.empty() && at) {
            const std::size_t slash = path.find('/');
            const std::string_view name = path.substr(0, slash);
            platform::SceneObject* next = nullptr;
            for (platform::SceneObject* child : at->Children())
                if (child && child->Name() == name) next = child;
            at = next;
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        }
        return at;
    }
    platform::SceneObject& Get(platform::SceneObject& from, std::string_view path) {
        platform::SceneObject* found = Find(from, path);
        if (!found) ADD_FAILURE() << "no object " << path << " below " << from.Name();
        return found ? *found : from;
    }
    static platform::SceneObject& RootOf(const UIScreen& screen) { return screen.MainBackgroundButton->Owner(); }

    /// A bare screen of type T with a root and nothing on it, set in the registry's `field`,
    /// in place of the real one, for tests of the registry that must not run that screen's own work.
    template <class T>
    T& StandIn(platform::Handle<T>& field) {
        platform::SceneObject& holder = World().CreateObject("StandIn");
        T& screen = holder.template AddComponent<T>();
        platform::SceneObject& root = World().CreateObject("Root", holder);
        screen.MainBackgroundButton = &root.AddComponent<platform::Button>();
        root.SetActive(false);
        field = &screen;
        return screen;
    }

    float Scale() { return World().GetService<platform::CanvasInput>().SortedCanvases().front()->ScaleFactor(); }

    /// A tap at a fraction of an object's rectangle, the centre by default.
    void Tap(platform::SceneObject& object, platform::Vec2 fraction = {0.5f, 0.5f}) {
        const platform::CanvasRect rect = platform::RectOf(object)->Rect();
        TapAt(rect.min + (rect.max - rect.min) * fraction);
    }
    void TapAt(platform::Vec2 canvasPoint) {
        input.InjectTouch(0, platform::TouchPhase::Began, canvasPoint * Scale());
        Frame();
        input.InjectTouch(0, platform::TouchPhase::Ended, canvasPoint * Scale());
        Frame();
    }
    void PressBackKey() {
        input.InjectKey(platform::Key::Escape, true);
        Frame();
        input.InjectKey(platform::Key::Escape, false);
        Frame();
    }

    /// The whole screen drawn offscreen, rows bottom first; empty without GL.
    std::vector<unsigned char> Render() {
        platform::RenderTexture target(drawable);
        std::vector<unsigned char> rgba;
        if (!target.Bind()) return rgba;
        glViewport(0, 0, drawable.x, drawable.y);
        glClearColor(1.f, 0.f, 1.f, 1.f);  // magenta shows wherever nothing was drawn
        glClear(GL_COLOR_BUFFER_BIT);
        World().GetService<platform::CanvasRenderer>().Draw(World(), drawable);
        target.ReadPixels(rgba);
        return rgba;
    }
    /// Saves the picture as `name`-WxH.png when VOSTREL_SCREEN_PICTURES names a folder.
    void Save(const std::vector<unsigned char>& rgba, const std::string& name) {
        const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES");
        if (!folder || rgba.empty()) return;
        std::string error;
        const std::string file = name + "-" + std::to_string(drawable.x) + "x" + std::to_string(drawable.y) + ".png";
        EXPECT_TRUE(platform::WritePng((std::filesystem::path(folder) / file).string(), rgba, drawable, error)) << error;
    }
    /// Red, green and blue at a canvas point (y up, as the layout has it).
    std::array<int, 3> At(const std::vector<unsigned char>& rgba, platform::Vec2 canvasPoint) {
        const platform::Vec2 pixel = canvasPoint * Scale();
        const std::size_t x = static_cast<std::size_t>(pixel.x);
        const std::size_t y = static_cast<std::size_t>(drawable.y - 1 - static_cast<int>(pixel.y));
        const std::size_t i = (y * static_cast<std::size_t>(drawable.x) + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }

    /// Layout faults a player would see, below `root` (active objects only): text under
    /// the least size or wider than its box, a button smaller than a thumb, anything
    /// reaching off the screen.
    void ExpectReadable(platform::SceneObject& root) {
        const platform::Vec2 screen = platform::Vec2(drawable) / Scale();
        Walk(root, [&](platform::SceneObject& object) {
            const platform::RectTransform* rect = platform::RectOf(object);
            if (!rect) return;
            const platform::CanvasRect box = rect->Rect();
            const bool drawn = object.GetComponent<platform::Graphic>() != nullptr;
            if (drawn && object.Name() != "MenuBackdrop" && object.Name() != "Backdrop") {
                EXPECT_GE(box.min.x, -0.5f) << object.Name() << " reaches off the left edge";
                EXPECT_GE(box.min.y, -0.5f) << object.Name() << " reaches off the bottom";
                EXPECT_LE(box.max.x, screen.x + 0.5f) << object.Name() << " reaches off the right edge";
                EXPECT_LE(box.max.y, screen.y + 0.5f) << object.Name() << " reaches off the top";
            }
            if (const platform::Text* text = object.GetComponent<platform::Text>(); text && !text->GetText().empty()) {
                EXPECT_GE(text->FontSize(), Theme::SMALL_SIZE) << object.Name() << " is too small to read";
                const platform::Vec2 wanted = text->PreferredSize();
                if (!text->Wrap()) {
                    EXPECT_LE(wanted.x, box.Width() + 1.f) << object.Name() << " \"" << text->GetText() << "\" is clipped";
                }
                EXPECT_LE(wanted.y, box.Height() + 1.f) << object.Name() << " \"" << text->GetText() << "\" overflows its box";
            }
            if (const platform::Button* button = object.GetComponent<platform::Button>();
                button && object.Name().find("Root") == std::string::npos) {
                EXPECT_GE(box.Width(), Theme::TOUCH_TARGET - 0.5f) << object.Name() << " is too narrow to tap";
                EXPECT_GE(box.Height(), Theme::TOUCH_TARGET - 0.5f) << object.Name() << " is too low to tap";
            }
        });
    }
    template <class F>
    static void Walk(platform::SceneObject& object, const F& visit) {
        if (!object.ActiveInHierarchy()) return;
        visit(object);
        for (platform::SceneObject* child : object.Children())
            if (child) Walk(*child, visit);
    }

    platform::IVec2 drawable;
    platform::Input input;
};
