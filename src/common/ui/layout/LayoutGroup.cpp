/*
 * Gives each item of a group a slot worked out from the layout word, the paddings and the gaps,
 * then moves and, if asked, resizes the item's object inside it. Resizing the group or setting the
 * word or a gap ends in invalidateLayout, which aligns the items in list order through alignChild
 * and getItemBounds. Slots are not stored: each call measures the objects again, so a size changed
 * early in a pass shifts the slots after it.
 */
#include "common/ui/layout/LayoutGroup.h"

#include <algorithm>
#include <stdexcept>

namespace common::ui::layout {

namespace {

// Throws before anything is changed, so a failed add leaves the list and the children as they
// were.
const platform::DisplayObject& objectOf(const std::shared_ptr<LayoutItem>& item) {
    if (!item) throw std::invalid_argument("LayoutGroup: null layout item");
    if (!item->displayObject) throw std::invalid_argument("LayoutGroup: layout item without a display object");
    return *item->displayObject;
}

} // namespace

std::shared_ptr<LayoutGroup> LayoutGroup::create(double width, double height, double padding) {
    std::shared_ptr<LayoutGroup> group(new LayoutGroup(width, height));
    group->set_padding(padding);
    return group;
}

void LayoutGroup::resize(Size width, Size height) {
    Component::resize(width, height);
    invalidateLayout();
}

void LayoutGroup::add(const std::shared_ptr<LayoutItem>& item) {
    objectOf(item);
    items.push_back(item);
    addChild(item->displayObject);
}

void LayoutGroup::invalidateLayout() {
    for (std::size_t i = 0; i < items.size(); ++i) alignChild(items[i]);
}

// Entry k belongs to items[k]; getItemBounds relies on this match to find the offset of a slot.
std::vector<double> LayoutGroup::extents(bool horizontal) const {
    std::vector<double> e;
    e.reserve(items.size());
    for (const auto& item : items) {
        const auto& o = objectOf(item);
        e.push_back(horizontal ? o.width() + item->get_marginLeft() + item->get_marginRight()
                               : o.height() + item->get_marginTop() + item->get_marginBottom());
    }
    return e;
}

// A row with padding 5, gap 10 and extents 20, 30, 40 puts item 2 at x = 5 + 50 + 20 = 75, 40
// wide. Under "none" every item shares the whole inner area. An absent word counts as an unknown
// one.
platform::Rectangle LayoutGroup::getItemBounds(const std::shared_ptr<LayoutItem>& item) const {
    const std::string word = layoutType_.value_or("");
    const double innerW = _width - paddingLeft - paddingRight, innerH = _height - paddingTop - paddingBottom;
    if (word == "none") return {paddingLeft, paddingTop, innerW, innerH};
    if (word != "horizontal" && word != "vertical") return {0, 0, 0, 0};
    const auto found = std::find(items.begin(), items.end(), item);
    const int k = found == items.end() ? -1 : static_cast<int>(found - items.begin());
    const bool horizontal = word == "horizontal";
    const auto e = extents(horizontal);
    const double own = k >= 0 ? e[static_cast<std::size_t>(k)] : 0;
    if (horizontal)
        return {paddingLeft + sumOfArray(e, k) + k * horizontalGap_, paddingTop, own, innerH};
    return {paddingLeft, paddingTop + sumOfArray(e, k) + k * verticalGap_, innerW, own};
}

// Adds the first count values: {20, 30, 40} with 2 gives 50. A count of zero or less gives 0, and
// one past the end stops at the last value.
double LayoutGroup::sumOfArray(const std::vector<double>& values, int count) {
    double sum = 0;
    for (int i = 0; i < count && i < static_cast<int>(values.size()); ++i) sum += values[static_cast<std::size_t>(i)];
    return sum;
}

void LayoutGroup::alignChild(const std::shared_ptr<LayoutItem>& item) {
    auto& o = const_cast<platform::DisplayObject&>(objectOf(item));
    const auto& h = item->get_horizontalAlign();
    const auto& v = item->get_verticalAlign();
    // The factor picks a point in the slot and the offset pulls the object back by the same share
    // of its width. For an object 40 wide in 100, center gives 50 - 20 = 30 and right gives 100 -
    // 40 = 60. Absent or unknown words act as left and top.
    const double hF = h == "center" ? 0.5 : h == "right" ? 1 : 0;
    const double hO = h == "center" ? -o.width() * 0.5 : h == "right" ? -o.width() : 0;
    const double vF = v == "middle" ? 0.5 : v == "bottom" ? 1 : 0;
    const double vO = v == "middle" ? -o.height() * 0.5 : v == "bottom" ? -o.height() : 0;
    const auto slot = getItemBounds(item);
    // Lets one pass over the outer group reach nested groups at every depth.
    if (auto* nested = dynamic_cast<LayoutGroup*>(&o)) nested->invalidateLayout();
    const double mL = item->get_marginLeft(), mT = item->get_marginTop();
    const double w = slot.width - mL - item->get_marginRight();
    const double hh = slot.height - mT - item->get_marginBottom();
    o.setX(slot.x + mL + hF * w + hO);
    o.setY(slot.y + mT + vF * hh + vO);
    if (!item->get_fitSize()) return;
    // Taken before either side changes, since both branches need the original ratio. Fitting
    // replaces the aligned position: a 40 × 20 object in a 100 × 100 slot becomes 100 × 50 at y =
    // 25.
    const double aspect = o.width() / o.height();
    if (w / hh > aspect) {
        o.setHeight(hh);
        o.setWidth(hh * aspect);
        o.setX(slot.x + mL + w * 0.5 - o.width() * 0.5);
        o.setY(slot.y + mT);
    } else {
        o.setWidth(w);
        o.setHeight(w / aspect);
        o.setX(slot.x + mL);
        o.setY(slot.y + mT + hh * 0.5 - o.height() * 0.5);
    }
}

// Unlike the gap setters this does not lay out again, so the caller has to invoke invalidateLayout
// for items already placed.
double LayoutGroup::set_padding(double value) {
    padding_ = paddingLeft = paddingRight = paddingTop = paddingBottom = value;
    return value;
}

std::optional<std::string> LayoutGroup::set_layoutType(std::optional<std::string> word) {
    layoutType_ = std::move(word);
    invalidateLayout();
    return layoutType_;
}

double LayoutGroup::set_horizontalGap(double value) {
    horizontalGap_ = value;
    invalidateLayout();
    return value;
}

double LayoutGroup::set_verticalGap(double value) {
    verticalGap_ = value;
    invalidateLayout();
    return value;
}

} // namespace common::ui::layout
