#pragma once

// Pictures of the game's screens drawn offscreen, and the layout faults a player would
// see in them: text too small or clipped, buttons smaller than a thumb, anything off the
// screen.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/CanvasRenderer.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "ui/theme/Theme.h"

namespace screen_pictures {

/// The canvases laid out for a screen of `size` pixels (takes effect at the next frame).
inline void SetScreen(platform::World& world, platform::IVec2 size) {
    world.GetService<platform::CanvasInput>().SetDrawableSize(size);
}

/// The interface drawn over `camera`'s view of the world when one is given, else over a
/// clay backdrop; rows bottom first, empty without GL.
inline std::vector<unsigned char> Render(platform::World& world, platform::IVec2 size, platform::Camera* camera = nullptr) {
    auto target = std::make_shared<platform::RenderTexture>(size);
    std::vector<unsigned char> rgba;
    if (camera) {
        camera->SetTargetTexture(target);
        world.GetService<platform::Renderer>().Render(size);
        camera->SetTargetTexture(nullptr);
    }
    if (!target->Bind()) return rgba;
    glViewport(0, 0, size.x, size.y);
    if (!camera) {
        glClearColor(0.72f, 0.39f, 0.23f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    world.GetService<platform::CanvasRenderer>().Draw(world, size);
    target->ReadPixels(rgba);
    return rgba;
}

/// Saves `name`-WxH.png when VOSTREL_SCREEN_PICTURES names a folder.
inline void Save(const std::vector<unsigned char>& rgba, platform::IVec2 size, const std::string& name) {
    const char* folder = std::getenv("VOSTREL_SCREEN_PICTURES");
    if (!folder || rgba.empty()) return;
    std::string error;
    const std::string file = name + "-" + std::to_string(size.x) + "x" + std::to_string(size.y) + ".png";
    EXPECT_TRUE(platform::WritePng((std::filesystem::path(folder) / file).string(), rgba, size, error)) << error;
}

/// Red, green and blue at a canvas point (y up) of a picture drawn at `scale` pixels a unit.
inline std::array<int, 3> At(const std::vector<unsigned char>& rgba, platform::IVec2 size, float scale, platform::Vec2 point) {
    const int x = static_cast<int>(point.x * scale), y = size.y - 1 - static_cast<int>(point.y * scale);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

template <class F>
void Walk(platform::SceneObject& object, const F& visit) {
    if (!object.ActiveInHierarchy()) return;
    visit(object);
    for (platform::SceneObject* child : object.Children())
        if (child) Walk(*child, visit);
}

/// Every drawn thing below `root` is on a screen of `canvasSize` units, its text at least
/// the least size and within its box, and every button at least a thumb's size.
inline void ExpectReadable(platform::SceneObject& root, platform::Vec2 canvasSize, const std::string& where) {
    Walk(root, [&](platform::SceneObject& object) {
        const platform::RectTransform* rect = platform::RectOf(object);
        if (!rect || !object.GetComponent<platform::Graphic>()) return;
        const platform::CanvasRect box = rect->Rect();
        if (box.Width() < canvasSize.x - 1.f || box.Height() < canvasSize.y - 1.f) {
            EXPECT_GE(box.min.x, -0.5f) << where << ": " << object.Name() << " reaches off the left edge";
            EXPECT_GE(box.min.y, -0.5f) << where << ": " << object.Name() << " reaches off the bottom";
            EXPECT_LE(box.max.x, canvasSize.x + 0.5f) << where << ": " << object.Name() << " reaches off the right edge";
            EXPECT_LE(box.max.y, canvasSize.y + 0.5f) << where << ": " << object.Name() << " reaches off the top";
        }
        if (const platform::Text* text = object.GetComponent<platform::Text>(); text && !text->GetText().empty()) {
            EXPECT_GE(text->FontSize(), Theme::SMALL_SIZE) << where << ": " << object.Name() << " is too small to read";
            const platform::Vec2 wanted = text->PreferredSize();
            if (!text->Wrap() && text->GetOverflow() != platform::Text::Overflow::Truncate) {
                EXPECT_LE(wanted.x, box.Width() + 1.f) << where << ": " << object.Name() << " \"" << text->GetText() << "\" is clipped";
            }
            EXPECT_LE(wanted.y, box.Height() + 1.f) << where << ": " << object.Name() << " \"" << text->GetText() << "\" overflows its box";
        }
        if (const platform::Button* button = object.GetComponent<platform::Button>(); button && object.Name() != "Root") {
            EXPECT_GE(box.Width(), Theme::TOUCH_TARGET - 0.5f) << where << ": " << object.Name() << " is too narrow to tap";
            EXPECT_GE(box.Height(), Theme::TOUCH_TARGET - 0.5f) << where << ": " << object.Name() << " is too low to tap";
        }
    });
}

/// The canvas size in units of the canvas that holds `object`.
inline platform::Vec2 CanvasSizeOf(const platform::SceneObject& object) {
    for (const platform::SceneObject* at = &object; at; at = at->Parent())
        if (const platform::Canvas* canvas = at->GetComponent<platform::Canvas>()) return canvas->Size();
    return {0.f, 0.f};
}
inline float CanvasScaleOf(const platform::SceneObject& object) {
    for (const platform::SceneObject* at = &object; at; at = at->Parent())
        if (const platform::Canvas* canvas = at->GetComponent<platform::Canvas>()) return canvas->ScaleFactor();
    return 1.f;
}

/// Checks that everything under `checked` reads well on `root`'s canvas, then saves the
/// picture of the world as `name`.
inline void ExpectReadableAndSave(platform::World& world, platform::IVec2 size, platform::SceneObject& checked,
                                  const platform::SceneObject& root, const std::string& where, const std::string& name) {
    ExpectReadable(checked, CanvasSizeOf(root), where);
    Save(Render(world, size), size, name);
}

}  // namespace screen_pictures
