/*
 * Supplies the dark colours through overridden getters, from which the base init draws the frame,
 * arrow and caption.
 */
#pragma once

#include "common/ui/components/DropDownHeaderItem.h"

namespace common::ui::components {

// The drop-down header in the dark panel scheme: white caption and arrow on dark grey.
class DarkDropDownHeaderItem : public DropDownHeaderItem {
    PLATFORM_CLASS(DarkDropDownHeaderItem)

    static std::shared_ptr<DarkDropDownHeaderItem> create(double width, double height,
                                                          const platform::TextFormat& format) {
        // The constructor is protected, so std::make_shared could not call it. init has to follow
        // construction, because virtual calls reach these overrides only once the object is fully
        // built.
        std::shared_ptr<DarkDropDownHeaderItem> header(new DarkDropDownHeaderItem(width, height));
        header->init(format);
        return header;
    }

    std::uint32_t getBGColor() const override { return 0x545354; }
    std::uint32_t getShadowColor() const override { return 0x000000; }
    std::uint32_t getLineColor() const override { return 0x979797; }
    std::uint32_t getIconColor() const override { return 0xFFFFFF; }
    platform::TextFormat getTextFormat() const override {
        // Works on a copy: only the colour is replaced, and the font and size stay as the caller
        // gave them.
        auto format = _textFormat;
        format.color = 0xFFFFFF;
        return format;
    }

protected:
    DarkDropDownHeaderItem(double width, double height) : DropDownHeaderItem(width, height) {}
};

} // namespace common::ui::components
