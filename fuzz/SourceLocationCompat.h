#pragma once

// clang 14 lacks the builtin that libstdc++ 12 needs for std::source_location, so its header defines nothing.
// The fuzz build (clang only) force-includes this stand-in; trace positions are all the program takes from it.
#include <source_location>

#if !defined(__cpp_lib_source_location)
namespace std {
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                             const char* function = __builtin_FUNCTION()) noexcept {
        source_location where;
        where.file_ = file;
        where.line_ = line;
        where.function_ = function;
        return where;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr unsigned line() const noexcept { return line_; }
    constexpr unsigned column() const noexcept { return 0; }

    const char* file_ = "";
    const char* function_ = "";
    unsigned line_ = 0;
};
} // namespace std
#endif
