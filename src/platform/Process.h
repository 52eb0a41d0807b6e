#pragma once

#include <string>
#include <vector>

namespace platform {

// Starts `program` (looked up on PATH) with the given arguments, no shell in between, and returns at once; the
// child is reaped in the background. False when it could not be started (not found, not executable).
bool startProcess(const std::string& program, const std::vector<std::string>& arguments);

} // namespace platform
