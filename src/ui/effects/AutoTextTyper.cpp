/*
 * Runs one coroutine per text, held in a map under the text's owning object, so a new request on
 * that object first stops the routine still typing there. The coroutine writes a piece of the full
 * string, waits, and writes the next one. Creating a typer puts it in the static handle that
 * `Instance` reads.
 */
#include "ui/effects/AutoTextTyper.h"

#include <algorithm>

#include "platform/base/Object.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Text.h"

namespace {

platform::Handle<AutoTextTyper>& Current() {
    static platform::Handle<AutoTextTyper> current;
    return current;
}

}  // namespace

AutoTextTyper* AutoTextTyper::Instance() {
    return Current().Get();
}

void AutoTextTyper::OnCreate() {
    Current() = this;
}

void AutoTextTyper::OnDestroy() {
    // A typer created later may already hold the handle, and destroying an older one must not
    // clear it.
    if (Current().Get() == this) Current().Reset();
}

void AutoTextTyper::SetText(platform::Text& objText, std::string fullText, bool loop, float delayLoopTime, float timeBetweenCharacters,
                            int maxCharacters) {
    ResetText(objText);
    routines_[&objText.Owner()] =
        StartRoutine(Type(objText, std::move(fullText), loop, delayLoopTime, timeBetweenCharacters, std::max(0, maxCharacters)));
}

void AutoTextTyper::ResetText(platform::Text& objText) {
    const auto found = routines_.find(&objText.Owner());
    if (found == routines_.end()) return;
    StopRoutine(found->second);
    routines_.erase(found);
}

bool AutoTextTyper::IsTyping(const platform::Text& objText) const {
    const auto found = routines_.find(&objText.Owner());
    // A routine that ran to its end keeps its map entry until `ResetText`, so finding one is not
    // enough.
    return found != routines_.end() && found->second.IsRunning();
}

// Without `loop` the text is typed once and stays.
platform::Routine AutoTextTyper::Type(platform::Text& objText, std::string fullText, bool loop, float delayLoopTime,
                                      float timeBetweenCharacters, int maxCharacters) {
    const platform::Handle<platform::Text> text(objText);
    const std::size_t window = static_cast<std::size_t>(maxCharacters);
    do {
        // Starts at 0 to show an empty text first: "HELLO" with a window of 3 gives "", "H", "HE",
        // "HEL", "ELL", "LLO".
        for (std::size_t j = 0; j <= fullText.size(); ++j) {
            if (!text) co_return;
            const std::size_t start = j > window ? j - window : 0;
            text->SetText(fullText.substr(start, std::min(j, window)));
            co_await platform::Seconds(timeBetweenCharacters);
        }
        co_await platform::Seconds(delayLoopTime);
    } while (loop);
}
