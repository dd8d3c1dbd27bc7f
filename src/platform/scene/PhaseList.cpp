/*
 * Keeps components sorted by order, then sequence, and puts off changes that would disturb a walk.
 * While walking_ is above zero, additions gather in pending_ and removals from entries_ only null
 * the pointer, so indices stay put. Settle drops the nulled entries and sorts in the pending ones
 * once no walk is running.
 */
#include "platform/scene/PhaseList.h"

#include <algorithm>
#include <utility>

namespace platform {

void PhaseList::Add(Component* component, int order, std::uint64_t sequence) {
    const Entry entry{order, sequence, component};
    if (walking_ > 0) {
        pending_.push_back(entry);
        return;
    }
    // Sequences only grow, so the common case appends.
    auto before = [](const Entry& a, const Entry& b) { return a.order != b.order ? a.order < b.order : a.sequence < b.sequence; };
    // With (0, 5) and (10, 2) listed, (0, 7) goes between them.
    entries_.insert(std::upper_bound(entries_.begin(), entries_.end(), entry, before), entry);
}

void PhaseList::Remove(const Component* component) {
    for (auto& entry : entries_)
        if (entry.component == component) {
            entry.component = nullptr;
            holes_ = true;
        }
    std::erase_if(pending_, [&](const Entry& entry) { return entry.component == component; });
    Settle();
}

void PhaseList::RemoveAll(const std::unordered_set<const Component*>& components) {
    for (auto& entry : entries_)
        if (entry.component && components.contains(entry.component)) {
            entry.component = nullptr;
            holes_ = true;
        }
    std::erase_if(pending_, [&](const Entry& entry) { return components.contains(entry.component); });
    Settle();
}

void PhaseList::Settle() {
    if (walking_ > 0) return;
    if (holes_) {
        std::erase_if(entries_, [](const Entry& entry) { return entry.component == nullptr; });
        holes_ = false;
    }
    // The exchange empties pending_ first; walking_ is 0 here, so Add inserts straight into
    // entries_.
    for (const Entry& entry : std::exchange(pending_, {})) Add(entry.component, entry.order, entry.sequence);
}

}  // namespace platform
