#pragma once

// The joined room's networked objects: the cars. Creating one here makes it on every
// client of the room; the copies on the others are owned by the creator, and only the
// owner streams a car's state or destroys it.

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "protocol/RoomProtocol.h"

namespace platform {
class RoomClient;
class SceneObject;
class World;
}  // namespace platform

class NetworkIdentity;

class RoomObjects {
public:
    static constexpr float SEND_RATE = 20.f;  ///< car states a second per owned car

    /// Cars are built in `world`; without one, in the world stepping on this thread.
    explicit RoomObjects(platform::RoomClient& client, platform::World* world = nullptr);

    /// Builds the template at `path` here and on every other client; none outside a room
    /// or for a path that may not be created.
    platform::SceneObject* Instantiate(const std::string& path, const platform::Vec3& position, const platform::Quat& rotation);
    /// An owned object: destroyed here and on every other client.
    void Destroy(platform::SceneObject& object);

    // Forwarded by the room manager from the room client.
    void OnObjectCreated(const protocol::NetObjectInfo& object);
    void OnObjectDestroyed(std::int32_t owner, std::uint32_t id);
    void OnCarState(std::int32_t owner, std::uint32_t id, std::span<const std::uint8_t> state);
    /// Left the room: forgets every object (the cars stay with their scene, and the others'
    /// stop where they are).
    void Clear();
    /// Once a frame: sends the owned cars' states at the send rate, and stops the cars of
    /// owners who have left the room.
    void Step(float frameSeconds);

    /// The copy of an object of the room, or none.
    platform::SceneObject* Find(std::int32_t owner, std::uint32_t id) const;
    std::size_t Count() const { return objects_.size(); }

private:
    platform::World* TheWorld() const;
    NetworkIdentity& Track(platform::SceneObject& object, std::int32_t owner, std::uint32_t id, bool isMine);
    /// A remote car leaves the race's lists before it is destroyed.
    static void RemoveFromRace(platform::SceneObject& car);

    platform::RoomClient& client_;
    platform::World* world_ = nullptr;
    std::map<std::pair<std::int32_t, std::uint32_t>, platform::Handle<NetworkIdentity>> objects_;
    float sinceSend_ = 0.f;
};
