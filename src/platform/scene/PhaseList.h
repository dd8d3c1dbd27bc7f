#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace platform {

class Component;

/// The components taking part in one step, in execution order (class order,
/// then creation order). Safe to change while it is being walked: a removed
/// component is not visited afterwards, an added one waits for the next walk.
class PhaseList {
public:
    void Add(Component* component, int order, std::uint64_t sequence);
    void Remove(const Component* component);
    void RemoveAll(const std::unordered_set<const Component*>& components);
    std::size_t Size() const { return entries_.size() + pending_.size(); }

    /// Calls `visit(component)` for each in order; `visit` returns false to
    /// take the component out of the list.
    template <class F>
    void Walk(F&& visit) {
        ++walking_;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            Component* component = entries_[i].component;
            if (component && !visit(component)) {
                entries_[i].component = nullptr;
                holes_ = true;
            }
        }
        --walking_;
        Settle();
    }

private:
    struct Entry {
        int order;
        std::uint64_t sequence;
        Component* component;
    };

    void Settle();

    std::vector<Entry> entries_;
    std::vector<Entry> pending_;  ///< added during a walk
    int walking_ = 0;
    bool holes_ = false;
};

}  // namespace platform
