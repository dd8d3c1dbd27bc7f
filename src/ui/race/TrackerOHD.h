#pragma once

#include <string>
#include <vector>

#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace platform

/// One name tag over a rival car: a plate with the place number and the driver's short
/// name, and an arrow down to the car. The whole tag fades through its group's alpha; it
/// is never switched off. The plate is `MIN_NAMEPLATE_LENGTH` layout units wide plus one
/// per character of the name, and is resized only when the name changes. Names are drawn
/// literally, never as markup. Where tags crowd, the plate can be lifted above the arrow's
/// tip (`SetLift`); the arrow then stretches up to it, so the tip stays on the car.
class TrackerOHD : public platform::Component {
public:
    static constexpr float MIN_NAMEPLATE_LENGTH = 80.f;  ///< layout units
    static constexpr float CANVAS_UNITS_PER_LAYOUT_UNIT = 2.2f;

    platform::Handle<platform::Text> PlayerNameText;
    platform::Handle<platform::Text> PlacementText;
    platform::Handle<platform::RectTransform> MainOHDElementRect;  ///< anchored at the canvas's lower left, pivot at its arrow's tip
    platform::Handle<platform::CanvasGroup> MainOHDGroup;
    platform::Handle<platform::RectTransform> ArrowBodyRect;
    std::vector<platform::Handle<platform::RectTransform>> ArrowWingsRects;
    /// The plate, the top part of the tag above the arrow.
    platform::Handle<platform::RectTransform> PlateRect;

    /// Shows the name and resizes the plate, unless the name is the one shown.
    void SetPlayerName(const std::string& name);
    void SetAlpha(float alpha);
    float Alpha() const;
    /// Places the arrow's tip at a point of the canvas, canvas units from its lower left.
    void SetPosition(const platform::Vec2& canvasPoint);
    void SetPlacementText(int placement);
    const std::string& CurrentPlayerName() const { return currentPlayerName_; }
    /// Layout units, the plate's width and height.
    platform::Vec2 NameplateSize() const { return nameplateSize_; }
    /// Raises the plate `units` canvas units above where it rests over the arrow (0: at rest).
    void SetLift(float units);
    float Lift() const { return lift_; }
    /// The plate's corners, canvas units from the canvas's lower left, at the current place and lift.
    void PlateBounds(platform::Vec2& lowerLeft, platform::Vec2& upperRight) const;

private:
    std::string currentPlayerName_;
    platform::Vec2 nameplateSize_{MIN_NAMEPLATE_LENGTH, 10.f};
    float lift_ = 0.f;
    // Where the plate and the arrow rest, taken before the first lift.
    bool restTaken_ = false;
    float plateRestY_ = 0.f;
    float arrowRestHeight_ = 0.f;
};
