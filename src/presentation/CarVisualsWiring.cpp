/*
 * Adds the visual components to a car and connects them to the parts found below its root. The
 * input hub, kit and box collider are looked up once, so they must already be on the root when
 * this runs.
 */
#include "platform/car_kit/CarKit.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "presentation/CarVisuals.h"
#include "presentation/DirtScript.h"
#include "presentation/KALDCarVisuals.h"
#include "vehicle/KALDCarControllInput.h"

void CarVisuals::AddToCar(platform::SceneObject& root) {
    auto& lights = root.AddComponent<KALDCarVisuals>();
    if (auto* hub = root.GetComponent<KALDCarControllInput>()) {
        // Hub and lights point at each other, so both links are set together.
        hub->carVisuals = &lights;
        lights.carController = hub;
    }
    if (const platform::SceneObject* brakeLights = root.FindDescendant("BrakeLights"))
        for (platform::MeshRenderer* lamp : brakeLights->GetComponentsInChildren<platform::MeshRenderer>(true))
            lights.brakeLightsTransform.emplace_back(&lamp->Owner());

    auto& looks = root.AddComponent<CarVisuals>();
    // The order matters: SetSkin clones its material from the first renderer collected here.
    if (const platform::SceneObject* body = root.FindDescendant("Body"))
        for (platform::MeshRenderer* renderer : body->GetComponentsInChildren<platform::MeshRenderer>(true))
            looks.MeshRenderers.emplace_back(renderer);
    looks.InteriorParentGo = root.FindDescendant("Interior");
    looks.WindowsParentGo = root.FindDescendant("Windows");
    looks.BodyRotationParent = root.FindDescendant("BodyTilt");
    looks.VehicleControllerRef = root.GetComponent<platform::CarKit>();

    // The dirt maps hits over the car's own body box; a collider of its own would change how
    // the car drives.
    auto& dirt = root.AddComponent<DirtScript>();
    // If this stays empty, AddDecal returns early and particle hits leave no dirt.
    dirt.ColliderComponent = root.GetComponent<platform::BoxCollider>();
}
