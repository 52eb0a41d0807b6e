#pragma once

#include <functional>
#include <source_location>
#include <string>
#include <string_view>

namespace platform {

// Writes "file:line: text\n" to stdout, or to the installed sink. Any thread.
void trace(std::string_view text, std::source_location where = std::source_location::current());
// The same line for a position given by hand (only the file's base name is written).
void traceAt(std::string_view fileName, int lineNumber, std::string_view text);
// A whole line as given, for lines that have no position.
void traceLine(std::string_view line);

using TraceSink = std::function<void(const std::string& line)>;
// Installs a sink that receives each whole line (without the final "\n"); an empty sink restores stdout.
void setTraceSink(TraceSink sink);

} // namespace platform
