/*
 * Turns a message and its source position into one line and delivers it whole. trace() passes the
 * caller's position to traceAt(), which formats it and hands it to traceLine(), where a mutex
 * shared with setTraceSink() keeps lines from mixing.
 */
#include "platform/Trace.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex g_traceMutex;
TraceSink g_sink;

std::string_view baseName(std::string_view path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}
} // namespace

void trace(std::string_view text, std::source_location where) {
    traceAt(where.file_name(), static_cast<int>(where.line()), text);
}

void traceAt(std::string_view fileName, int lineNumber, std::string_view text) {
    std::string line;
    line.append(baseName(fileName));
    line.push_back(':');
    line.append(std::to_string(lineNumber));
    line.append(": ");
    line.append(text);
    traceLine(line);
}

void traceLine(std::string_view text) {
    std::string line(text);
    // Held while the sink runs, so a sink must not trace or replace the sink itself: std::mutex is
    // not recursive.
    std::lock_guard lock(g_traceMutex);
    if (g_sink) {
        g_sink(line);
        return;
    }
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
}

void setTraceSink(TraceSink sink) {
    std::lock_guard lock(g_traceMutex);
    g_sink = std::move(sink);
}

} // namespace platform
