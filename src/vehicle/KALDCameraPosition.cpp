/*
 * Moves a chase mount in world space each late frame and leaves its rotation alone.
 */
#include "vehicle/KALDCameraPosition.h"

#include <cmath>
#include <limits>

#include "platform/scene/SceneObject.h"

void KALDCameraPosition::OnFirstFrame() {
    platform::SceneObject* root = Owner().Root();
    rootObject_ = platform::Handle<platform::SceneObject>(root);
    root_ = &root->GetTransform();
    // Cached because OnLateFrame rewrites the position: on a pitched car the local y changes, and
    // reading it back would make the height drift.
    localHeight_ = GetTransform().LocalPosition().y;
}

void KALDCameraPosition::OnLateFrame() {
    // The handle is tested before `root_` is used, as that bare pointer dangles once the root is
    // destroyed.
    if (!rootObject_ || std::abs(distance) <= std::numeric_limits<float>::epsilon()) return;
    const platform::Vec3 base = root_->Position();
    GetTransform().SetPosition({base.x, base.y + localHeight_, base.z});
}
