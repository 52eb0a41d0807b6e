#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/layout/LayoutItem.h"

#include <memory>
#include <string>
#include <vector>

namespace common::ui::layout {

// Places its items in slots from a layout word ("none", "horizontal", "vertical"; any other word gives empty
// slots), paddings and gaps, and aligns each in its slot. Nothing moves until `invalidateLayout` or a trigger.
class LayoutGroup : public components::Component {
    PLATFORM_CLASS(LayoutGroup)

    static std::shared_ptr<LayoutGroup> create(double width = 0, double height = 0, double padding = 0);

    void resize(Size width, Size height) override;
    // Appends the item and adds its object on top; neither places it nor links it to the group.
    virtual void add(const std::shared_ptr<LayoutItem>& item);
    void invalidateLayout();
    void alignChild(const std::shared_ptr<LayoutItem>& item);
    platform::Rectangle getItemBounds(const std::shared_ptr<LayoutItem>& item) const;
    static double sumOfArray(const std::vector<double>& values, int count);

    double set_padding(double value);
    double get_padding() const { return padding_; }
    const std::optional<std::string>& get_layoutType() const { return layoutType_; }
    std::optional<std::string> set_layoutType(std::optional<std::string> word);
    double get_horizontalGap() const { return horizontalGap_; }
    double set_horizontalGap(double value);
    double get_verticalGap() const { return verticalGap_; }
    double set_verticalGap(double value);
    std::uint32_t get_backgroundColor() const { return backgroundColor_; }
    std::uint32_t set_backgroundColor(std::uint32_t color) { return backgroundColor_ = color; }

    double paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    std::vector<std::shared_ptr<LayoutItem>> items;

protected:
    LayoutGroup(double width, double height) : Component(width, height) {}

private:
    // Extents along the layout's axis, margins included, measured now.
    std::vector<double> extents(bool horizontal) const;

    std::uint32_t backgroundColor_ = 0;
    double padding_ = 0;
    double horizontalGap_ = 0, verticalGap_ = 0;
    std::optional<std::string> layoutType_ = "none";
};

} // namespace common::ui::layout
