#pragma once

#include "platform/scene/Component.h"

/// The results screen. Showing it reports the completed race and fades the cars'
/// sounds out; a call that does not change the state does nothing. The result rows come
/// with the race screens.
class EndOfGameUI : public platform::Component {
public:
    void Show(bool state);
    bool IsShowing() const { return showing_; }
    /// The personal-best panel for the current track and car class, s; 0 for none.
    void RefreshPersonalBestTime(float bestTime) { (void)bestTime; }

private:
    bool showing_ = false;
};
