/*
 * Keeps a tree of volume groups and converts between decibels and linear gain. Paths are split
 * into names and walked down from the master, with each group owning its children. Exposed
 * parameters are names that point at groups, so setting one changes that group's own volume.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace platform {

namespace {

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream stream(path);
    for (std::string part; std::getline(stream, part, '/');)
        if (!part.empty()) parts.push_back(part);
    // "Master//SFX/" and "SFX" both give just SFX; an empty path gives no parts and so means the
    // master itself.
    if (!parts.empty() && parts.front() == AudioMixer::ROOT_NAME) parts.erase(parts.begin());
    return parts;
}

}  // namespace

float DbToGain(float decibels) {
    // Written as a negated test so that NaN, which fails the comparison, gives silence too. -6 dB
    // gives about 0.501.
    if (!(decibels > SILENCE_DB)) return 0.f;
    return std::pow(10.f, decibels / 20.f);
}

float GainToDb(float gain) {
    if (!(gain > 0.f)) return SILENCE_DB;
    return std::max(SILENCE_DB, 20.f * std::log10(gain));
}

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixerGroup* parent) : name_(std::move(name)), parent_(parent) {}

std::string AudioMixerGroup::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

AudioMixerGroup* AudioMixerGroup::FindChild(const std::string& name) const {
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

void AudioMixerGroup::SetVolumeDb(float decibels) {
    // std::clamp would let NaN through, so it is turned away and the old volume stays.
    if (std::isnan(decibels)) return;
    volumeDb_ = std::clamp(decibels, SILENCE_DB, MAX_GROUP_DB);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = Gain();
    // Two nested groups at -6 dB multiply to about 0.251, or -12 dB; a silent ancestor silences
    // everything below it.
    for (const AudioMixerGroup* group = parent_; group; group = group->parent_) gain *= group->Gain();
    return gain;
}

AudioMixer::AudioMixer() : master_(std::make_unique<AudioMixerGroup>(ROOT_NAME, nullptr)) {}

AudioMixerGroup& AudioMixer::AddGroup(const std::string& path) {
    AudioMixerGroup* group = master_.get();
    for (const std::string& part : SplitPath(path)) {
        AudioMixerGroup* child = group->FindChild(part);
        // The raw pointer stays valid as siblings are added, since the vector moves unique_ptrs
        // and not the groups.
        if (!child) child = group->children_.emplace_back(std::make_unique<AudioMixerGroup>(part, group)).get();
        group = child;
    }
    return *group;
}

AudioMixerGroup* AudioMixer::FindGroup(const std::string& path) const {
    AudioMixerGroup* group = master_.get();
    for (const std::string& part : SplitPath(path))
        if (!(group = group->FindChild(part))) return nullptr;
    return group;
}

void AudioMixer::ExposeParameter(const std::string& name, AudioMixerGroup& group) {
    parameters_[name] = &group;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels) {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return false;
    it->second->SetVolumeDb(decibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(const std::string& name) const {
    auto it = parameters_.find(name);
    if (it == parameters_.end()) return std::nullopt;
    return it->second->VolumeDb();
}

}  // namespace platform
