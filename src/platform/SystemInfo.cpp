/*
 * Reads screen facts from SDL and system facts from Linux text files. The screen queries ask
 * hasVideo first and fall back to fixed values; the file queries share fieldOf, whose empty result
 * turns into a placeholder text or a zero.
 */
#include "platform/SystemInfo.h"

#include "platform/Application.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace platform {

namespace {
bool hasVideo() {
    const Application* app = Application::current();
    return app && !app->headless() && SDL_WasInit(SDL_INIT_VIDEO);
}

// The value of "key: value" or KEY=value lines of a text file.
std::string fieldOf(const char* path, const std::string& key, char separator) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The key only has to start the line, and the first such line that also has the separator
        // wins.
        if (line.rfind(key, 0) != 0) continue;
        const auto sep = line.find(separator, key.size());
        if (sep == std::string::npos) continue;
        std::string v = line.substr(sep + 1);
        // Blanks and quotes go from both ends, so NAME="Some Linux" yields Some Linux.
        v.erase(0, v.find_first_not_of(" \t\""));
        while (!v.empty() && (v.back() == '"' || v.back() == ' ')) v.pop_back();
        return v;
    }
    return {};
}

// There are 1024 * 1024 KiB in a GiB: 16384000 gives "15.6 GiB".
std::string gib(long kib) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f GiB", double(kib) / (1024.0 * 1024.0));
    return buf;
}
} // namespace

Rectangle SystemInfo::screenResolution() {
    SDL_Rect r{0, 0, 1920, 1080};
    if (hasVideo()) SDL_GetDisplayBounds(0, &r);
    return {double(r.x), double(r.y), double(r.w), double(r.h)};
}

int SystemInfo::screenDpi() {
    float h = 0;
    if (hasVideo() && SDL_GetDisplayDPI(0, nullptr, &h, nullptr) == 0 && h > 0) return int(std::lround(h));
    return 96;
}

std::string SystemInfo::osVersionText() {
    const std::string name = fieldOf("/etc/os-release", "PRETTY_NAME", '=');
    return "Linux " + (name.empty() ? std::string("(unknown)") : name);
}

std::string SystemInfo::memoryText() {
    // atol stops at the unit after the number and returns 0 for an empty text.
    const long total = std::atol(fieldOf("/proc/meminfo", "MemTotal", ':').c_str());
    const long available = std::atol(fieldOf("/proc/meminfo", "MemAvailable", ':').c_str());
    return gib(total) + " total, " + gib(available) + " available";
}

std::string SystemInfo::cpuModel() {
    const std::string model = fieldOf("/proc/cpuinfo", "model name", ':');
    return model.empty() ? "(unknown)" : model;
}

std::string SystemInfo::videoText() {
    Application* app = Application::current();
    return app ? app->window().videoText() : "headless";
}

} // namespace platform
