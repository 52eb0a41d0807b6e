#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/Line.h"
#include "common/ui/components/RectangleShape.h"
#include "common/ui/layout/LayoutGroup.h"
#include "platform/TextField.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace rightmenu::common {

// The title bar of a section: a filled bar with two rules along its bottom and the title in upper case. The bar
// takes every click itself (its children are mouse-transparent) and shows the hand cursor.
class SlideInHeader : public ::common::ui::components::Component {
    PLATFORM_CLASS(SlideInHeader)

    static constexpr double TEXT_PADDING = 8;
    static constexpr double LAYOUT_HEIGHT = 34;

    static std::shared_ptr<SlideInHeader> create(double width, double height, std::uint32_t color = 0,
                                                 double alpha = 1);

    const std::string& get_label() const { return _label; }
    // Upper-cases and shows the title; nothing leaves it as it was.
    const std::string& set_label(const std::optional<std::string>& value);
    // Takes the width only; the bar keeps its height.
    void resize(Size width, Size height) override;

protected:
    SlideInHeader(double width, double height) : Component(width, height) {}
    void init(std::uint32_t color, double alpha);

private:
    std::shared_ptr<::common::ui::components::RectangleShape> _shape;
    std::shared_ptr<::common::ui::components::Line> _line1;
    std::shared_ptr<::common::ui::components::Line> _line2;
    std::shared_ptr<platform::TextField> _textField;
    std::shared_ptr<::common::ui::layout::LayoutGroup> _layoutGroup;
    std::string _label;
};

} // namespace rightmenu::common
