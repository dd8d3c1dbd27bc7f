#pragma once

#include <memory>
#include <vector>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/widgets/PointerHandler.h"

/// Passes the pointer presses, lifts and drags on its widget to the callbacks listed
/// for each kind. Clicks are not passed on, so an entry for them never fires.
class KALDUITouchSectorEventHandler : public platform::Component, public platform::PointerHandler {
public:
    /// Pointer event kinds by number.
    enum class EventTriggerType : int { PointerDown = 2, PointerUp = 3, PointerClick = 4, Drag = 5 };
    using TriggerEvent = platform::Event<const platform::PointerEvent&>;

    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerClick;
        std::shared_ptr<TriggerEvent> callback = std::make_shared<TriggerEvent>();
    };

    std::vector<Entry> delegates;

    bool HandlesDrag() const override { return true; }
    void OnDrag(const platform::PointerEvent& event) override { Execute(EventTriggerType::Drag, event); }
    void OnPointerDown(const platform::PointerEvent& event) override { Execute(EventTriggerType::PointerDown, event); }
    void OnPointerUp(const platform::PointerEvent& event) override { Execute(EventTriggerType::PointerUp, event); }

private:
    void Execute(EventTriggerType id, const platform::PointerEvent& event) {
        for (const Entry& entry : delegates)
            if (entry.eventID == id && entry.callback) entry.callback->Raise(event);
    }
};
