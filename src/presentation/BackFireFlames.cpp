#include "presentation/BackFireFlames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/car_kit/CarKitAudio.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/ParticleTextures.h"
#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace {

/// s of popping after a lift, for a voice that crackles not at all and fully.
constexpr float SPELL_SHORTEST = 0.3f;
constexpr float SPELL_LONGEST = 0.9f;
/// Pops a second while a spell lasts, at full crackle.
constexpr float POPS_PER_SECOND = 9.f;
/// Flames in one pop.
constexpr int FLAMES_LEAST = 5;
constexpr int FLAMES_MOST = 9;

std::shared_ptr<platform::Material> FlameMaterial() {
    static const std::shared_ptr<platform::Material> material = [] {
        auto m = platform::Material::Create("ParticleAdditive");
        m->SetName("BackFire");
        m->SetMainTexture(platform::particle_textures::Glow());
        return m;
    }();
    return material;
}

void BuildEffect(platform::SceneObject& root) {
    auto& flame = root.AddComponent<platform::ParticleSystem>();
    platform::ParticleSettings settings;
    settings.playOnStart = false;
    settings.looping = false;
    settings.rateOverTime = 0.f;
    settings.maxParticles = 24;
    // The tongue stays on the pipe however fast the car goes.
    settings.space = platform::ParticleSpace::Local;
    settings.shape = platform::ParticleShape::Cone;
    settings.angle = 12.f;
    settings.radius = 0.025f;
    settings.startLifetime = {0.06f, 0.13f};
    settings.startSpeed = {2.5f, 5.5f};
    settings.startSize = {0.09f, 0.2f};
    settings.startColorA = platform::Color{1.f, 0.92f, 0.7f, 1.f};
    settings.startColorB = platform::Color{1.f, 0.55f, 0.18f, 1.f};
    settings.drag = 6.f;
    // Blue-white at the pipe, orange as it burns, a dull red as it goes out.
    settings.colorOverLife = {{0.f, platform::Color{0.85f, 0.9f, 1.f, 1.f}},
                              {0.3f, platform::Color{1.f, 0.8f, 0.45f, 0.9f}},
                              {1.f, platform::Color{0.8f, 0.2f, 0.05f, 0.f}}};
    settings.sizeOverLife = platform::Curve::Smooth({{0.f, 0.5f}, {0.35f, 1.f}, {1.f, 1.4f}});
    flame.SetSettings(std::move(settings));
    flame.SetMaterial(FlameMaterial());
    flame.SetEnabled(false);
    root.AddComponent<BackFireFlames>();
}

}  // namespace

platform::Template BackFireFlames::MakeTemplate() {
    return platform::Template{"BackFireParticles", &BuildEffect};
}

void BackFireFlames::OnFirstFrame() {
    audio_ = Owner().GetComponentInParent<platform::CarKitAudio>();
    flame_ = Owner().GetComponent<platform::ParticleSystem>();
    // Each exhaust pops on its own beat: a generator of its own, seeded by where it starts.
    const platform::Vec3 at = GetTransform().Position();
    random_.Seed(static_cast<std::uint32_t>(std::lround(at.x * 97.f) * 83'492'791 ^ std::lround(at.z * 97.f) * 2'971'215'073u) ^
                 0xbacf'17e5u);
}

bool BackFireFlames::Shown() const {
    const platform::Renderer* renderer = GetWorld().FindService<platform::Renderer>();
    return renderer && renderer->Stats().cameras > 0;
}

void BackFireFlames::OnFrame() {
    const float dt = GetWorld().GetTime().deltaTime;
    if (dt <= 0.f) return;  // a paused game holds its flames
    // The flame sleeps between pops, so that a car costs nothing for it while it rolls.
    platform::ParticleSystem* flame = flame_.Get();
    if (flame && flame->Enabled() && flame->ParticleCount() == 0) flame->SetEnabled(false);
    const platform::CarKitAudio* audio = audio_.Get();
    if (!audio) return;
    const float load = audio->EngineLoad();
    const float revs = audio->SimulatedEngineRpm() / platform::CarKitAudio::READOUT_FULL_RPM;
    const float crackle = std::clamp(audio->Settings().engine.crackle, 0.f, 1.f);
    if (load > PULLING_LOAD) {
        // Back on the throttle, the mixture burns in the engine again.
        pulled_ = true;
        spell_ = 0.f;
    } else if (pulled_ && load < LIFTED_LOAD) {
        pulled_ = false;
        if (crackle > 0.f && revs > POPPING_REVS) spell_ = SPELL_SHORTEST + (SPELL_LONGEST - SPELL_SHORTEST) * crackle;
    }
    if (spell_ > 0.f) {
        spell_ = std::max(spell_ - dt, 0.f);
        if (Shown() && random_.Value() < POPS_PER_SECOND * crackle * dt) Pop();
    }
}

void BackFireFlames::Pop() {
    const int flames = FLAMES_LEAST + static_cast<int>(random_.Value() * static_cast<float>(FLAMES_MOST - FLAMES_LEAST));
    if (platform::ParticleSystem* flame = flame_.Get()) {
        flame->SetEnabled(true);
        flame->Emit(flames);
    }
}
