/*
 * Runs the start sequence of a race and keeps its cars ranked. A routine started on the first
 * frame counts down, then allows racing and gives every listed car the same start time. Each frame
 * the list of car handles is sorted first and places are assigned after, because a place is the
 * list index plus one; events come from the differences to the places stored on the cars. The
 * class-wide CurrentCar decides whose place and laps are relayed. Handles empty themselves when a
 * car is destroyed, so sorting and placing test each one.
 */
#include "race/KALDStatistics.h"

#include <algorithm>
#include <cmath>

#include "ai/KALDCarControllerAI.h"
#include "core/util/TimingHelpers.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Format.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/World.h"
#include "presentation/KALDSoundController.h"
#include "race/KALDManager.h"
#include "vehicle/KALDCarCamera.h"
#include "vehicle/KALDCarControllInput.h"

namespace {

// Numbers ascending; a value that is not a number after every number.
int CompareFloat(float a, float b) {
    const bool nanA = std::isnan(a);
    const bool nanB = std::isnan(b);
    // Plain < is false both ways for NaN, which would make it equal to every number and leave the
    // sort without a consistent order. Two NaNs therefore tie, and a lone one goes last.
    if (nanA || nanB) return nanA == nanB ? 0 : (nanA ? 1 : -1);
    return a < b ? -1 : (b < a ? 1 : 0);
}

bool RacesInStandings(const KALDCarControllerAI& car) {
    const KALDCarControllInput* hub = car.GetCarInputs();
    return (hub && hub->GetDrivetrain()) || car.isExternalCarPhysics;
}

bool Listed(const std::vector<KALDStatistics::CarHandle>& list, const KALDCarControllerAI* car) {
    return std::any_of(list.begin(), list.end(), [&](const KALDStatistics::CarHandle& entry) { return entry.Get() == car; });
}

// The same order as std::stable_sort, found by insertion: the standings change by a swap
// or two between frames, so this takes one comparison per car and allocates nothing.
template <class T, class Before>
void StableSortNearlySorted(std::vector<T>& list, Before before) {
    // Everything before `it` is already sorted. With keys 1, 3, 2 the last element beats its
    // neighbour, upper_bound finds the slot of 3, and the rotate shifts 3 one place right to give
    // 1, 2, 3.
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it == list.begin() || !before(*it, *(it - 1))) continue;
        // After every car it does not beat, so that equals keep their order.
        const auto slot = std::upper_bound(list.begin(), it, *it, before);
        std::rotate(slot, it, it + 1);
    }
}

KALDSoundController* SoundOf(const KALDCarControllerAI& car) {
    const KALDCarControllInput* hub = car.GetCarInputs();
    return hub ? hub->GetSoundController() : nullptr;
}

}  // namespace

KALDStatistics* KALDStatistics::Instance() {
    if (!instance_)
        if (platform::World* world = platform::World::Current())
            instance_ = platform::Handle<KALDStatistics>(world->FindFirst<KALDStatistics>());
    return instance_.Get();
}

void KALDStatistics::SetCurrentCar(KALDCarControllerAI* car) {
    CurrentCar = CarHandle(car);
}

void KALDStatistics::OnCreate() {
    instance_ = platform::Handle<KALDStatistics>(this);
    KALDManager* root = Owner().GetComponentInParent<KALDManager>();
    manager = platform::Handle<KALDManager>(root ? root : KALDManager::Instance());
    // The flag is static and would otherwise stay true from a previous race, letting the new
    // countdown loop end before it began.
    canRace = false;
}

void KALDStatistics::OnFirstFrame() {
    startTime1 = Now();
    carCameraScript = platform::Handle<KALDCarCamera>(GetWorld().FindFirst<KALDCarCamera>());
    // The handle is kept so that OnDestroy can stop a countdown that is still waiting.
    countdown = GetWorld().GetScheduler().Run(*this, StartRaceCounter());
}

void KALDStatistics::OnFrame() {
    UpdateStandings();
}

