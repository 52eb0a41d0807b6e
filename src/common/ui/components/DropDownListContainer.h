#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/RoundedRectangle.h"
#include "common/ui/components/ScrollContainer.h"

#include <cstdint>
#include <memory>

namespace common::ui::components {

// The open part of a drop-down: a framed scroll view of the rows. Colours come from the getters, in force from
// construction.
class DropDownListContainer : public Component {
    PLATFORM_CLASS(DropDownListContainer)

    static std::shared_ptr<DropDownListContainer> create(double width, double height = 210);

    void addItem(const std::shared_ptr<platform::DisplayObject>& row) { _content->addChild(row); }
    void updateScrollContainer() { _scrollContainer->set_content(_content); }
    void scrollToSelectedItem(const std::shared_ptr<platform::DisplayObject>& row);
    // The frame's height as given, whatever the rows.
    double height() const override { return _height; }
    void dispose();

    virtual std::uint32_t getBGColor() const { return 0xFFFFFF; }
    virtual std::uint32_t getLineColor() const { return 0x979797; }
    virtual std::uint32_t getScrollContainerBGColor() const { return 0xFFFFFF; }

    std::shared_ptr<RoundedRectangle> _bg;
    std::shared_ptr<ScrollContainer> _scrollContainer;
    std::shared_ptr<platform::Sprite> _content;

protected:
    DropDownListContainer(double width, double height) : Component(width, height) {}
    void init();
};

// The dark panel's open list.
class DarkDropDownListContainer : public DropDownListContainer {
    PLATFORM_CLASS(DarkDropDownListContainer)

    static std::shared_ptr<DarkDropDownListContainer> create(double width, double height = 210);

    std::uint32_t getBGColor() const override { return 0x545354; }
    std::uint32_t getLineColor() const override { return 0x979797; }
    std::uint32_t getScrollContainerBGColor() const override { return 0x717171; }

protected:
    DarkDropDownListContainer(double width, double height) : DropDownListContainer(width, height) {}
};

} // namespace common::ui::components
