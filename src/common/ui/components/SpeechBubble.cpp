/*
 * Traces the outline of a rounded box with a pointed tail as one closed path, clockwise on screen
 * from the lower end of the right edge. The base of the tail is worked out first for a horizontal
 * and a vertical edge. The walk then tests each corner and edge in turn and inserts the tip where
 * the tail point lies. A point well inside the box matches none of them and leaves a plain bubble.
 * Only path commands are issued, so fill and line style must be set by the caller beforehand.
 */
#include "common/ui/components/SpeechBubble.h"

#include "platform/Sprite.h"

#include <algorithm>
#include <cmath>

namespace common::ui::components {

namespace {

// Passes the path commands on to a Graphics held by reference, which must outlive this object.
class GraphicsPath : public SpeechBubble::Path {
public:
    explicit GraphicsPath(platform::Graphics& g) : g_(g) {}
    void moveTo(double x, double y) override { g_.moveTo(x, y); }
    void lineTo(double x, double y) override { g_.lineTo(x, y); }
    void curveTo(double cx, double cy, double x, double y) override { g_.curveTo(cx, cy, x, y); }

private:
    platform::Graphics& g_;
};

} // namespace

void SpeechBubble::drawSpeechBubble(platform::Sprite& target, const platform::Rectangle& rect, double radius,
                                    const platform::Point& tail) {
    GraphicsPath path(target.graphics());
    drawSpeechBubble(path, rect, radius, tail);
}

void SpeechBubble::drawSpeechBubble(Path& p, const platform::Rectangle& rect, double r, const platform::Point& tail) {
    const double x = rect.x, y = rect.y, w = rect.width, h = rect.height;
    const double right = x + w, bottom = y + h, px = tail.x, py = tail.y;
    // Each rounded corner is two quadratic curves meeting at the arc's 45° point. k1 is the
    // distance of that point from both edges, and k2 places the control points: for r 10 they are
    // about 2.93 and 5.86.
    const double k1 = r - 0.707106781186547 * r, k2 = r - 0.414213562373095 * r;
    // The base is a fifth of the side, at least 20, but no longer than the straight part between
    // the corners: 40 for w 200 and r 10, and 10 for w 30. The box must be at least 2r wide and
    // high, or this turns negative.
    const double bw = std::min(w - 2 * r, std::max(20.0, w / 5));
    double hL, hR;
    // The base starts level with the tip and extends towards the middle, kept clear of the
    // corners. With x 0, w 200 and r 10, a tip at 50 gives 50 to 90, one at -5 gives 10 to 50, and
    // one at 150 gives 110 to 150.
    if (px <= x + w * 0.5) {
        hL = std::max(px, x + r);
        hR = std::max(px + bw, x + r + bw);
    } else {
        hL = std::min(px - bw, right - r - bw);
        hR = std::min(px, right - r);
    }
    const double bh = std::min(h - 2 * r, std::max(20.0, h / 5));
    double vT, vB;
    if (py < y + h * 0.5) {
        vT = std::max(py, y + r);
        vB = std::max(py + bh, y + r + bh);
    } else {
        vT = std::min(py - bh, bottom - r - bh);
        vB = std::min(py, bottom - r);
    }

    p.moveTo(right, bottom - r);
    if (r > 0) {
        // The tail takes the place of the round corner when the tip is about equally far out both
        // ways. With right 100, bottom 50 and r 10, a tip at (120, 65) differs by 5 and uses the
        // corner; at (120, 90) it differs by 20 and goes to the bottom edge.
        if (px > right - r && py > bottom - r && std::abs((px - right) - (py - bottom)) <= r) {
            p.lineTo(px, py);
            p.lineTo(right - r, bottom);
        } else {
            p.curveTo(right, bottom - k2, right - k1, bottom - k1);
            p.curveTo(right - k2, bottom, right - r, bottom);
        }
    }
    // The tip must lie further below the box than it does to either side, by more than r, so this
    // never overlaps the corner case above.
    if (py > bottom && px - right < py - bottom - r && x - px < py - bottom - r) {
        p.lineTo(hR, bottom);
        p.lineTo(px, py);
        p.lineTo(hL, bottom);
    }
    p.lineTo(x + r, bottom);
    if (r > 0) {
        if (px < x + r && py > bottom - r && std::abs((py - bottom) + (px - x)) <= r) {
            p.lineTo(px, py);
            p.lineTo(x, bottom - r);
        } else {
            p.curveTo(x + k2, bottom, x + k1, bottom - k1);
            p.curveTo(x, bottom - k2, x, bottom - r);
        }
    }
    if (px < x && (py - bottom) + r < x - px && px - x < py - y - r) {
        // The left edge is walked upwards, so the lower end of the base comes first. Reversing the
        // two would make the tail cross itself.
        p.lineTo(x, vB);
        p.lineTo(px, py);
        p.lineTo(x, vT);
    }
    p.lineTo(x, y + r);
    if (r > 0) {
        if (px < x + r && py < y + r && std::abs((px - x) - (py - y)) <= r) {
            p.lineTo(px, py);
            p.lineTo(x + r, y);
        } else {
            p.curveTo(x, y + k2, x + k1, y + k1);
            p.curveTo(x + k2, y, x + r, y);
        }
    }
    if (py < y && (py - y) + r < px - x && (py - y) + r < right - px) {
        // Here the walk goes left to right, so hL comes before hR, the opposite of the bottom
        // edge.
        p.lineTo(hL, y);
        p.lineTo(px, py);
        p.lineTo(hR, y);
    }
    p.lineTo(right - r, y);
    if (r > 0) {
        if (px > right - r && py < y + r && std::abs((py - y) + (px - right)) <= r) {
            p.lineTo(px, py);
            p.lineTo(right, y + r);
        } else {
            p.curveTo(right - k2, y, right - k1, y + k1);
            p.curveTo(right, y + k2, right, y + r);
        }
    }
    if (px > right && right - px < py - y - r && (py - bottom) + r < px - right) {
        p.lineTo(right, vT);
        p.lineTo(px, py);
        p.lineTo(right, vB);
    }
    // Returns to the starting point to close the outline.
    p.lineTo(right, bottom - r);
}

} // namespace common::ui::components