// The lap subscription is removed from lastCurrentCar, not CurrentCar, because CurrentCar may have
// been reassigned since the last frame. A car that outlives the keeper must not keep a callback
// into it.
void KALDStatistics::OnDestroy() {
    TimingHelpers::CleanlyKillCoroutine(GetWorld().GetScheduler(), countdown);
    if (KALDCarControllerAI* followed = lastCurrentCar.Get()) followed->onLapCompleted.Remove(this, &KALDStatistics::RelayCurrentCarLap);
}

float KALDStatistics::Now() const {
    return static_cast<float>(GetWorld().GetTime().time);
}

platform::Routine KALDStatistics::StartRaceCounter() {
    while (KALDCarCamera::initialView) co_await platform::NextFrame();
    onStartingInitialCount.Raise();
    // With four steps, counts 1 to 4 come at 1, 2, 3 and 4 s, racing starts at 5 s and -1 follows
    // at 6 s. The loop ends because StartRace sets canRace; if that is cleared again before the
    // final test, the count runs once more.
    while (!canRace) {
        // Tested only between counts, so setting the flag during a count does not hold that count
        // back.
        if (startRaceManually) {
            co_await platform::NextFrame();
            continue;
        }
        co_await platform::Seconds(1.0);
        for (int n = 1; n <= CountdownToStartRace; ++n) {
            onInitialCounting.Raise(n);
            co_await platform::Seconds(1.0);
        }
        StartRace();
        co_await platform::Seconds(1.0);
        onInitialCounting.Raise(-1);
        co_await platform::NextFrame();
    }
}

void KALDStatistics::StartRace() {
    // Set ahead of the clocks and the event, so handlers of onRaceStart already see racing
    // allowed.
    canRace = true;
    raceStartTime = Now();
    // A copy, so the walk stays valid if starting a car's clock changes the standings.
    const std::vector<CarHandle> cars = OpponentsVar;
    for (const CarHandle& car : cars)
        if (car) car->SetStartTime(raceStartTime);
    onRaceStart.Raise();
}

// Only lifts the hold; the routine notices on its next frame and still runs the full countdown.
// The camera is searched from the parent, so it may sit beside this object rather than below it.
void KALDStatistics::StartTheRace() {
    startRaceManually = false;
    platform::SceneObject* parent = Owner().Parent();
    if (KALDCarCamera* camera = (parent ? *parent : Owner()).GetComponentInChildren<KALDCarCamera>()) camera->forceFreeCamera = false;
    startTime1 = Now();
}

void KALDStatistics::ForceStandingsUpdate() {
    if (KALDStatistics* keeper = Instance()) keeper->UpdateStandings();
}

void KALDStatistics::UpdateStandings() {
    // Done ahead of the early return, so the followed car's sound is marked even while time stands
    // still or the opening view runs.
    if (KALDCarControllerAI* followed = CurrentCar.Get())
        if (KALDSoundController* sound = SoundOf(*followed)) sound->currentCar = true;
    if (GetWorld().GetTime().timeScale == 0.f || KALDCarCamera::initialView) return;
    StableSortNearlySorted(OpponentsVar, [](const CarHandle& a, const CarHandle& b) {
        // Two empty handles yield false in both directions and so count as equal, as a strict
        // ordering requires.
        if (!a || !b) return a && !b;  // a destroyed car sorts last
        return compareOppPosition(*a, *b) < 0;
    });
    // Without a followed car the list is still sorted, but no places are written and no place
    // events are raised.
    if (CurrentCar) AssignPositions();
    FollowCurrentCar();
}

