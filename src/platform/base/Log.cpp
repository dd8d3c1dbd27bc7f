/*
 * Delivers log messages to standard error and to registered listeners. Write builds the message,
 * adds a stack trace for the serious levels, echoes it if wanted, then calls a snapshot of the
 * listeners one after another on the calling thread. One mutex guards the shared list and each
 * listener has a second lock of its own, which is how removal and delivery on different threads
 * are kept in order.
 */
#include "platform/base/Log.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Each listener has its own lock, held while it runs, so that once RemoveListener
// returns the listener is never called again, whichever thread is logging.
// The lock is recursive because a listener may remove itself.
struct Listener {
    Log::ListenerId id;
    std::function<void(const LogMessage&)> call;
    std::recursive_mutex running;
    bool removed = false;
};

// `mutex` guards `listeners` and `nextId`; the two echo settings are atomic so that Write can read
// them without it.
struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<Listener>> listeners;
    Log::ListenerId nextId = 0;
    std::atomic<bool> echo{true};
    std::atomic<LogLevel> echoLevel{LogLevel::Info};
};

LogState& State() {
    // Built on first use, so code that logs while other static objects are being constructed finds
    // it ready.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
        case LogLevel::Assertion:
            return "[assertion] ";
        case LogLevel::Exception:
            return "[exception] ";
    }
    return "";
}

bool WantsTrace(LogLevel level) {
    return level == LogLevel::Error || level == LogLevel::Assertion || level == LogLevel::Exception;
}

// "program(_ZN3Foo3BarEv+0x1c) [0x...]" reads better as "program(Foo::Bar()+0x1c) [0x...]".
std::string Readable(const char* symbol) {
    std::string text(symbol);
    const std::size_t open = text.find('(');
    const std::size_t plus = text.find('+', open);
    // "program(+0x1c)" has no name between the marks and is returned as it is.
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return text;
    int status = 0;
    char* name = abi::__cxa_demangle(text.substr(open + 1, plus - open - 1).c_str(), nullptr, nullptr, &status);
    if (status == 0 && name) text.replace(open + 1, plus - open - 1, name);
    std::free(name);
    return text;
}

std::string StackTrace() {
    constexpr int MAX_FRAMES = 32;
    constexpr int SKIPPED_FRAMES = 2;  // this function and Write
    void* frames[MAX_FRAMES];
    const int count = backtrace(frames, MAX_FRAMES);
    char** symbols = backtrace_symbols(frames, count);
    if (symbols == nullptr) return {};
    std::string trace;
    // The skip is right only while Write calls StackTrace directly.
    for (int i = SKIPPED_FRAMES < count ? SKIPPED_FRAMES : 0; i < count; ++i) {
        trace += "  at ";
        trace += Readable(symbols[i]);
        trace += '\n';
    }
    // backtrace_symbols allocates one block for the array and its strings, so a single free is
    // enough.
    std::free(symbols);
    return trace;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text, const Object* context) {
    LogState& state = State();
    LogMessage message{level, std::string(text), WantsTrace(level) ? StackTrace() : std::string(), context};
    if (state.echo.load() && level >= state.echoLevel.load())
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());

    // A listener may log or change the listener list, so call copies outside the lock.
    std::vector<std::shared_ptr<Listener>> listeners;
    {
        std::lock_guard lock(state.mutex);
        listeners = state.listeners;
    }
    for (const auto& listener : listeners) {
        std::lock_guard running(listener->running);
        // The snapshot may still hold a listener that another thread has removed since, hence the
        // check under its lock.
        if (!listener->removed) listener->call(message);
    }
}

Log::ListenerId Log::AddListener(std::function<void(const LogMessage&)> listener) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    const ListenerId id = ++state.nextId;
    auto entry = std::make_shared<Listener>();
    entry->id = id;
    entry->call = std::move(listener);
    state.listeners.push_back(std::move(entry));
    return id;
}

void Log::RemoveListener(ListenerId id) {
    LogState& state = State();
    // Keeps the entry, and the mutex locked below, alive after it leaves the list.
    std::shared_ptr<Listener> removed;
    {
        std::lock_guard lock(state.mutex);
        auto found = std::find_if(state.listeners.begin(), state.listeners.end(), [id](const auto& entry) { return entry->id == id; });
        if (found == state.listeners.end()) return;
        removed = *found;
        state.listeners.erase(found);
    }
    // Waits for a call in progress on another thread. The list lock is already released: a running
    // listener that logs needs it, and holding both would deadlock.
    std::lock_guard running(removed->running);
    removed->removed = true;
}

void Log::SetEcho(bool echo) {
    State().echo.store(echo);
}

void Log::SetEchoLevel(LogLevel level) {
    State().echoLevel.store(level);
}

}  // namespace platform
