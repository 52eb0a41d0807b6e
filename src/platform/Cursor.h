#pragma once

#include <string>

namespace platform {

// The pointer shape. "auto" follows the object under the pointer (hand over button-mode sprites, I-beam over
// text fields, else the arrow); "arrow", "hand", "ibeam", "crosshair", "resize_ns" (up and down) or "resize_we"
// (left and right) override that until set back to "auto". Any other name throws std::invalid_argument.
class Cursor {
public:
    static void set(const std::string& name);
    static const std::string& current();
};

} // namespace platform
