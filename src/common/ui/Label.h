#pragma once

#include "common/ui/Box.h"
#include "common/ui/ILabel.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <memory>
#include <optional>
#include <string>

namespace common::ui {

// One non-selectable text field in a box. Without a width the box is the first caption's width + 4 and never
// grows; without a height it is the measured text height. Only a given width wraps the text.
class Label : public Box, public ILabel {
    PLATFORM_CLASS(Label)

    using Format = std::optional<platform::TextFormat>;

    static std::shared_ptr<Label> create(const std::string& caption = {}, Format format = {}, Size width = {},
                                         Size height = {}, std::uint32_t backgroundColor = 0,
                                         double backgroundAlpha = 1, int backgroundRadius = 0, bool html = false,
                                         Word horizontalAlignment = "left", Word verticalAlignment = "middle");

    void resize(Size width, Size height) override;
    std::string get_caption() const override { return textField->text(); }
    std::string set_caption(const std::string& caption) override;
    std::string get_htmlCaption() const { return textField->htmlText(); }
    std::string set_htmlCaption(const std::string& html);

    static std::shared_ptr<platform::TextField> createTextField(const Format& format);
    // Fits the field's height to its text when a height is given.
    void centerLabelTextField(Size height);
    static std::shared_ptr<platform::Sprite> createLabel(const std::shared_ptr<platform::TextField>& field);

    std::shared_ptr<platform::TextField> textField;

protected:
    Label() = default;
    void init(const std::string& caption, const Format& format, Size width, Size height,
              std::uint32_t backgroundColor, double backgroundAlpha, int backgroundRadius, bool html,
              Word horizontalAlignment, Word verticalAlignment);
};

} // namespace common::ui
