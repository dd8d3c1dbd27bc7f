/*
 * Keeps a table from owner actor and object id to the network identity of each car in the joined
 * room. A local creation asks the room client for an id and then builds the car; a report from the
 * room builds a copy of another player's car. Both paths end in Track, which writes the entry that
 * state messages, destruction and Step work from. Step sends the states of owned cars and stops
 * copies whose owner has gone, while OnCarState feeds received states to copies only. The table
 * holds handles, so an entry can outlive its car and has to be tested or pruned before use.
 */
#include "online/RoomObjects.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "ai/KALDCarControllerAI.h"
#include "core/log/VOQDebug.h"
#include "online/AIAPI.h"
#include "online/CarSmoothing.h"
#include "online/NetworkIdentity.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/RoomClient.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/KALDPlaceCars.h"

using VOQ::Log::VOQDebug;

namespace {

/// The car an identity belongs to.
platform::SceneObject& CarOf(NetworkIdentity& identity) {
    return identity.Owner();
}

/// A rotation from the wire, of unit length; none for one of no length.
platform::Quat RotationOf(const std::array<float, 4>& xyzw) {
    // The wire order is x, y, z, w, but this constructor takes w first. A received (0, 0, 0, 2)
    // has length 2 and is scaled to w = 1; (0, 0, 0, 0) cannot be scaled and becomes the identity.
    const platform::Quat rotation(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
    const float length = glm::length(rotation);
    return length > 1e-3f ? rotation / length : platform::math::Identity();
}

}  // namespace

RoomObjects::RoomObjects(platform::RoomClient& client, platform::World* world) : client_(client), world_(world) {}

platform::World* RoomObjects::TheWorld() const {
    // Looked up on each call, so without a fixed world new cars go to whichever world is current
    // at that time.
    return world_ ? world_ : platform::World::Current();
}

platform::SceneObject* RoomObjects::Find(std::int32_t owner, std::uint32_t id) const {
    const auto found = objects_.find({owner, id});
    // An entry whose object is gone counts as not found, although it stays in the table until it
    // is pruned, erased or replaced.
    if (found == objects_.end() || !found->second) return nullptr;
    return &CarOf(*found->second);
}

// Gives the object its network identity and enters it in the table; an entry already under the
// same owner and id is replaced. An owner who is not in the room's player list is still tracked,
// just without player data.
NetworkIdentity& RoomObjects::Track(platform::SceneObject& object, std::int32_t owner, std::uint32_t id, bool isMine) {
    NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
    if (!identity) {
        // A template that lost its identity (built outside an online race) still needs one to
        // be destroyed by its owner.
        identity = &object.AddComponent<NetworkIdentity>();
        identity->SetObserved(object.GetComponent<CarSmoothing>());
    }
    identity->Assign(owner, id, isMine);
    if (const auto& room = client_.Room())
        if (const platform::RoomPlayer* player = room->Find(owner)) identity->SetOwnerPlayer(*player);
    objects_[{owner, id}] = platform::Handle<NetworkIdentity>(identity);
    return *identity;
}

platform::SceneObject* RoomObjects::Instantiate(const std::string& path, const platform::Vec3& position, const platform::Quat& rotation) {
    platform::World* world = TheWorld();
    // The template is found before the room is told, so a path this client cannot build is not
    // created on the others.
    const platform::Template* source = world ? world->FindTemplate(path) : nullptr;
    if (!source) {
        VOQDebug::LogError("No template to instantiate at '" + path + "'");
        return nullptr;
    }
    if (!client_.InRoom() || !protocol::IsInstantiablePath(path)) return nullptr;
    // The room client comes first because its id is half of the table key. Without an id nothing
    // is built here either.
    const auto id = client_.Instantiate(path, {position.x, position.y, position.z}, {rotation.x, rotation.y, rotation.z, rotation.w});
    if (!id) return nullptr;
    platform::SceneObject& object = world->Instantiate(*source, position, rotation);
    Track(object, client_.Room()->localActor, *id, true);
    return &object;
}

void RoomObjects::Destroy(platform::SceneObject& object) {
    NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
    // An object without an identity is refused in the same way as someone else's.
    if (!identity || !identity->IsMine()) {
        VOQDebug::LogWarning("Only the owner destroys a networked object: '" + object.Name() + "' stays");
        return;
    }
    // The message and the table key are both read from the identity, which belongs to the object,
    // so the object itself is destroyed last.
    client_.Destroy(identity->Id());
    objects_.erase({identity->OwnerActor(), identity->Id()});
    object.GetWorld().Destroy(object);
}

void RoomObjects::OnObjectCreated(const protocol::NetObjectInfo& info) {
    const auto& room = client_.Room();
    // Objects of the local actor are skipped because Instantiate builds them itself. The path is
    // checked here too, since this one comes from another client.
    if (!room || info.owner == room->localActor || !protocol::IsInstantiablePath(info.path)) return;
    // A repeated report for a car that still exists is dropped, which keeps one copy per key. If
    // the car has gone but its entry remains, the car is built again and Track replaces the entry.
    if (Find(info.owner, info.id)) return;
    platform::World* world = TheWorld();
    const platform::Template* source = world ? world->FindTemplate(info.path) : nullptr;
    if (!source) {
        VOQDebug::LogError("No template for the room's object at '" + info.path + "'");
        return;
    }
    const platform::Vec3 position(info.position[0], info.position[1], info.position[2]);
    platform::SceneObject& object = world->Instantiate(*source, position, RotationOf(info.rotation));
    Track(object, info.owner, info.id, false);
}

void RoomObjects::RemoveFromRace(platform::SceneObject& car) {
    if (KALDCarControllerAI* driver = car.GetComponent<KALDCarControllerAI>())
        if (KALDPlaceCars* spawner = KALDPlaceCars::Instance()) spawner->RemoveCar(driver, false);
    if (KALDManagerVOQAssistant* assistant = KALDManagerVOQAssistant::Instance()) {
        const AIAPI* facade = car.GetComponent<AIAPI>();
        // Entries whose facade no longer exists are swept out along with this car's. For a car
        // without an AIAPI the facade is null and only those dead entries go.
        std::erase_if(assistant->OtherPlayers, [facade](const platform::Handle<AIAPI>& entry) { return !entry || entry.Get() == facade; });
    }
}

void RoomObjects::OnObjectDestroyed(std::int32_t owner, std::uint32_t id) {
    const auto found = objects_.find({owner, id});
    if (found == objects_.end()) return;
    // Read before the erase, which invalidates `found`. The entry is dropped in every case, but
    // only a living copy of another player's car is destroyed below.
    NetworkIdentity* identity = found->second.Get();
    objects_.erase(found);
    if (!identity || identity->IsMine()) return;
    platform::SceneObject& car = CarOf(*identity);
    // Must run before the destruction, because it finds the list entries through the car's
    // components.
    RemoveFromRace(car);
    car.GetWorld().Destroy(car);
}

void RoomObjects::OnCarState(std::int32_t owner, std::uint32_t id, std::span<const std::uint8_t> state) {
    const auto found = objects_.find({owner, id});
    if (found == objects_.end()) return;
    NetworkIdentity* identity = found->second.Get();
    // A state that comes in after its owner's leave (the two travel on different channels)
    // must not set the stopped car moving again.
    if (!identity || identity->IsMine() || identity->OwnerLeft()) return;
    if (CarSmoothing* smoothing = identity->Observed()) smoothing->ParseMessage(state);
}

namespace {

/// A copy whose owner is gone holds still: nothing will correct its prediction any more.
void StopCar(NetworkIdentity& identity) {
    // The mark makes OnCarState ignore later states and keeps Step from stopping the same car
    // again each frame.
    identity.SetOwnerLeft();
    if (CarSmoothing* smoothing = identity.Observed()) smoothing->StopPrediction();
    // Velocities are cleared only on a body that physics moves; a kinematic one is left alone.
    if (auto* body = CarOf(identity).GetComponent<platform::Rigidbody>(); body && !body->IsKinematic()) {
        body->SetVelocity(platform::Vec3(0.f));
        body->SetAngularVelocity(platform::Vec3(0.f));
    }
}

}  // namespace

void RoomObjects::Clear() {
    for (auto& [key, handle] : objects_)
        if (NetworkIdentity* identity = handle.Get(); identity && !identity->IsMine()) StopCar(*identity);
    objects_.clear();
    // The next room starts with a full send interval instead of the remainder from this one.
    sinceSend_ = 0.f;
}

void RoomObjects::Step(float frameSeconds) {
    // Must come first: the loops below dereference each handle without testing it.
    std::erase_if(objects_, [](const auto& entry) { return !entry.second; });
    const auto& room = client_.Room();
    if (!room) return;
    for (auto& [key, handle] : objects_) {
        NetworkIdentity& identity = *handle;
        if (!identity.IsMine() && !identity.OwnerLeft() && !room->Find(identity.OwnerActor())) StopCar(identity);
    }

    // 1 / 20 gives 0.05 s between sends.
    const float interval = 1.f / SEND_RATE;
    sinceSend_ += frameSeconds;
    if (sinceSend_ < interval) return;
    // A long frame sends once: the states are newest-wins, so a burst would say nothing more.
    sinceSend_ = std::min(sinceSend_ - interval, interval);
    for (auto& [key, handle] : objects_) {
        NetworkIdentity& identity = *handle;
        if (!identity.IsMine()) continue;
        if (const CarSmoothing* smoothing = identity.Observed()) {
            const std::vector<std::uint8_t> state = smoothing->GetMessage();
            client_.SendCarState(identity.Id(), state);
        }
    }
}
