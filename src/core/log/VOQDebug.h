#pragma once

#include <boost/describe/enum_to_string.hpp>

#include <array>
#include <concepts>
#include <cstddef>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/base/Format.h"
#include "platform/base/Log.h"
#include "platform/base/Object.h"

namespace VOQ::Log {

/// A composite format together with the place it was written, so that the formatted
/// logging operations can name their caller while taking any number of arguments.
struct FormatAt {
    template <class S>
    requires(std::convertible_to<const S&, std::string_view> && !std::is_same_v<S, std::nullptr_t>)
        FormatAt(const S& format, std::source_location where = std::source_location::current())
        : text(format), where(where) {}

    std::string_view text;
    std::source_location where;
};

/// The game's logging front. Each line reads "time | Type.Method - message": the local
/// time, then the type and method that called, then the message; a caller without a
/// declaring type gets the time alone. Info, warning and error lines go to the
/// platform's log at that level (with the context object where given); the assertion
/// operations build the line and emit nothing. Messages and format arguments are
/// anything with a text form (see `TextOf`).
///
/// The class also holds the bounded queue of captured log lines that the log capture
/// fills, saves and reloads. It trims to `Limit()` only when a line is appended or old
/// lines are imported. Logging is safe from any thread.
class VOQDebug {
public:
    static constexpr std::string_view TIMESTAMP_FORMAT = "{0} | {1}";
    static constexpr std::string_view CODESOURCE_FORMAT = "{0}.{1} - {2}";
    /// How far up the call stack the caller sits on platforms that find it by walking
    /// the stack; here the caller's place is captured at the call instead.
    static constexpr int STACKFRAME_FRAME_NUMBER = 4;
    static constexpr int LOG_ENTRIES_MOBILE_PLATFORM_DEFAULT_LIMIT = 20000;
    static constexpr int LOG_ENTRIES_PC_PLATFORM_DEFAULT_LIMIT = 100000;

    using Where = std::source_location;
    using Context = const platform::Object*;

    // ---- info ----
    template <class M>
    static void Log(const M& message, Where where = Where::current()) {
        Emit(platform::LogLevel::Info, TextOf(message), nullptr, where);
    }
    template <class M>
    static void Log(const M& message, Context context, Where where = Where::current()) {
        Emit(platform::LogLevel::Info, TextOf(message), context, where);
    }
    template <class... A>
    static void LogFormat(FormatAt format, const A&... args) {
        Emit(platform::LogLevel::Info, Compose(format.text, args...), nullptr, format.where);
    }
    template <class... A>
    static void LogFormat(Context context, FormatAt format, const A&... args) {
        Emit(platform::LogLevel::Info, Compose(format.text, args...), context, format.where);
    }

    // ---- warning ----
    template <class M>
    static void LogWarning(const M& message, Where where = Where::current()) {
        Emit(platform::LogLevel::Warning, TextOf(message), nullptr, where);
    }
    template <class M>
    static void LogWarning(const M& message, Context context, Where where = Where::current()) {
        Emit(platform::LogLevel::Warning, TextOf(message), context, where);
    }
    template <class... A>
    static void LogWarningFormat(FormatAt format, const A&... args) {
        Emit(platform::LogLevel::Warning, Compose(format.text, args...), nullptr, format.where);
    }
    template <class... A>
    static void LogWarningFormat(Context context, FormatAt format, const A&... args) {
        Emit(platform::LogLevel::Warning, Compose(format.text, args...), context, format.where);
    }

    // ---- error ----
    template <class M>
    static void LogError(const M& message, Where where = Where::current()) {
        Emit(platform::LogLevel::Error, TextOf(message), nullptr, where);
    }
    template <class M>
    static void LogError(const M& message, Context context, Where where = Where::current()) {
        Emit(platform::LogLevel::Error, TextOf(message), context, where);
    }
    template <class... A>
    static void LogErrorFormat(FormatAt format, const A&... args) {
        Emit(platform::LogLevel::Error, Compose(format.text, args...), nullptr, format.where);
    }
    template <class... A>
    static void LogErrorFormat(Context context, FormatAt format, const A&... args) {
        Emit(platform::LogLevel::Error, Compose(format.text, args...), context, format.where);
    }

    // ---- assertion: the line is built and dropped ----
    template <class M>
    static void LogAssertion(const M& message, Where where = Where::current()) {
        BuildLine(TextOf(message), where);
    }
    template <class M>
    static void LogAssertion(const M& message, Context, Where where = Where::current()) {
        BuildLine(TextOf(message), where);
    }
    template <class... A>
    static void LogAssertionFormat(FormatAt format, const A&... args) {
        BuildLine(Compose(format.text, args...), format.where);
    }
    template <class... A>
    static void LogAssertionFormat(Context, FormatAt format, const A&... args) {
        BuildLine(Compose(format.text, args...), format.where);
    }

    // ---- the captured lines ----
    /// A copy of the queue, oldest first.
    static std::vector<std::string> Entries();
    static void AppendLogEntry(std::string entry);
    /// Puts `entries` (from an earlier run) before the current lines, then trims.
    static void ImportOldEntries(const std::vector<std::string>& entries);
    static int Limit();
    /// Takes effect at the next append or import.
    static void SetLimit(int limit);

    // ---- how a line is made ----
    struct CodeSource {
        std::string type;    ///< full name of the declaring type
        std::string method;  ///< the method's own name
    };
    /// The declaring type and method in a compiler's function signature, such as
    /// "void Garage::Open(int)"; none for a free function or an empty signature.
    static std::optional<CodeSource> SourceOf(std::string_view functionSignature);
    /// The full line for `text` logged from `where`, time prefix included.
    static std::string BuildLine(std::string_view text, const Where& where);

    /// A message's text form: what `platform::Format` prints for it; an enumerator's name;
    /// "Null" for a null pointer; else its `ToString()`, `what()` or `Name()`.
    template <class M>
    static std::string TextOf(const M& message) {
        return platform::FormatValue(ArgOf(message));
    }

    template <class M>
    static platform::FormatArg ArgOf(const M& value) {
        if constexpr (std::is_constructible_v<platform::FormatArg, const M&>) {
            return platform::FormatArg(value);
        } else if constexpr (std::is_enum_v<M>) {
            if constexpr (boost::describe::has_describe_enumerators<M>::value)
                if (const char* name = boost::describe::enum_to_string(value, nullptr)) return platform::FormatArg(name);
            return platform::FormatArg(static_cast<std::underlying_type_t<M>>(value));
        } else if constexpr (std::is_pointer_v<M>) {
            return value ? ArgOf(*value) : platform::FormatArg("Null");
        } else if constexpr (requires { value.ToString(); }) {
            return platform::FormatArg(std::string(value.ToString()));
        } else if constexpr (requires { value.what(); }) {
            return platform::FormatArg(std::string(value.what()));
        } else {
            static_assert(
                requires { value.Name(); }, "a logged value needs a text form");
            return platform::FormatArg(std::string(value.Name()));
        }
    }

    /// The composite format applied to arguments in their text forms.
    template <class... A>
    static std::string Compose(std::string_view format, const A&... args) {
        const std::array<platform::FormatArg, sizeof...(A)> list{ArgOf(args)...};
        return platform::FormatList(format, list);
    }

private:
    static void Emit(platform::LogLevel level, std::string_view text, Context context, const Where& where);
};

}  // namespace VOQ::Log
