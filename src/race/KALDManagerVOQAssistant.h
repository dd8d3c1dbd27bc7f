#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/VOQSingleton.h"
#include "platform/base/Object.h"

namespace platform {
class AudioSource;
class SceneObject;
struct RoomPlayer;
}  // namespace platform

class AIAPI;
class KALDManager;
class KALDStatistics;

/// The race assistant on the race root's object: it bridges the race package to the
/// game. Every car the grid spawner announces gets its facade (`PlayerAPI` on the
/// player's car, `AIAPI` with a name tag on every other), the countdown reaches the
/// in-race display, the cars' audio sources play through the vehicle channel, and a remote
/// car leaves the race when its player leaves the room before finishing.
///
/// It listens only while enabled, and must be enabled before the spawner's set-up runs
/// and after the standings keeper exists. Creation fails without the race root on its
/// object. Main thread only.
class KALDManagerVOQAssistant : public VOQSingleton<KALDManagerVOQAssistant> {
public:
    static constexpr const char* NO_PROFILE_NAME = "AI Driver";

    /// The facade of every non-player car, in the order the cars were announced.
    std::vector<platform::Handle<AIAPI>> OtherPlayers;

    /// Puts the facade on an announced car (also called by the online layer).
    void OnCarCreated(platform::SceneObject& car, bool isPlayer);
    /// Count 1 shows the player's controls; counts from 1 show image count - 1.
    void OnCountdown(int value);
    void OnRaceStart();
    /// The first other car's facade at `position`, or none.
    AIAPI* GetPlayerAtPosition(int position) const;
    /// A room player left: the car of that nick name leaves the race unless the player's
    /// properties hold a finish ("TRT" and "BLT").
    void OnOtherPlayerLeftRoom(const std::string& nickName, const std::map<std::string, float>& customProperties);
    /// The room manager's leave event: the player's finish counts only with both times as floats.
    void OnOtherPlayerLeft(const platform::RoomPlayer& player);
    /// Routes the source to the vehicle sound-effects channel.
    void OnAudioSourceCreated(platform::AudioSource& audioSource);

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    platform::Handle<KALDManager> manager_;
    platform::Handle<KALDStatistics> keeper_;  ///< the keeper subscribed to
};
