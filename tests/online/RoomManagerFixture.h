#pragma once

// A game's managers with its room manager, and a real room service on loopback to talk to.

#include <string>

#include "../core/GameStorageFixture.h"
#include "LoopbackRooms.h"
#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "online/PhotonManager.h"
#include "platform/scene/SceneObject.h"
#include "ui/shell/UIManager.h"

/// A room model that names only the room to join.
inline VOQRaceRoom RoomNamed(const std::string& id) {
    VOQRaceRoom room;
    room.ID = id;
    return room;
}

class RoomManagerFixture : public GameStorageFixture {
protected:
    static constexpr float FRAME = 1.f / 50.f;

    RoomManagerFixture() {
        platform::SceneObject& managers = World().CreateObject("Managers");
        application = &managers.AddComponent<ApplicationManager>();
        preferences = &managers.AddComponent<PlayerPreferencesManager>();
        ui = &managers.AddComponent<UIManager>();
        rooms = &managers.AddComponent<PhotonManager>();
        Run(FRAME, FRAME);
        preferences->Prefs.Settings.PlayerName = "Rider7";
        preferences->Prefs.Settings.PlayFabId = "RIDER7";  // the backend login's player
    }
    ~RoomManagerFixture() override { World().Quit(); }

    LoopbackRooms service;
    ApplicationManager* application = nullptr;
    PlayerPreferencesManager* preferences = nullptr;
    UIManager* ui = nullptr;
    PhotonManager* rooms = nullptr;
};
