/*
 * Collects dirt on a car and passes it to the car's skin and, if the setting allows, to the
 * screen. Particle hits are throttled, mapped to a place on the collider and added to the left or
 * right channel, while a timed routine raises the overall channel. Both ways meet in AddDirt,
 * which keeps the running totals and pushes them to the visuals chosen on the first frame.
 */
#include "presentation/DirtScript.h"

#include <algorithm>

#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/ComponentHelpers.h"
#include "online/AIAPI.h"
#include "online/PlayerAPI.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/routines/Routine.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "presentation/CarVisuals.h"
#include "ui/shell/UIManager.h"

using VOQ::Util::Helpers::ComponentHelpers;

namespace {

// Without a preferences manager the answer is the default of a freshly made PlayerPreferences.
bool ScreenDirtSetting() {
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    return preferences ? preferences->Prefs.Settings.IsScreenDirtOn : PlayerPreferences{}.Settings.IsScreenDirtOn;
}

/// 0..9 from the application's generator; a generator of the dirt's own when there is none.
int RandomTenth() {
    if (ApplicationManager* application = ApplicationManager::Instance()) return application->GetNextRandom(0, 10);
    static platform::Random own;
    return own.Range(0, 10);
}

}  // namespace

DirtScript::DirtScript() = default;
DirtScript::~DirtScript() = default;

void DirtScript::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, ColliderComponent);
}

void DirtScript::OnFirstFrame() {
    // A rival takes its visuals from its own component and leaves here, so it neither reads the
    // screen setting nor starts the dirtying routine; its dirt comes from particle hits.
    if (AIAPI* rival = Owner().GetComponent<AIAPI>()) {
        _carVisuals = rival->AICarVisuals;
        return;
    }
    const PlayerAPI* player = Owner().GetComponent<PlayerAPI>();
    // A car with neither a rival nor a player component falls back to the CarVisuals on its own
    // object.
    _carVisuals = player ? player->PlayerCarVisuals : platform::Handle<CarVisuals>(Owner().GetComponent<CarVisuals>());
    _isScreenDirtOn = ScreenDirtSetting();
    // Set before the routine is started, since the routine waits for this long between its steps.
    _dirtyStepTime = PLAYER_DIRTY_STEP_TIME;
    if (_isScreenDirtOn) GetWorld().GetScheduler().Run(*this, DirtyOverTime());
}

void DirtScript::OnLateFrame() {
    // Counts down despite its name: it holds the seconds left until the next collision is
    // accepted.
    if (_elapsedTimeSinceLastParticleCollision > 0.f) _elapsedTimeSinceLastParticleCollision -= GetWorld().GetTime().deltaTime;
}

void DirtScript::OnParticleCollision(platform::SceneObject& other) {
    // Particle collisions can arrive in quick succession; those within the waiting time are
    // dropped whole, which limits how fast dirt builds up.
    if (_elapsedTimeSinceLastParticleCollision > 0.f) return;
    _elapsedTimeSinceLastParticleCollision = MIN_TIME_BETWEEN_PARTICLE_COLLISIONS;
    _collisionEvents.clear();
    const platform::ParticleSystem* thrower = other.GetComponent<platform::ParticleSystem>();
    if (!thrower) return;
    thrower->GetCollisionEvents(Owner(), _collisionEvents);
    // The waiting time applies to the batch, not to single hits: every contact reported for this
    // collision leaves its own decal.
    for (const platform::ParticleCollisionEvent& hit : _collisionEvents) AddDecal(hit.intersection);
}

void DirtScript::AddDecal(const platform::Vec3& point) {
    const platform::Collider* volume = ColliderComponent.Get();
    if (!volume) return;
    // A box maps the hit in its own axes, so the car's left is its left whichever way it
    // faces; another shape maps over its world box.
    platform::Vec3 at = point, low, high;
    if (const auto* box = dynamic_cast<const platform::BoxCollider*>(volume)) {
        at = box->GetTransform().InverseTransformPoint(point);
        low = box->Center() - box->Size() * 0.5f;
        high = box->Center() + box->Size() * 0.5f;
    } else {
        const platform::ColliderBounds bounds = volume->Bounds();
        low = bounds.min;
        high = bounds.max;
    }
    // Gives the hit's place across the volume as 0 to 1, with points outside clamped to the edge.
    // In a box from -1 to 1, a hit at 0.5 gives 0.75 and so dirties the right side.
    float x = std::clamp(platform::math::InverseLerp(low.x, high.x, at.x), 0.f, 1.f);
    // The bounds are swapped on purpose of direction: 0 is the top of the volume and 1 the bottom.
    const float y = std::clamp(platform::math::InverseLerp(high.y, low.y, at.y), 0.f, 1.f);
    // A hit on an edge lands a little inside, so edge hits do not pile up on one line.
    if (x == 0.f)
        x += static_cast<float>(RandomTenth()) / 10.f;
    else if (x == 1.f)
        x = 1.f - static_cast<float>(RandomTenth()) / 10.f;
    if (x <= 0.5f)
        AddDirt(DIRT_PER_HIT, 0.f, 0.f);
    else
        AddDirt(0.f, DIRT_PER_HIT, 0.f);
    if (_isScreenDirtOn)
        if (UIManager* shell = UIManager::Instance()) shell->AddScreenDirt(platform::Vec3(x, y, 0.f));
}

void DirtScript::AddDirt(float red, float green, float blue) {
    // The totals live here rather than in the material, so each push sends all three channels and
    // a change to one keeps the others. Clamping stops a channel at 1 however many hits follow.
    if (red != 0.f) _dirtOnScreenValues.x = std::clamp(_dirtOnScreenValues.x + red, 0.f, 1.f);
    if (green != 0.f) _dirtOnScreenValues.y = std::clamp(_dirtOnScreenValues.y + green, 0.f, 1.f);
    if (blue != 0.f) _dirtOnScreenValues.z = std::clamp(_dirtOnScreenValues.z + blue, 0.f, 1.f);
    if (CarVisuals* visuals = _carVisuals.Get()) visuals->SetDirtOnCar(_dirtOnScreenValues);
}

void DirtScript::CleanScreen() {
    if (UIManager* shell = UIManager::Instance()) shell->CleanScreenDirt();
}

platform::Routine DirtScript::DirtyOverTime() {
    while (_elapsedDirtyingTime < MAX_DIRTYING_TIME) {
        _elapsedDirtyingTime += GetWorld().GetTime().deltaTime;
        // Uses only the third channel, so this dirt builds up evenly and leaves the left and right
        // totals to the particle hits.
        AddDirt(0.f, 0.f, DIRT_PER_HIT);
        co_await platform::Seconds(_dirtyStepTime);
    }
}
