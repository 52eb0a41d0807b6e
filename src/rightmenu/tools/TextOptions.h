#pragma once

#include "common/ui/components/Component.h"
#include "common/ui/components/DropDownList.h"
#include "common/ui/layout/LayoutGroup.h"
#include "rightmenu/components/AssetSprite.h"
#include "rightmenu/tools/TextAlign.h"

#include <any>
#include <array>
#include <memory>
#include <optional>
#include <string>

namespace rightmenu::tools {

// The text-style block of a text tool: alignment and style buttons (frame 2 when chosen) and a font-size list.
// A click or a pick raises a bubbling RightPanelEvent with the new value from the block itself; the receivers
// tell the two blocks apart by the target and its `type` ("rectangle" or "bubble"). Writing the values raises
// nothing, except the size list moving to another row while `dispatchEvents` is on.
class TextOptions : public ::common::ui::components::Component {
    PLATFORM_CLASS(TextOptions)

    static constexpr double TEXT_BUTTON_SIZE = 20;
    static constexpr double TEXT_BUTTON_VGAP = 6;
    static constexpr int FONT_SIZES[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

    static std::shared_ptr<TextOptions> create(const std::string& type);

    const std::optional<TextAlign>& get_align() const { return _align; }
    // Null leaves every alignment button unchosen.
    std::optional<TextAlign> set_align(std::optional<TextAlign> value);
    void deselectAlignButtons();
    bool get_bold() const { return bold; }
    bool set_bold(bool value);
    bool get_italic() const { return italic; }
    bool set_italic(bool value);
    bool get_underline() const { return underline; }
    bool set_underline(bool value);
    int get_textSize() const { return _textSize; }
    // A size without a row is stored; the list stays on its row.
    int set_textSize(int value);
    const std::shared_ptr<components::AssetSprite>& button(TextAlign align) const;
    const std::shared_ptr<components::AssetSprite>& styleButton(int index) const { return _styleButtons[index]; }
    const std::shared_ptr<::common::ui::components::DropDownList>& fontSizeList() const { return _fontSizeList; }

    bool dispatchEvents = true;
    std::string type = "rectangle";

protected:
    TextOptions() = default;
    void init();

private:
    static std::shared_ptr<components::AssetSprite> createButton(const std::string& asset);
    static void showChosen(const components::AssetSprite& button, bool chosen);
    std::shared_ptr<::common::ui::layout::LayoutGroup>
    buttonRow(const std::array<std::shared_ptr<components::AssetSprite>, 3>& buttons);
    void raise(const char* eventType, std::any data);
    void onAlignButton(platform::Event& e);
    void onFontSizeChange();

    std::shared_ptr<::common::ui::layout::LayoutGroup> _contentGroup;
    std::array<std::shared_ptr<components::AssetSprite>, 3> _alignButtons; // left, centre, right
    std::array<std::shared_ptr<components::AssetSprite>, 3> _styleButtons; // bold, italic, underline
    std::shared_ptr<::common::ui::components::DropDownList> _fontSizeList;
    std::optional<TextAlign> _align;
    bool bold = false, italic = false, underline = false;
    int _textSize = 0;
};

} // namespace rightmenu::tools
