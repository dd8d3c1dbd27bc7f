/*
 * Checks that a slider or toggle can be changed from code without its own listeners hearing it,
 * and that those listeners work again afterwards. Each test builds its controls in a fresh world,
 * records what listeners report in a local vector and makes the silent change. An ordinary change
 * then follows, to show that the subscription survived.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/util/SliderHelpers.h"
#include "core/util/ToggleHelpers.h"
#include "platform/scene/World.h"
#include "platform/widgets/RectTransform.h"
#include "platform/widgets/Slider.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/ToggleGroup.h"

using VOQ::Util::Helpers::SliderHelpers;
using VOQ::Util::Helpers::ToggleHelpers;

namespace {

struct Controls {
    platform::World world;

    template <class T>
    T& Add(const std::string& name) {
        platform::SceneObject& object = world.CreateObject(name);
        object.AddComponent<platform::RectTransform>();
        return object.AddComponent<T>();
    }
};

}  // namespace

TEST(SilentValueChange, SliderListenersHearNothingAndStaySubscribed) {
    Controls ui;
    auto& slider = ui.Add<platform::Slider>("Volume");
    // Puts 7, 3 and 4 inside the range, so the upper limit cannot alter the values compared below.
    slider.SetMaxValue(10.f);
    std::vector<float> heard;
    const auto id = slider.onValueChanged.Add([&](float value) { heard.push_back(value); });

    SliderHelpers::SilentValueChange(slider, 7.f);
    EXPECT_FLOAT_EQ(slider.Value(), 7.f);
    EXPECT_TRUE(heard.empty());

    slider.SetValue(3.f);
    EXPECT_EQ(heard, (std::vector<float>{3.f}));
    slider.onValueChanged.Remove(id);
    slider.SetValue(4.f);
    EXPECT_EQ(heard.size(), 1u) << "the restored listener is still removable by its id";
}

TEST(SilentValueChange, ToggleIsSilentButItsGroupPartnersStillSpeak) {
    Controls ui;
    auto& group = ui.Add<platform::ToggleGroup>("Options");
    std::vector<std::string> heard;
    std::vector<platform::Toggle*> toggles;
    for (int i = 0; i < 2; ++i) {
        auto& toggle = ui.Add<platform::Toggle>("Option");
        toggle.SetGroup(&group);
        // The index is captured by value because the listener runs after the loop variable has
        // changed; "0+" means toggle 0 went on.
        toggle.onValueChanged.Add([&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&toggle);
    }
    toggles[0]->SetIsOn(true);
    // Drops what the setup change reported, so the next comparison sees the silent change alone.
    heard.clear();

    // Turning toggle 1 on makes the group turn toggle 0 off. Only the listeners of toggle 1 are
    // held back, so "0-" is heard and "1+" is not.
    ToggleHelpers::SilentValueChange(*toggles[1], true);
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"0-"}));

    heard.clear();
    toggles[0]->SetIsOn(true);
    std::sort(heard.begin(), heard.end());  // the order within a group change is the group's business
    EXPECT_EQ(heard, (std::vector<std::string>{"0+", "1-"})) << "listeners are back";
}
