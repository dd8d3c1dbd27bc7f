/*
 * Sorts a copy by falling points, so the stored order that breaks ties stays untouched.
 */
#include "ui/career/CareerScores.h"

#include <algorithm>

std::vector<CareerScores::value_type> CareerScores::Ranked() const {
    std::vector<value_type> ranked = entries_;
    std::stable_sort(ranked.begin(), ranked.end(), [](const value_type& a, const value_type& b) { return a.second > b.second; });
    return ranked;
}
