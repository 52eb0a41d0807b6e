#pragma once

#include "common/ui/layout/LayoutGroup.h"
#include "rightmenu/common/SelectableBaseButton.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rightmenu::common {

// A radio group of selectable buttons laid out as a layout group: a member's "select" deselects the others,
// records its position and raises one "change" here. An index outside the members means none is selected.
// The group disarms itself for good when it leaves the stage.
class SelectionGroup : public ::common::ui::layout::LayoutGroup {
    PLATFORM_CLASS(SelectionGroup)

    static std::shared_ptr<SelectionGroup> create(double width, double height, double padding,
                                                  const std::string& layoutType);

    // The member added at the selected position comes up selected, without a "change".
    void add(const std::shared_ptr<::common::ui::layout::LayoutItem>& item) override;
    std::int32_t get_selectedIndex() const { return _selectedIndex; }
    // One "change" when the value names a member, none otherwise.
    std::int32_t set_selectedIndex(std::int32_t value);
    void dispose();

protected:
    SelectionGroup(double width, double height) : LayoutGroup(width, height) {}
    void init(double padding, const std::string& layoutType);

private:
    void onItemSelect(platform::Event& e);
    SelectableBaseButton& member(const ::common::ui::layout::LayoutItem& item) const;

    std::int32_t _selectedIndex = 0;
};

} // namespace rightmenu::common
