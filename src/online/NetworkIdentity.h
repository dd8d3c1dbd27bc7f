#pragma once

#include <cstdint>
#include <optional>

#include "platform/scene/Component.h"
#include "platform/services/RoomClient.h"

class CarSmoothing;

/// A networked object's identity in the joined room: who owns it and its number there. The
/// owner's copy writes the observed car state; every other copy reads it.
class NetworkIdentity : public platform::Component {
public:
    /// The owning player's actor number.
    std::int32_t OwnerActor() const { return owner_; }
    std::uint32_t Id() const { return id_; }
    /// The local player owns this copy.
    bool IsMine() const { return isMine_; }
    void Assign(std::int32_t owner, std::uint32_t id, bool isMine) {
        owner_ = owner;
        id_ = id;
        isMine_ = isMine;
    }
    /// The component whose state this object exchanges; none for an object with no state.
    CarSmoothing* Observed() const { return observed_; }
    void SetObserved(CarSmoothing* observed) { observed_ = observed; }

    /// The owner as the room last showed it (nick name and properties), kept once it has
    /// left; none until the room has shown it.
    const platform::RoomPlayer* OwnerPlayer() const { return ownerPlayer_ ? &*ownerPlayer_ : nullptr; }
    void SetOwnerPlayer(const platform::RoomPlayer& player) { ownerPlayer_ = player; }
    /// The owner has left the room; its car stays where it was.
    bool OwnerLeft() const { return ownerLeft_; }
    void SetOwnerLeft() { ownerLeft_ = true; }

private:
    std::int32_t owner_ = 0;
    std::uint32_t id_ = 0;
    bool isMine_ = false;
    CarSmoothing* observed_ = nullptr;
    std::optional<platform::RoomPlayer> ownerPlayer_;
    bool ownerLeft_ = false;
};
