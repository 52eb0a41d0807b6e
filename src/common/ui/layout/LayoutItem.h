/*
 * Describes one entry of a layout: the object, its alignment words, margins and fit flag, and a
 * link back to the group. The setters share one private template that stores the value and then
 * triggers the group's layout.
 */
#pragma once

#include "platform/DisplayObject.h"

#include <memory>
#include <optional>
#include <string>

namespace common::ui::layout {

// Declared only, because LayoutGroup.h includes this header; the code that needs the full type is
// in the source file.
class LayoutGroup;

// One object of a layout group with its alignment words, margins and fit flag. Its setters re-lay out only a
// group linked through `layoutGroup`, which `add` does not set.
class LayoutItem {
public:
    using Word = std::optional<std::string>;

    LayoutItem(std::shared_ptr<platform::DisplayObject> displayObject, Word horizontalAlign = "left",
               Word verticalAlign = "top", bool fitSize = false);

    const Word& get_horizontalAlign() const { return horizontalAlign_; }
    Word set_horizontalAlign(Word word);
    const Word& get_verticalAlign() const { return verticalAlign_; }
    Word set_verticalAlign(Word word);
    bool get_fitSize() const { return fitSize_; }
    bool set_fitSize(bool value);
    // The last value given to set_margin; setting a single side does not change it.
    double get_margin() const { return margin_; }
    double set_margin(double value);
    double get_marginLeft() const { return marginLeft_; }
    double set_marginLeft(double value);
    double get_marginRight() const { return marginRight_; }
    double set_marginRight(double value);
    double get_marginTop() const { return marginTop_; }
    double set_marginTop(double value);
    double get_marginBottom() const { return marginBottom_; }
    double set_marginBottom(double value);
    bool set_useHandCursor(bool value);

    std::shared_ptr<platform::DisplayObject> displayObject;
    // Weak because the group holds its items by shared pointer, and a strong link back would keep
    // both alive.
    std::weak_ptr<LayoutGroup> layoutGroup;
    bool useHandCursor = false;

private:
    // The field must be written before the layout runs, since the group reads it during that call.
    template <class T> T relayout(T& field, T value) {
        field = std::move(value);
        relayoutGroup();
        return field;
    }
    void relayoutGroup();

    Word horizontalAlign_;
    Word verticalAlign_;
    bool fitSize_;
    double margin_ = 0, marginLeft_ = 0, marginRight_ = 0, marginTop_ = 0, marginBottom_ = 0;
};

} // namespace common::ui::layout
