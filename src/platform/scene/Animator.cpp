/*
 * Keeps one playing entry per layer, an index into the states plus a normalised time, and turns it
 * into local poses. Play sets entries and OnFrame moves their times on; both end in Evaluate,
 * which samples the tracks and writes the transforms. States are replaced or appended but never
 * removed or reordered, which keeps the stored indices valid.
 */
#include "platform/scene/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

AnimationKey AnimationTrack::Sample(float t) const {
    if (keys.empty()) return {};
    if (!(t > keys.front().time)) return keys.front();  // NaN too
    if (t >= keys.back().time) return keys.back();
    // Here t lies strictly between the first and last key times, so both neighbours exist. With
    // keys at 0.2 and 0.6, a t of 0.3 gives f = 0.25. Where two keys share a time, the later one
    // counts from that time on, which makes a jump.
    const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float value, const AnimationKey& key) { return value < key.time; });
    const AnimationKey& b = *next;
    const AnimationKey& a = *(next - 1);
    const float span = b.time - a.time;
    const float f = span > 0.f ? (t - a.time) / span : 1.f;
    return {t, math::Lerp(a.localPosition, b.localPosition, f), math::Slerp(a.localRotation, b.localRotation, f)};
}

int Animator::HashOf(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (const char c : name) {
        // The cast keeps bytes above 127 from being sign-extended where char is signed, which
        // would change the hash by platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

void Animator::AddState(AnimationState state) {
    const int hash = HashOf(state.name);
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (hashes_[i] == hash && states_[i].layer == state.layer) {
            // Replaced in place, so a layer already playing the state keeps its index and time and
            // shows the new tracks when next posed.
            states_[i] = std::move(state);
            return;
        }
    }
    states_.push_back(std::move(state));
    hashes_.push_back(hash);
}

bool Animator::HasState(int stateHash, int layer) const {
    return Find(stateHash, layer) != nullptr;
}

const AnimationState* Animator::Find(int stateHash, int layer) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (hashes_[i] == stateHash && (layer == ALL_LAYERS || states_[i].layer == layer)) return &states_[i];
    return nullptr;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    Play(HashOf(stateName), layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    bool found = false;
    for (std::size_t i = 0; i < states_.size(); ++i) {
        if (hashes_[i] != stateHash || (layer != ALL_LAYERS && states_[i].layer != layer)) continue;
        Start(states_[i].layer, i, normalizedTime);
        found = true;
    }
    if (!found) {
        Log::Warning("Animator on '" + Owner().Name() + "': no state " + std::to_string(stateHash) +
                     (layer == ALL_LAYERS ? std::string() : " on layer " + std::to_string(layer)));
        return;
    }
    Evaluate();
}

void Animator::Start(int layer, std::size_t state, float normalizedTime) {
    auto [it, added] = layers_.try_emplace(layer);
    Playing& playing = it->second;
    const bool same = !added && playing.state == state;
    playing.state = state;
    // Must be tested before Normalised, which would turn this negative infinity into 0.
    if (normalizedTime == KEEP_TIME) {
        if (!same) playing.time = 0.f;
    } else {
        playing.time = Normalised(states_[state], normalizedTime);
    }
    playing.playedFrame = GetWorld().GetTime().frameCount;
}

float Animator::Normalised(const AnimationState& state, float time) {
    if (!std::isfinite(time)) return std::isnan(time) || time < 0.f ? 0.f : (state.loop ? 0.f : 1.f);
    if (!state.loop) return std::clamp(time, 0.f, 1.f);
    // 1.25 wraps to 0.25 and -0.25 to 0.75. A tiny negative time can round up to exactly 1, which
    // then becomes 0.
    const float wrapped = time - std::floor(time);
    return wrapped < 1.f ? wrapped : 0.f;
}

int Animator::CurrentStateHash(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? 0 : hashes_[it->second.state];
}

float Animator::NormalizedTime(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() ? 0.f : it->second.time;
}

void Animator::OnFrame() {
    if (layers_.empty()) return;
    const Time& time = GetWorld().GetTime();
    bool moved = false;
    for (auto& [layer, playing] : layers_) {
        if (playing.playedFrame == time.frameCount || speed_ == 0.f) continue;
        const AnimationState& state = states_[playing.state];
        if (!(state.length > 0.f)) continue;
        // At speed 2, a 0.1 s frame moves a 0.5 s state on by 0.4: from 0.8 it reaches 0.2 when
        // looping and holds at 1 otherwise.
        playing.time = Normalised(state, playing.time + speed_ * time.deltaTime / state.length);
        // Set even when the time is held at 1, so a finished state goes on overwriting its parts'
        // transforms.
        moved = true;
    }
    if (moved) Evaluate();
}

SceneObject* Animator::Resolve(const std::string& path) {
    if (path.empty()) return &Owner();
    auto it = std::find_if(parts_.begin(), parts_.end(), [&](const Part& part) { return part.path == path; });
    if (it != parts_.end() && it->object) return it->object.Get();
    // A part not found is listed too but looked up again each time, so a child added later is
    // picked up.
    SceneObject* object = Owner().FindChild(path);
    if (it != parts_.end())
        it->object = object;
    else
        parts_.push_back({path, object});
    return object;
}

void Animator::Evaluate() {
    // The map runs by rising layer, so where two layers move the same part the higher one's pose
    // is written last and stays.
    for (const auto& [layer, playing] : layers_) {
        const AnimationState& state = states_[playing.state];
        for (const AnimationTrack& track : state.tracks) {
            if (track.keys.empty()) continue;
            SceneObject* part = Resolve(track.path);
            if (!part) continue;
            const AnimationKey pose = track.Sample(playing.time);
            part->GetTransform().SetLocalPosition(pose.localPosition);
            part->GetTransform().SetLocalRotation(pose.localRotation);
        }
    }
}

}  // namespace platform
