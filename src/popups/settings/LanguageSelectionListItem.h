#pragma once

#include "common/ui/components/BaseListItem.h"
#include "platform/TextFormat.h"
#include "popups/settings/LanguageEntry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace common::ui::components {
class RadioButton;
class RectangleShape;
} // namespace common::ui::components

namespace popups::settings {

// One language row: a radio mark and the language's own name in that language's font; light blue under the
// pointer, a stronger blue while selected. The row takes the pointer anywhere on it.
class LanguageSelectionListItem : public common::ui::components::BaseListItem {
    PLATFORM_CLASS(LanguageSelectionListItem)

    static constexpr std::uint32_t SELECT_COLOR = 0xA9C7EC;
    static constexpr std::uint32_t HOVER_COLOR = 0xCEDBEE;
    static constexpr double MARK_X = 10;
    static constexpr double MARK_HEIGHT = 16;
    static constexpr double NAME_SIZE = 16;

    static std::shared_ptr<LanguageSelectionListItem> create(double width, double height);

    // The radio-button format of the language (the current one when none is given), 16 px, not bold.
    static platform::TextFormat getTextFormat(const std::optional<std::string>& code = std::nullopt);

    const LanguageEntry& get_data() const { return _data; }
    const LanguageEntry& set_data(const LanguageEntry& entry);
    bool set_selected(bool value) override;
    bool set_hovered(bool value) override;
    void resize(Size width, Size height) override;

    // The name as shown, and its field (for its font).
    const std::shared_ptr<common::ui::components::RadioButton>& radioButton() const { return _languageRadioButton; }

protected:
    LanguageSelectionListItem(double width, double height) : BaseListItem(width, height) {}
    void init();

private:
    std::shared_ptr<common::ui::components::RectangleShape> _shape, _shapeHover, _shapeSelected;
    std::shared_ptr<common::ui::components::RadioButton> _languageRadioButton;
    LanguageEntry _data;
};

} // namespace popups::settings
