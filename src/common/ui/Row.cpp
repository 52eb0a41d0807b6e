/*
 * Places children from left to right according to the main-axis word and then vertically according
 * to the second-axis word. Each reorder recomputes positions from the current sizes, paddings and
 * spacing, so it can be repeated after any change. The vertical pass is skipped when the
 * horizontal one reports that it lacks the width it needs.
 */
#include "common/ui/Row.h"

#include "utils/Trace.h"

#include <algorithm>

namespace common::ui {

std::shared_ptr<Row> Row::create(const Items* items, Size width, Size height, std::uint32_t backgroundColor,
                                 double backgroundAlpha, int backgroundRadius, Word mainAxisAlign,
                                 Word secondAxisAlign, double padding) {
    std::shared_ptr<Row> row(new Row());
    row->init(items, width, height, backgroundColor, backgroundAlpha, backgroundRadius, std::move(mainAxisAlign),
              std::move(secondAxisAlign), padding);
    return row;
}

void Row::reorder() {
    Ordered::reorder();
    if (placeMainAxis()) placeCrossAxis();
}

// Returns false when "end" or "spaceAround" has no box width to measure from; the children then
// keep their positions. An unknown word is traced but still returns true, so the vertical pass
// runs.
bool Row::placeMainAxis() {
    const auto& children = get_children();
    const auto n = static_cast<double>(children.size());
    const double pL = get_paddingLeft(), pR = get_paddingRight(), s = get_spacing();
    const std::string word = mainAxisAlign.value_or("");
    if (word == "start") {
        // With a left padding of 10, spacing 5 and widths 30 and 20, the children land at 10 and
        // 45.
        double x = pL;
        for (const auto& child : children) {
            child->setX(x);
            x += getChildWidth(*child) + s;
        }
    } else if (word == "end") {
        if (!boxWidth) return false;
        double x = *boxWidth - pR;
        // Runs backwards from the right edge, which keeps the children in order. For a box of 100,
        // right padding 10, spacing 5 and widths 30 and 20, the last child goes to 70 and the
        // first to 35.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            const double w = getChildWidth(**it);
            (*it)->setX(x - w);
            x -= w + s;
        }
    } else if (word == "spaceBetween") {
        // Free space replaces the spacing setting here. A box of 200 with paddings of 10 and three
        // children of 40 has 60 left, so the gap is 30 and they start at 10, 80 and 150. Children
        // that are too wide, or a missing box width, give a gap of 0. A single child makes the
        // divisor 0, but it sits at the left padding and the gap is never used.
        const double gap = std::max(0.0, (boxWidth.value_or(0) - pL - pR - get_childrenWidth()) / (n - 1));
        double x = pL;
        for (const auto& child : children) {
            child->setX(x);
            x += getChildWidth(*child) + gap;
        }
    } else if (word == "spaceAround") {
        if (!boxWidth) return false;
        // The children are centred as one group: two of 50 with spacing 10 make a run of 110,
        // which starts at 45 in a box of 200 without paddings. A run that is too wide starts at
        // the left padding.
        const double run = get_childrenWidth() + s * (n - 1);
        double x = pL + std::max(0.0, (*boxWidth - pL - pR - run) / 2);
        for (const auto& child : children) {
            child->setX(x);
            x += getChildWidth(*child) + s;
        }
    } else {
        utils::trace(utils::here("Row", "reorder"), "Not implementd");
    }
    return true;
}

void Row::placeCrossAxis() {
    // Read once before any child moves, because without a box height it comes from the container,
    // whose height can change as children are placed.
    const double hc = boxHeight ? *boxHeight : height();
    const std::string word = secondAxisAlign.value_or("");
    if (word == "none") return;
    if (word != "start" && word != "center" && word != "end") {
        utils::trace(utils::here("Row", "reorder"), "Not implementd");
        return;
    }
    for (const auto& child : get_children()) {
        const double h = getChildHeight(*child);
        // For a height of 50 and a child of 20, "center" gives 15 and "end" gives 30. A child
        // taller than the row gets a negative position with either word.
        child->setY(word == "start" ? 0 : word == "center" ? (hc - h) / 2 : hc - h);
    }
}

} // namespace common::ui
