#pragma once

#include "platform/base/Object.h"
#include "platform/math/Random.h"
#include "platform/scene/Component.h"

namespace platform {
class CarKitAudio;
class ParticleSystem;
class SceneObject;
struct Template;
}  // namespace platform

/// The exhaust's backfire: a lift off the throttle at high revs opens a short spell in
/// which the header pops a few times, each pop a tongue of flame from the pipe. It sits
/// on the effect object that the car visuals copy to every exhaust marker, reads the
/// engine as the car's sound hears it (so the flames come with the crackle of the note)
/// and touches nothing but its own flame. The lamp that the car visuals give the effect
/// stays dark: a flash would take one of the few light slots of every draw nearby, and
/// the floodlights' pools would flicker with it.
///
/// The spells are reckoned on every car, which costs a few comparisons; the flames are
/// only made while a camera draws, and the flame's system sleeps between pops.
class BackFireFlames : public platform::Component {
public:
    /// The resource that the car visuals copy to each exhaust.
    static constexpr const char* RESOURCE = "Efectos/BackFireParticles";
    /// The effect: this component and a flame system along the object's forward.
    static platform::Template MakeTemplate();

    /// Load above which, and then below which, the throttle counts as lifted.
    static constexpr float PULLING_LOAD = 0.5f;
    static constexpr float LIFTED_LOAD = 0.2f;
    /// Share of the limiter's rpm from which a lift pops.
    static constexpr float POPPING_REVS = 0.6f;

    /// s left of the current spell of pops; 0 when none.
    float SpellLeft() const { return spell_; }
    /// One pop now: a tongue of flame.
    void Pop();

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    /// Whether any camera drew the last frame.
    bool Shown() const;

    platform::Handle<platform::CarKitAudio> audio_;
    platform::Handle<platform::ParticleSystem> flame_;
    platform::Random random_;
    bool pulled_ = false;  ///< the throttle was open since the last lift
    float spell_ = 0.f;
};
