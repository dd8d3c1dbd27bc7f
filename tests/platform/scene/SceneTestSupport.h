#pragma once

#include <string>
#include <vector>

#include "platform/base/Log.h"
#include "platform/scene/World.h"

namespace platform::testing {

/// Collects error messages while alive, and keeps them off the console.
class ErrorCapture {
public:
    ErrorCapture() {
        Log::SetEchoLevel(LogLevel::Exception);
        id_ = Log::AddListener([this](const LogMessage& message) {
            if (message.level == LogLevel::Error) errors.push_back(message.text);
        });
    }
    ~ErrorCapture() {
        Log::RemoveListener(id_);
        Log::SetEchoLevel(LogLevel::Info);
    }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;

    std::vector<std::string> errors;

private:
    Log::ListenerId id_ = 0;
};

/// A world on a clock that only the test moves.
struct SteppedWorld {
    double now = 0.0;
    std::vector<std::string> journal;  ///< for Recorders; outlives the world, whose teardown still writes to it
    World world{[this] { return now; }};

    /// Steps `frames` frames of `seconds` each.
    void Frames(int frames, float seconds = 0.02f) {
        for (int i = 0; i < frames; ++i) world.Step(seconds);
    }
};

/// Writes "<label>:<step>" to a shared journal for every step it takes.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>& journal, std::string label) : journal_(journal), label_(std::move(label)) {}

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDestroy() override { Note("destroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "pause" : "resume"); }
    void OnApplicationQuit() override { Note("quit"); }

    void Note(const char* step) { journal_.push_back(label_ + ":" + step); }

private:
    std::vector<std::string>& journal_;
    std::string label_;
};

/// Entries of `journal` that start with `prefix`.
inline std::vector<std::string> Only(const std::vector<std::string>& journal, const std::string& prefix) {
    std::vector<std::string> result;
    for (const auto& entry : journal)
        if (entry.starts_with(prefix)) result.push_back(entry);
    return result;
}

}  // namespace platform::testing
