// The tyre half of the car visuals: effects through the scene's surface table, the sound
// flags for grass and gravel, and the wheel poses.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "presentation/KALDCarVisuals.h"
#include "vehicle/KALDCarControllInput.h"
#include "vehicle/KALDSimplePhysics.h"
#include "vehicle/KALDSkidmarks.h"
#include "vehicle/KALDWheel.h"

namespace {

constexpr float RAD_TO_DEG = 57.29578f;
constexpr float TRACK_FRICTION = 1.f;  ///< the track's material has at least this dynamic friction

// The lambda takes `unsigned char` because `std::tolower` is undefined for negative values, which
// a plain `char` can hold for non-ASCII letters.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Gives the zero vector for a length of 1e-6 or less, where a division would produce NaN or huge
// values.
platform::Vec3 Unit(const platform::Vec3& v) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : platform::Vec3(0.f);
}

}  // namespace

// Needs `skid` to be set. The index returned by the table is kept in `lastSkid`, so the next call
// continues the same mark until some branch resets it to -1.
void KALDCarVisuals::SkidMark(int wheel, const KALDWheel& tyre, const platform::Vec3& point, const platform::Vec3& normal, float intensity,
                              float width, float now) {
    const platform::Transform& wheelTransform = tyre.GetTransform();
    // A mark is the tyre's full width rolling straight and down to 35% of it sliding sideways.
    const float along = std::abs(glm::dot(Unit(tyre.wheelVelo), wheelTransform.Forward()));
    // A tyre moving at 60 degrees to its heading has `along` 0.5, so a width of 0.275 becomes
    // 0.1375. A standing tyre has a zero direction and gets the 35% floor. The strength passed on
    // can be negative, when `intensity` is below `skidMarkThreshold`.
    lastSkid[wheel] = skid->AddSkidMark(point + wheelTransform.Right() * skidMarkOffset[wheel], normal, intensity - skidMarkThreshold,
                                        lastSkid[wheel], width * std::clamp(along, 0.35f, 1.f));
    lastEmitTime[wheel] = now;
}

bool KALDCarVisuals::LearnTrackMaterial(const platform::PhysicsMaterialPtr& material) {
    KALDSkidmarks& table = *skid;
    // Returns true for ground that teaches nothing: a material already stored, none at all, or one
    // with too little friction. Only the call that stores the material returns false.
    if (table.trackPhysicMaterial.physicsMaterials || !material || material->friction < TRACK_FRICTION) return true;
    table.trackPhysicMaterial.physicsMaterials = material;
    return false;
}

