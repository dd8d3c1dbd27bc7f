#pragma once

#include <cstdint>
#include <memory>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class RenderTexture;

/// What a camera fills its target with before drawing.
enum class ClearMode {
    Sky,        ///< the world's sky gradient
    Color,      ///< the camera's clear colour, alpha included
    DepthOnly,  ///< keeps what earlier cameras drew
    Nothing,
};

/// A view of the world, drawn by the renderer into a render texture or the
/// window. Looks along its object's forward (+z) with its up; scale is
/// ignored. Screen points are in target pixels with the origin at the bottom
/// left; viewport points run 0..1 over the same area. The z of a screen or
/// viewport point is metres along the camera's forward.
class Camera : public Component {
public:
    float FieldOfView() const { return fieldOfView_; }  ///< vertical, degrees
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float NearClip() const { return nearClip_; }  ///< m
    void SetNearClip(float metres) { nearClip_ = metres; }
    float FarClip() const { return farClip_; }  ///< m
    void SetFarClip(float metres) { farClip_ = metres; }

    ClearMode GetClearMode() const { return clearMode_; }
    void SetClearMode(ClearMode mode) { clearMode_ = mode; }
    Color ClearColor() const { return clearColor_; }
    void SetClearColor(const Color& color) { clearColor_ = color; }

    /// Cameras draw in ascending depth; later ones draw over earlier ones.
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    /// Bit per object layer that this camera draws.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }

    /// Null draws into the window.
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return target_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> target) { target_ = std::move(target); }
    /// Draws the picture upside down, as a reflection hanging under a floor line is seen.
    bool FlipsVertically() const { return flipVertically_; }
    void SetFlipsVertically(bool flip) { flipVertically_ = flip; }
    /// After drawing, the target's alpha is scaled by `alpha` at viewport
    /// height `top` (0 bottom, 1 top), falling linearly to nothing at `bottom`
    /// and nothing above `top`: a reflection that fades away from its floor.
    struct AlphaFade {
        bool on = false;
        float top = 1.f;
        float bottom = 0.f;
        float alpha = 1.f;
    };
    const AlphaFade& GetAlphaFade() const { return alphaFade_; }
    void SetAlphaFade(const AlphaFade& fade) { alphaFade_ = fade; }

    /// Size the camera draws at with no target texture: the renderer sets it
    /// to the window's drawable size each frame; tools without a window set it.
    void SetScreenSize(IVec2 pixels) { screenSize_ = pixels; }
    IVec2 PixelSize() const;  ///< pixels of the target, or the screen size
    float Aspect() const;

    Mat4 ViewMatrix() const;
    /// Perspective with GL's -1..1 clip depth.
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    Vec3 WorldToScreenPoint(const Vec3& world) const;
    Vec3 WorldToViewportPoint(const Vec3& world) const;
    Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    /// From the camera's position through a screen point.
    Ray ScreenPointToRay(const Vec2& screen) const;
    Ray ViewportPointToRay(const Vec2& viewport) const;

    /// The first enabled camera tagged "MainCamera", else the first enabled one; null without any.
    static Camera* Main(const World& world);

private:
    float fieldOfView_ = 60.f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.f;
    ClearMode clearMode_ = ClearMode::Sky;
    Color clearColor_{0.19f, 0.3f, 0.47f, 1.f};
    float depth_ = 0.f;
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    std::shared_ptr<RenderTexture> target_;
    IVec2 screenSize_{1280, 720};
    bool flipVertically_ = false;
    AlphaFade alphaFade_;
};

}  // namespace platform
