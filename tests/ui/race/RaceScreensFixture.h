#pragma once

// The game's own menus and tracks on a stepped clock, with a race launched the way the
// race setup screen launches it, for the race screens' tests.

#include <gtest/gtest.h>

#include "ai/KALDCarControllerAI.h"
#include "content/cars/CarTemplates.h"
#include "content/sounds/GameSounds.h"
#include "core/GameConstants.h"
#include "core/GameFlowFixture.h"
#include "core/ImportSpreadSheetDataManager.h"
#include "core/PlayerPreferencesManager.h"
#include "core/util/EnumHelpers.h"
#include "online/PlayerAPI.h"
#include "platform/audio/SoundGroupRegistry.h"
#include "platform/bridge/PhysicsDrawing.h"
#include "race/KALDStatistics.h"
#include "ui/shell/UIManager.h"

class RaceScreensFixture : public GameFlowFixture {
protected:
    using RaceType = GameConstants::RaceType;
    using Tracks = GameConstants::Tracks;
    using Screen = UIManager::UIScreen;

    RaceScreensFixture() : application((AddTheCars(), Boot())), preferences(*PlayerPreferencesManager::Instance()) {
        ImportSpreadSheetDataManager& sheet = *ImportSpreadSheetDataManager::Instance();
        EXPECT_TRUE(RunUntil([&] { return !sheet.IsImporting(); }, 5.f));
        preferences.SetPlayerName(PLAYER);
    }
    ~RaceScreensFixture() override { KALDStatistics::SetCanRace(false); }

    static constexpr const char* PLAYER = "Ronja";

    /// What the game adds to its world besides the scenes: the cars, their sounds and the
    /// drawing of their bodies.
    void AddTheCars() {
        RegisterCarTemplates(World());
        GameSounds::Register(World().GetService<platform::SoundGroupRegistry>());
        platform::ConnectPhysicsToDrawing(World());
    }

    UIManager& Ui() { return *UIManager::Instance(); }

    /// Launches a race from the menus as the race setup screen does and runs until its
    /// track has replaced the menus' scene.
    bool Launch(RaceType mode, Tracks track, int aiCars, int laps = 5) {
        preferences.SetRaceMode(mode);
        preferences.Prefs.Cars.SinglePlayerCarType = preferences.Prefs.Cars.HotLapsCarType = GameConstants::CarTypes::WingedCar;
        preferences.Prefs.Tracks.SinglePlayerTrack = preferences.Prefs.Tracks.HotLapsTrack = track;
        preferences.Prefs.Tracks.AIQuantity = aiCars;
        preferences.Prefs.Settings.HotLapsLapCount = laps;
        preferences.Prefs.Settings.SinglePlayerLapCount = laps;
        Ui().ShowUI(Screen::HomeScreen);
        Ui().ShowUI(Screen::RaceSetup);
        application.LoadSceneToStartRace();
        const std::string scene = VOQ::Util::Helpers::EnumHelpers::Name(track);
        const bool reached = RunUntil([&] { return ActiveScene() == scene && PlayerAPI::Instance(); }, 15.f);
        if (!reached) ADD_FAILURE() << "the race on " << scene << " did not start: the active scene is " << ActiveScene();
        return reached;
    }
    bool RunToTheStart() {
        return RunUntil([] { return KALDStatistics::GetCanRace(); }, 20.f);
    }
    KALDCarControllerAI& PlayerCar() { return *PlayerAPI::Instance()->CarControllerAiInstance; }
    /// The player's car reaches the line after `seconds` and reports `reportedLap` (the
    /// first crossing reports 1 and completes no lap).
    void CrossLine(float seconds, int reportedLap) {
        Run(seconds, FRAME);
        KALDCarControllerAI& car = PlayerCar();
        car.getEllapsedTime();
        car.TimerStart();
        car.onLapCompletedValue.Raise(reportedLap);
    }

    ApplicationManager& application;
    PlayerPreferencesManager& preferences;
};