// Handles each wheel in turn: finds its ground, emits track or off-track effects, then poses it.
// `PoseWheel` comes last because it needs to know whether this frame found the tyre skidding.
void KALDCarVisuals::TireEffects() {
    KALDCarControllInput& hub = *carController;
    // Both flags are lowered on each pass and raised again by `Grass` and `Powder`, so a car that
    // leaves the grass falls silent without further code.
    hub.grassSound = false;
    hub.gravelSound = false;
    const platform::Time& time = GetWorld().GetTime();
    const auto now = static_cast<float>(time.time);
    for (std::size_t index = 0; index < wheels.size() && index < lastSkid.size(); ++index) {
        const int i = static_cast<int>(index);
        KALDWheel* tyre = wheels[index].Get();
        if (!tyre) continue;
        bool skidding = false;
        // Zero compression counts as a wheel off the ground. Closing the mark here keeps the next
        // one from being joined to it across a jump.
        if (!skid || tyre->compression == 0.f) {
            lastSkid[index] = -1;
            PoseWheel(i, *tyre, skidding);
            continue;
        }
        // An open mark measures the time since its last section. Without one, `lastEmitTime` may
        // be long past and would push `offset` far from the tyre, so the frame time is used
        // instead.
        const float dt = lastSkid[index] == -1 ? time.deltaTime : now - lastEmitTime[index];
        const platform::Vec3 offset = tyre->wheelVelo * dt * skidmarkOffsetMultiplier;
        const KALDWheel::GroundHit ground = tyre->oldSuspension ? tyre->GetHit() : tyre->GetRayHit();
        const platform::Collider* collider = ground.collider.Get();
        const float width = WheelWidth(*tyre);
        // Without a collider the effects are skipped and an open mark stays open, but the wheel is
        // still posed below.
        if (collider) {
            KALDSkidmarks& table = *skid;
            const platform::PhysicsMaterialPtr& material = collider->Material();
            const platform::Vec3& p = ground.point;
            const platform::Vec3& n = ground.normal;
            const platform::Transform& wheelTransform = tyre->GetTransform();
            const platform::SceneObject* model = tyre->model.Get();
            const platform::Transform& shape = model ? model->GetTransform() : wheelTransform;
            // Ground with a material is track from a friction of 1 upwards. Ground without one is
            // track only if the table's default entry says so.
            const bool track =
                (!material && table.defaulNoPhysicMaterial.useTrackParticles) || (material && material->friction >= TRACK_FRICTION);
            if (track) {
                // Learning the material ends the pass, so this wheel and those after it are not
                // posed in this frame. The next pass finds the material stored and carries on.
                if (!LearnTrackMaterial(material)) return;
                // With the default threshold of 0.5, a slip speed of 10 gives 0.7 - 0.5 = 0.2.
                // Below about 7.14 the result is not positive and the mark is closed.
                const float intensity = std::abs(tyre->slipVelo) * 0.07f - skidEffectsThreshold;
                if (intensity > 0.f) {
                    // An open mark gets a new section only after more than one physics step, which
                    // limits how densely sections are laid at high frame rates.
                    if (dt > platform::Time::PHYSICS_STEP) SkidMark(index, *tyre, p + offset, n, intensity, width, now);
                    const bool legacy = useLegacyParticle[0];
                    if (std::abs(tyre->slipRatio / tyre->maxSlip) > 0.8f) {
                        OnSkiddingEvent.Raise();
                        const platform::Vec3 q = shape.Position() - shape.Up() * tyre->radius + shape.Right() * RandomAcross(width);
                        if (!legacy) {
                            platform::ParticleSystem* smoke = index < tireSmoke.size() ? tireSmoke[index].Get() : nullptr;
                            // This only starts the smoke; `PoseWheel` stops it. Requiring positive
                            // drive torque keeps a tyre that is locked under braking from starting
                            // it.
                            if (smoke && !smoke->IsPlaying() && tyre->driveTorque > 0.f && hub.CarSpeed() <= TIRE_SMOKE_MAX_SPEED)
                                smoke->Play();
                        }
                        lastSmoke[index] = table.addSmoke(q, n, intensity - skidSmokeThreshold, tyre->wheelVelo, tyre->slipVelo,
                                                          lastSmoke[index], lastEmitTimeSmoke[index], tyre->radius, true, !legacy);
                        skidding = true;
                    } else {
                        OnStopSkiddingEvent.Raise();
                    }
                    // Continues from the position the call above may just have stored. Both calls
                    // must see the same earlier emit time, so the stamp is updated only after this
                    // one.
                    lastSmoke[index] =
                        table.addSmoke(p + shape.Right() * RandomAcross(width), n, intensity - skidSmokeThreshold, tyre->wheelVelo,
                                       tyre->slipVelo, lastSmoke[index], lastEmitTimeSmoke[index], tyre->radius, false, !legacy);
                    lastEmitTimeSmoke[index] = now;
                } else {
                    lastSkid[index] = -1;
                    OnStopSkiddingEvent.Raise();
                }
            } else {
                OnStopSkiddingEvent.Raise();
                lastSkid[index] = -1;
                OtherGround(i, *tyre, p, n, width, material);
            }
        }
        PoseWheel(i, *tyre, skidding);
    }
}

