/*
 * Dresses a car through one shared skin material and leans its body with the throttle. SetSkin
 * creates that material and puts it on the body renderers; dirt values, outline width and shader
 * changes are then written to the same material, so they show on the whole body at once. The
 * outline look and its restoration are a pair guarded by a flag. The body tilt is separate and
 * advances one step per call from two timers.
 */
#include "presentation/CarVisuals.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/ApplicationManager.h"
#include "platform/car_kit/CarKit.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace {

/// The normalised straight blend of two rotations, taking the shorter way round.
platform::Quat BlendRotation(const platform::Quat& from, platform::Quat to, float t) {
    // A quaternion and its negative are the same rotation, but a negative dot product means the
    // blend would go the long way round, so one end is flipped.
    if (glm::dot(from, to) < 0.f) to = -to;
    return glm::normalize(from * (1.f - t) + to * t);
}

std::shared_ptr<platform::Shader> DirtShader() {
    const ApplicationManager* application = ApplicationManager::Instance();
    return application ? application->VOQDirtShader : nullptr;
}

std::shared_ptr<platform::Shader> OutlineShader() {
    const ApplicationManager* application = ApplicationManager::Instance();
    return application ? application->OutlineShader : nullptr;
}

}  // namespace

void CarVisuals::SetSkin(std::shared_ptr<platform::Texture> skin) {
    skin_ = std::move(skin);
    // Only a successful clone ends this branch: if the first renderer or its material is missing,
    // the next call tries again. Cloning keeps the livery and dirt off other users of the source
    // material.
    if (!_carSkinMaterial) {
        platform::MeshRenderer* first = MeshRenderers.empty() ? nullptr : MeshRenderers.front().Get();
        const std::shared_ptr<platform::Material> base = first ? first->SharedMaterial() : nullptr;
        if (!base) return;
        _carSkinMaterial = base->Clone();
        // Without the content's dirt shader the copy keeps its own, so the livery still shows.
        if (auto shader = DirtShader()) _carSkinMaterial->SetShader(std::move(shader));
        _carSkinMaterial->SetName(fmt::format("{0}_Preset", Owner().Name()));
    }
    // Runs on every call, so renderers added to the list since the last skin get the material too.
    for (const auto& renderer : MeshRenderers)
        if (platform::MeshRenderer* body = renderer.Get()) body->SetSharedMaterial(_carSkinMaterial);
    _carSkinMaterial->SetMainTexture(skin_);
}

void CarVisuals::SetDirtOnCar(const platform::Vec3& dirtValues) {
    if (!_carSkinMaterial) return;
    _carSkinMaterial->SetFloat(RED_VALUE, dirtValues.x);
    _carSkinMaterial->SetFloat(GREEN_VALUE, dirtValues.y);
    _carSkinMaterial->SetFloat(BLUE_VALUE, dirtValues.z);
}

void CarVisuals::SetOutlineShader() {
    // Repeated calls stop here, so the groups and the shader are touched only on a real change of
    // look.
    if (_isOnOutlineShader) return;
    _isOnOutlineShader = true;
    if (platform::SceneObject* interior = InteriorParentGo.Get()) interior->SetActive(false);
    if (platform::SceneObject* windows = WindowsParentGo.Get()) windows->SetActive(false);
    if (!_carSkinMaterial) return;
    if (auto shader = OutlineShader()) _carSkinMaterial->SetShader(std::move(shader));
    _carSkinMaterial->SetFloat(OUTLINE_WIDTH, OUTLINE_WIDTH_VALUE);
}

void CarVisuals::RestoreShaders() {
    if (!_isOnOutlineShader) return;
    _isOnOutlineShader = false;
    if (platform::SceneObject* interior = InteriorParentGo.Get()) interior->SetActive(true);
    if (platform::SceneObject* windows = WindowsParentGo.Get()) windows->SetActive(true);
    if (!_carSkinMaterial) return;
    if (auto shader = DirtShader()) _carSkinMaterial->SetShader(std::move(shader));
}

void CarVisuals::AnimateCarBody() {
    platform::SceneObject* body = BodyRotationParent.Get();
    if (!body) return;
    platform::Transform& tilt = body->GetTransform();
    const float throttle = VehicleControllerRef ? VehicleControllerRef->Throttle() : 0.f;
    const float dt = GetWorld().GetTime().deltaTime;
    if (throttle > 0.f) {
        _elapsedTimeRestoringRotation = 0.f;
        _elapsedTimeAnimatingRotation += dt;
        // The blend share grows with time but is capped by the throttle. With throttle 0.5 and
        // 0.75 s to full tilt, it is 0.4 after 0.3 s and stays at 0.5 from 0.375 s on.
        const float amount = std::min(throttle, _elapsedTimeAnimatingRotation / MaxTimeToAnimateRotation);
        if (!_hasFullTilt || _fullTiltAngles != MaxRotation) {
            _fullTilt = platform::math::Euler(MaxRotation);
            _fullTiltAngles = MaxRotation;
            _hasFullTilt = true;
        }
        // Blends from the current rotation, not from rest, so each call closes that share of the
        // remaining gap and the tilt eases in.
        tilt.SetLocalRotation(BlendRotation(tilt.LocalRotation(), _fullTilt, std::clamp(amount, 0.f, 1.f)));
    } else if (_elapsedTimeRestoringRotation < MaxTimeToRestoreRotation) {
        _elapsedTimeAnimatingRotation = 0.f;
        _elapsedTimeRestoringRotation += dt;
        const float amount = _elapsedTimeRestoringRotation / MaxTimeToRestoreRotation;
        tilt.SetLocalRotation(BlendRotation(tilt.LocalRotation(), platform::Quat(1.f, 0.f, 0.f, 0.f), std::clamp(amount, 0.f, 1.f)));
    }
}
