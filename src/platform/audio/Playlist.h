#pragma once

#include <array>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace platform {

class AudioMixerGroup;
class AudioSource;

/// How a playlist fades. Seconds are of the world's real clock.
struct PlaylistSettings {
    float fadeInSeconds = 1.f;     ///< s from silence to full volume as a clip starts on its own
    float fadeOutSeconds = 1.f;    ///< s before a clip's end over which it fades away; also Stop's fade
    float crossfadeSeconds = 1.f;  ///< s over which Play(index) and Next pass from one clip to the other
    float volume = 1.f;            ///< 0..1, linear
    bool loop = true;              ///< after the last clip, start again from the first
};

/// Clips played one after another on the object's own 2D sources (it adds two,
/// so that one clip can fade out while the next fades in). A clip fades in as
/// it starts and out as it ends; a change of clip crossfades.
class Playlist : public Component {
public:
    Playlist() = default;
    explicit Playlist(const PlaylistSettings& settings) : settings_(settings) {}

    const PlaylistSettings& Settings() const { return settings_; }
    void SetSettings(const PlaylistSettings& settings) { settings_ = settings; }
    const std::vector<AudioClipPtr>& Clips() const { return clips_; }
    /// Takes effect from the next clip that starts.
    void SetClips(std::vector<AudioClipPtr> clips) { clips_ = std::move(clips); }
    AudioMixerGroup* Output() const { return output_; }
    void SetOutput(AudioMixerGroup* group);

    /// Starts clip `index`, crossfading from whatever plays.
    void Play(int index = 0);
    /// The clip after the current one (the first, when nothing plays).
    void Next();
    /// Fades the current clip out over fadeOutSeconds, or cuts it at once.
    void Stop(bool fade = true);

    /// A clip plays that has not been told to stop.
    bool IsPlaying() const { return current_ >= 0; }
    /// The playing clip's place in the list, or -1.
    int CurrentIndex() const { return current_ >= 0 ? index_ : -1; }
    /// 0..1: the fade applied to the current clip right now.
    float CurrentLevel() const;
    /// The source the current clip plays on, or null.
    AudioSource* CurrentSource() const;

    Event<int> clipStarted;  ///< index of the clip that just began

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    struct Deck {
        AudioSource* source = nullptr;
        float level = 0.f;  ///< 0..1 of the fade in or out
        float rate = 0.f;   ///< change of level per second
        bool active = false;
    };

    int FreeDeck() const;
    void StartOnDeck(int deck, int index, float fadeSeconds);
    void FadeOut(Deck& deck, float seconds);
    void StepDeck(Deck& deck, float deltaTime);
    float EffectiveLevel(const Deck& deck) const;

    PlaylistSettings settings_;
    std::vector<AudioClipPtr> clips_;
    AudioMixerGroup* output_ = nullptr;
    std::array<Deck, 2> decks_{};
    int current_ = -1;  ///< deck of the current clip
    int index_ = -1;
};

}  // namespace platform