// Emits for ground that is not track, choosing by the wheel's `materialIndex`. `Grass` and
// `Powder` also raise the hub's sound flags, so an early return here means no sound from this
// wheel.
void KALDCarVisuals::OtherGround(int wheel, KALDWheel& tyre, const platform::Vec3& point, const platform::Vec3& normal, float width,
                                 const platform::PhysicsMaterialPtr& material) {
    const auto index = static_cast<std::size_t>(wheel);
    const float spin = std::abs(tyre.angularVelocity);
    // A tyre that hardly turns throws nothing up. The stamp of -1 replaces the old emit time,
    // which the next emission would otherwise be given.
    if (spin <= 0.1f) {
        lastEmitTimeOthers[index] = -1.f;
        return;
    }
    // Below a spin of 10 only the spin counts: 5 gives 0.05. From there the stronger of spin and
    // slip wins, so a spin of 50 with a slip speed of 10 gives max(0.5, 0.7) = 0.7, capped at 1.
    const float intensity = spin < 10.f ? spin * 0.01f : std::clamp(std::max(spin * 0.01f, std::abs(tyre.slipVelo) * 0.07f), 0.f, 1.f);
    const platform::SceneObject* model = tyre.model.Get();
    const platform::Transform& shape = model ? model->GetTransform() : tyre.GetTransform();
    const platform::Vec3 at = point + tyre.GetTransform().Right() * skidMarkOffset[index] + shape.Right() * RandomAcross(width);
    KALDSkidmarks& table = *skid;
    switch (tyre.materialIndex) {
        case -2:
            Grass(wheel, tyre, at, normal, intensity);
            break;
        case -3:
            Powder(wheel, tyre, at, normal, intensity);
            break;
        case -4:
            Grass(wheel, tyre, at, normal, intensity);
            Powder(wheel, tyre, at, normal, intensity);
            break;
        // Ground with a material emits nothing in this case; it only offers that material to the
        // table. Ground without one emits whatever the default entry allows, possibly both kinds.
        case -5:
            if (!material) {
                if (table.defaulNoPhysicMaterial.useGrassParticles) Grass(wheel, tyre, at, normal, intensity);
                if (table.defaulNoPhysicMaterial.useSandParticles) Powder(wheel, tyre, at, normal, intensity);
                break;
            }
            {
                // Off-track ground teaches the table its sets by the material's name.
                const std::string name = Lower(material->name);
                const bool grass = name.find("grass") != std::string::npos;
                const bool sand = name.find("sand") != std::string::npos;
                // A slot is filled once and then kept. A name with both words, such as
                // "GrassSand", can only fill the combined slot and never falls through to the
                // single ones, even when the combined slot is taken.
                if (!table.grassSandPhysicMaterial.physicsMaterials && grass && sand)
                    table.grassSandPhysicMaterial.physicsMaterials = material;
                else if (!table.grassPhysicMaterial.physicsMaterials && grass && !sand)
                    table.grassPhysicMaterial.physicsMaterials = material;
                if (!table.sandPhysicMaterial.physicsMaterials && sand && !grass) table.sandPhysicMaterial.physicsMaterials = material;
            }
            break;
        default:
            break;
    }
    // Stamped after the emitters, because they receive the previous time as an argument.
    lastEmitTimeOthers[index] = static_cast<float>(GetWorld().GetTime().time);
}

// Needs `skid` to be set. The sound flag goes up before the table is asked, so the sound does not
// depend on whether particles come out.
void KALDCarVisuals::Grass(int wheel, KALDWheel& tyre, const platform::Vec3& point, const platform::Vec3& normal, float intensity) {
    const auto index = static_cast<std::size_t>(wheel);
    carController->grassSound = true;
    lastGrass[index] = skid->addGrass(point, normal, intensity, tyre.wheelVelo, tyre.GetTransform(), lastGrass[index],
                                      lastEmitTimeOthers[index], !useLegacyParticle[1]);
}

