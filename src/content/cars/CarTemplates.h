#pragma once

namespace platform {
class World;
}

/// Registers the eight car templates in the "Cars" folder: one per car class
/// ("Cars/WingedCar", ...) for the player, and the same name with "AI" appended
/// for the field. Each root is tagged "Player", with its origin at tyre-contact
/// height and centred lengthwise in its body collider.
void RegisterCarTemplates(platform::World& world);
