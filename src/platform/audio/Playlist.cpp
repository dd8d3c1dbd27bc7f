/*
 * Plays a list of clips through two decks, each with its own AudioSource, so that one can fade out
 * under the other. current_ names the deck of the clip that counts as playing, or is -1; a deck
 * that is fading out stays active without being current. OnFrame moves both fades along and starts
 * the next clip when the current one stops playing. StartOnDeck is the one place a clip begins,
 * whether by request or by advancing.
 */
#include "platform/audio/Playlist.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// Priority 0 makes music the last to lose its voice when many sounds compete.
AudioSourceSettings MusicSettings(AudioMixerGroup* output) {
    AudioSourceSettings settings;
    settings.priority = 0;
    settings.spatialBlend = 0.f;
    settings.dopplerLevel = 0.f;
    settings.output = output;
    return settings;
}

}  // namespace

void Playlist::OnCreate() {
    // An output chosen before creation was kept in output_ and reaches the sources here.
    for (Deck& deck : decks_) deck.source = &Owner().AddComponent<AudioSource>(MusicSettings(output_));
}

void Playlist::OnDisable() {
    Stop(false);
}

void Playlist::SetOutput(AudioMixerGroup* group) {
    output_ = group;
    for (Deck& deck : decks_)
        if (deck.source) deck.source->SetOutput(group);
}

void Playlist::Play(int index) {
    if (index < 0 || index >= static_cast<int>(clips_.size()) || !decks_[0].source) return;
    if (current_ < 0) {
        StartOnDeck(FreeDeck(), index, settings_.fadeInSeconds);
        return;
    }
    // The other deck is taken even if it is still fading out, which cuts that older clip short.
    const int next = 1 - current_;
    FadeOut(decks_[static_cast<std::size_t>(current_)], settings_.crossfadeSeconds);
    StartOnDeck(next, index, settings_.crossfadeSeconds);
}

int Playlist::FreeDeck() const {
    // Both busy only while two clips still fade out: the quieter one gives way.
    if (!decks_[0].active) return 0;
    if (!decks_[1].active) return 1;
    return EffectiveLevel(decks_[0]) <= EffectiveLevel(decks_[1]) ? 0 : 1;
}

void Playlist::Next() {
    const int count = static_cast<int>(clips_.size());
    if (count == 0) return;
    if (current_ < 0) {
        Play(0);
    } else if (index_ + 1 < count) {
        Play(index_ + 1);
    } else if (settings_.loop) {
        Play(0);
    } else {
        Stop(true);
    }
}

void Playlist::Stop(bool fade) {
    for (Deck& deck : decks_)
        if (deck.active) FadeOut(deck, fade ? settings_.fadeOutSeconds : 0.f);
    // The decks may still be fading, but from here nothing counts as playing, so OnFrame will not
    // advance.
    current_ = -1;
}

float Playlist::CurrentLevel() const {
    return current_ >= 0 ? EffectiveLevel(decks_[static_cast<std::size_t>(current_)]) : 0.f;
}

AudioSource* Playlist::CurrentSource() const {
    return current_ >= 0 ? decks_[static_cast<std::size_t>(current_)].source : nullptr;
}

void Playlist::StartOnDeck(int deck, int index, float fadeSeconds) {
    Deck& target = decks_[static_cast<std::size_t>(deck)];
    target.source->Stop();
    target.source->SetClip(clips_[static_cast<std::size_t>(index)]);
    target.source->SetLoop(false);
    target.level = fadeSeconds > 0.f ? 0.f : 1.f;
    // Level per second: a 2 s fade gives 0.5, so a 0.1 s frame adds 0.05.
    target.rate = fadeSeconds > 0.f ? 1.f / fadeSeconds : 0.f;
    target.active = true;
    target.source->SetVolume(settings_.volume * EffectiveLevel(target));
    target.source->Play();
    current_ = deck;
    index_ = index;
    // Raised last, so handlers already see the new index and source.
    clipStarted.Raise(index);
}

void Playlist::FadeOut(Deck& deck, float seconds) {
    if (!deck.active) return;
    if (seconds <= 0.f) {
        deck.source->Stop();
        deck.active = false;
        deck.level = 0.f;
        deck.rate = 0.f;
        return;
    }
    // The fade starts from the present level: at 0.5 with 2 s asked for, silence comes after 1 s.
    deck.rate = -1.f / seconds;
}

float Playlist::EffectiveLevel(const Deck& deck) const {
    if (!deck.active) return 0.f;
    float level = deck.level;
    // Fade out toward the clip's natural end, unless the list plays it again at once.
    const AudioClipPtr& clip = deck.source->Clip();
    if (clip && settings_.fadeOutSeconds > 0.f && deck.source->Pitch() > 0.f) {
        // Clip time left over pitch is real time left: 1 s at pitch 2 lasts 0.5 s, which caps the
        // level at 0.5 when fadeOutSeconds is 1.
        const double remaining = (clip->Length() - deck.source->Time()) / deck.source->Pitch();
        level = std::min(level, static_cast<float>(std::max(remaining, 0.0) / settings_.fadeOutSeconds));
    }
    return level;
}

void Playlist::StepDeck(Deck& deck, float deltaTime) {
    if (!deck.active) return;
    deck.level = std::clamp(deck.level + deck.rate * deltaTime, 0.f, 1.f);
    if (deck.rate < 0.f && deck.level <= 0.f) {
        // A zero-length fade stops the source and frees the deck.
        FadeOut(deck, 0.f);
        return;
    }
    if (deck.rate > 0.f && deck.level >= 1.f) deck.rate = 0.f;
    deck.source->SetVolume(settings_.volume * EffectiveLevel(deck));
}

void Playlist::OnFrame() {
    const float deltaTime = GetWorld().GetTime().unscaledDeltaTime;
    for (Deck& deck : decks_) StepDeck(deck, deltaTime);
    if (current_ < 0) return;
    Deck& deck = decks_[static_cast<std::size_t>(current_)];
    if (deck.active && deck.source->IsPlaying()) return;
    // The current clip ran to its end: on to the next one.
    deck.active = false;
    const int count = static_cast<int>(clips_.size());
    // Cleared first, so a list that ends without looping is left stopped.
    current_ = -1;
    if (index_ + 1 < count)
        StartOnDeck(FreeDeck(), index_ + 1, settings_.fadeInSeconds);
    else if (settings_.loop && count > 0)
        StartOnDeck(FreeDeck(), 0, settings_.fadeInSeconds);
}

}  // namespace platform
