#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/layout/LayoutGroup.h"
#include "common/ui/layout/LayoutItem.h"

#include <memory>

namespace rightmenu::common {

// Two equal halves of a section's width, one item in each; the row keeps the height it was built with.
class RightMenuTwoItemRow : public ::common::ui::components::Component {
    PLATFORM_CLASS(RightMenuTwoItemRow)

    static constexpr double HALF_PADDING = 10;

    static std::shared_ptr<RightMenuTwoItemRow> create(double width, double height = 100);

    void addItems(const std::shared_ptr<::common::ui::layout::LayoutItem>& left,
                  const std::shared_ptr<::common::ui::layout::LayoutItem>& right);
    double width() const override { return _width; }
    double height() const override { return _height; }
    // Takes the width only.
    void resize(Size width, Size height) override;

protected:
    RightMenuTwoItemRow(double width, double height) : Component(width, height) {}
    void init();

private:
    std::shared_ptr<::common::ui::layout::LayoutGroup> _leftContainer;
    std::shared_ptr<::common::ui::layout::LayoutGroup> _rightContainer;
};

} // namespace rightmenu::common
