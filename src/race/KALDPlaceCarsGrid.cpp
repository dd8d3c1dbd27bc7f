// The grid spawner's draws: who starts where, which number each car carries, and each AI car's tuning.

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <unordered_set>

#include "ai/KALDCarControllerAI.h"
#include "core/log/VOQDebug.h"
#include "platform/math/Random.h"
#include "platform/scene/World.h"
#include "race/KALDPlaceCars.h"

using VOQ::Log::VOQDebug;

namespace {

/// The taken slots of one slot order. Slots 0..pool-1 make the pool; a car that finds no
/// free slot there takes the next one beyond it.
class SlotMarks {
public:
    explicit SlotMarks(int pool) : pool_(pool), taken_(static_cast<std::size_t>(pool), false) {}

    // A slot outside the list, negative or past its end, counts as free, which lets Take walk
    // beyond the pool without a bounds check of its own.
    bool Taken(int slot) const {
        return slot >= 0 && static_cast<std::size_t>(slot) < taken_.size() && taken_[static_cast<std::size_t>(slot)];
    }
    // The list grows to reach a slot beyond the pool: with 4 entries, marking slot 6 makes 7 and
    // leaves 4 and 5 free. Without the growth two cars beyond the pool would get the same slot.
    // Negative slots are ignored.
    void Mark(int slot) {
        if (slot < 0) return;
        if (static_cast<std::size_t>(slot) >= taken_.size()) taken_.resize(static_cast<std::size_t>(slot) + 1, false);
        taken_[static_cast<std::size_t>(slot)] = true;
    }
    // Slots beyond the pool do not count here. An empty pool is full, so Draw never asks for a
    // number from an empty range.
    bool PoolFull() const {
        for (int slot = 0; slot < pool_; ++slot)
            if (!Taken(slot)) return false;
        return true;
    }
    /// `wanted` when it is a free slot of the pool; else the lowest free one, or the next
    /// beyond the pool.
    int Take(int wanted) const {
        // Nothing is marked here, so the caller has to call Mark before the next Take or Draw, or
        // the same slot can come back. With a pool of 3 and slots 0 and 2 taken, a wish for 2
        // gives 1; once 1 is marked too, the next call gives 3.
        if (wanted >= 0 && wanted < pool_ && !Taken(wanted)) return wanted;
        int slot = 0;
        while (Taken(slot)) ++slot;
        return slot;
    }
    /// A random free slot of the pool (integers in [0, pool)), or the next beyond the pool
    /// when the pool is full.
    int Draw(platform::Random& random) const {
        // The redraw loop below can end only if the pool has a free slot, hence this test first.
        // pool_ itself is not a slot of the pool, so Take falls through to its scan and finds the
        // first free slot beyond it.
        if (PoolFull()) return Take(pool_);
        int slot = random.Range(0, pool_);
        while (Taken(slot)) slot = random.Range(0, pool_);
        return slot;
    }

private:
    // Stays fixed while taken_ may grow past it, so a car placed beyond the pool does not widen
    // the range of later draws.
    int pool_;
    std::vector<bool> taken_;
};

/// The decimal integer the text holds, 0 when it holds none.
int ReadNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12" gives 12, while "12a", " 7", an empty text and a
    // value too large for int give 0.
    return error == std::errc() && stop == end && !text.empty() ? value : 0;
}

}  // namespace

