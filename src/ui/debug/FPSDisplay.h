#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/base/Object.h"
#include "platform/scene/Component.h"

namespace platform {
class Text;
}

/// The frame-rate and ping read-out: "FPS: {rate} - {ping}ms", red below
/// `ORANGE_FROM_FPS`, orange below `GREEN_FROM_FPS`, else green.
///
/// The frame time is smoothed (a tenth of each new frame's difference), the first second
/// shows `wait`, and afterwards the text is rebuilt every third frame. Nothing runs while
/// the game is paused or when there is no ping to read. Main thread only.
class FPSDisplay : public platform::Component {
public:
    static constexpr float SMOOTHING = 0.1f;
    static constexpr float WARM_UP = 1.f;  ///< s showing `wait`
    static constexpr int REFRESH_FRAMES = 3;
    static constexpr float ORANGE_FROM_FPS = 15.f;
    static constexpr float GREEN_FROM_FPS = 29.f;
    static constexpr std::string_view wait = "<...>";
    static constexpr std::string_view red = "<color=#E57373><b>FPS: {0:0.} - {1}ms</b></color>";
    static constexpr std::string_view orange = "<color=#FFB74D><b>FPS: {0:0.} - {1}ms</b></color>";
    static constexpr std::string_view green = "<color=#81C784><b>FPS: {0:0.} - {1}ms</b></color>";

    platform::Handle<platform::Text> FPS;
    float fps = 0.f;
    float msec = 0.f;
    float deltaTime = 0.f;    ///< s, the smoothed frame time
    float elapsedTime = 0.f;  ///< s counted so far

    /// The read-out for a frame rate and a ping.
    static std::string TextFor(float framesPerSecond, int pingMs);

protected:
    void OnFrame() override;

private:
    /// The round trip to the room service in ms; none when there is no room manager.
    static std::optional<int> Ping();
};
