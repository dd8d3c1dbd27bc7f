/*
 * Projects the tracked cars into canvas space once a frame and lays a pooled tag over those in
 * view and near enough to be visible. Init has to run first, since it fills tags_ and sets the
 * height offset; AddTracker then registers cars, UpdateData runs per frame, and Cleanup empties
 * the list while keeping the pool. UpdateData drops cars that are gone, computes position and
 * opacity, and hands the visible tags to KeepApart, which settles overlaps and drawing order.
 */
#include "ui/race/TrackerManager.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "core/ApplicationManager.h"
#include "core/PlayerPreferencesManager.h"
#include "online/AIAPI.h"
#include "online/PlayerAPI.h"
#include "platform/render/Camera.h"
#include "platform/widgets/Canvas.h"
#include "ui/race/TrackerOHD.h"

using CarTypes = GameConstants::CarTypes;

void TrackerManager::Init() {
    // Decided once before the loop, because tags_ stops being empty after the first tag is made.
    const bool makePool = tags_.empty();
    for (int i = 0; i < PreloadOHDCount; ++i) {
        if (makePool) {
            if (!TrackerOHDTemplate.build) break;
            platform::SceneObject& object = GetWorld().Instantiate(TrackerOHDTemplate, {}, platform::math::Identity(), &Owner());
            object.GetTransform().SetLocalScale({1.f, 1.f, 1.f});
            tags_.emplace_back(object.GetComponent<TrackerOHD>());
            // The size already counts the new tag, so the first one reads 1; UpdateData relies on
            // this match of index and place.
            if (TrackerOHD* tag = tags_.back().Get()) tag->SetPlacementText(static_cast<int>(tags_.size()));
        }
        if (static_cast<std::size_t>(i) < tags_.size())
            if (TrackerOHD* tag = tags_[static_cast<std::size_t>(i)].Get()) tag->SetAlpha(0.f);
    }
    if (const ApplicationManager* application = ApplicationManager::Instance()) {
        try {
            switch (application->CurrentSelectedCar()) {
                case CarTypes::MidgetCar:
                    trackerOffset_ = {0.f, MidgetOffset, 0.f};
                    break;
                case CarTypes::WingedCar:
                    trackerOffset_ = {0.f, WingedOffset, 0.f};
                    break;
                case CarTypes::NonWingedCar:
                    trackerOffset_ = {0.f, NonWingedOffset, 0.f};
                    break;
                case CarTypes::BBModifiedCar:
                    trackerOffset_ = {0.f, BigBlockModifiedOffset, 0.f};
                    break;
                default:
                    break;
            }
        } catch (const std::invalid_argument&) {
            // No race chosen: the previous offset stands.
        }
    }
    mainCamera_ = platform::Camera::Main(GetWorld());
}

void TrackerManager::Cleanup() {
    tracked_.clear();
    for (const auto& tag : tags_)
        if (TrackerOHD* shown = tag.Get()) shown->SetAlpha(0.f);
}

void TrackerManager::UpdateData() {
    const PlayerAPI* player = PlayerAPI::Instance();
    const PlayerPreferencesManager* preferences = PlayerPreferencesManager::Instance();
    if (!player || player->RacePosition() <= 0 || (preferences && !preferences->Prefs.Settings.IsNameTagsOn)) return;
    // Places count from 1 and the pool from 0: place 1 gives tags_[0], and with 20 tags place 21
    // gives null, as does place 0.
    const auto tagAt = [this](int position) -> TrackerOHD* {
        if (position < 1 || static_cast<std::size_t>(position) > tags_.size()) return nullptr;
        return tags_[static_cast<std::size_t>(position - 1)].Get();
    };
    if (TrackerOHD* own = tagAt(player->RacePosition())) own->SetAlpha(0.f);

    const std::size_t before = tracked_.size();
    // Each car's driver, found once a frame: the pass below reads it again.
    std::vector<AIAPI*> rivals;
    rivals.reserve(tracked_.size());
    // Survivors are pushed in list order, so rivals[i] stays the driver of tracked_[i]; the loop
    // below relies on that pairing. A car whose handle is empty or that has no AIAPI is dropped
    // from the list.
    std::erase_if(tracked_, [&rivals](const platform::Handle<platform::SceneObject>& car) {
        AIAPI* rival = car ? car->GetComponent<AIAPI>() : nullptr;
        if (rival) rivals.push_back(rival);
        return rival == nullptr;
    });
    // The tag a vanished car last used is not recorded, so all are hidden; the loop below then
    // shows the ones still needed again.
    if (tracked_.size() != before)
        for (const auto& tag : tags_)
            if (tag) tag->SetAlpha(0.f);

    if (!mainCamera_) mainCamera_ = platform::Camera::Main(GetWorld());
    const platform::Camera* camera = mainCamera_.Get();
    if (!camera) return;
    const ApplicationManager* application = ApplicationManager::Instance();
    const bool online = application && application->CurrentRaceMode() == GameConstants::RaceType::MultiPlayer;
    const platform::Vec3 eye = camera->Owner().GetTransform().Position();
    // Every tag through the same view, worked out once a frame: the camera's own
    // screen point, without its matrices made again for each car.
    const platform::Mat4 view = camera->ViewMatrix();
    const platform::Mat4 viewProjection = camera->ProjectionMatrix() * view;
    const platform::Vec2 pixels = platform::Vec2(camera->PixelSize());
    const auto toScreen = [&](const platform::Vec3& world) {
        const platform::Vec4 clip = viewProjection * platform::Vec4(world, 1.f);
        // Depth comes from the view matrix alone; a negative one is treated below as behind the
        // camera.
        const float depth = platform::Vec3(view * platform::Vec4(world, 1.f)).z;
        const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
        // The range -1 to 1 becomes 0 to the pixel count: on a width of 1000, an x / w of 0.5
        // gives 0.75 * 1000 = 750.
        return platform::Vec3((clip.x / w * 0.5f + 0.5f) * pixels.x, (clip.y / w * 0.5f + 0.5f) * pixels.y, depth);
    };
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < tracked_.size(); ++i) {
        const auto& car = tracked_[i];
        AIAPI* rival = rivals[i];
        const int position = rival->RacePosition();
        if (position <= 0) continue;
        const platform::Vec3 at = car->GetTransform().Position();
        const float distance = glm::distance(at, eye);
        // Done before the tag lookup, so a car beyond the pool or out of view still changes its
        // look.
        if (online) {
            if (distance < DISTANCE_TO_SWITCH_SHADER) {
                rival->SetOutlineShader();
            } else {
                rival->SetDirtShader();
            }
        }
        TrackerOHD* tag = tagAt(position);
        if (!tag) continue;  // beyond the pool
        const platform::Vec3 screen = toScreen(at + trackerOffset_ * YOffsetByDistanceCurve.Evaluate(distance));
        // A point behind the camera would still project onto the screen, mirrored, so its tag is
        // hidden.
        if (screen.z < 0.f) {
            tag->SetAlpha(0.f);
            continue;
        }
        const float alpha = AlphaFalloffCurve.Evaluate(distance);
        tag->SetAlpha(alpha);
        // Not entered in placed either, so an invisible tag pushes no visible one aside.
        if (alpha <= 0.f) continue;
        // Position and name come before KeepApart, which measures plates by both: the name sets
        // the width.
        tag->SetPosition(ToCanvas(screen, *camera));
        tag->SetPlayerName(rival->ShortenedName());
        placed.push_back({tag, distance});
    }
    KeepApart(placed);
}