// There are two ways to fill the order. With `flag` the AI cars choose first and the humans are
// drawn from what is left; otherwise the player's slot from the record goes first. Either way
// `marks` carries the taken slots from car to car, so the earlier car wins a contested slot.
std::vector<int> KALDPlaceCars::GetOtherPlayersPositions(bool, int numberOfPlayers, int carLimit, bool flag) {
    Settings* R = Record();
    if (!R || numberOfPlayers < 1) return {};
    const int N = numberOfPlayers;
    const int others = N - 1;
    // The limit cuts the AI cars first: 3 humans, 10 AI cars and a limit of 8 give min(10, 5) + 3
    // = 8 entries.
    const int T = std::min(R->numberOfAiCars, carLimit - N) + N;
    if (T <= 0) return {};
    const bool randomCops = R->activateCopMode && R->spawnCopsAtRandomPos;
    // Cops at random places shrink the pool by their number. With 2 humans and 8 AI cars of which
    // 3 are cops, T is 10 and the pool is slots 0 to 6; slots from 7 on are handed out once those
    // are full.
    int P = T;
    if (randomCops && R->numberOfAiCars >= 1 && R->numberOfCops < R->numberOfAiCars) P = T - R->numberOfCops;
    SlotMarks marks(P);
    platform::Random& random = GetWorld().GetRandom();
    const auto& roster = R->carsDrivers;
    const auto rosterSlot = [&](std::size_t k) { return roster[k].gridPosNumber; };

    if (flag) {
        std::vector<int> order(static_cast<std::size_t>(T), 0);
        std::vector<bool> assigned(static_cast<std::size_t>(T), false);
        // The entry index and the roster index pass over the cops together. With 2 humans and 3
        // random cops, entries 0 to 4 wait and entry 5 starts at roster row 3.
        std::size_t k = randomCops ? static_cast<std::size_t>(std::max(R->numberOfCops, 0)) : 0;
        const int lastSkipped = randomCops ? others + R->numberOfCops : others;
        for (int j = 0; j < T; ++j) {
            if (j <= lastSkipped) continue;
            const bool fromRoster = !R->randomGridAI && R->assignCarsToAIDrivers && k < roster.size();
            const int slot = fromRoster ? marks.Take(rosterSlot(k)) : marks.Draw(random);
            marks.Mark(slot);
            order[static_cast<std::size_t>(j)] = slot;
            assigned[static_cast<std::size_t>(j)] = true;
            // Moves on for a drawn slot as well, so that roster row and entry stay in step.
            ++k;
        }
        // Runs after the AI cars are marked: with one human and AI cars on slots 0, 1 and 2 of a
        // pool of 4, the human can draw only slot 3.
        for (int h = 0; h < N && h < T; ++h) {
            const int slot = marks.Draw(random);
            marks.Mark(slot);
            order[static_cast<std::size_t>(h)] = slot;
            assigned[static_cast<std::size_t>(h)] = true;
        }
        // With random cops the entries between the humans and the first AI car get what is left.
        for (int j = 0; j < T; ++j) {
            if (assigned[static_cast<std::size_t>(j)]) continue;
            // -1 is not a slot, so Take skips the wish and returns the lowest free one.
            const int slot = marks.Take(-1);
            marks.Mark(slot);
            order[static_cast<std::size_t>(j)] = slot;
        }
        return order;
    }

    // A slot outside the pool becomes 0, in the record too, so the record agrees with the order.
    // In a pool of 7, slot 9 turns into 0.
    if (R->gridPosNumber >= P || R->gridPosNumber < 0) R->gridPosNumber = 0;
    std::vector<int> order{R->gridPosNumber};
    marks.Mark(R->gridPosNumber);
    std::size_t k = 0;
    // Entry 0 is already the player's, so T - 1 turns remain and turn j fills entry j + 1. Here k
    // moves only when a roster row is used, so the other humans use up none of the rows when they
    // take their own slots.
    for (int j = 0; j <= T - 2; ++j) {
        int slot = 0;
        bool mark = true;
        if (j < others && static_cast<std::size_t>(j) < R->otherPlayers.size()) {
            slot = marks.Take(R->otherPlayers[static_cast<std::size_t>(j)].gridPosNumber);
        } else if (!R->randomGridAI && k < roster.size()) {
            slot = marks.Take(rosterSlot(k));
            ++k;
        } else {
            slot = marks.Draw(random);
            mark = !(R->activateCopMode && R->dontAddCops && randomCops && j < P - 1);
        }
        if (mark) marks.Mark(slot);
        order.push_back(slot);
    }
    return order;
}

std::vector<int> KALDPlaceCars::GetRandomCarsNumbers() {
    const Settings* R = Record();
    if (!R) return {};
    std::vector<int> fixed;
    int c = 0;
    if (R->assignCarsToAIDrivers)
        for (const AICarsDrivers& entry : R->carsDrivers)
            if (!entry.randomCarNumber) {
                // A text that is not a plain number is listed as 0, which merely keeps 0 out of
                // the draw.
                fixed.push_back(ReadNumber(entry.carNumber));
                ++c;
            }
    // One switch covers all the human cars: when it is on, the numbers given for the other humans
    // are not reserved either.
    if (!R->playerRandomCarNumber) {
        for (const KALDOtherPlayers& other : R->otherPlayers) fixed.push_back(ReadNumber(other.carNumber));
        fixed.push_back(ReadNumber(R->carNumber));
        c += static_cast<int>(R->otherPlayers.size());
    }
    const int min = R->carNumberMin;
    int max = R->carNumberMax;
    // With a range of 1 to 50 and maxCars 100, max becomes 100. The size is worked out in long
    // long because max - min can overflow int.
    const int count = maxCars;
    // The draw needs `count` numbers between min and max: a range too small grows upwards.
    if (count > 0 && static_cast<long long>(max) - min + 1 < count) max = min + count - 1;
    // The list can come back shorter than `count`, since reserved numbers may cost draws;
    // AssignCarNumber copes with a list that runs out.
    return GetRandomUniqueNumbers(min, max, count, fixed);
}

