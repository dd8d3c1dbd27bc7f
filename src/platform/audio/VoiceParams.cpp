/*
 * Works out how loud, how fast and from which direction a source is heard. ComputeVoiceParams
 * moves the source into the listener's space, then blends between a flat sound and a placed one by
 * spatialBlend, with distance and Doppler acting on the placed share. Nothing is stored between
 * calls.
 */
#include "platform/audio/VoiceParams.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

float DopplerShift(float level, const Vec3& position, const Vec3& velocity, const ListenerPose& listener) {
    const Vec3 toListener = listener.position - position;
    const float distance = math::Magnitude(toListener);
    if (level <= 0.f || distance < 1e-4f) return 1.f;
    // Speeds along the line from source to listener, kept below the speed of sound.
    const float limit = SPEED_OF_SOUND / level * 0.99f;
    // Positive values mean a retreating listener or an approaching source. The cap keeps the
    // divisor at 1% of the speed of sound or more. A source approaching a still listener at 34.3
    // m/s gives, at level 1, 343 / 308.7, about 1.11.
    const float listenerSpeed = std::min(math::Dot(toListener, listener.velocity) / distance, limit);
    const float sourceSpeed = std::min(math::Dot(toListener, velocity) / distance, limit);
    return (SPEED_OF_SOUND - level * listenerSpeed) / (SPEED_OF_SOUND - level * sourceSpeed);
}

Vec3 PanDirection(float pan) {
    const float angle = std::clamp(pan, -1.f, 1.f) * math::PI * 0.5f;
    return {std::sin(angle), 0.f, std::cos(angle)};
}

}  // namespace

float DistanceAttenuation(const AudioSourceSettings& settings, float distance) {
    const float near = std::max(settings.minDistance, 1e-3f);
    const float far = std::max(settings.maxDistance, near);
    if (distance <= near) return 1.f;
    if (settings.rollOff == AudioRollOff::Linear) return far > near ? std::clamp((far - distance) / (far - near), 0.f, 1.f) : 0.f;
    // The inverse roll-off stops falling at far: with near 1 and far 500, 4 m gives 0.25, and 500
    // m or more gives 0.002.
    return near / std::min(distance, far);
}

VoiceParams ComputeVoiceParams(const AudioSourceSettings& settings, const Vec3& position, const Vec3& velocity,
                               const ListenerPose& listener, float groupGain, float volumeScale, float pitchScale) {
    const float blend = std::clamp(settings.spatialBlend, 0.f, 1.f);
    const Vec3 local = math::Rotate(math::Inverse(listener.rotation), position - listener.position);
    const float distance = math::Magnitude(local);

    VoiceParams params;
    // At blend 0.5 an attenuation of 0.2 counts as 0.6; at blend 0 distance has no effect.
    const float attenuation = math::LerpUnclamped(1.f, DistanceAttenuation(settings, distance), blend);
    params.gain = settings.mute ? 0.f : std::max(0.f, settings.volume * volumeScale * groupGain * attenuation);
    const float doppler = DopplerShift(settings.dopplerLevel * blend, position, velocity, listener);
    params.pitch = std::clamp(settings.pitch * pitchScale * doppler, MIN_PITCH, MAX_PITCH);
    // A source at the listener's own position has no direction, and dividing zero by zero would
    // give NaN.
    const Vec3 toSource = distance > 1e-4f ? local / distance : Vec3(0.f);
    params.direction = PanDirection(settings.stereoPan) * (1.f - blend) + toSource * blend;
    params.spread = settings.spread * blend;
    params.stereoPan = settings.stereoPan * (1.f - blend);
    return params;
}

}  // namespace platform
