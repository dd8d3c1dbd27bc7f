#pragma once

#include "platform/scene/Component.h"

/// The results screen. Showing it reports the completed race and fades the cars'
/// sounds out; a call that does not change the state does nothing. The result rows come
/// with the race screens.
class EndOfGameUI : public platform::Component {
public:
    void Show(bool state);
    bool IsShowing() const { return showing_; }

private:
    bool showing_ = false;
};
