#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

/// Where one part of a figure sits at one moment of a state.
struct AnimationKey {
    float time = 0.f;  ///< 0..1 through the state
    Vec3 localPosition{0.f};
    Quat localRotation{1.f, 0.f, 0.f, 0.f};
};

/// How one part of the figure moves through a state: its local pose at the
/// keys, blended linearly between them (positions lerped, rotations slerped)
/// and held before the first key and after the last.
struct AnimationTrack {
    /// The part: a child path below the animator's object ("Arms/Left"); empty for
    /// that object itself.
    std::string path;
    std::vector<AnimationKey> keys;  ///< by rising time; none leaves the part alone

    /// The local pose at normalised time `t`.
    AnimationKey Sample(float t) const;
};

/// A named pose of the figure as a function of normalised time 0..1.
struct AnimationState {
    std::string name;
    int layer = 0;       ///< 0 and up; a higher layer's tracks win over a lower one's
    float length = 1.f;  ///< s one pass takes at speed 1
    bool loop = false;   ///< past 1 it starts again, else it holds at 1
    std::vector<AnimationTrack> tracks;
};

/// Poses the descendants of its object from named states.
///
/// Each layer plays at most one state at a time, at a normalised time 0..1.
/// `Play` chooses the state and time and poses the figure at once. After that,
/// each frame (apart from the frame of a `Play` on that layer) the time moves
/// on by `Speed` × frame time / the state's length, and the figure is posed
/// again; at speed 0 it stays where the last `Play` put it, so a caller that
/// plays every frame drives the pose directly. Layers are posed in rising
/// order. Parts are found by path when first posed, and again once gone.
/// Main thread only.
class Animator : public Component {
public:
    /// For `Play`'s layer: every layer that has a state of that name.
    static constexpr int ALL_LAYERS = -1;
    /// For `Play`'s time: go on from the current time when the state already
    /// plays on the layer, else start at 0.
    static constexpr float KEEP_TIME = -std::numeric_limits<float>::infinity();

    /// The number that stands for a state's name (32-bit FNV-1a).
    static int HashOf(std::string_view name);

    /// Adds a state, or replaces the one of the same name on the same layer.
    void AddState(AnimationState state);
    const std::vector<AnimationState>& States() const { return states_; }
    bool HasState(int stateHash, int layer = ALL_LAYERS) const;

    /// Playback speed; 1 plays a state in its length, 0 holds the pose.
    float Speed() const { return speed_; }
    void SetSpeed(float speed) { speed_ = speed; }

    /// Plays the state on `layer` (or on every layer that has it) from
    /// `normalizedTime`, clamped to 0..1 (wrapped for a looping state), and
    /// poses the figure now. An unknown state, or one not on that layer, logs
    /// a warning and changes nothing.
    void Play(int stateHash, int layer = ALL_LAYERS, float normalizedTime = KEEP_TIME);
    void Play(std::string_view stateName, int layer = ALL_LAYERS, float normalizedTime = KEEP_TIME);

    /// The hash of the state playing on `layer`; 0 when none does.
    int CurrentStateHash(int layer = 0) const;
    /// The normalised time of the state playing on `layer`; 0 when none does.
    float NormalizedTime(int layer = 0) const;

    /// Poses the figure from the playing states now.
    void Evaluate();

protected:
    void OnFrame() override;

private:
    struct Playing {
        std::size_t state = 0;  ///< index into states_
        float time = 0.f;
        std::uint64_t playedFrame = std::numeric_limits<std::uint64_t>::max();
    };
    struct Part {
        std::string path;
        Handle<SceneObject> object;
    };

    const AnimationState* Find(int stateHash, int layer) const;
    void Start(int layer, std::size_t state, float normalizedTime);
    SceneObject* Resolve(const std::string& path);
    static float Normalised(const AnimationState& state, float time);

    std::vector<AnimationState> states_;
    std::vector<int> hashes_;        ///< of states_, by index
    std::map<int, Playing> layers_;  ///< by layer
    std::vector<Part> parts_;        ///< found parts, by path
    float speed_ = 1.f;
};

}  // namespace platform
