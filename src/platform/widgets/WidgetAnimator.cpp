/*
 * Holds named flags and plays the motions tied to them. SetBool and SetTrigger both lead to
 * Changed, which turns motions round and then tells listeners; OnFrame advances whatever is
 * unfinished, and Apply writes the resulting position and alpha.
 */
#include "platform/widgets/WidgetAnimator.h"

#include <algorithm>

#include "platform/scene/World.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/RectTransform.h"

namespace platform {

bool WidgetAnimator::GetBool(const std::string& name) const {
    const auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

void WidgetAnimator::SetBool(const std::string& name, bool value) {
    // An unknown name reads as false, yet its first SetBool to false still counts as a change.
    if (GetBool(name) == value && bools_.contains(name)) return;
    bools_[name] = value;
    Changed(name, value);
}

void WidgetAnimator::SetTrigger(const std::string& name) {
    // Raising a trigger again before it is cleared does nothing.
    if (GetTrigger(name)) return;
    triggers_[name] = true;
    Changed(name, true);
}

void WidgetAnimator::ResetTrigger(const std::string& name) {
    triggers_.erase(name);
}

bool WidgetAnimator::GetTrigger(const std::string& name) const {
    return triggers_.contains(name);
}

void WidgetAnimator::OnFlag(const std::string& name, std::function<void(bool)> callback) {
    callbacks_.emplace(name, std::move(callback));
}

void WidgetAnimator::AddMotion(FlagMotion motion) {
    const bool on = GetBool(motion.flag);
    // Starts finished, so the widget takes its flag's current look at once instead of animating
    // into it.
    Running running{std::move(motion), 1.f, on};
    Apply(running);
    motions_.push_back(std::move(running));
}

void WidgetAnimator::Changed(const std::string& name, bool value) {
    for (Running& running : motions_)
        if (running.motion.flag == name && running.towardOn != value) {
            running.towardOn = value;
            // Turning round midway keeps the widget in place: 0.3 toward on becomes 0.7 toward
            // off, and because the easing is symmetric both give a blend of 0.216.
            running.progress = 1.f - running.progress;
            Apply(running);
        }
    onFlagChanged.Raise(name, value);
    // Copied, so that a callback may add others.
    std::vector<std::function<void(bool)>> calls;
    for (auto [it, end] = callbacks_.equal_range(name); it != end; ++it) calls.push_back(it->second);
    for (auto& call : calls) call(value);
}

void WidgetAnimator::Finish() {
    for (Running& running : motions_) {
        running.progress = 1.f;
        Apply(running);
    }
}

void WidgetAnimator::Apply(const Running& running) const {
    const FlagMotion& motion = running.motion;
    // Smoothstep: slow at both ends, 0 at 0 and 1 at 1.
    const float t = running.progress * running.progress * (3.f - 2.f * running.progress);
    const float on = running.towardOn ? t : 1.f - t;
    if (RectTransform* target = motion.target.Get())
        target->SetAnchoredPosition(motion.offPosition + (motion.onPosition - motion.offPosition) * on);
    if (CanvasGroup* group = motion.group.Get()) {
        group->SetAlpha(motion.offAlpha + (motion.onAlpha - motion.offAlpha) * on);
        // A panel fading out stops catching presses at once.
        group->SetBlocksRaycasts(running.towardOn);
    }
}

void WidgetAnimator::OnFrame() {
    const float dt = GetWorld().GetTime().unscaledDeltaTime;
    for (Running& running : motions_) {
        if (running.progress >= 1.f) continue;
        // A motion with no duration ends on this frame, which also avoids dividing by zero.
        running.progress = running.motion.seconds > 0.f ? std::min(1.f, running.progress + dt / running.motion.seconds) : 1.f;
        Apply(running);
    }
}

void WidgetAnimator::OnLateFrame() {
    // Clears without calling Changed, so listeners hear nothing when a trigger lapses.
    triggers_.clear();
}

}  // namespace platform