std::vector<int> KALDPlaceCars::GetRandomUniqueNumbers(int min, int max, int count) {
    return GetRandomUniqueNumbers(min, max, count, {});
}

// The range must hold at least `count` numbers, or the first `top` lies below `min`.
// GetRandomCarsNumbers widens its range for this reason.
std::vector<int> KALDPlaceCars::GetRandomUniqueNumbers(int min, int max, int count, const std::vector<int>& usedNumbers) {
    const std::unordered_set<int> used(usedNumbers.begin(), usedNumbers.end());
    std::unordered_set<int> drawn = used;
    std::vector<int> order;
    platform::Random& random = GetWorld().GetRandom();
    // `top` climbs to `max` in `count` steps, one number at most per step. The long long counter
    // lets the loop end even when `max` is the largest int.
    if (count > 0)
        for (long long t = static_cast<long long>(max) - count + 1; t <= max; ++t) {
            const int top = static_cast<int>(t);
            const int x = random.Range(min, top);
            // A number already drawn or reserved is replaced by `top`, which no earlier step could
            // reach. With 1 to 5 and a count of 3, `top` is 3, 4, 5; drawing 2 at the first step
            // and again at the second gives 2, then 4. If `top` is reserved too, the step adds
            // nothing.
            if (drawn.contains(x)) {
                if (drawn.insert(top).second) order.push_back(top);
            } else {
                drawn.insert(x);
                order.push_back(x);
            }
        }
    std::erase_if(order, [&](int number) { return used.contains(number); });
    return order;
}

void KALDPlaceCars::AssignCarNumber(bool random, KALDCarControllerAI& AI, int& carNumbersIndexer, const std::vector<int>& randomCarNumbers,
                                    const std::string& carNumber) {
    // A fixed number leaves the indexer alone, so no drawn number is wasted on it.
    if (!random) {
        AI.carNumber = carNumber;
        return;
    }
    const std::size_t index = static_cast<std::size_t>(std::max(carNumbersIndexer, 0));
    if (index < randomCarNumbers.size()) {
        AI.carNumber = std::to_string(randomCarNumbers[index]);
    } else {
        // More cars than numbers drawn (cars added during the race): count on past the range.
        const Settings* R = Record();
        // Uses the same widened upper end as GetRandomCarsNumbers. With a range of 1 to 99,
        // maxCars 100, 3 drawn numbers and index 5, top is 100 and the car gets 100 + 1 + 2 = 103.
        const int top = R ? std::max(R->carNumberMax, R->carNumberMin + maxCars - 1) : maxCars;
        AI.carNumber = std::to_string(top + 1 + static_cast<int>(index - randomCarNumbers.size()));
    }
    ++carNumbersIndexer;
}

void KALDPlaceCars::loadAI(KALDCarControllerAI& AIDriver, const std::string& name, const DriversSettings& driverSettings) {
    loadAI(AIDriver, name, std::vector<DriversSettings>{driverSettings});
}

