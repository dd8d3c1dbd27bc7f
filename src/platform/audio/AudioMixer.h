#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Level at or below which a volume counts as silence.
inline constexpr float SILENCE_DB = -80.f;
/// Loudest a group may be set to.
inline constexpr float MAX_GROUP_DB = 20.f;

/// 10^(dB/20); 0 at or below SILENCE_DB.
float DbToGain(float decibels);
/// 20·log10(gain); SILENCE_DB for a gain of 0 or one that quiet.
float GainToDb(float gain);

/// One node of the mixer tree. Sources routed to it are scaled by its gain and
/// by every ancestor's, so nested groups multiply.
class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, AudioMixerGroup* parent);

    const std::string& Name() const { return name_; }
    /// "Master/SFX/VehicleSounds".
    std::string Path() const;
    AudioMixerGroup* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<AudioMixerGroup>>& Children() const { return children_; }
    AudioMixerGroup* FindChild(const std::string& name) const;

    float VolumeDb() const { return volumeDb_; }
    /// Clamped to SILENCE_DB..MAX_GROUP_DB.
    void SetVolumeDb(float decibels);
    /// This group's own linear gain.
    float Gain() const { return DbToGain(volumeDb_); }
    /// Product of the gains from this group up to the root.
    float EffectiveGain() const;

private:
    friend class AudioMixer;
    std::string name_;
    AudioMixerGroup* parent_;
    std::vector<std::unique_ptr<AudioMixerGroup>> children_;
    float volumeDb_ = 0.f;
};

/// A tree of named groups under "Master", and parameters exposed by name that
/// set a group's volume in dB ("MusicVolume", "SFXVolume"). Groups live as long
/// as the mixer, so sources may hold plain pointers to them.
class AudioMixer {
public:
    static constexpr const char* ROOT_NAME = "Master";

    AudioMixer();

    AudioMixerGroup& Master() { return *master_; }
    const AudioMixerGroup& Master() const { return *master_; }
    /// The group at `path` ("SFX/VehicleSounds", with or without a leading
    /// "Master/"), made with any missing groups on the way.
    AudioMixerGroup& AddGroup(const std::string& path);
    /// The group at `path`, or null.
    AudioMixerGroup* FindGroup(const std::string& path) const;

    /// Lets `SetFloat(name, ...)` set the volume of `group`; replaces an earlier use of the name.
    void ExposeParameter(const std::string& name, AudioMixerGroup& group);
    bool HasParameter(const std::string& name) const { return parameters_.count(name) > 0; }
    /// Sets an exposed parameter in dB; false when no parameter has that name.
    bool SetFloat(const std::string& name, float decibels);
    /// An exposed parameter's value in dB, or nothing when no parameter has that name.
    std::optional<float> GetFloat(const std::string& name) const;

private:
    std::unique_ptr<AudioMixerGroup> master_;
    std::map<std::string, AudioMixerGroup*> parameters_;
};

}  // namespace platform
