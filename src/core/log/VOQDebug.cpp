/*
 * Turns a message and its call place into a log line, and keeps the bounded queue of captured
 * lines. BuildLine has SourceOf cut the type and method out of the compiler's signature text, then
 * adds the time; Emit hands the result to the platform's log. Emit does not touch the queue, which
 * is filled by AppendLogEntry and ImportOldEntries under its mutex.
 */
#include "core/log/VOQDebug.h"

#include <deque>
#include <mutex>

#include "platform/base/DateTime.h"

namespace VOQ::Log {
namespace {

constexpr std::string_view ANONYMOUS = "{anonymous}::";

struct Queue {
    std::mutex mutex;
    std::deque<std::string> entries;
    int limit = VOQDebug::LOG_ENTRIES_MOBILE_PLATFORM_DEFAULT_LIMIT;

    // The caller holds the mutex. A zero or negative limit empties the queue; otherwise the oldest
    // lines go first.
    void Trim() {
        const std::size_t most = limit > 0 ? static_cast<std::size_t>(limit) : 0;
        while (entries.size() > most) entries.pop_front();
    }
};

Queue& TheQueue() {
    static Queue queue;
    return queue;
}

// Drops a trailing " [with T = ...]" and the qualifiers after the parameter list.
std::string_view WithoutTail(std::string_view signature) {
    // Cut first, because the template arguments listed there may contain a ')' that the next
    // search would take for the parameter list's end.
    if (const std::size_t with = signature.rfind(" [with "); with != std::string_view::npos) signature = signature.substr(0, with);
    const std::size_t close = signature.rfind(')');
    return close == std::string_view::npos ? std::string_view{} : signature.substr(0, close + 1);
}

// The qualified name in front of the parameter list whose ')' ends `signature`.
std::string_view QualifiedName(std::string_view signature) {
    // Depth pairs the brackets from the end, so "void A::F(int (*)(int))" stops at the '(' right
    // after F, not at a nested one.
    int depth = 0;
    std::size_t open = signature.size();
    while (open-- > 0) {
        depth += signature[open] == ')' ? 1 : signature[open] == '(' ? -1 : 0;
        if (depth == 0) break;
    }
    // An empty signature or an unmatched ')' runs the loop out and wraps `open` to npos.
    if (open == std::string_view::npos || open == 0) return {};
    std::size_t start = open;
    int angles = 0;
    while (start > 0) {
        const char c = signature[start - 1];
        angles += c == '>' ? 1 : c == '<' ? -1 : 0;
        // A space inside template arguments does not end the name: "void Map<int, long>::Add"
        // yields "Map<int, long>::Add".
        if (c == ' ' && angles == 0) break;
        --start;
    }
    return signature.substr(start, open - start);
}

// Position of the last "::" outside template arguments.
std::size_t LastScope(std::string_view name) {
    int angles = 0;
    // Stops at index 1 because each step also reads the character before; "Box<A::B>::Get" gives
    // 9, skipping the inner "::".
    for (std::size_t i = name.size(); i-- > 1;) {
        angles += name[i] == '>' ? 1 : name[i] == '<' ? -1 : 0;
        if (angles == 0 && name[i] == ':' && name[i - 1] == ':') return i - 1;
    }
    return std::string_view::npos;
}

}  // namespace

std::optional<VOQDebug::CodeSource> VOQDebug::SourceOf(std::string_view signature) {
    // Inside a lambda the signature names the enclosing function first: "A::B()::<lambda()>".
    if (const std::size_t lambda = signature.find("::<lambda"); lambda != std::string_view::npos) signature = signature.substr(0, lambda);
    // An anonymous namespace is no part of a type's name.
    std::string name(QualifiedName(WithoutTail(signature)));
    for (std::size_t at; (at = name.find(ANONYMOUS)) != std::string::npos;) name.erase(at, ANONYMOUS.size());
    const std::size_t scope = LastScope(name);
    if (scope == std::string_view::npos || scope == 0 || scope + 2 >= name.size()) return std::nullopt;
    // "void NS::Garage::Open(int)" ends here as type "NS::Garage" and method "Open".
    return CodeSource{name.substr(0, scope), name.substr(scope + 2)};
}

std::string VOQDebug::BuildLine(std::string_view text, const Where& where) {
    std::string line(text);
    if (const auto source = SourceOf(where.function_name())) line = platform::Format(CODESOURCE_FORMAT, source->type, source->method, line);
    const std::string time = platform::Format("{0:HH:mm:ss.ffff}", platform::DateTime::Now());
    return platform::Format(TIMESTAMP_FORMAT, time, line);
}

void VOQDebug::Emit(platform::LogLevel level, std::string_view text, Context context, const Where& where) {
    platform::Log::Write(level, BuildLine(text, where), context);
}

std::vector<std::string> VOQDebug::Entries() {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return {queue.entries.begin(), queue.entries.end()};
}

void VOQDebug::AppendLogEntry(std::string entry) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.entries.push_back(std::move(entry));
    queue.Trim();
}

void VOQDebug::ImportOldEntries(const std::vector<std::string>& entries) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    // Old lines go in front, so trimming drops them first: two old and two current lines under a
    // limit of 3 lose the oldest import.
    std::deque<std::string> joined(entries.begin(), entries.end());
    for (auto& entry : queue.entries) joined.push_back(std::move(entry));
    queue.entries = std::move(joined);
    queue.Trim();
}

int VOQDebug::Limit() {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    return queue.limit;
}

void VOQDebug::SetLimit(int limit) {
    Queue& queue = TheQueue();
    std::lock_guard lock(queue.mutex);
    queue.limit = limit;
}

}  // namespace VOQ::Log
