#pragma once

// The game's menus with the local player's room manager in the lobby of a real room service
// on loopback, other players standing in as bare room clients, driven by taps.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "LoopbackRooms.h"
#include "core/util/EnumHelpers.h"
#include "online/LobbyElementHandler.h"
#include "online/MultiPlayerLobbyUI.h"
#include "online/MultiplayerMenuUI.h"
#include "online/PhotonManager.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/Text.h"
#include "ui/race/SetupScreensFixture.h"

class LobbyScreensFixture : public SetupScreensFixture {
protected:
    using State = VOQRaceRoom::State;
    static constexpr const char* LIME = MultiPlayerLobbyUI::VARIABLE_TEXT_COLOR_HEX;

    PhotonManager& Rooms() { return *PhotonManager::Instance(); }
    MultiPlayerLobbyUI& Lobby() { return *Ui().MultiPlayerLobbyUIInstance; }
    MultiplayerMenuUI& Menu() { return *Ui().MultiplayerMenuUIInstance; }
    LobbyElementHandler& Row(std::size_t index) { return *Lobby().LobbyElements.at(index); }
    std::string StatsLine() { return Lobby().CurrentLobbyStatsText->GetText(); }

    void ConnectToLobby() { ASSERT_TRUE(rooms.Connect(Rooms(), "me")); }
    /// Home, the multiplayer menu and `screen`, as a player gets there.
    void OpenOnline(Screen screen) {
        Preferences().SetRaceMode(RaceType::MultiPlayer);
        Ui().ShowUI(Screen::HomeScreen);
        Ui().ShowUI(Screen::MultiplayerMenu);
        if (screen != Screen::MultiplayerMenu) Ui().ShowUI(screen);
        Frame();
    }

    /// Another player hosting a race in the lobby, its listed properties as the game writes them.
    LoopbackRooms::Peer& Host(const std::string& id, int number, const std::string& raceName, const std::string& password = "",
                              std::uint8_t maxPlayers = 15) {
        LoopbackRooms::Peer& peer = rooms.AddPeer(id);
        const auto track = GameConstants::Tracks::VXM;
        const auto car = GameConstants::CarTypes::MidgetCar;
        const protocol::RoomProperties listed{
            {"S", static_cast<std::int32_t>(State::WaitingRoom)},
            {"N", raceName},
            {"T", static_cast<std::int32_t>(track)},
            {"C", static_cast<std::int32_t>(car)},
            {"P", std::string(password.empty() ? "" : protocol::ROOM_PASSWORD_MARKER)},
            {"DT", static_cast<std::int32_t>(GameConstants::DayNight::Night)},
            {"L", std::int32_t{15}},
        };
        peer.client.CreateRoom(
            VOQ::Util::Helpers::EnumHelpers::Name(track) + "," + VOQ::Util::Helpers::EnumHelpers::Name(car) + "," + std::to_string(number),
            password, maxPlayers, listed, {"S", "N", "T", "DT", "C", "P", "L"});
        EXPECT_TRUE(rooms.Settle([&] { return peer.client.InRoom(); })) << id;
        return peer;
    }
    void StartRace(LoopbackRooms::Peer& host) { host.client.SetRoomProperties({{"S", static_cast<std::int32_t>(State::Ingame)}}); }

    /// Game frames (which service the game's client) until `done` holds, with the other
    /// players serviced between them; false when it never does.
    bool FramesUntil(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            if (done()) return true;
            Frame();
            rooms.Settle([] { return true; });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Frames until the lobby has listed `count` races and refreshed since.
    bool ListsRaces(std::size_t count) {
        return FramesUntil([&] { return Rooms().GetRooms().size() == count; }) && FramesUntil([&] {
                   std::size_t shown = 0;
                   for (auto& row : Lobby().LobbyElements) shown += row->Owner().ActiveSelf() ? 1u : 0u;
                   return shown == count;
               });
    }
    /// Frames until the lobby has refreshed `refreshes` more times.
    void Refreshes(int refreshes) {
        const int target = Lobby().LobbyRefreshCount() + refreshes;
        while (Lobby().LobbyRefreshCount() < target) Frame();
    }
    /// Without a backend the game counts as offline and the top bar covers the multiplayer
    /// menu, so its buttons are pressed as a tap would press them.
    void Press(platform::Button& button) {
        button.Press();
        Frame();
    }
    void Type(platform::InputField& field, const std::string& text) {
        Tap(field.Owner());
        field.SetText("");
        input.InjectText(text);
        Frame();
    }

    LoopbackRooms rooms;
};
