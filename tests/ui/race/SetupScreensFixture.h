#pragma once

// The game's managers and menus on a stepped clock, driven by injected taps on a
// 1280 x 720 drawable (one pixel a canvas unit), for the screens before a race.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/GameFlowFixture.h"
#include "core/PlayerPreferencesManager.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/CanvasInput.h"
#include "platform/widgets/RectTransform.h"
#include "ui/shell/UIManager.h"

class SetupScreensFixture : public GameFlowFixture {
protected:
    using Screen = UIManager::UIScreen;
    using RaceType = GameConstants::RaceType;

    SetupScreensFixture() {
        platform::Input::SetCurrent(&input);
        World().GetService<platform::CanvasInput>().SetInput(&input);
        World().GetService<platform::CanvasInput>().SetDrawableSize(drawable);
        Boot();
        Frame();
    }
    ~SetupScreensFixture() override {
        // The preferences write their file while the data folder is there, and the widgets
        // let go of the input before it goes.
        World().Quit();
        platform::Input::SetCurrent(nullptr);
    }

    UIManager& Ui() { return *UIManager::Instance(); }
    PlayerPreferencesManager& Preferences() { return *PlayerPreferencesManager::Instance(); }

    void Frame() {
        World().Step(FRAME);
        input.BeginFrame();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }

    /// Home, the race setup and then `screen` for the race type, as a player gets there.
    void Open(RaceType race, Screen screen) {
        Preferences().SetRaceMode(race);
        Ui().ShowUI(Screen::HomeScreen);
        Ui().ShowUI(Screen::RaceSetup);
        Ui().ShowUI(screen);
        Frame();
    }

    /// A tap at a fraction of an object's rectangle, the centre by default.
    void Tap(platform::SceneObject& object, platform::Vec2 fraction = {0.5f, 0.5f}) {
        const platform::CanvasRect rect = platform::RectOf(object)->Rect();
        const platform::Vec2 point = rect.min + (rect.max - rect.min) * fraction;
        const float scale = World().GetService<platform::CanvasInput>().SortedCanvases().front()->ScaleFactor();
        input.InjectTouch(0, platform::TouchPhase::Began, point * scale);
        Frame();
        input.InjectTouch(0, platform::TouchPhase::Ended, point * scale);
        Frame();
    }

    platform::IVec2 drawable{1280, 720};
    platform::Input input;
};
