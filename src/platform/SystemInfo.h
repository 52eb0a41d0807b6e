#pragma once

#include "platform/Geometry.h"

#include <string>

namespace platform {

// Facts about the machine, for layout decisions and crash reports. Headless: a 1920 x 1080 screen at 96 dpi.
class SystemInfo {
public:
    // The primary display's bounds.
    static Rectangle screenResolution();
    // SDL's horizontal DPI, rounded; 96 when unknown.
    static int screenDpi();
    // "Linux " + PRETTY_NAME of /etc/os-release.
    static std::string osVersionText();
    // Total and available memory, e.g. "15.6 GiB total, 12.1 GiB available".
    static std::string memoryText();
    static std::string cpuModel();
    // Video driver and renderer names ("x11 / opengl"); "headless" without a window.
    static std::string videoText();
};

} // namespace platform
