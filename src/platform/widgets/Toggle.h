#pragma once

#include "platform/base/Event.h"
#include "platform/widgets/Selectable.h"

namespace platform {

class ToggleGroup;

/// An on/off control. `onValueChanged` is raised synchronously, and only when
/// the value really changes, whether by a tap or by `SetIsOn`. A toggle in a
/// group keeps the group's rule: at most one on, and exactly one unless the
/// group allows all off.
class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    ToggleGroup* Group() const;
    void SetGroup(ToggleGroup* group);
    /// Shown while on (a check mark, a fill); hidden while off.
    Graphic* CheckGraphic() const { return check_.Get(); }
    void SetCheckGraphic(Graphic* graphic);

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowCheck();

    bool isOn_ = false;
    Handle<Component> group_;
    Handle<Graphic> check_;
};

}  // namespace platform
