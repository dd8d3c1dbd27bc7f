#pragma once

#include <string>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

/// Writes its own slider's value into a caption on every change, through a template
/// with one placeholder ("{0:0.0}").
class SliderValueTextChange : public platform::Component {
public:
    platform::Handle<platform::Text> TextAreaToPlace;
    std::string TextTemplate = "{0}";

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnValueChanged(float value);

    platform::Handle<platform::Slider> slider_;
};
