#pragma once

class KALDCarControllerAI;

/// What can befall a car in the middle of a race, done to it from outside so that a run
/// can watch how the field copes: a breakdown on the racing line, a spin, a roll onto the
/// roof, or leaving the track altogether. Each acts at once on the car's own body, between
/// frames; main thread only.
namespace RaceIncidents {

/// The car breaks down over racing-line waypoint `waypoint`: it is placed there at rest,
/// facing along the line, its driver stops driving it for good and its brakes and
/// handbrake stay on. It stays one of the field, so the others see it as a car.
/// False, with nothing changed, when there is no such waypoint or another car is on it.
bool BreakDown(KALDCarControllerAI& car, int waypoint);

/// Turns the car `degrees` about the vertical where it stands (positive swings its nose
/// to the right) and sets it turning at `yawRate` degrees per second, positive the same
/// way; its speed over the ground is kept.
void Spin(KALDCarControllerAI& car, float degrees, float yawRate);

/// Rolls the car onto its roof where it is, `lift` m above where it was, at rest.
void RollOver(KALDCarControllerAI& car, float lift = 1.5f);

/// Takes the car out of everybody's way for the rest of the run: held still far below the
/// track, beyond the reach in which drivers look at one another, and never respawned.
void SetAside(KALDCarControllerAI& car);

}  // namespace RaceIncidents
