#include "ui/shell/InitLoadingUI.h"

#include <algorithm>

#include "core/WaitThenLoad.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

void InitLoadingUI::OnFirstFrame() {
    if (!Loader) Loader = Owner().GetComponent<WaitThenLoad>();
    StartRoutine(Run());
}

platform::Routine InitLoadingUI::Run() {
    co_await platform::Seconds(LOGO_TIME);
    for (float passed = 0.f; passed < PROGRESS_TIME;) {
        co_await platform::NextFrame();
        passed += GetWorld().GetTime().deltaTime;
        progress_ = std::min(1.f, passed / PROGRESS_TIME);
    }
    co_await platform::Until([this] {
        const WaitThenLoad* loader = Loader.Get();
        const auto* load = loader ? loader->LoadBootStrapOperation.get() : nullptr;
        return load && (load->IsDone() || load->Progress() >= ACTIVATION_PROGRESS);
    });
    for (float passed = 0.f; passed < FADE_TIME;) {
        co_await platform::NextFrame();
        passed += GetWorld().GetTime().deltaTime;
        opacity_ = std::max(0.f, 1.f - passed / FADE_TIME);
    }
    if (WaitThenLoad* loader = Loader.Get())
        if (loader->LoadBootStrapOperation) loader->LoadBootStrapOperation->SetAllowActivation(true);
}
