/*
 * Runs whole races through the race fixture and checks what the in-race display shows at chosen
 * moments: lap times and deltas, position rows, the countdown and the name tags. Each test
 * launches a race, shows the in-game screen and then lets time pass, since most of what it checks
 * depends on the seconds since the start or since the last lap line. Laps are made by crossing the
 * line after a chosen time, or by calling the display's lap handler directly. Expected values come
 * from the race's own standings, lap times and camera where the outcome is not fixed beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>
#include <string>

#include "RaceScreensFixture.h"
#include "online/AIAPI.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/CanvasGroup.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Text.h"
#include "race/KALDManagerVOQAssistant.h"
#include "race/RaceHelpers.h"
#include "ui/race/InGamePositionElement.h"
#include "ui/race/InGameScreenUI.h"
#include "ui/race/TrackerManager.h"
#include "ui/race/TrackerOHD.h"

namespace {

// Gives the tests short access to the display and turns what it draws back into numbers, so that
// they compare values and not formatted strings.
class InRaceDisplay : public RaceScreensFixture {
protected:
    InGameScreenUI& Display() { return *Ui().InGameScreenUIInstance; }
    std::string Text(const platform::Handle<platform::Text>& text) { return text->GetText(); }
    /// The signed number of a hot-laps delta such as "+0.500s".
    static float Seconds(const std::string& delta) { return std::stof(delta.substr(0, delta.size() - 1)); }
    // Alpha is left out on purpose of the comparison: two colours that differ only in opacity
    // count as the same.
    static bool Same(const platform::Color& a, const platform::Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

    // Keeps the order of the display and skips rows that are switched off, so the result also
    // tells how many rows are in use.
    std::vector<int> RowNumbers() {
        std::vector<int> numbers;
        for (const auto& row : Display().InGamePositionElements)
            if (row->Owner().ActiveSelf()) numbers.push_back(std::stoi(row->FinishPositionText->GetText()));
        return numbers;
    }
};

TEST_F(InRaceDisplay, HotLapsShowTheLapRecordAndDeltaAndEachRaceComparesOnlyWithItsOwnLaps) {
    ASSERT_TRUE(Launch(RaceType::HotLaps, Tracks::VXM, 0));
    Ui().ShowUI(Screen::InGame);
    InGameScreenUI& display = Display();
    ASSERT_TRUE(display.IsShowing());
    Run(1.f);
    EXPECT_EQ(Text(display.CurrentLapTimeText), "0.000") << "the clock waits for the start";
    EXPECT_EQ(Text(display.CurrentPositionText), "-/-");
    EXPECT_EQ(Text(display.RecordLapTimeText), "-");
    EXPECT_TRUE(display.RecordLapTimeBg->ActiveSelf());
    EXPECT_EQ(Text(display.CurrentLapText), "<color=#ffff00ff>1</color>/5");

    ASSERT_TRUE(RunToTheStart());
    // The first crossing only opens lap 1. The next one, 40 s later, completes it, which is why
    // the time is then found under lap 1.
    CrossLine(2.f, 1);
    // The normal size is read before the record falls. It is needed twice: to see the text grow,
    // and to see it return to the same size.
    const float recordSize = display.RecordLapTimeText->FontSize();
    CrossLine(40.f, 2);
    const float firstLap = PlayerAPI::Instance()->LapTimes().at(1);
    EXPECT_EQ(Text(display.CurrentLapTimeText), RaceHelpers::FormatTime(firstLap));
    EXPECT_EQ(Text(display.CurrentLapText), "<color=#ffff00ff>2</color>/5");
    EXPECT_EQ(Text(display.LapTimeDeltaText), "") << "the first lap has nothing to compare with";
    EXPECT_GT(display.RecordLapTimeText->FontSize(), recordSize) << "a new record shows larger";
    // The waits add up from the lap line: at 0.7 s the record is still a dash, at 0.8 s it is
    // shown, and at 3.2 s the frozen lap time has given way to the running one.
    Run(0.7f);
    EXPECT_FLOAT_EQ(display.LapTimeScale(), InGameScreenUI::FROZEN_LAP_TIME_SCALE);
    EXPECT_EQ(Text(display.RecordLapTimeText), "-") << "a first record waits before it shows";
    Run(0.1f);
    EXPECT_EQ(Text(display.RecordLapTimeText), RaceHelpers::FormatTime(firstLap));
    Run(2.4f);
    EXPECT_FLOAT_EQ(display.LapTimeScale(), 1.f) << "the running time is back after 3 s";
    EXPECT_NE(Text(display.CurrentLapTimeText), RaceHelpers::FormatTime(firstLap));
    EXPECT_FALSE(display.IsAnimatingRecord());
    EXPECT_FLOAT_EQ(display.RecordLapTimeText->FontSize(), recordSize);
    EXPECT_GT(recordSize, 0.f);

    // Deltas are taken against the fastest lap so far. After 40 s, a lap of 40.5 s gives +0.5. The
    // lap of 39.75 s gives -0.25 against the 40, where the lap just before it would have given
    // -0.75.
    const struct {
        float lap;
        float delta;
        bool slower;
    } laps[] = {{40.5f, 0.5f, true}, {39.75f, -0.25f, false}};
    // Time already run since the last line, 0.7 + 0.1 + 2.4 s, counts towards the next lap. For a
    // lap of 40.5 s only 37.3 s are still to pass.
    float sinceLine = 3.2f;
    int reported = 3;
    for (const auto& lap : laps) {
        CrossLine(lap.lap - sinceLine, reported++);
        const std::string delta = Text(display.LapTimeDeltaText);
        ASSERT_FALSE(delta.empty());
        EXPECT_EQ(delta.front() == '+', lap.slower) << delta;
        // A crossing falls on a frame and not on the exact time, so the delta is compared with a
        // small tolerance.
        EXPECT_NEAR(Seconds(delta), lap.delta, 0.03f) << delta;
        EXPECT_TRUE(
            Same(display.LapTimeDeltaText->GetColor(), lap.slower ? display.SlowerLapTimeTextColor : display.FasterLapTimeTextColor));
        Run(3.f);
        sinceLine = 3.f;
    }
    EXPECT_NEAR(display.PlayerFastestLapTimeOverall, 39.75f, 0.03f) << "the record counted down to the new one";
    EXPECT_EQ(RowNumbers(), (std::vector<int>{1, 2, 3})) << "the last three laps, oldest first";
    EXPECT_EQ(Display().InGamePositionElements[0]->DriverNameText->GetText(),
              RaceHelpers::FormatTime(PlayerAPI::Instance()->LapTimes().at(1)));

    // A second race on another track: its second lap compares with its own first, not
    // with the fastest lap of the race before.
    application.ExitRace(false, false, true, false, false);
    // The first race's scene has to be left completely before the next launch.
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Empty"; }, 5.f));
    ASSERT_TRUE(Launch(RaceType::HotLaps, Tracks::ElbowsUp, 0));
    Ui().ShowUI(Screen::InGame);
    ASSERT_TRUE(RunToTheStart());
    CrossLine(2.f, 1);
    CrossLine(50.f, 2);
    // The best lap of the first race was 39.75 s. Had it been carried over, this 50 s lap would
    // show a delta of about +10.25 instead of nothing.
    EXPECT_EQ(Text(display.LapTimeDeltaText), "");
    CrossLine(49.f, 3);
    EXPECT_NEAR(Seconds(Text(display.LapTimeDeltaText)), -1.f, 0.03f) << Text(display.LapTimeDeltaText);
}

// Eight rivals and the player make nine places for eight rows. From ninth place the rows are the
// top three and then 5 to 9, so place 4 is the one left out.
TEST_F(InRaceDisplay, AFieldOfNineShowsTheTopThreeAndTheRowsAroundThePlayer) {
    ASSERT_TRUE(Launch(RaceType::SinglePlayer, Tracks::VXM, 8));
    Ui().ShowUI(Screen::InGame);
    InGameScreenUI& display = Display();
    Run(0.1f);
    EXPECT_EQ(RowNumbers(), (std::vector<int>{1, 2, 3, 5, 6, 7, 8, 9})) << "grid slots before the start";
    EXPECT_EQ(Text(display.CurrentPositionText), "<color=#ffff00ff>9</color>/9");
    EXPECT_EQ(display.InGamePositionElements[7]->DriverNameText->GetText(), PLAYER);
    EXPECT_FALSE(display.RecordLapTimeBg->ActiveSelf()) << "a single race has no record panel";

    ASSERT_TRUE(RunToTheStart());
    Run(0.5f);
    KALDStatistics& standings = *KALDStatistics::Instance();
    // The helper counts from 0 while the display counts from 1.
    const int place = RaceHelpers::GetPlayerFinishPosition(standings.GetAllDriversList()) + 1;
    EXPECT_EQ(Text(display.CurrentPositionText), "<color=#ffff00ff>" + std::to_string(place) + "</color>/9");
    // Once the cars move, the player's place is not known beforehand, so the rows are checked by
    // rules that hold for whatever place comes out: the top three first, no place twice, the
    // player included.
    const std::vector<int> rows = RowNumbers();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ((std::vector<int>{rows[0], rows[1], rows[2]}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(std::set<int>(rows.begin(), rows.end()).size(), 8u) << "no place twice";
    EXPECT_NE(std::find(rows.begin(), rows.end(), place), rows.end()) << "the player's row is among them";
    for (const auto& row : display.InGamePositionElements) {
        EXPECT_TRUE(row->DriverNameText->Literal()) << "names are drawn as they are, never as markup";
        // The player's row is recognised by its name and must then carry the player's place. It is
        // also the only kind of row drawn without an outline.
        const bool own = row->DriverNameText->GetText() == PLAYER;
        EXPECT_EQ(own, std::stoi(row->FinishPositionText->GetText()) == place);
        EXPECT_EQ(row->DriverNameText->Outline().enabled, !own);
    }

    // Leading at a lap line, the gap counts up in the faster colour; behind, it holds the gap.
    display.OnPlayerCompleteLap(1, 40.f, 40.f, 40.f, 1);
    Run(1.f);
    EXPECT_NEAR(std::stof(Text(display.LapTimeDeltaText)), 1.f, 0.05f);
    EXPECT_TRUE(Same(display.LapTimeDeltaText->GetColor(), display.FasterLapTimeTextColor));
    // The last argument is the place at the line: 1 above, 4 here. Behind the leader the text must
    // not move, so it is copied before the second passes and compared afterwards.
    display.OnPlayerCompleteLap(2, 40.f, 40.f, 80.f, 4);
    const std::string gap = Text(display.LapTimeDeltaText);
    Run(1.f);
    EXPECT_EQ(gap.front(), '+');
    EXPECT_EQ(Text(display.LapTimeDeltaText), gap) << "the gap stays until the next lap line";
    EXPECT_TRUE(Same(display.LapTimeDeltaText->GetColor(), display.SlowerLapTimeTextColor));
}

TEST_F(InRaceDisplay, TheCountdownGrowsEachImageAndHidesAtTheStart) {
    ASSERT_TRUE(Launch(RaceType::SinglePlayer, Tracks::VXM, 1));
    Ui().ShowUI(Screen::InGame);
    InGameScreenUI& display = Display();
    ASSERT_TRUE(RunUntil([&] { return display.CountdownShown(); }, 10.f));
    EXPECT_EQ(display.CountdownImageIndex(), 0);
    // The countdown is noticed up to a frame after it begins, so the scale may already have grown
    // a little. Once the growth is over, the scale is exactly 1 and needs no such tolerance.
    EXPECT_NEAR(display.CountdownScale(), InGameScreenUI::COUNTDOWN_DIGIT_MIN_SCALE, 0.05f);
    Run(0.2f);
    EXPECT_NEAR(display.CountdownScale(), 0.875f, 0.05f);
    Run(0.3f);
    EXPECT_FLOAT_EQ(display.CountdownScale(), 1.f);
    EXPECT_EQ(display.CountdownImage->GetSprite().texture, display.CountdownSprites[0].texture);
    // Index 3 is the fourth image. Checking the texture as well shows that the picture changes
    // along with the index.
    ASSERT_TRUE(RunUntil([&] { return display.CountdownImageIndex() == 3; }, 4.f));
    EXPECT_EQ(display.CountdownImage->GetSprite().texture, display.CountdownSprites[3].texture);
    ASSERT_TRUE(RunToTheStart());
    Run(0.1f);
    EXPECT_FALSE(display.CountdownShown());
    EXPECT_FALSE(display.CountdownImage->Owner().ActiveSelf());
}

// The tags belong to places and not to cars: the tag for place p is at index p - 1, and whichever
// rival holds that place uses it.
TEST_F(InRaceDisplay, NameTagsFollowTheRivalsAndFadeWithDistance) {
    ASSERT_TRUE(Launch(RaceType::SinglePlayer, Tracks::VXM, 5));
    Ui().ShowUI(Screen::InGame);
    TrackerManager& tags = *Display().TrackerManagerInstance;
    ASSERT_EQ(tags.TrackerOHDs().size(), 20u);
    for (std::size_t i = 0; i < tags.TrackerOHDs().size(); ++i) {
        EXPECT_EQ(tags.TrackerOHDs()[i]->PlacementText->GetText(), std::to_string(i + 1));
        EXPECT_EQ(tags.TrackerOHDs()[i]->Alpha(), 0.f) << "nothing shows before the start";
    }
    // The curve is flat at 1 up to a distance of 25, lies between 0 and 1 at 42 and has reached 0
    // at 60.
    EXPECT_FLOAT_EQ(tags.AlphaFalloffCurve.Evaluate(20.f), 1.f);
    EXPECT_FLOAT_EQ(tags.AlphaFalloffCurve.Evaluate(25.f), 1.f);
    EXPECT_GT(tags.AlphaFalloffCurve.Evaluate(42.f), 0.f);
    EXPECT_LT(tags.AlphaFalloffCurve.Evaluate(42.f), 1.f);
    EXPECT_FLOAT_EQ(tags.AlphaFalloffCurve.Evaluate(60.f), 0.f);
    EXPECT_FLOAT_EQ(tags.TrackerOffset().y, tags.WingedOffset);

    ASSERT_TRUE(RunToTheStart());
    // Checks every ranked rival's tag against the camera as it stands now and returns how many
    // tags are visible. The fatal assertions of the test library return nothing, so they cannot be
    // used in a function with a result; a missing camera is reported as a failure and counts as 0.
    const auto check = [&](const char* when) -> int {
        const platform::Camera* camera = platform::Camera::Main(World());
        if (!camera) {
            ADD_FAILURE() << "no main camera";
            return 0;
        }
        int shown = 0;
        const TrackerOHD* nearest = nullptr;
        float nearestDistance = 1e9f;
        std::set<int> rivalPlaces;
        for (const auto& facade : KALDManagerVOQAssistant::Instance()->OtherPlayers) {
            const int place = facade->RacePosition();
            // A car without a place has no tag, and the index place - 1 would fall outside the
            // list.
            if (place <= 0) continue;
            rivalPlaces.insert(place);
            const TrackerOHD& tag = *tags.TrackerOHDs()[static_cast<std::size_t>(place - 1)];
            const float distance = glm::distance(facade->Owner().GetTransform().Position(), camera->Owner().GetTransform().Position());
            // A negative depth means that the car is behind the camera. Its tag must be hidden
            // however near the car is.
            const bool behind = camera->WorldToScreenPoint(facade->Owner().GetTransform().Position()).z < 0.f;
            // A tag covered by a nearer one shows faint.
            const float full = behind ? 0.f : tags.AlphaFalloffCurve.Evaluate(distance);
            // Two values are accepted, full or dimmed: for a curve value of 0.6 either 0.6 or 0.6
            // times COVERED_ALPHA. When the expected value is 0 both are the same.
            EXPECT_TRUE(std::abs(tag.Alpha() - full) < 1e-5f || std::abs(tag.Alpha() - full * TrackerManager::COVERED_ALPHA) < 1e-5f)
                << when << " place " << place << ": " << tag.Alpha() << " for " << full;
            if (tag.Alpha() > 0.f) {
                ++shown;
                if (distance < nearestDistance) nearestDistance = distance, nearest = &tag;
                EXPECT_EQ(tag.CurrentPlayerName(), facade->ShortenedName()) << when;
                EXPECT_TRUE(tag.PlayerNameText->Literal());
                // The plate grows by one unit per character, so a name of 8 characters gets the
                // minimum length plus 8.
                EXPECT_FLOAT_EQ(tag.NameplateSize().x,
                                TrackerOHD::MIN_NAMEPLATE_LENGTH + static_cast<float>(facade->ShortenedName().size()));
            }
        }
        EXPECT_EQ(tags.TrackerOHDs()[static_cast<std::size_t>(PlayerAPI::Instance()->RacePosition() - 1)]->Alpha(), 0.f)
            << "the player's own place has no tag";
        // There is no nearest tag when none is visible, which may well happen once the field has
        // driven off.
        if (nearest) {
            EXPECT_EQ(nearest->Lift(), 0.f) << when << ": the nearest car's tag stays on it";
        }
        // Cars close together keep readable tags: no two plates in full view cover each other.
        std::vector<const TrackerOHD*> visible;
        for (const auto& facade : KALDManagerVOQAssistant::Instance()->OtherPlayers) {
            const int place = facade->RacePosition();
            if (place <= 0) continue;
            const TrackerOHD& tag = *tags.TrackerOHDs()[static_cast<std::size_t>(place - 1)];
            const float distance = glm::distance(facade->Owner().GetTransform().Position(), camera->Owner().GetTransform().Position());
            // Only tags at their undimmed alpha are collected. A dimmed one is covered by a nearer
            // tag, so its overlap is expected.
            if (tag.Alpha() > 0.f && std::abs(tag.Alpha() - tags.AlphaFalloffCurve.Evaluate(distance)) < 1e-5f) visible.push_back(&tag);
        }
        for (std::size_t i = 0; i < visible.size(); ++i)
            for (std::size_t j = i + 1; j < visible.size(); ++j) {
                platform::Vec2 a0, a1, b0, b1;
                visible[i]->PlateBounds(a0, a1);
                visible[j]->PlateBounds(b0, b1);
                // Two rectangles overlap only if their ranges overlap on both axes. The comparison
                // is strict, so plates from 0 to 10 and from 10 to 20 merely touch and pass.
                const bool cover = a0.x < b1.x && b0.x < a1.x && a0.y < b1.y && b0.y < a1.y;
                EXPECT_FALSE(cover) << when << ": the tags of places " << visible[i]->PlacementText->GetText() << " and "
                                    << visible[j]->PlacementText->GetText() << " cover each other";
            }
        return shown;
    };
    Run(0.5f);
    EXPECT_GT(check("at the start"), 0) << "the field starts close around the player";
    Run(25.f);  // the player's car stands still while the field drives off
    check("later");
    // Counts the rivals whose tag has alpha 0. The place is tested first, so that an unranked car
    // never reaches the index.
    int faded = 0;
    for (const auto& facade : KALDManagerVOQAssistant::Instance()->OtherPlayers)
        faded += facade->RacePosition() > 0 && tags.TrackerOHDs()[static_cast<std::size_t>(facade->RacePosition() - 1)]->Alpha() == 0.f;
    EXPECT_GT(faded, 0) << "cars far away fade out";

    // With the setting off, nothing is touched.
    preferences.Prefs.Settings.IsNameTagsOn = false;
    // Switching the setting off is expected to leave the tags as they are, not to hide them. The
    // values are therefore stored and must still be exactly equal after 3 s.
    std::vector<float> before;
    for (const auto& tag : tags.TrackerOHDs()) before.push_back(tag->Alpha());
    Run(3.f);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(tags.TrackerOHDs()[i]->Alpha(), before[i]);
}

}  // namespace