// Keeps its own last position, apart from that of `Grass`, so mixed ground can run both in one
// pass. They share `lastEmitTimeOthers`, which the caller updates once both are done.
void KALDCarVisuals::Powder(int wheel, KALDWheel& tyre, const platform::Vec3& point, const platform::Vec3& normal, float intensity) {
    const auto index = static_cast<std::size_t>(wheel);
    carController->gravelSound = true;
    lastPowder[index] = skid->addPowder(point, normal, intensity, tyre.wheelVelo, tyre.GetTransform(), lastPowder[index],
                                        lastEmitTimeOthers[index], !useLegacyParticle[2]);
}

// Places the tyre model by its suspension type, then lets the calliper follow. Also called for
// wheels in the air, so it must not rely on ground contact.
void KALDCarVisuals::PoseWheel(int wheel, KALDWheel& tyre, bool skidding) {
    const auto index = static_cast<std::size_t>(wheel);
    platform::SceneObject* model = tyre.model.Get();
    // Stays zero for a wheel without a model, which puts its calliper at the local origin.
    platform::Vec3 modelPosition(0.f);
    const float camber = tyre.isLeft ? tyre.CamberAngle : -tyre.CamberAngle;
    if (model) {
        platform::Transform& shape = model->GetTransform();
        platform::ParticleSystem* smoke = useTireSmoke && index < tireSmoke.size() ? tireSmoke[index].Get() : nullptr;
        if (smoke) {
            platform::Transform& emitter = smoke->GetTransform();
            const platform::Vec3 position = emitter.LocalPosition();
            // The emitter is a sibling of the tyre model, so the suspension height has to be
            // copied over. Its sideways place from the set-up is kept.
            emitter.SetLocalPosition({position.x, shape.LocalPosition().y, position.z});
            // The emitter spins with the tyre.
            const platform::Vec3 angles = emitter.LocalEulerAngles();
            // A fixed 4 degrees per frame, whatever the speed: only the sign of the spin counts,
            // and a standing tyre adds nothing.
            const float spin = (tyre.isLeft ? -4.f : 4.f) * (tyre.angularVelocity > 0.f ? 1.f : tyre.angularVelocity < 0.f ? -1.f : 0.f);
            emitter.SetLocalEulerAngles({0.f, angles.y, angles.z + spin});
            // Uses the same speed limit as the start in `TireEffects`. Since the limit is
            // inclusive there and exclusive here, smoke started in this frame is not stopped at
            // once.
            if ((!skidding || carController->CarSpeed() > TIRE_SMOKE_MAX_SPEED) && smoke->IsPlaying()) smoke->Stop();
        }
        shape.SetLocalEulerAngles({tyre.rotation * RAD_TO_DEG, tyre.maxSteeringAngle * tyre.steering, 0.f});
        platform::Transform& wheelTransform = tyre.GetTransform();
        switch (tyre.suspensionType) {
            case KALDWheel::SuspensionType::Old: {
                // The share of the gap closed in this frame: 0.35 at 0.01 s, and the whole gap
                // from about 0.029 s. The clamp prevents an overshoot on long frames.
                const float fraction = std::clamp(GetWorld().GetTime().deltaTime * 35.f, 0.f, 1.f);
                // Full compression aims at height 0 and none at the whole travel below it. With a
                // travel of 0.2 and a compression of 0.5 the target is -0.1.
                const float height =
                    platform::math::Lerp(shape.LocalPosition().y, (tyre.compression - 1.f) * tyre.suspensionTravel, fraction);
                shape.SetLocalPosition({0.f, height, 0.f});
                // This type tilts a separate camber transform, while the other types turn the
                // wheel's own transform.
                tyre.GetCamberTransform().SetLocalEulerAngles({tyre.tireAngles.x, tyre.tireAngles.y, camber + tyre.tireAngles.z});
                break;
            }
            case KALDWheel::SuspensionType::Basic: {
                const platform::Vec3 hub = tyre.basicSuspension.GetWheelPosition(tyre.compression, tyre.suspensionTravel);
                shape.SetLocalPosition({0.f, hub.y - tyre.wheelLocalPosition.y - tyre.suspensionTravel, 0.f});
                wheelTransform.SetLocalEulerAngles({tyre.tireAngles.x, tyre.tireAngles.y, camber + tyre.tireAngles.z});
                break;
            }
            case KALDWheel::SuspensionType::MacPherson:
            case KALDWheel::SuspensionType::Double_Whishbone: {
                // Resets the rotation before the mount's rotation is multiplied on below. Without
                // this the mount would add up frame after frame.
                wheelTransform.SetLocalEulerAngles({0.f, 0.f, camber});
                const bool strut = tyre.suspensionType == KALDWheel::SuspensionType::MacPherson;
                const platform::Vec3 hub = strut ? tyre.macPhersonSuspension.GetWheelPosition(tyre.compression, tyre.suspensionTravel,
                                                                                              tyre.wheelLocalPosition, tyre.isLeft)
                                                 : tyre.wishBoneSuspension.GetWheelPosition(tyre.compression, tyre.wheelLocalPosition,
                                                                                            tyre.suspensionTravel, tyre.isLeft);
                // Only x and z are taken relative to the wheel's mounting point; the height is
                // used as the suspension returns it.
                shape.SetLocalPosition({hub.x - tyre.wheelLocalPosition.x, hub.y, hub.z - tyre.wheelLocalPosition.z});
                const platform::Quat mount = strut ? tyre.macPhersonSuspension.mountrot : tyre.wishBoneSuspension.mountrot;
                wheelTransform.SetLocalRotation(wheelTransform.LocalRotation() * mount);
                break;
            }
        }
        modelPosition = shape.LocalPosition();
    }
    if (platform::SceneObject* calliper = tyre.modelCalliper.Get()) {
        platform::Transform& transform = calliper->GetTransform();
        transform.SetLocalPosition(modelPosition);
        // The calliper steers and leans with the wheel but keeps its own x angle, so it does not
        // roll with the tyre.
        transform.SetLocalEulerAngles({transform.LocalEulerAngles().x, tyre.maxSteeringAngle * tyre.steering, camber});
    }
}