void KALDPlaceCars::loadAI(KALDCarControllerAI& AIDriver, const std::string& name, const std::vector<DriversSettings>& driverSettings) {
    AIDriver.driverName = name;
    Settings* R = Record();
    if (!R) return;
    const int rows = static_cast<int>(driverSettings.size());
    // The level range is fitted to the rows at hand, and the record keeps the result. With 5 rows,
    // 2 to 8 becomes 2 to 4, and as the upper bound is excluded the draw gives row 2 or 3.
    if (rows - 1 < R->levelOfAICarsMin) R->levelOfAICarsMin = 0;
    if (rows - 1 < R->levelOfAICarsMax) R->levelOfAICarsMax = rows - 1;
    // Has to return before the row is picked: std::clamp needs a lower bound no higher than its
    // upper one, and there is no row to read.
    if (rows == 0) {
        VOQDebug::LogWarning("No AI settings rows: the car keeps the tuning of its template.", this);
        AIDriver.enableDAC = R->enableDAC;
        return;
    }
    platform::Random& random = GetWorld().GetRandom();
    // The clamp covers what the fitting above leaves alone, such as a negative level in the
    // record, which ends up as row 0.
    const int row = std::clamp(random.Range(R->levelOfAICarsMin, R->levelOfAICarsMax), 0, rows - 1);
    const DriversSettings& s = driverSettings[static_cast<std::size_t>(row)];
    // All ranges come from the one row, but each value is drawn by itself, so two cars on the same
    // row still differ.
    const auto draw = [&](float low, float high) { return random.Range(low, high); };
    KALDCarControllerAI& car = AIDriver;
    car.AggressivenessOnBrake = draw(s.AggressivenessOnBrakeMin, s.AggressivenessOnBrakeMax);
    car.speedSteeringFactor = draw(s.speedSteeringFactorMin, s.speedSteeringFactorMax);
    car.LOOKAHEAD_FACTOR = draw(s.LOOKAHEAD_FACTORMin, s.LOOKAHEAD_FACTORMax);
    car.CorneringSpeedFactor = draw(s.CorneringSpeedFactorMin, s.CorneringSpeedFactorMax);
    // This only warns; the car keeps the 0.
    if (car.CorneringSpeedFactor == 0.f)
        VOQDebug::LogWarning(
            "The cornering speed factor on the AI settings is 0, this makes the AI cars to not move, please use a higher value that zero",
            this);
    car.maxDriftAngle = draw(s.maxDriftAngleMin, s.maxDriftAngleMax);
    car.steeringDriftFactor = draw(s.steeringDriftFactorMin, s.steeringDriftFactorMax);
    car.sideAvoidingFactor = draw(s.sideAvoidingFactorMin, s.sideAvoidingFactorMax);
    car.collisionSideFactor = draw(s.collisionSideFactorMin, s.collisionSideFactorMax);
    car.overtakeFactor = draw(s.overtakeFactorMin, s.overtakeFactorMax);
    car.humanError = draw(s.humanErrorMin, s.humanErrorMax);
    car.overtakeSpeedDiference = draw(s.overtakeSpeedDiferenceMin, s.overtakeSpeedDiferenceMax);
    // The last Min or Max of a row field is the end of the range, and what stands before it is the
    // car's field: overtakeOffsetIncrementMaxMin is the low end for overtakeOffsetIncrementMax.
    car.overtakeOffsetIncrementMax = draw(s.overtakeOffsetIncrementMaxMin, s.overtakeOffsetIncrementMaxMax);
    car.overtakeOffsetIncrementMin = draw(s.overtakeOffsetIncrementMinMin, s.overtakeOffsetIncrementMinMax);
    car.shifFactor = draw(s.shifFactorMin, s.shifFactorMax);
    car.shiftUpFactor = draw(s.shiftUpFactorMin, s.shiftUpFactorMax);
    car.tyrechangePorcentage = draw(s.tyrechangePorcentageMin, s.tyrechangePorcentageMax);
    car.fuelloadPorcentage = draw(s.fuelloadPorcentageMin, s.fuelloadPorcentageMax);
    car.FullAccelMaring = draw(s.FullAccelMaringMin, s.FullAccelMaringMax);
    car.frontCollDist = draw(s.frontCollDistMin, s.frontCollDistMax);
    car.backCollDist = draw(s.backCollDistMin, s.backCollDistMax);
    car.sideMargin = draw(s.sideMarginMin, s.sideMarginMax);
    car.heightMargin = draw(s.heightMarginMin, s.heightMarginMax);
    car.LENGTH_MARGIN = draw(s.LENGTH_MARGINMin, s.LENGTH_MARGINMax);
    car.SIDE_MARGIN = draw(s.SIDE_MARGINMin, s.SIDE_MARGINMax);
    car.driftingThrotleFactor = draw(s.driftingThrotleFactorMin, s.driftingThrotleFactorMax);
    car.backToLineIncrement = draw(s.backToLineIncrementMin, s.backToLineIncrementMax);
    // This and LookAheadConst are single values in the row, so they are copied and not drawn.
    car.subTrackChoosedMode = s.subTrackChoosedMode;
    car.LookAheadConst = s.LookAheadConst;
    car.offTrackThrottleMulpilier = draw(s.offTrackThrottleMulpilierMin, s.offTrackThrottleMulpilierMax);
    car.jumpThrottleMulpilier = draw(s.jumpThrottleMulpilierMin, s.jumpThrottleMulpilierMax);
    car.jumpThrottleTime = draw(s.jumpThrottleTimeMin, s.jumpThrottleTimeMax);
    car.targetDistanceFromPlayer = draw(s.trgtDistFromPlayerMin, s.trgtDistFromPlayerMax);
    car.targetDistanceFromPlayerThreshold = draw(s.trgtDistPlayerThresholdMin, s.trgtDistPlayerThresholdMax);
    car.maxAgressivenesOnBrakeDAC = draw(s.maxAgressOnBrkDACMin, s.maxAgressOnBrkDACMax);
    car.minAgressivenesOnBrakeDAC = draw(s.minAgressOnBrkDACMin, s.minAgressOnBrkDACMax);
    car.maxCorneringSpeedFactorDAC = draw(s.maxCornerSpdFctrDACMin, s.maxCornerSpdFctrDACMax);
    car.minCorneringSpeedFactorDAC = draw(s.minCornerSpdFctrDACMin, s.minCornerSpdFctrDACMax);
    // A race-wide switch, taken from the record and not from the row.
    car.enableDAC = R->enableDAC;
}
