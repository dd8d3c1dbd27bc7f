#pragma once

#include <cstddef>
#include <utility>

#include "platform/math/Random.h"
#include "platform/scene/World.h"

class MyExtensions {
public:
    /// Shuffles in place: each position in turn, from the first, swaps with a position
    /// drawn from the whole list (itself and those already visited included). Not every
    /// order is equally likely; the same seed gives the same order.
    template <class List>
    static void Shuffle(List& list, platform::Random& random) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) Swap(list, i, random.Range(0, count));
    }
    /// Shuffles with the running world's random source (a fixed-seed one when no world runs).
    template <class List>
    static void Shuffle(List& list) {
        static platform::Random fallback;
        platform::World* world = platform::World::Current();
        Shuffle(list, world ? world->GetRandom() : fallback);
    }

    template <class List>
    static void Swap(List& list, int i, int j) {
        using std::swap;
        swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
};