// The variant for cars driven by `KALDSimplePhysics`: one slip value, ground contact and material
// stand for the whole car, so the wheels differ only in place, width and their own spin.
void KALDCarVisuals::TireEffectsSimple() {
    KALDCarControllInput& hub = *carController;
    hub.grassSound = false;
    hub.gravelSound = false;
    const KALDSimplePhysics* body = simplePhysics.Get();
    // Without that component the pass ends with both sound flags down and the wheels left as they
    // were.
    if (!body) return;
    const platform::Time& time = GetWorld().GetTime();
    const auto now = static_cast<float>(time.time);
    const platform::Rigidbody* rigidbody = body->body.Get();
    const platform::Vec3 bodyVelocity = rigidbody ? rigidbody->Velocity() : platform::Vec3(0.f);
    for (std::size_t index = 0; index < wheels.size() && index < lastSkid.size(); ++index) {
        KALDWheel* tyre = wheels[index].Get();
        if (!tyre) continue;
        const platform::Transform& wheelTransform = tyre->GetTransform();
        const platform::PhysicsMaterialPtr& material = body->contactMaterial;
        // Ground without a material brings no effects here; the table's default entry is not
        // consulted.
        if (skid && body->onGround && material) {
            KALDSkidmarks& table = *skid;
            const float dt = now - lastEmitTime[index];
            // There is no hit per wheel, so the contact point is taken one radius below the
            // wheel's centre, and the car's own up direction serves as the ground normal.
            const platform::Vec3 p = wheelTransform.Position() - wheelTransform.Up() * tyre->radius;
            const platform::Vec3 n = GetTransform().Up();
            const platform::Vec3 offset = tyre->wheelVelo * dt * skidmarkOffsetMultiplier;
            const float width = WheelWidth(*tyre);
            // The mean of both slips, held to 0..20. Slips of 3 and 1 give 2, and with the default
            // threshold an intensity of 1.5 on track.
            const float slip = std::clamp((body->longSlip + body->lateralSlip) * 0.5f, 0.f, 20.f);
            const platform::SceneObject* model = tyre->model.Get();
            const platform::Transform& shape = model ? model->GetTransform() : wheelTransform;
            if (material->friction >= TRACK_FRICTION) {
                if (!LearnTrackMaterial(material)) return;
                const float intensity = slip - skidEffectsThreshold;
                if (intensity > 0.f) {
                    if (dt > platform::Time::PHYSICS_STEP) SkidMark(index, *tyre, p + offset, n, intensity, width, now);
                    const bool legacy = useLegacyParticle[0];
                    if (slip > 0.f) {
                        const platform::Vec3 q = shape.Position() - shape.Up() * tyre->radius + shape.Right() * RandomAcross(width);
                        lastSmoke[index] = table.addSmoke(q, n, intensity - skidSmokeThreshold, bodyVelocity, tyre->slipVelo,
                                                          lastSmoke[index], lastEmitTimeSmoke[index], tyre->radius, true, !legacy);
                    }
                    lastSmoke[index] = table.addSmoke(p, n, intensity - skidSmokeThreshold, bodyVelocity, tyre->slipVelo, lastSmoke[index],
                                                      lastEmitTimeSmoke[index], tyre->radius, false, !legacy);
                    lastEmitTimeSmoke[index] = now;
                } else {
                    lastSkid[index] = -1;
                }
            } else if (std::abs(tyre->angularVelocity) > 0.1f) {
                lastSkid[index] = -1;
                // Zero at a slip of 0.7 and growing to either side: a slip of 0 gives 0.7 and a
                // slip of 2 gives 1.3.
                const float intensity = std::abs(slip - 0.7f);
                const platform::Vec3 at = p + wheelTransform.Right() * skidMarkOffset[index] + shape.Right() * RandomAcross(width);
                const int wheel = static_cast<int>(index);
                // Compares with the materials stored in the table, not by name, so ground whose
                // material is in none of the three slots emits nothing.
                if (material == table.grassPhysicMaterial.physicsMaterials) {
                    Grass(wheel, *tyre, at, n, intensity);
                } else if (material == table.sandPhysicMaterial.physicsMaterials) {
                    Powder(wheel, *tyre, at, n, intensity);
                } else if (material == table.grassSandPhysicMaterial.physicsMaterials) {
                    Grass(wheel, *tyre, at, n, intensity);
                    Powder(wheel, *tyre, at, n, intensity);
                }
                lastEmitTimeOthers[index] = now;
            } else {
                lastSkid[index] = -1;
                lastEmitTimeOthers[index] = -1.f;
            }
        }
        // Runs in the air as well. Roll and steering come from the body, so all tyres turn alike,
        // apart from each one's own steering limit.
        if (platform::SceneObject* model = tyre->model.Get())
            model->GetTransform().SetLocalEulerAngles({body->rotation * RAD_TO_DEG, tyre->maxSteeringAngle * body->steering, 0.f});
        if (platform::SceneObject* calliper = tyre->modelCalliper.Get()) {
            platform::Transform& transform = calliper->GetTransform();
            // At 0.02 s the calliper closes 0.4 of the gap to its target, which is 0 on the ground
            // and the full travel below it in the air.
            const float fraction = std::clamp(time.deltaTime * 20.f, 0.f, 1.f);
            const float target = (body->onGround ? 0.f : -1.f) * tyre->suspensionTravel;
            transform.SetLocalPosition({0.f, platform::math::Lerp(transform.LocalPosition().y, target, fraction), 0.f});
            transform.SetLocalEulerAngles({0.f, tyre->maxSteeringAngle * body->steering, 0.f});
        }
    }
}
