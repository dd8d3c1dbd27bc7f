#pragma once

#include "ai/DriverTrackFixture.h"

/// The driver's track fixture, placing cars beside the racing line as well as on it.
struct DrivingTrackFixture : DriverTrackFixture {
    explicit DrivingTrackFixture(GameConstants::Tracks which = GameConstants::Tracks::CushinPushin) : DriverTrackFixture(which) {}

    /// A car of `templateName` on racing-line waypoint `at`, facing along the line and
    /// standing on the road, `side` m to the right of it.
    Car Place(const std::string& templateName, int at, float side = 0.f) {
        const platform::Transform& waypoint = Waypoint(at);
        Car car = DriverTrackFixture::Place(templateName, at);
        car.object->GetTransform().SetPositionAndRotation(waypoint.Position() + waypoint.Right() * side + waypoint.Up() * 0.05f,
                                                          platform::math::LookRotation(waypoint.Forward(), waypoint.Up()));
        return car;
    }
};
