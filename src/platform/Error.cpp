/*
 * Turns the running thread's call stack into text and unpacks a caught exception into a message
 * and a stack. An Error captures its stack while being constructed, so describeException can
 * report where it was made; for other types it captures the stack at its own call.
 */
#include "platform/Error.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace platform {

namespace {
// backtrace_symbols gives "file(mangled+0x1f) [0xaddr]": keep the demangled function name.
std::string frameName(const char* symbol) {
    std::string s = symbol;
    const auto open = s.find('('), plus = s.find('+', open);
    // "app(+0x1f) [0x10]" has no name before the plus and is returned whole; "app(_Z3foov+0x1f)
    // [0x10]" becomes "foo() (app)".
    if (open == std::string::npos || plus == std::string::npos || plus == open + 1) return s;
    const std::string mangled = s.substr(open + 1, plus - open - 1);
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : mangled;
    return name + " (" + s.substr(0, open) + ")";
}
} // namespace

std::string captureStackText(int skip) {
    void* frames[64];
    const int n = backtrace(frames, 64);
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(frames, n), std::free);
    std::string out;
    // Frame 0 is this function, hence the 1. If backtrace_symbols returns null, the text stays
    // empty.
    for (int i = 1 + skip; i < n && symbols; ++i) out += "\nCalled from " + frameName(symbols.get()[i]);
    return out;
}

Error::Error(const std::string& message) : std::runtime_error(message), stack_(captureStackText(1)) {}

UncaughtError describeException(std::exception_ptr e) {
    UncaughtError out{e, "unknown exception", {}};
    try {
        // Rethrowing lets the handlers sort by type; e must not be null. Error has to come before
        // its base std::exception, whose handler would otherwise take it and lose the recorded
        // stack.
        std::rethrow_exception(e);
    } catch (const Error& err) {
        out.message = err.what();
        out.stack = err.stackText();
        return out;
    } catch (const std::exception& err) {
        out.message = err.what();
    } catch (...) {
    }
    out.stack = captureStackText(1) + "\n(throw site unknown)";
    return out;
}

} // namespace platform
