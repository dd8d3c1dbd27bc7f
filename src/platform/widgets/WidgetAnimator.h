#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Event.h"
#include "platform/base/Object.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class CanvasGroup;
class RectTransform;

/// A widget's movement between two looks, run when a flag changes.
struct FlagMotion {
    std::string flag;
    Handle<RectTransform> target;  ///< moved between the two positions (optional)
    Vec2 offPosition{0.f};         ///< canvas units, anchored position while the flag is off
    Vec2 onPosition{0.f};          ///< canvas units, while on
    Handle<CanvasGroup> group;     ///< faded between the two alphas (optional)
    float offAlpha = 0.f;
    float onAlpha = 1.f;
    float seconds = 0.2f;  ///< s of real time, eased in and out
};

/// Named flags that drive a widget's looks. A bool holds until set again; a
/// trigger is set for the frame it was raised in. Every real change is heard
/// at once through `onFlagChanged` and the callbacks given to `OnFlag`, and
/// moves any motion tied to the flag. Motions run on real time, so they play
/// while the game is paused.
class WidgetAnimator : public Component {
public:
    Event<const std::string&, bool> onFlagChanged;

    bool GetBool(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetTrigger(const std::string& name) const;

    /// Calls `callback` with the new value whenever `name` changes.
    void OnFlag(const std::string& name, std::function<void(bool)> callback);
    void AddMotion(FlagMotion motion);
    /// Puts every motion at its end at once.
    void Finish();

protected:
    void OnFrame() override;
    void OnLateFrame() override;

private:
    struct Running {
        FlagMotion motion;
        float progress = 1.f;  ///< 0..1 toward the flag's current value
        bool towardOn = false;
    };
    void Changed(const std::string& name, bool value);
    void Apply(const Running& running) const;

    std::map<std::string, bool> bools_;
    std::map<std::string, bool> triggers_;
    std::multimap<std::string, std::function<void(bool)>> callbacks_;
    std::vector<Running> motions_;
};

}  // namespace platform
