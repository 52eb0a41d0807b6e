#pragma once

#include "common/ui/components/BaseList.h"
#include "popups/settings/LanguageEntry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace popups::settings {

// The scrolling list of languages inside a thin grey border, one 50-pixel row per LanguageEntry. A click selects
// a row and bubbles its "complete"; Up and Down move the selection and scroll it into view without any event.
class LanguageSelectionList : public common::ui::components::BaseList {
    PLATFORM_CLASS(LanguageSelectionList)

    static constexpr double LIST_ITEM_HEIGHT = 50;
    static constexpr std::uint32_t BORDER_COLOR = 0x999999;

    static std::shared_ptr<LanguageSelectionList> create(double width, double height);

    // A new sprite: filled in the colour unless it is -1, then outlined 1 px in BORDER_COLOR.
    static std::shared_ptr<platform::Sprite> createBox(double width, double height, std::int64_t fillColor = -1);

    void setEntries(const std::vector<LanguageEntry>& entries) { set_dataSource(toJson(entries)); }
    void commitData() override;
    void highlightSelectedItem() override;

protected:
    LanguageSelectionList(double width, double height) : BaseList(width, height) {}
    void init();
};

} // namespace popups::settings
