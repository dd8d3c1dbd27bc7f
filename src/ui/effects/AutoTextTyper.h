#pragma once

#include <map>
#include <string>

#include "platform/routines/Routine.h"
#include "platform/scene/Component.h"

namespace platform {
class SceneObject;
class Text;
}  // namespace platform

/// Types texts character by character, one routine per text. A text longer than the
/// window runs through it like a marquee; with `loop` the text restarts empty after a
/// pause. The routines run on this component, in game seconds, and end with it.
class AutoTextTyper : public platform::Component {
public:
    /// The typer last created.
    static AutoTextTyper* Instance();

    /// Starts typing `fullText` on `objText`, replacing whatever typed there before.
    void SetText(platform::Text& objText, std::string fullText, bool loop, float delayLoopTime, float timeBetweenCharacters,
                 int maxCharacters);
    /// Stops the typing on `objText`; the text keeps what it shows.
    void ResetText(platform::Text& objText);
    bool IsTyping(const platform::Text& objText) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    platform::Routine Type(platform::Text& objText, std::string fullText, bool loop, float delayLoopTime, float timeBetweenCharacters,
                           int maxCharacters);

    std::map<const platform::SceneObject*, platform::RoutineHandle> routines_;
};
