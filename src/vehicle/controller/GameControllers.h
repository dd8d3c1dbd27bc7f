#pragma once

#include <memory>
#include <vector>

#include "platform/base/Event.h"
#include "vehicle/controller/ControllerJoystick.h"
#include "vehicle/controller/ControllerPlayer.h"

namespace platform {
class Input;
class World;
}  // namespace platform

/// The game's controller layer: one player, actions by number, rumble, and
/// connect and disconnect events. A world service.
///
/// It is ready once it reads an input (the running game's, or one given with
/// `SetInput`), and from then on hears the input's controller changes. Pads
/// already there when it becomes ready are simply the player's: only pads that
/// come or go later raise an event. It takes the input's controller listener.
/// Main thread only.
class GameControllers {
public:
    explicit GameControllers(platform::World& world);
    ~GameControllers();
    GameControllers(const GameControllers&) = delete;
    GameControllers& operator=(const GameControllers&) = delete;

    /// Reads `input` from now on; null falls back to the running game's.
    void SetInput(platform::Input* input);
    bool IsReady();
    /// The player; only player 0 exists.
    ControllerPlayer GetPlayer(int index = 0);

    platform::Event<const ControllerJoystick&> controllerConnected;
    platform::Event<const ControllerJoystick&> controllerDisconnected;

private:
    platform::Input* Attached();
    void Attach(platform::Input* input);
    void OnChange(int id, bool connected);

    platform::Input* input_ = nullptr;
    /// The listener left in an input that outlives us finds this empty.
    std::shared_ptr<GameControllers*> self_ = std::make_shared<GameControllers*>(this);
    /// Names of the pads we know, so a removed one can still be named.
    std::vector<ControllerJoystick> known_;
};
