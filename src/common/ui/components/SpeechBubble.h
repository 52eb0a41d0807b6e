#pragma once

#include "platform/Geometry.h"

namespace platform {
class Graphics;
class Sprite;
}

namespace common::ui::components {

// Traces a rounded rectangle with a triangular tail pointing at a spot, as one closed path, into graphics whose
// fill (and line style) the caller has begun.
class SpeechBubble {
public:
    // Where the outline goes: platform graphics, or a recorder in tests.
    class Path {
    public:
        virtual ~Path() = default;
        virtual void moveTo(double x, double y) = 0;
        virtual void lineTo(double x, double y) = 0;
        virtual void curveTo(double cx, double cy, double x, double y) = 0;
    };

    static void drawSpeechBubble(platform::Sprite& target, const platform::Rectangle& rect, double radius,
                                 const platform::Point& tail);
    static void drawSpeechBubble(Path& path, const platform::Rectangle& rect, double radius,
                                 const platform::Point& tail);
};

} // namespace common::ui::components
