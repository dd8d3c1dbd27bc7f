#pragma once

// Private to the silent setters: runs a change with the control's listeners set aside.

#include <utility>

namespace VOQ::Util::Helpers {

/// Swaps a fresh, empty event into `event` while `change` runs, then puts the listeners
/// back, also when `change` throws.
template <class Event, class Change>
void WithListenersAside(Event& event, Change&& change) {
    struct Restore {
        Event& event;
        Event kept;
        ~Restore() {
            using std::swap;
            swap(event, kept);
        }
    } restore{event, {}};
    using std::swap;
    swap(event, restore.kept);
    std::forward<Change>(change)();
}

}  // namespace VOQ::Util::Helpers
