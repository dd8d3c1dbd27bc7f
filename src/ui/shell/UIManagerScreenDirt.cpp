/*
 * Runs the dirt splats of the screen overlay: a coroutine fills a pool with hidden splats, a hit
 * shows one at a screen position, and a wipe hides them again. Splats move between two lists,
 * _dirtPooler for idle ones and _dirtOnScreen for visible ones, and are reused rather than created
 * anew. InitScreenDirtPooler has to run before AddScreenDirt can show anything. Both coroutines
 * run on the UIManager itself, so OnDestroy stops them.
 */
#include <fmt/format.h>
#include <algorithm>

#include "core/ApplicationManager.h"
#include "core/util/TimingHelpers.h"
#include "platform/math/Random.h"
#include "platform/routines/Scheduler.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/RectTransform.h"
#include "presentation/SetRandomTexture.h"
#include "ui/shell/UIManager.h"

namespace {

/// min..max-1 from the application's generator; one of the overlay's own when there is none,
/// so that the overlay never draws from the world's.
int NextRandom(int min, int max) {
    if (ApplicationManager* application = ApplicationManager::Instance()) return application->GetNextRandom(min, max);
    // Static, so that successive calls continue one sequence instead of starting a new generator
    // each time.
    static platform::Random own;
    return own.Range(min, max);
}

}  // namespace

void UIManager::InitScreenDirtPooler() {
    // A fill still under way is stopped first, so two fills never add to the pool side by side.
    TimingHelpers::CleanlyKillCoroutine(GetWorld().GetScheduler(), poolFillRoutine_);
    poolFillRoutine_ = GetWorld().GetScheduler().Run(*this, FillScreenDirtPool());
}

platform::Routine UIManager::FillScreenDirtPool() {
    // Counted once for the whole fill, so the sprite list must not shrink while the coroutine
    // runs.
    const int pictures = static_cast<int>(ScreenDirtSprites.size());
    for (int i = 0; i < SCREEN_DIRT_POOL_SIZE; ++i) {
        // Looked up again for each splat, since the canvas can be destroyed while the coroutine
        // waits between two of them. The fill then ends and the pool keeps what it has.
        platform::SceneObject* canvas = DirtOnScreenCanvas.Get();
        if (!canvas || !ScreenDirtTemplate) co_return;
        platform::SceneObject& splat =
            GetWorld().Instantiate(*ScreenDirtTemplate, platform::Vec3(0.f), platform::Quat(1.f, 0.f, 0.f, 0.f), canvas);
        splat.SetName(fmt::format("{0}.ScreenDirt", i));
        platform::RectTransform* rect = platform::RectOf(splat);
        if (rect) {
            rect->SetAnchors({0.f, 0.f}, {0.f, 0.f});
            rect->SetAnchoredPosition({0.f, 0.f});
        }
        // With no pictures the splat keeps the template's own look; the check also keeps the index
        // draw off an empty range.
        if (SetRandomTexture* element = splat.GetComponent<SetRandomTexture>(); element && pictures > 0)
            element->SetDecalSprite(ScreenDirtSprites[static_cast<std::size_t>(NextRandom(0, pictures))]);
        // The upper bound is exclusive, so the tilt is a whole number of degrees from -90 to 89.
        splat.GetTransform().SetLocalEulerAngles({0.f, 0.f, static_cast<float>(NextRandom(-90, 90))});
        splat.SetActive(false);
        if (rect) _dirtPooler.emplace_back(rect);
        co_await platform::Seconds(SCREEN_DIRT_POOL_FILL_INTERVAL);
    }
}

void UIManager::AddScreenDirt(const platform::Vec3& position) {
    // Splats destroyed with their canvas are gone from the pool too.
    while (!_dirtPooler.empty() && !_dirtPooler.front()) _dirtPooler.pop_front();
    // With every splat in use, or the pool not yet filled, the new hit simply shows no dirt.
    if (_dirtPooler.empty()) return;
    platform::RectTransform* splat = _dirtPooler.front().Get();
    _dirtPooler.pop_front();
    // Both anchors go to the same point, so position is a fraction of the canvas: 0.5, 0.5 is its
    // centre. WipeScreenDirt later reads this anchor's x to tell when the sweep reaches the splat.
    splat->SetAnchors({position.x, position.y}, {position.x, position.y});
    splat->SetAnchoredPosition({0.f, 0.f});
    splat->Owner().SetActive(true);
    _dirtOnScreen.emplace_back(splat);
    if (platform::SceneObject* canvas = DirtOnScreenCanvas.Get())
        if (platform::Canvas* layer = canvas->GetComponent<platform::Canvas>()) layer->SetSortOrder(SCREEN_DIRT_SORT_ORDER);
}

void UIManager::CleanScreenDirt() {
    // A second request during a wipe is dropped rather than restarting the sweep.
    if (wipeRoutine_.IsRunning()) return;
    wipeRoutine_ = GetWorld().GetScheduler().Run(*this, WipeScreenDirt(1.f));
}

// Sweeps an edge from start to the opposite side, one step a frame, hiding the splats it has
// passed. From 1 with 20 steps, say, each step is -0.05, and a splat at x 0.52 stays until step 10
// puts the edge at 0.5. Dirt added behind the edge during the wipe goes at the next step.
platform::Routine UIManager::WipeScreenDirt(float start) {
    const float end = 1.f - start;
    const bool leftwards = start > end;
    const float step = (end - start) / static_cast<float>(SCREEN_DIRT_WIPE_STEPS);
    for (int done = 1;; ++done) {
        // The last step lands on the far edge exactly, whatever the rounding of the steps.
        const float current = done >= SCREEN_DIRT_WIPE_STEPS ? end : std::clamp(start + step * static_cast<float>(done), 0.f, 1.f);
        std::erase_if(_dirtOnScreen, [&](const platform::Handle<platform::RectTransform>& shown) {
            platform::RectTransform* splat = shown.Get();
            if (!splat) return true;
            const float x = splat->AnchorMin().x;
            if (leftwards ? x < current : x > current) return false;
            splat->Owner().SetActive(false);
            // The handle is copied to the back of the pool before erase_if drops it from this
            // list, so the splat is always in one of them; destroyed splats are dropped from both.
            _dirtPooler.push_back(shown);
            return true;
        });
        if (done >= SCREEN_DIRT_WIPE_STEPS) break;
        co_await platform::NextFrame();
    }
    // The frame after the sweep reaches the edge ends the wipe.
    co_await platform::NextFrame();
}

void UIManager::OnDestroy() {
    platform::Scheduler& scheduler = GetWorld().GetScheduler();
    TimingHelpers::CleanlyKillCoroutine(scheduler, poolFillRoutine_);
    TimingHelpers::CleanlyKillCoroutine(scheduler, wipeRoutine_);
}
