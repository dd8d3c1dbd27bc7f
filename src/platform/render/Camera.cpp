/*
 * Turns points between world space, viewport fractions and target pixels, and finds the world's
 * main camera. The screen variants only scale by PixelSize and leave the perspective work to the
 * viewport ones. Matrices are built from the transform, field of view and clip planes on each
 * call, so nothing needs refreshing after a change.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/RenderTexture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

IVec2 Camera::PixelSize() const {
    // The floor of one pixel applies to the screen size, so a 0 x 0 window still gives Aspect a
    // non-zero divisor.
    return target_ ? target_->Size() : glm::max(screenSize_, IVec2(1));
}

float Camera::Aspect() const {
    const IVec2 size = PixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

Mat4 Camera::ViewMatrix() const {
    const Transform& transform = GetTransform();
    const Mat4 rotation = glm::mat4_cast(math::Inverse(transform.Rotation()));
    // Points are shifted by minus the camera's position first and then turned; the other order
    // would rotate about the world's origin.
    return glm::translate(rotation, -transform.Position());
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(fieldOfView_ * math::DEG_TO_RAD, Aspect(), nearClip_, farClip_);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
    const Vec4 clip = ViewProjection() * Vec4(world, 1.f);
    // Taken before the perspective divide, so it stays in metres and ViewportToWorldPoint can take
    // it back.
    const float distance = Vec3(ViewMatrix() * Vec4(world, 1.f)).z;
    // Behind the camera the returned z is negative, which tells callers the point is not in view.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return Vec3(clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, distance);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    const Vec3 viewport = WorldToViewportPoint(world);
    const Vec2 size = Vec2(PixelSize());
    return Vec3(viewport.x * size.x, viewport.y * size.y, viewport.z);
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& viewport) const {
    const float tanHalf = std::tan(fieldOfView_ * 0.5f * math::DEG_TO_RAD);
    // At 60 degrees, aspect 1 and z 10, viewport (1, 0.5) gives local (5.77, 0, 10).
    const Vec3 local{(viewport.x * 2.f - 1.f) * tanHalf * Aspect() * viewport.z, (viewport.y * 2.f - 1.f) * tanHalf * viewport.z,
                     viewport.z};
    const Transform& transform = GetTransform();
    return transform.Position() + math::Rotate(transform.Rotation(), local);
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    const Vec2 size = Vec2(PixelSize());
    return ViewportToWorldPoint(Vec3(screen.x / size.x, screen.y / size.y, screen.z));
}

Ray Camera::ViewportPointToRay(const Vec2& viewport) const {
    const Vec3 origin = GetTransform().Position();
    // Depth 1 is an arbitrary choice, since normalising drops the length.
    return Ray{origin, math::Normalize(ViewportToWorldPoint(Vec3(viewport, 1.f)) - origin)};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
    const Vec2 size = Vec2(PixelSize());
    return ViewportPointToRay(screen / size);
}

Camera* Camera::Main(const World& world) {
    Camera* first = nullptr;
    for (Camera* camera : world.FindAll<Camera>()) {
        if (camera->Owner().CompareTag("MainCamera")) return camera;
        // Only a fallback: the search goes on for a tagged camera.
        if (!first) first = camera;
    }
    return first;
}

}  // namespace platform
