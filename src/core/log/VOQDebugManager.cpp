/*
 * Moves log lines between the platform log, `VOQDebug`'s queue and a text file. Messages enter the
 * queue through a listener that is added in OnEnable and removed in OnDisable; SerializeLogs then
 * writes the whole queue over the file. Because each write replaces the file, StartLogging reads
 * the earlier lines back before it writes. `_initialized` keeps that start to one run after
 * OnCreate, whether the first frame or a resume reaches it first.
 */
#include "core/log/VOQDebugManager.h"

#include <string>
#include <vector>

#include "core/PersistentData.h"
#include "core/log/LogRedactor.h"
#include "core/log/VOQDebug.h"
#include "platform/base/Log.h"
#include "platform/scene/World.h"
#include "platform/services/Http.h"
#include "platform/storage/AtomicFile.h"

namespace VOQ::Log {
namespace {

constexpr char LINE_BREAK = '\n';

bool WantsStackTrace(platform::LogLevel level) {
    return level == platform::LogLevel::Error || level == platform::LogLevel::Assertion || level == platform::LogLevel::Exception;
}

// A closing line break adds no empty last line, but blank lines in between are kept: "a\r\n\nb\n"
// gives "a", "" and "b". Empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const std::size_t end = text.find(LINE_BREAK);
        std::string_view line = text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

}  // namespace

VOQDebugManager::VOQDebugManager() : http_(std::make_unique<platform::HttpClient>()) {}

// The listener holds `this`, so it must be gone before the object is, even when OnDisable did not
// run.
VOQDebugManager::~VOQDebugManager() {
    if (listener_ != 0) platform::Log::RemoveListener(listener_);
}

void VOQDebugManager::OnCreate() {
    VOQSingleton<VOQDebugManager>::OnCreate();
    _timer = 0.f;
    _initialized = false;
}

void VOQDebugManager::OnEnable() {
    // The test for 0 keeps a second enable from adding another listener, which would put every
    // message in the queue twice.
    if (listener_ == 0) listener_ = platform::Log::AddListener([this](const platform::LogMessage& message) { Capture(message); });
}

void VOQDebugManager::OnDisable() {
    // Setting the id back to 0 lets OnEnable register again and keeps the destructor from removing
    // the same listener twice.
    if (listener_ != 0) platform::Log::RemoveListener(std::exchange(listener_, 0));
}

void VOQDebugManager::OnFirstFrame() {
    if (_initialized) return;
    StartLogging();
    _initialized = true;
    SetPlatformLimit();
}

void VOQDebugManager::OnApplicationPause(bool paused) {
    if (paused) {
        StopPeriodicWrite();
        SerializeLogs();
        return;
    }
    if (_initialized) {
        SerializeLogs();
        StartPeriodicWrite();
    } else {
        StartLogging();
        _initialized = true;
    }
}

void VOQDebugManager::OnApplicationQuit() {
    StopPeriodicWrite();
    SerializeLogs();
}

void VOQDebugManager::Capture(const platform::LogMessage& message) {
    std::lock_guard lock(_threadLock);
    VOQDebug::AppendLogEntry(LogRedactor::Redact(message.text));
    if (!WantsStackTrace(message.level) || message.stackTrace.empty()) return;
    // SerializeLogs ends each entry with its own line break, so one left here would come back as
    // an empty entry on the next run.
    std::string trace = message.stackTrace;
    while (trace.ends_with(LINE_BREAK)) trace.pop_back();
    VOQDebug::AppendLogEntry(LogRedactor::Redact(std::move(trace)));
}

void VOQDebugManager::StartLogging() {
    DeserializeLogs();
    SerializeLogs();
    StartPeriodicWrite();
}

void VOQDebugManager::SetPlatformLimit() {
#if defined(__ANDROID__)
    VOQDebug::SetLimit(androidPlatformLimit);
#elif defined(__APPLE__) && defined(TARGET_OS_IOS) && TARGET_OS_IOS
    VOQDebug::SetLimit(iOSPlatformLimit);
#elif defined(__APPLE__)
    VOQDebug::SetLimit(standaloneOSXPlatformLimit);
#elif defined(_WIN32)
    VOQDebug::SetLimit(standaloneWindowsPlatformLimit);
#else
    VOQDebug::SetLimit(defaultPlatformLimit);
#endif
}

std::filesystem::path VOQDebugManager::LogFilePath() const {
    std::string error;
    return GetWorld().GetService<PersistentData>().PathOf(std::string(LOG_FILE_NAME) + ".txt", error);
}

void VOQDebugManager::SerializeLogs() {
    std::string text;
    for (const std::string& entry : VOQDebug::Entries()) {
        text += entry;
        text += LINE_BREAK;
    }
    std::string error;
    // Asks for the path directly instead of through LogFilePath, which drops the reason that the
    // failure message below needs.
    const std::filesystem::path path = GetWorld().GetService<PersistentData>().PathOf(std::string(LOG_FILE_NAME) + ".txt", error);
    // Secrets registered after a line was captured are masked here too.
    if (!path.empty() && platform::WriteFileAtomically(path, LogRedactor::Redact(std::move(text)), error)) return;
    VOQDebug::LogFormat("Failed serializing logs. Exception: {0}", error);
}

void VOQDebugManager::DeserializeLogs() {
    const std::filesystem::path path = LogFilePath();
    // No file is the normal state of a first run, so it passes without a warning.
    if (path.empty() || !platform::FileExists(path)) return;
    std::string text;
    std::string error;
    if (!platform::ReadFile(path, text, error)) {
        VOQDebug::LogWarningFormat("Could not read the previous log: {0}", error);
        return;
    }
    std::vector<std::string> lines = SplitLines(text);
    for (std::string& line : lines) line = LogRedactor::Redact(std::move(line));
    VOQDebug::ImportOldEntries(lines);
}

void VOQDebugManager::StartPeriodicWrite() {
    // Keeps at most one write routine going, however often a resume or StartLogging asks for it.
    if (periodicWrite_.IsRunning() || !IsActiveAndEnabled()) return;
    periodicWrite_ = StartRoutine(PeriodicWrite());
}

void VOQDebugManager::StopPeriodicWrite() {
    StopRoutine(periodicWrite_);
}

platform::Routine VOQDebugManager::PeriodicWrite() {
    for (;;) {
        co_await platform::NextFrame();
        _timer += GetWorld().GetTime().deltaTime;
        if (_timer >= INTERVAL) {
            // Subtracting keeps the overshoot, so writes do not drift: at 60.4 s the timer drops
            // to 0.4 and the next write is due 59.6 s later. `_timer` is a member, so time counted
            // before a pause still counts after it.
            _timer -= INTERVAL;
            SerializeLogs();
        }
    }
}

}  // namespace VOQ::Log
