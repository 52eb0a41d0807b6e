#pragma once

#include "platform/UncaughtErrorEvent.h"

#include <exception>
#include <stdexcept>
#include <string>

namespace platform {

// An exception that records the stack where it was made.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message);
    // "\nCalled from f (file line n)" per frame, innermost first.
    const std::string& stackText() const { return stack_; }

private:
    std::string stack_;
};

// The current thread's stack in the same format (skipping `skip` innermost frames).
std::string captureStackText(int skip = 0);
// Message and stack of a caught exception (other exceptions get the catch site's stack).
UncaughtError describeException(std::exception_ptr e);

} // namespace platform
