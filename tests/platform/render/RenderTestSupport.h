/*
 * Gives rendering tests an off-screen GL window, a ready-made scene and a way to look at single
 * pixels. A test first makes sure the shared window exists, then builds a RenderScene, adds meshes
 * and lights, and calls Draw, which renders into the scene's own target and returns a copy of its
 * pixels as a Picture. The window lives for the whole program and is shared by its tests, while
 * each RenderScene has its own world and target.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/scene/World.h"

namespace platform::testing {

/// One small off-screen GL window for the whole test program; null, with
/// `why` filled, when this machine cannot make one.
inline Window* SharedGlWindow(std::string& why) {
    // Both statics are set up once, on the first call, so a failed Open is not tried again: later
    // callers get the same null and the same reason. The error string stands first because the
    // window's initializer writes into it.
    static std::string error;
    static std::unique_ptr<Window> window = [] {
        auto made = std::make_unique<Window>();
        WindowSettings settings;
        settings.size = {64, 64};
        settings.offscreen = true;
        settings.vsync = false;
        if (!made->Open(settings, error)) made.reset();
        return made;
    }();
    why = error;
    return window.get();
}

// GTEST_SKIP returns from the function it stands in, so this belongs directly in a test body,
// ahead of any GL use; inside a helper it would only leave the helper. The do/while makes it a
// single statement and keeps `why` out of the caller's scope.
#define REQUIRE_GL()                                                                                             \
    do {                                                                                                         \
        std::string why;                                                                                         \
        if (!::platform::testing::SharedGlWindow(why)) GTEST_SKIP() << "No GL context on this machine: " << why; \
    } while (false)

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline int Brightness(Rgba c) {
    return c.r + c.g + c.b;
}

/// Pixels read back from a target, addressed like screen points: origin bottom left.
struct Picture {
    std::vector<unsigned char> rgba;  ///< top row first
    IVec2 size{0};

    Rgba At(int x, int y) const {
        // Turns the bottom-left y into a row counted from the top. In a 160 by 90 picture, x = 2,
        // y = 0 gives row 89 and index (89 * 160 + 2) * 4 = 56968. There is no range check, so x
        // and y must lie inside the size.
        const auto i = (static_cast<std::size_t>(size.y - 1 - y) * static_cast<std::size_t>(size.x) + static_cast<std::size_t>(x)) * 4;
        return Rgba{rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
    // Drops the fraction, so 80.7 reads column 80; z plays no part.
    Rgba At(Vec3 screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }
};

/// A world with a camera looking along +z from the origin into a small transparent target.
struct RenderScene {
    World world{[] { return 0.0; }};
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(IVec2(160, 90));
    Camera* camera = nullptr;

    RenderScene() {
        SceneObject& eye = world.CreateObject("Camera");
        camera = &eye.AddComponent<Camera>();
        camera->SetTargetTexture(target);
        camera->SetClearMode(ClearMode::Color);
        camera->SetClearColor(Color{0.f, 0.f, 0.f, 0.f});
    }

    MeshRenderer& AddMesh(const std::string& name, std::shared_ptr<Mesh> mesh, Vec3 position, std::shared_ptr<Material> material) {
        SceneObject& object = world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(std::move(mesh));
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    Light& AddSun(Vec3 eulerDegrees, float intensity = 1.f) {
        SceneObject& object = world.CreateObject("Sun");
        object.GetTransform().SetEulerAngles(eulerDegrees);
        auto& light = object.AddComponent<Light>();
        light.SetType(LightType::Directional);
        light.SetIntensity(intensity);
        return light;
    }

    Renderer& GetRenderer() { return world.GetService<Renderer>(); }

    Picture Draw() {
        GetRenderer().Render(IVec2(64, 64));
        // The size comes from the target, 160 by 90, not from the 64 by 64 handed to Render. A
        // test that points the camera elsewhere has to read its pixels from there instead, since
        // this reads `target` whatever the camera draws into.
        Picture picture{{}, target->Size()};
        target->ReadPixels(picture.rgba);
        return picture;
    }
};

inline std::shared_ptr<Material> Colored(const Color& color, const std::string& shader = "Standard") {
    auto material = Material::Create(shader);
    material->SetMainColor(color);
    return material;
}

}  // namespace platform::testing
