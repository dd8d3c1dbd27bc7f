#pragma once

#include "platform/base/Object.h"
#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class RectTransform;
class SceneObject;
class ScrollView;
class VerticalLayoutGroup;
}  // namespace platform

/// Glides a list's scroll view to one of its rows, so that the player's own row comes
/// into sight after a board is drawn. While it glides the player cannot scroll the list.
class AutoScrollDown : public platform::Component {
public:
    static constexpr float ANIMATION_SCROLL_TIME = 0.25f;  ///< s of the wait before the glide, and of the glide

    platform::Handle<platform::ScrollView> ScrollViewRef;
    platform::Handle<platform::SceneObject> ContentArea;  ///< parent of the list's rows
    platform::Handle<platform::VerticalLayoutGroup> RowLayout;

    /// Where the list glides to for row number `elementPosition` (from 1) of
    /// `maxAmountOfElements` rows of `rowHeight` units: the top while the row is among the
    /// first `elementsRequiredToAnimate`, else in proportion down the list.
    float TargetPosition(int elementPosition, int maxAmountOfElements, int elementsRequiredToAnimate, float rowHeight) const;
    /// Stops the player's scrolling, waits, glides the list there over
    /// `ANIMATION_SCROLL_TIME` s of game time and hands the scrolling back. Run it on the
    /// scheduler with this component as owner; `elementRect` is read at the start only.
    platform::Routine AnimateToElementPosition(int elementPosition, int maxAmountOfElements, int elementsRequiredToAnimate,
                                               const platform::RectTransform* elementRect);
    /// Hands the scrolling back, for a glide stopped before its end.
    void ReleaseScrolling();
};
