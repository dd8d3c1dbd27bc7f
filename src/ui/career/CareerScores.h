#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// One series' points, entrant to total, kept in the order the entrants were added.
///
/// That order is part of the career: it breaks every tie (rankings sort by points with a
/// stable sort), it is the order of the saved JSON object, and it is the order of the
/// field handed to the race launch. So this is a list of pairs, never a sorted map.
class CareerScores {
public:
    using value_type = std::pair<std::string, std::int32_t>;
    using key_type = std::string;
    using mapped_type = std::int32_t;
    using const_iterator = std::vector<value_type>::const_iterator;
    using iterator = std::vector<value_type>::iterator;

    /// Adds `key` at the end with `points`; an entrant already present keeps its place and total.
    std::pair<iterator, bool> emplace(const std::string& key, std::int32_t points) {
        if (iterator found = find(key); found != entries_.end()) return {found, false};
        entries_.emplace_back(key, points);
        return {entries_.end() - 1, true};
    }
    iterator find(std::string_view key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) return it;
        return entries_.end();
    }
    const_iterator find(std::string_view key) const { return const_cast<CareerScores*>(this)->find(key); }
    bool contains(std::string_view key) const { return find(key) != end(); }
    /// The total of `key`, 0 when it is not an entrant.
    std::int32_t PointsOf(std::string_view key) const {
        const const_iterator found = find(key);
        return found == end() ? 0 : found->second;
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    /// The entries by points, most first; equal points keep their stored order.
    std::vector<value_type> Ranked() const;

    bool operator==(const CareerScores&) const = default;

private:
    std::vector<value_type> entries_;
};
