/*
 * Subscribes to the slider's change event on creation, formats each reported value into the
 * caption, and unsubscribes on destruction.
 */
#include "ui/effects/SliderValueTextChange.h"

#include "core/util/ComponentHelpers.h"
#include "platform/base/Format.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Text.h"

using VOQ::Util::Helpers::ComponentHelpers;

void SliderValueTextChange::OnCreate() {
    ComponentHelpers::CheckReferenceSet(this, TextAreaToPlace);
    ComponentHelpers::CheckComponentExists(this, slider_);
    // Nothing is written here, so the caption keeps its own text until the slider first reports a
    // change.
    slider_->onValueChanged.Add(this, &SliderValueTextChange::OnValueChanged);
}

void SliderValueTextChange::OnDestroy() {
    if (platform::Slider* slider = slider_.Get()) slider->onValueChanged.Remove(this, &SliderValueTextChange::OnValueChanged);
}

void SliderValueTextChange::OnValueChanged(float value) {
    if (platform::Text* text = TextAreaToPlace.Get()) text->SetText(platform::Format(TextTemplate, value));
}
