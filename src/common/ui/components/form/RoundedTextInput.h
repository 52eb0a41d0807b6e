#pragma once

#include "common/keyboard/XFocusManager.h"
#include "common/ui/components/IconButton.h"
#include "common/ui/components/RoundedRectangle.h"
#include "common/ui/components/form/ControlArgs.h"
#include "common/ui/components/form/FormControl.h"
#include "platform/TextField.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {
class FocusEvent;
class KeyboardEvent;
} // namespace platform

namespace common::ui::components::form {

// The one-line text field of forms and search boxes: a rounded frame (grey at rest, blue while focused, red when
// wrong) around an editable field, a grey placeholder, an optional icon at the left and a clear button or a
// password eye at the right. Reports its nominal size, though the frames are drawn smaller. Sends "complete" on
// Enter and "cancel" after the clear button emptied it; the field's own "change" rises through it after the
// control has cleaned the text. While focused the field is the application's input focus and focus is locked.
class RoundedTextInput : public FormControl {
    PLATFORM_CLASS(RoundedTextInput)

    static constexpr double DEFAULT_WIDTH = 300;
    static constexpr double DEFAULT_HEIGHT = 35;
    static constexpr double CORNER = 6;
    static constexpr std::uint32_t TINT_REST = 0x979797;
    static constexpr std::uint32_t TINT_ACTIVE = 0x8DC2F0;

    static std::shared_ptr<RoundedTextInput> create(double width = DEFAULT_WIDTH, double height = DEFAULT_HEIGHT,
                                                    const std::string& alignment = "left",
                                                    const std::optional<std::string>& icon = std::nullopt,
                                                    double verticalShift = 2, bool autoDispose = true);
    // Width, height, alignment, icon, vertical shift, autoDispose.
    static std::shared_ptr<FormControl> fromArgs(const ControlArgs& args);

    double width() const override { return width_; }
    double height() const override { return height_; }

    Value get_value() const override { return textField_->text(); }
    // Shows the text; sends no "change".
    Value set_value(const Value& value) override;
    std::string get_placeholder() const override { return hintTextInput_->text(); }
    std::string set_placeholder(const std::string& placeholder) override;
    void dispose() override;

    const std::shared_ptr<platform::TextField>& textField() const { return textField_; }
    const std::shared_ptr<platform::TextField>& hintTextInput() const { return hintTextInput_; }
    const std::shared_ptr<IconButton>& cancelButton() const { return cancelButton_; }
    const std::shared_ptr<IconButton>& showHidePasswordButton() const { return showHidePasswordButton_; }
    const std::shared_ptr<platform::DisplayObject>& icon() const { return icon_; }
    const platform::TextFormat& normalTextFormat() const { return normalTextFormat_; }

    bool get_cancelable() const { return cancelButton_->visible(); }
    bool set_cancelable(bool value);
    bool get_password() const { return password_; }
    bool set_password(bool value);
    bool get_activated() const { return selectionBorder_->visible(); }
    bool set_activated(bool value);
    bool get_wrong() const { return wrongBorder_->visible(); }
    bool set_wrong(bool value);
    bool get_editable() const { return textField_->type() == "input"; }
    bool set_editable(bool value);
    bool get_multiline() const { return textField_->multiline(); }
    bool set_multiline(bool value);
    std::optional<std::string> get_restrict() const { return textField_->restrict(); }
    std::optional<std::string> set_restrict(std::optional<std::string> value);
    int get_maxChars() const { return textField_->maxChars(); }
    int set_maxChars(int value);

    // Brings the control up to date after the field's text was written directly: one line, the reading
    // direction, the clear button and the placeholder.
    void textInputChange();

protected:
    RoundedTextInput() = default;
    void init(double width, double height, const std::string& alignment, const std::optional<std::string>& icon,
              double verticalShift, bool autoDispose);

    virtual void addEventListeners();
    virtual void initTextInput();
    virtual platform::TextFormat getDefaultTextFormat() const;
    void removeEventListeners();
    void initTextInputInternal(const std::shared_ptr<platform::TextField>& field);
    void centerTextInput(platform::TextField& field);
    // The field's nominal box before the icon or the buttons narrowed it.
    double textInputWidth() const { return textInputWidth_; }
    double nominalHeight() const { return height_; }

private:
    void createButtons();
    void placeIcon(const std::string& id);
    void leaveFocus();
    void cancelButtonHandler();
    void showHidePasswordButtonHandler();
    void textInputActivateHandler(platform::FocusEvent& event);
    void textInputDeactivateHandler();
    void textInputKeyDownHandler(platform::KeyboardEvent& event);
    void textInputChangeHandler();

    bool password_ = false;
    std::shared_ptr<platform::TextField> textField_;
    std::unique_ptr<keyboard::XFocusManager> focusManager_;
    std::shared_ptr<RoundedRectangle> wrongBorder_;
    std::shared_ptr<RoundedRectangle> selectionBorder_;
    std::shared_ptr<platform::TextField> hintTextInput_;
    std::shared_ptr<IconButton> cancelButton_;
    std::shared_ptr<IconButton> showHidePasswordButton_;
    std::shared_ptr<platform::DisplayObject> icon_;
    double textInputWidth_ = 0;
    platform::TextFormat normalTextFormat_;
    double width_ = DEFAULT_WIDTH;
    double height_ = DEFAULT_HEIGHT;
    double hShift_ = 2;
    bool isRtL_ = false;
};

// The same control with the smaller default font of the compact forms.
class RoundedTextInputCompact : public RoundedTextInput {
    PLATFORM_CLASS(RoundedTextInputCompact)

    static std::shared_ptr<RoundedTextInputCompact> create(double width = DEFAULT_WIDTH,
                                                           double height = DEFAULT_HEIGHT,
                                                           const std::string& alignment = "left",
                                                           const std::optional<std::string>& icon = std::nullopt,
                                                           double verticalShift = 2, bool autoDispose = true);
    static std::shared_ptr<FormControl> fromArgs(const ControlArgs& args);

protected:
    RoundedTextInputCompact() = default;
    platform::TextFormat getDefaultTextFormat() const override;
};

} // namespace common::ui::components::form
