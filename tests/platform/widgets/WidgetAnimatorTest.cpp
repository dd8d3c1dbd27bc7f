/*
 * Checks WidgetAnimator on a test canvas: named flags and triggers raise callbacks when they
 * change, and a FlagMotion slides a target and fades a CanvasGroup towards the end its flag
 * selects. The tests set flags and then step frames, since triggers are cleared and motions
 * advance there.
 */
#include <gtest/gtest.h>

#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/WidgetAnimator.h"
#include "platform/widgets/WidgetTestSupport.h"

namespace platform {
namespace {

using testing::WidgetWorld;

TEST(WidgetAnimator, FlagsCallBackOnlyOnChangeAndTriggersLastAFrame) {
    WidgetWorld ui;
    WidgetAnimator& animator = ui.canvasObject.AddComponent<WidgetAnimator>();
    std::vector<std::string> heard;
    animator.onFlagChanged.Add([&](const std::string& name, bool value) { heard.push_back(name + (value ? "+" : "-")); });
    int opens = 0;
    animator.OnFlag("Open", [&](bool) { ++opens; });

    animator.SetBool("Open", true);
    animator.SetBool("Open", true);
    animator.SetBool("Open", false);
    animator.SetTrigger("Flash");
    animator.SetTrigger("Flash");
    EXPECT_TRUE(animator.GetTrigger("Flash"));
    ui.Frame();
    EXPECT_FALSE(animator.GetTrigger("Flash"));
    EXPECT_FALSE(animator.GetBool("Open"));
    // Five calls give three entries: the repeated true and the repeated trigger change nothing,
    // and clearing the trigger during the frame is silent.
    EXPECT_EQ(heard, (std::vector<std::string>{"Open+", "Open-", "Flash+"}));
    EXPECT_EQ(opens, 2);
}

TEST(WidgetAnimator, MotionsRunOnRealTimeAndReverseMidway) {
    WidgetWorld ui;
    SceneObject& panel = ui.Widget("Panel", {400.f, 225.f}, {200.f, 200.f});
    CanvasGroup& group = panel.AddComponent<CanvasGroup>();
    WidgetAnimator& animator = panel.AddComponent<WidgetAnimator>();
    FlagMotion motion;
    motion.flag = "Shown";
    motion.target = RectOf(panel);
    motion.offPosition = {0.f, -300.f};
    motion.onPosition = {0.f, 0.f};
    motion.group = &group;
    motion.seconds = 0.2f;
    animator.AddMotion(motion);
    // Adding the motion puts the target at its off end at once, as the flag has not been set yet.
    EXPECT_EQ(RectOf(panel)->AnchoredPosition(), Vec2(0.f, -300.f));
    EXPECT_FALSE(group.BlocksRaycasts());

    ui.world.SetTimeScale(0.f);  // a pause screen still slides in
    animator.SetBool("Shown", true);
    // Raycasts are blocked as soon as the flag is set, before a frame has moved the panel.
    EXPECT_TRUE(group.BlocksRaycasts());
    ui.Frame(0.1f);
    const float halfway = RectOf(panel)->AnchoredPosition().y;
    EXPECT_GT(halfway, -300.f);
    EXPECT_LT(halfway, 0.f);
    animator.SetBool("Shown", false);
    ui.Frame(0.05f);
    EXPECT_LT(RectOf(panel)->AnchoredPosition().y, halfway);
    // Ten frames of 0.05 seconds make 0.5, well over the 0.2 the motion lasts, so it must be at
    // rest.
    for (int i = 0; i < 10; ++i) ui.Frame(0.05f);
    EXPECT_EQ(RectOf(panel)->AnchoredPosition(), Vec2(0.f, -300.f));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.f);
}

}  // namespace
}  // namespace platform
