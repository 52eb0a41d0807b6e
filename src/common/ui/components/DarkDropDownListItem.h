/*
 * Recolours a drop-down row through overridden getters; create calls init only after construction,
 * so the overrides are already in force there.
 */
#pragma once

#include "common/ui/components/DropDownListItem.h"

namespace common::ui::components {

// A drop-down row in the dark panel scheme: white text on dark grey, the chosen row black on white.
class DarkDropDownListItem : public DropDownListItem {
    PLATFORM_CLASS(DarkDropDownListItem)

    static std::shared_ptr<DarkDropDownListItem> create(double width, double height,
                                                        const platform::TextFormat& format) {
        std::shared_ptr<DarkDropDownListItem> item(new DarkDropDownListItem(width, height));
        item->init(format);
        return item;
    }

    std::uint32_t getBGColor() const override { return 0x545354; }
    // Same value as getBGColor, so a line in this colour does not show on a row that is neither
    // hovered nor chosen.
    std::uint32_t getLineColor() const override { return 0x545354; }
    std::uint32_t getTextSelectedColor() const override { return 0x000000; }
    std::uint32_t getBGSelectedColor() const override { return 0xFFFFFF; }
    std::uint32_t getHoverTextColor() const override { return 0xFFFFFF; }
    // Darker than the normal 0x545354, while the hover text keeps the white of the normal text.
    std::uint32_t getHoverBGColor() const override { return 0x404040; }
    // The values run against the two names: on this dark scheme "white" yields black and "black"
    // yields white.
    std::uint32_t getWhiteTextColor() const override { return 0x000000; }
    std::uint32_t getBlackTextColor() const override { return 0xFFFFFF; }

protected:
    DarkDropDownListItem(double width, double height) : DropDownListItem(width, height) {}
};

} // namespace common::ui::components
