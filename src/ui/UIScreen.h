#pragma once

#include "platform/base/Object.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Button.h"

/// Base of every screen. It has no virtual operations: each screen declares its own
/// `Show(bool state)`, which the registry calls by type, and most follow `ApplyShow`.
///
/// A screen is visible exactly while the object of `MainBackgroundButton` is active; that
/// button covers the screen's area, so popups treat its click as a tap outside them.
class UIScreen : public platform::Component {
public:
    /// Set by a screen while its show or hide animation runs.
    bool IsAnimatingInOut = false;
    float TimeBetweenRefresh = 0.05f;  ///< s, the step of a screen's timed refresh and fades
    float TimeToShow = 2.f;            ///< s of the show animation
    float TimeToHide = 1.f;            ///< s of the hide animation
    /// The screen's root: visible exactly while this button's object is active.
    platform::Handle<platform::Button> MainBackgroundButton;

    bool IsShowing() const { return isShowing_; }

protected:
    /// The usual first half of `Show`: false, changing nothing, when `state` is already
    /// the shown state; else stores it, switches the root object and answers true, so
    /// that the caller refreshes its content on showing.
    bool ApplyShow(bool state) {
        if (state == isShowing_) return false;
        SetShowing(state);
        return true;
    }
    /// Stores the state and switches the root object, with no guard (the top bar's way).
    void SetShowing(bool state) {
        isShowing_ = state;
        if (platform::Button* root = MainBackgroundButton.Get()) root->Owner().SetActive(state);
    }

private:
    bool isShowing_ = false;
};
