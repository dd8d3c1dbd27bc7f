#include "ui/race/TrackerOHD.h"

#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/TextLayout.h"

namespace {

// Characters, not bytes: a name with accents is as long as it reads.
std::size_t CharacterCount(const std::string& text) {
    std::size_t count = 0;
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
