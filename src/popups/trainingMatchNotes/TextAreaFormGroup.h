#pragma once

#include "common/ui/FormGroup.h"
#include "common/ui/components/form/TextArea.h"

#include <memory>
#include <optional>
#include <string>

namespace popups::trainingMatchNotes {

// A notes group: the caption at the left and "({n} lines allowed)" at the right above the text area, n being the
// lines the note has on the printed page.
class TextAreaFormGroup : public common::ui::FormGroup {
    PLATFORM_CLASS(TextAreaFormGroup)

    static constexpr double DEFAULT_SPACING = 2;
    static constexpr double LABEL_HEIGHT = 11;

    static std::shared_ptr<TextAreaFormGroup> create(const std::string& field,
                                                     const std::optional<std::string>& label = {},
                                                     const std::optional<std::string>& placeholder = {},
                                                     Size width = {}, Size height = {},
                                                     ControlFactory controlClass = nullptr,
                                                     std::optional<ControlArgs> controlArgs = {},
                                                     std::optional<double> spacing = {}, int linesAllowed = 0);

    std::shared_ptr<platform::DisplayObject> createCustomLabel(Size width) override;
    static platform::TextFormat getTextFormatBold();

    int linesAllowed() const { return _linesAllowed; }

protected:
    TextAreaFormGroup() = default;

private:
    // Read by createCustomLabel while the base builds the group.
    int _linesAllowed = 0;
};

// The text area of the training notes: the same control with a size-12 text.
class TextAreaSmallFont : public common::ui::components::form::TextArea {
    PLATFORM_CLASS(TextAreaSmallFont)

    static std::shared_ptr<TextAreaSmallFont> create(double width = DEFAULT_WIDTH, double height = DEFAULT_HEIGHT);
    // Width, height.
    static std::shared_ptr<common::ui::components::form::FormControl> fromArgs(
        const common::ui::components::form::ControlArgs& args);

protected:
    TextAreaSmallFont() = default;
    platform::TextFormat getDefaultTextFormat() const override;
};

} // namespace popups::trainingMatchNotes
