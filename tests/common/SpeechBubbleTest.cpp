/*
 * Checks the outline of a speech bubble as a list of path steps, without rendering it. A recorder
 * stands in for the drawing surface and turns each call into text, and one table of cases compares
 * the straight steps exactly and the curves only by the total count. The outline starts on the
 * right edge above the bottom corner, runs clockwise and closes where it began.
 */
#include "common/ui/components/SpeechBubble.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using common::ui::components::SpeechBubble;

namespace {

// Records the outline as "M x,y", "L x,y" and "C cx,cy x,y" steps.
struct Recorder : SpeechBubble::Path {
    std::vector<std::string> steps;
    static std::string n(double v) {
        std::string s = std::to_string(v);
        // The decimal point stops the stripping, so "100.000000" becomes "100." and then "100",
        // keeping its own zeros.
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    void moveTo(double x, double y) override { steps.push_back("M " + n(x) + "," + n(y)); }
    void lineTo(double x, double y) override { steps.push_back("L " + n(x) + "," + n(y)); }
    // Only the end point is recorded; the control point is dropped.
    void curveTo(double, double, double x, double y) override { steps.push_back("C " + n(x) + "," + n(y)); }
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const auto& s : steps)
            if (s[0] != 'C') out.push_back(s);
        return out;
    }
};

std::vector<std::string> draw(platform::Rectangle rect, double radius, platform::Point tail, bool linesOnly) {
    Recorder r;
    SpeechBubble::drawSpeechBubble(r, rect, radius, tail);
    return linesOnly ? r.lines() : r.steps;
}

} // namespace

TEST(SpeechBubbleTest, TailsBeyondEachEdgeFromCornersAndNone) {
    struct Case {
        const char* name;
        platform::Rectangle rect;
        double radius;
        platform::Point tail;
        std::vector<std::string> lines; // every step but the curves
        std::size_t steps;
    };
    // A rounded corner takes two curves, so no tail means 5 straight steps + 8 curves = 13. A tail
    // on an edge adds three lines around a 20 px base, making 16. A tail at a corner replaces that
    // corner's two curves with two lines, which gives 13 again.
    const std::vector<Case> cases = {
        {"top", {0, 10, 100, 40}, 5, {5, 0},
         {"M 100,45", "L 5,50", "L 0,15", "L 5,10", "L 5,0", "L 25,10", "L 95,10", "L 100,45"}, 16},
        {"top, square", {0, 0, 100, 50}, 0, {50, -20},
         {"M 100,50", "L 0,50", "L 0,0", "L 50,0", "L 50,-20", "L 70,0", "L 100,0", "L 100,50"}, 8},
        {"none", {0, 0, 100, 50}, 10, {50, 25}, {"M 100,40", "L 10,50", "L 0,10", "L 90,0", "L 100,40"}, 13},
        {"bottom-right corner", {0, 0, 100, 50}, 10, {105, 55},
         {"M 100,40", "L 105,55", "L 90,50", "L 10,50", "L 0,10", "L 90,0", "L 100,40"}, 13},
        {"left", {0, 0, 100, 50}, 10, {-30, 25},
         {"M 100,40", "L 10,50", "L 0,25", "L -30,25", "L 0,5", "L 0,10", "L 90,0", "L 100,40"}, 16},
        {"bottom", {0, 0, 100, 50}, 10, {50, 90},
         {"M 100,40", "L 70,50", "L 50,90", "L 50,50", "L 10,50", "L 0,10", "L 90,0", "L 100,40"}, 16},
        {"right", {0, 0, 100, 50}, 10, {140, 10},
         {"M 100,40", "L 10,50", "L 0,10", "L 90,0", "L 100,10", "L 140,10", "L 100,30", "L 100,40"}, 16},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(draw(c.rect, c.radius, c.tail, true), c.lines) << c.name;
        EXPECT_EQ(draw(c.rect, c.radius, c.tail, false).size(), c.steps) << c.name;
    }
}
