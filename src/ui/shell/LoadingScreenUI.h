#pragma once

#include "platform/scene/Component.h"

/// The race loading screen. While it shows, its progress bar fills over
/// `PROGRESS_TIME` s (`ONLINE_PROGRESS_TIME` for an online race); once the bar is full
/// and the application's held track load has reached 0.9, it lets the track activate.
/// Online races wait for the room's loading barrier instead, which is not built yet.
class LoadingScreenUI : public platform::Component {
public:
    static constexpr float PROGRESS_TIME = 4.5f;         ///< s of real time
    static constexpr float ONLINE_PROGRESS_TIME = 8.5f;  ///< s of real time
    static constexpr float ACTIVATION_PROGRESS = 0.9f;   ///< load progress at which the track may activate

    /// Starting to show resets the bar.
    void Show(bool state);
    bool IsShowing() const { return showing_; }
    /// 0..1: how full the bar is.
    float Progress() const { return progress_; }

protected:
    void OnFrame() override;

private:
    bool showing_ = false;
    bool online_ = false;
    float progress_ = 0.f;
};
