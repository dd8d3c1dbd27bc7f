// Forced into every file that tools/ci/tidy checks. clang 14 lacks the builtin that the
// standard library's std::source_location is made with, so that header declares nothing
// there; this stand-in, built on the older builtins, lets the sources parse as they do
// with the compiler (constexpr, not consteval: clang 14 refuses a consteval default argument).
#pragma once
#include <version>
#if defined(__clang__) && !__has_builtin(__builtin_source_location)
namespace std {
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(), const char* function = __builtin_FUNCTION(),
                                             unsigned line = __builtin_LINE(), unsigned column = __builtin_COLUMN()) noexcept {
        source_location where;
        where.file_ = file;
        where.function_ = function;
        where.line_ = line;
        where.column_ = column;
        return where;
    }
    constexpr source_location() noexcept = default;
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return column_; }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    unsigned line_ = 0;
    unsigned column_ = 0;
};
}  // namespace std
#endif
