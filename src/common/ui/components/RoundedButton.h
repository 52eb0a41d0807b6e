/*
 * Declares a text button made of two background shapes, a text field and an optional icon. Owners
 * build it through create and then adjust its label, icon, keys and focus receivers. The normal
 * and hover looks are held side by side as formats and colours, and the button's size is stored in
 * fields of its own. The mouse, key, frame and stage handlers work on this same state.
 */
#pragma once

#include "common/ui/components/IDisableable.h"

#include "common/keyboard/XFocusManager.h"
#include "common/ui/Image.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common::ui::components {

// The pill-shaped text button in one of seven styles, with an optional icon, hover and disabled looks and action
// keys that click on the next frame. Owners listen for "click"; a disabled button still delivers clicks.
class RoundedButton : public platform::Sprite, public IDisableable {
    PLATFORM_CLASS(RoundedButton)

    static constexpr const char* PRIMARY = "primary";
    static constexpr const char* OUTLINE = "outline";
    // These style strings differ in their use of upper and lower case, so pass the constants
    // rather than typing the text.
    static constexpr const char* GREY_OUTLINE = "GREY_outline";
    static constexpr const char* BLACK_ON_WHITE = "BLACK_ON_WHITE";
    static constexpr const char* BLACK_OUTLINE = "BLACK_OUTLINE";
    static constexpr const char* WHITE_ON_GREY = "WHITE_ON_GREY";
    static constexpr const char* GOLDEN = "GOLDEN";

    using Format = std::optional<platform::TextFormat>;

    // An empty Format means that none was given; pass {} for normalFormat to supply only
    // hoverFormat.
    static std::shared_ptr<RoundedButton> create(const std::string& label, double width = 0, double height = 30,
                                                 const std::string& semanticType = PRIMARY, Format normalFormat = {},
                                                 Format hoverFormat = {}, bool destroyOnRemove = true);

    // The text field holds the only copy of the label, so it must exist before this is called.
    std::string get_label() const { return _textField->text(); }
    std::string set_label(const std::string& label);
    // The width the caption takes on its own line, without the button's margins.
    double captionWidth() const { return _textField->width(); }
    bool get_disabled() const override { return _disabled; }
    bool set_disabled(bool value);
    // Reports the stored size, not the extent of the children.
    double width() const override { return _btnWidth; }
    double height() const override { return _btnHeight; }
    void setIcon(const std::string& iconId, double paddingTop = 0);
    // Adds to the keys already set and replaces none: calls with 13 and then 32 leave both in the
    // list.
    void setActionKey(int keyCode) { _actionKeys.push_back(keyCode); }
    void addFocusReceiver(const keyboard::XFocusManager::Focus& receiver,
                          const std::shared_ptr<platform::InteractiveObject>& focusTarget = nullptr, int priority = 0);
    // Needs _focusManager to be set, as the pointer starts empty.
    void removeAllFocusReceivers() { _focusManager->removeAllFocusReceivers(); }
    // Rebuilds the children and both backgrounds; returns the width used.
    double draw(std::uint32_t fillColor, std::uint32_t lineColor, const platform::TextFormat& format);
    void destroy();

    void onMouseOver();
    void onMouseOut();
    void onRemovedFromStage();
    void keyDownHandler(int keyCode);
    void nextFrameClickHandler();

    std::shared_ptr<platform::Shape> _bg;
    std::shared_ptr<platform::Shape> _bgHover;
    std::shared_ptr<platform::TextField> _textField;
    std::string _semanticType;
    platform::TextFormat _normalFormat;
    platform::TextFormat _hoverFormat;
    std::uint32_t _bgColor = 0xFFFFFF;
    std::uint32_t _bgHoverColor = 0xFFFFFF;
    std::uint32_t _lineColor = 0xFFFFFF;
    std::uint32_t _lineHoverColor = 0xFFFFFF;
    double _btnWidth = 0;
    double _btnHeight = 30;
    // Owned by this button alone, so it is destroyed together with the button.
    std::unique_ptr<keyboard::XFocusManager> _focusManager;
    std::vector<int> _actionKeys;
    // Starts null, since the icon is optional.
    std::shared_ptr<Image> _icon;
    bool _disabled = false;

protected:
    RoundedButton() = default;

private:
    void applyStyle(bool formatGiven);
    void fillShapes(std::uint32_t fillColor);
};

} // namespace common::ui::components
