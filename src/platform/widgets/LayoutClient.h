#pragma once

namespace platform {

/// A component that places its own parts (or its children) and so takes part
/// in a canvas's layout pass. Parents run before their children, and
/// `Layout` may read the rectangles of everything above it.
class LayoutClient {
public:
    /// Objects count their clients below them, so the pass skips subtrees without any.
    static constexpr bool COUNTED_IN_SUBTREE = true;

    virtual void Layout() = 0;

protected:
    ~LayoutClient() = default;
};

}  // namespace platform
