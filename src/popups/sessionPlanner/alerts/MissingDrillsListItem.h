#pragma once

#include "common/ui/Label.h"
#include "common/ui/components/BaseListItem.h"
#include "common/ui/components/RectangleShape.h"
#include "platform/TextFormat.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

namespace popups::sessionPlanner::alerts {

// One row of the missing-drills list: the drill's path, lit while hovered, highlighted while selected.
class MissingDrillsListItem : public ::common::ui::components::BaseListItem {
    PLATFORM_CLASS(MissingDrillsListItem)

    static constexpr std::uint32_t SELECT_COLOR = 0xA9C7EC;
    static constexpr std::uint32_t HOVER_COLOR = 0xCEDBEE;
    static constexpr double TEXT_X = 10;
    static constexpr double TEXT_SIZE = 16;

    static std::shared_ptr<MissingDrillsListItem> create(double width, double height);

    const nlohmann::ordered_json& get_data() const { return _data; }
    // Shows the record's "label".
    const nlohmann::ordered_json& set_data(nlohmann::ordered_json record);
    bool set_selected(bool value) override;
    bool set_hovered(bool value) override;
    void resize(Size width, Size height) override;
    // Throws "Default font not set in map" when the typography has no font for the language.
    static platform::TextFormat getListTextFormat(std::optional<bool> bold = std::nullopt);
    std::string caption() const { return _languageRadioButton->get_caption(); }

protected:
    MissingDrillsListItem(double width, double height) : BaseListItem(width, height) {}
    void init();

private:
    std::shared_ptr<::common::ui::components::RectangleShape> _shape, _shapeHover, _shapeSelected;
    std::shared_ptr<::common::ui::Label> _languageRadioButton;
    nlohmann::ordered_json _data;
};

} // namespace popups::sessionPlanner::alerts
