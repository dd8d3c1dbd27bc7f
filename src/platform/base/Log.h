#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Object;

enum class LogLevel { Info, Warning, Error, Assertion, Exception };

/// One message as the platform's log received it.
struct LogMessage {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string stackTrace;  ///< filled for errors, assertions and exceptions
    const Object* context = nullptr;
};

/// The platform's log: every layer writes here, and listeners (such as the
/// game's log capture) receive each message. Safe to call from any thread;
/// listeners are called on the thread that logged.
class Log {
public:
    using ListenerId = int;

    static void Write(LogLevel level, std::string_view text, const Object* context = nullptr);
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }

    static ListenerId AddListener(std::function<void(const LogMessage&)> listener);
    static void RemoveListener(ListenerId id);

    /// Whether messages are also printed to standard error (on by default).
    static void SetEcho(bool echo);
    /// Messages below this level are not echoed (they still reach listeners).
    static void SetEchoLevel(LogLevel level);
};

}  // namespace platform