// Compares each car's stored place with its list index. If a car in place 2 overtakes the leader,
// the events are (2, 1) and then (1, 2); between them both cars hold place 1, so a handler needing
// a consistent table should wait for onRacePositionChangedAnyCar.
void KALDStatistics::AssignPositions() {
    bool changed = false;
    const bool captureTheFlag = manager && manager->raceModes == KALDManager::RaceModes::CaptureTheFlag;
    const auto placed = [&](std::size_t i) {
        const KALDCarControllerAI* car = OpponentsVar[i].Get();
        // An empty handle counts as placed, so destroyed cars never cause the copy below.
        return !car || car->racePosition == static_cast<int>(i) + 1;
    };
    bool anyMoved = false;
    for (std::size_t i = 0; i < OpponentsVar.size() && !anyMoved; ++i) anyMoved = !placed(i);
    // A handler may change the list: walk a copy, and only when some car has a new place.
    const std::vector<CarHandle> standings = anyMoved ? OpponentsVar : std::vector<CarHandle>();
    for (std::size_t i = 0; i < standings.size(); ++i) {
        // Resolved on each turn, because a handler called for an earlier car may have destroyed
        // this one.
        KALDCarControllerAI* car = standings[i].Get();
        if (!car) continue;
        const int position = static_cast<int>(i) + 1;
        if (car->racePosition == position) continue;
        onRacePositionChanged.Raise(car->racePosition, position);
        car->racePosition = position;
        if (captureTheFlag && car->haveTheFlag) racePositionFlag = position;
        if (KALDSoundController* sound = SoundOf(*car)) sound->racePosition = position;
        car->TriggerOnPositionChanged();
        changed = true;
    }
    if (changed) onRacePositionChangedAnyCar.Raise();
    if (const KALDCarControllerAI* followed = CurrentCar.Get()) {
        const int before = currentCarPosition;
        currentCarPosition = followed->racePosition;
        // Also raised when CurrentCar has switched to a car in another place, not only after an
        // overtake.
        if (currentCarPosition != before) onCurrentCarPositionChange.Raise(currentCarPosition);
    }
}

// Moves the lap subscription when the followed car changes, and does nothing until the camera has
// a target.
void KALDStatistics::FollowCurrentCar() {
    const KALDCarCamera* camera = carCameraScript.Get();
    if (!camera || !camera->CameraTarget) return;
    KALDCarControllerAI* followed = CurrentCar.Get();
    if (followed == lastCurrentCar.Get()) return;
    onCurrentCarChanged.Raise();
    if (KALDCarControllerAI* previous = lastCurrentCar.Get()) previous->onLapCompleted.Remove(this, &KALDStatistics::RelayCurrentCarLap);
    if (followed) followed->onLapCompleted.Add(this, &KALDStatistics::RelayCurrentCarLap);
    // Reports the new car's lap straight away, so listeners need not wait until it next completes
    // one.
    RelayCurrentCarLap();
    // Records the same local that was subscribed above, so a later Remove hits the right car even
    // if a handler has reassigned CurrentCar meanwhile.
    lastCurrentCar = CarHandle(followed);
}

void KALDStatistics::RelayCurrentCarLap() {
    const KALDCarControllerAI* followed = CurrentCar.Get();
    onCurrentCarLapCompleted.Raise(followed ? followed->GetLap() : 0);
}

// Keeps the length and order of the standings, so destroyed cars appear as null and callers must
// check.
std::vector<KALDCarControllerAI*> KALDStatistics::GetAllDrivers() const {
    std::vector<KALDCarControllerAI*> cars;
    for (const CarHandle& car : OpponentsVar) cars.push_back(car.Get());
    return cars;
}

// The car joins at the end of the list whatever its progress; the next sort moves it to its rank.
void KALDStatistics::AddOpponent(KALDCarControllerAI* newOpp) {
    if (!newOpp || !RacesInStandings(*newOpp) || Listed(OpponentsVar, newOpp)) return;
    OpponentsVar.emplace_back(newOpp);
}

bool KALDStatistics::RemoveOpponent(KALDCarControllerAI* Opp) {
    const auto found = std::find_if(OpponentsVar.begin(), OpponentsVar.end(), [&](const CarHandle& entry) { return entry.Get() == Opp; });
    // A null argument would match the emptied handle of a destroyed car, so it is turned away
    // before the erase.
    if (!Opp || found == OpponentsVar.end()) return false;
    OpponentsVar.erase(found);
    return true;
}

