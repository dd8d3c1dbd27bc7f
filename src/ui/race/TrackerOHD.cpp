/*
 * Draws one name tag by pushing values into widget handles, skipping those that are empty.
 * SetPlayerName sets the tag's width and SetLift raises the plate, while PlateBounds computes the
 * plate's box from the same rects, so a caller has to set position and name before asking for it.
 */
#include "ui/race/TrackerOHD.h"

#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextLayout.h"

namespace {

// Characters, not bytes: a name with accents is as long as it reads.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
    // In UTF-8 every byte after a character's first has the form 10xxxxxx and is not counted: é is
    // C3 A9, where C3 counts and A9 does not, giving 1.
    for (const unsigned char c : text) count += (c & 0xC0) != 0x80;
    return count;
}

}  // namespace

void TrackerOHD::SetPlayerName(const std::string& name) {
    if (name == currentPlayerName_) return;
    currentPlayerName_ = name;
    if (platform::Text* text = PlayerNameText.Get()) {
        text->SetLiteral(true);
        text->SetText(name);
    }
    // A name of 5 characters gives 80 + 5 = 85 layout units, drawn as 85 * 2.2 = 187 canvas units.
    nameplateSize_.x = MIN_NAMEPLATE_LENGTH + static_cast<float>(CharacterCount(name));
    if (platform::RectTransform* plate = MainOHDElementRect.Get()) {
        nameplateSize_.y = plate->SizeDelta().y;
        plate->SetSizeDelta({nameplateSize_.x * CANVAS_UNITS_PER_LAYOUT_UNIT, nameplateSize_.y});
    }
}

void TrackerOHD::SetAlpha(float alpha) {
    if (platform::CanvasGroup* group = MainOHDGroup.Get()) group->SetAlpha(alpha);
}

float TrackerOHD::Alpha() const {
    const platform::CanvasGroup* group = MainOHDGroup.Get();
    return group ? group->Alpha() : 0.f;
}

void TrackerOHD::SetPosition(const platform::Vec2& canvasPoint) {
    if (platform::RectTransform* plate = MainOHDElementRect.Get()) plate->SetAnchoredPosition(canvasPoint);
}

void TrackerOHD::SetPlacementText(int placement) {
    if (platform::Text* text = PlacementText.Get()) text->SetText(std::to_string(placement));
}

void TrackerOHD::SetLift(float units) {
    if (units == lift_) return;
    platform::RectTransform* plate = PlateRect.Get();
    platform::RectTransform* arrow = ArrowBodyRect.Get();
    // Taken once, while nothing is lifted yet; reading them again later would add the current lift
    // to the rest values.
    if (!restTaken_) {
        plateRestY_ = plate ? plate->AnchoredPosition().y : 0.f;
        arrowRestHeight_ = arrow ? arrow->SizeDelta().y : 0.f;
        restTaken_ = true;
    }
    lift_ = units;
    if (plate) plate->SetAnchoredPosition({plate->AnchoredPosition().x, plateRestY_ + lift_});
    if (arrow) arrow->SetSizeDelta({arrow->SizeDelta().x, arrowRestHeight_ + lift_});
}

void TrackerOHD::PlateBounds(platform::Vec2& lowerLeft, platform::Vec2& upperRight) const {
    const platform::RectTransform* tag = MainOHDElementRect.Get();
    if (!tag) {
        lowerLeft = upperRight = platform::Vec2(0.f);
        return;
    }
    // The tag's pivot is the arrow's tip, at the middle of its lower edge.
    const platform::Vec2 tip = tag->AnchoredPosition(), size = tag->SizeDelta();
    const platform::RectTransform* arrow = ArrowBodyRect.Get();
    const float arrowHeight = restTaken_ ? arrowRestHeight_ : (arrow ? arrow->SizeDelta().y : 0.f);
    // The tag's size covers arrow and plate together, so the plate runs from the arrow's resting
    // height to the full height, both raised by the lift.
    lowerLeft = {tip.x - size.x * 0.5f, tip.y + arrowHeight + lift_};
    upperRight = {tip.x + size.x * 0.5f, tip.y + size.y + lift_};
}
