#pragma once

#include "common/ui/components/BaseListItem.h"
#include "common/ui/components/Line.h"
#include "common/ui/components/RadioButton.h"
#include "common/ui/components/RectangleShape.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

namespace rightmenu::session {

// One drill of the open session: its label beside a radio mark, lit while hovered, highlighted with the mark
// filled while selected, and a thin line below.
class SessionListItem : public ::common::ui::components::BaseListItem {
    PLATFORM_CLASS(SessionListItem)

    static constexpr std::uint32_t SELECT_COLOR = 0xA9C7EC;
    static constexpr std::uint32_t HOVER_COLOR = 0xCEDBEE;
    static constexpr std::uint32_t LINE_COLOR = 0xA5A5A5;

    static std::shared_ptr<SessionListItem> create(double width, double height);

    const nlohmann::ordered_json& get_data() const { return _data; }
    // Shows the record's "label".
    const nlohmann::ordered_json& set_data(nlohmann::ordered_json record);
    bool set_selected(bool value) override;
    bool set_hovered(bool value) override;
    void resize(Size width, Size height) override;

protected:
    SessionListItem(double width, double height) : BaseListItem(width, height) {}
    void init();

private:
    std::shared_ptr<::common::ui::components::RectangleShape> _shape, _shapeHover, _shapeSelected;
    std::shared_ptr<::common::ui::components::Line> _line;
    std::shared_ptr<::common::ui::components::RadioButton> _languageRadioButton;
    nlohmann::ordered_json _data;
};

} // namespace rightmenu::session