void TrackerManager::KeepApart(std::vector<Placed>& placed) {
    // Nearest first: a nearer car's tag keeps its place, and a farther one whose plate
    // would cover it climbs above it, or, when that is too far, stays on its car, faint.
    // Drawn farthest first, so the nearer plates lie on top.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.distance < b.distance; });
    struct Box {
        platform::Vec2 lowerLeft, upperRight;
    };
    std::vector<Box> settled;
    settled.reserve(placed.size());
    for (const Placed& entry : placed) {
        // Any lift from the last frame is taken off first, so that PlateBounds gives the plate at
        // rest.
        entry.tag->SetLift(0.f);
        Box box;
        entry.tag->PlateBounds(box.lowerLeft, box.upperRight);
        float lift = 0.f;
        // A lift can bring the plate against one already checked, so the pass repeats until
        // nothing overlaps or the limit is passed. It ends because every move is upward by more
        // than TAG_SPACING.
        for (bool moved = true; moved && lift <= MAX_TAG_LIFT;) {
            moved = false;
            for (const Box& other : settled) {
                const bool across = box.lowerLeft.x < other.upperRight.x && other.lowerLeft.x < box.upperRight.x;
                const bool over = box.lowerLeft.y + lift < other.upperRight.y && other.lowerLeft.y < box.upperRight.y + lift;
                if (!across || !over) continue;
                // Measured from rest, not added to the old lift: a plate starting at 100 over one
                // reaching up to 108 gets 108 + 4 - 100 = 12.
                lift = other.upperRight.y + TAG_SPACING - box.lowerLeft.y;
                moved = true;
            }
        }
        if (lift > MAX_TAG_LIFT) {
            // An opacity of 0.8 drops to 0.8 * 0.15 = 0.12; UpdateData works it out afresh for the
            // next frame.
            entry.tag->SetAlpha(entry.tag->Alpha() * COVERED_ALPHA);
            continue;  // faint, it keeps no other tag from its place
        }
        entry.tag->SetLift(lift);
        settled.push_back({box.lowerLeft + platform::Vec2(0.f, lift), box.upperRight + platform::Vec2(0.f, lift)});
    }
    for (auto entry = placed.rbegin(); entry != placed.rend(); ++entry) entry->tag->Owner().SetAsLastSibling();
}

// Screen pixels of the camera to units of the canvas the tags are drawn on.
platform::Vec2 TrackerManager::ToCanvas(const platform::Vec3& screenPoint, const platform::Camera& camera) const {
    // The nearest canvas at or above this object is used. Without one, or with a camera size of 0,
    // the pixels pass through unscaled; otherwise pixel 480 of 960 on a canvas 1920 wide becomes
    // 960.
    const platform::Canvas* canvas = nullptr;
    for (const platform::SceneObject* object = &Owner(); object && !canvas; object = object->Parent())
        canvas = object->GetComponent<platform::Canvas>();
    const platform::IVec2 pixels = camera.PixelSize();
    if (!canvas || pixels.x <= 0 || pixels.y <= 0) return {screenPoint.x, screenPoint.y};
    return {screenPoint.x * canvas->Size().x / static_cast<float>(pixels.x),
            screenPoint.y * canvas->Size().y / static_cast<float>(pixels.y)};
}