// Builds the list aside and then replaces the old one whole. Cars added by AddOpponent but absent
// from the race root drop out, and without a race root the standings end up empty.
void KALDStatistics::InitializeDriverList() {
    std::vector<CarHandle> standings;
    if (const KALDManager* root = manager.Get()) {
        for (const CarHandle& entry : root->OpponentsVar) {
            KALDCarControllerAI* car = entry.Get();
            if (!car || !RacesInStandings(*car) || Listed(standings, car)) continue;
            const KALDCarControllInput* hub = car->GetCarInputs();
            if (car->copMode && dontAddCops && !(hub && hub->carPilot)) continue;
            standings.emplace_back(car);
        }
    }
    OpponentsVar = std::move(standings);
    if (!instance_) instance_ = platform::Handle<KALDStatistics>(this);
}

int KALDStatistics::GetCarPosition(const KALDCarControllerAI& carToFind) const {
    return carToFind.racePosition;
}

bool KALDStatistics::GetCurrentCarEndRace() const {
    const KALDCarControllerAI* followed = CurrentCar.Get();
    return followed && followed->GetEndRace();
}

float KALDStatistics::GetCurrentCarTotalTime() const {
    const KALDCarControllerAI* followed = CurrentCar.Get();
    return followed ? followed->GetTotalTime() : 0.f;
}

std::string KALDStatistics::GetCurrentCarTotalTimeString() {
    return timeFormat(GetCurrentCarTotalTime());
}

int KALDStatistics::compareOppTotalTime(const KALDCarControllerAI& x, const KALDCarControllerAI& y) {
    return CompareFloat(x.GetTotalTime(), y.GetTotalTime());
}

int KALDStatistics::compareOppPosition(const KALDCarControllerAI& aiCar1, const KALDCarControllerAI& aiCar2) {
    const bool finished1 = aiCar1.GetEndRace();
    const bool finished2 = aiCar2.GetEndRace();
    // Once both have finished, the ranking value no longer counts: total times of 80.5 and 81 put
    // the first car ahead.
    if (finished1 && finished2) return CompareFloat(aiCar1.GetTotalTime(), aiCar2.GetTotalTime());
    if (finished1) return -1;
    if (finished2) return 1;
    return CompareFloat(aiCar1.GetPosition(), aiCar2.GetPosition());
}

float KALDStatistics::TimerStart() const {
    return Now();
}

float KALDStatistics::getEllapsedTime(float startTime) const {
    return Now() - startTime;
}

void KALDStatistics::DestroyAllCars() {
    KALDStatistics* keeper = Instance();
    if (!keeper) return;
    for (const CarHandle& car : keeper->OpponentsVar)
        if (car) keeper->GetWorld().Destroy(*car->Owner().Root());
    keeper->OpponentsVar.clear();
}

// Each call makes another child object at the keeper's position, and the returned source lives on
// that child.
platform::AudioSource& KALDStatistics::CreateAudioSource(std::shared_ptr<const platform::AudioClip> clip, bool loop, float volume,
                                                         bool play) {
    platform::SceneObject& object = GetWorld().CreateObject("audio", Owner());
    object.GetTransform().SetPosition(GetTransform().Position());
    auto& source = object.AddComponent<platform::AudioSource>();
    source.SetClip(std::move(clip));
    source.SetLoop(loop);
    source.SetVolume(volume);
    source.SetMaxDistance(AUDIO_MAX_DISTANCE);
    if (play)
        source.Play();
    else
        source.Stop();
    return source;
}

std::string KALDStatistics::timeFormat(float ellapsedTime) {
    // A clock that is not a number reads as zero rather than as whatever its cast gives.
    const float t = std::isfinite(ellapsedTime) ? ellapsedTime : 0.f;
    hour = static_cast<int>(std::floor(t / 3600.f));
    min = static_cast<int>(std::floor((t - static_cast<float>(hour) * 3600.f) / 60.f));
    sec = static_cast<int>(std::floor(t - static_cast<float>(hour) * 3600.f - static_cast<float>(min) * 60.f));
    fraction = static_cast<int>(
        std::floor((t - static_cast<float>(hour) * 3600.f - static_cast<float>(min) * 60.f - static_cast<float>(sec)) * 100.f));
    timeCounter = hour < 1 ? platform::Format("{0:00}:{1:00}:{2:00}", min, sec, fraction)
                           : platform::Format("{0:00}:{1:00}:{2:00}:{3:00}", hour, min, sec, fraction);
    return timeCounter;
}
