#pragma once

#include "common/ui/components/CheckBox.h"

namespace popups::trainingMatchNotes {

// The smaller check box of the age-group row: a 13 px square and a size-10 label.
class AgeGroupsCheckBox : public common::ui::components::CheckBox {
    PLATFORM_CLASS(AgeGroupsCheckBox)

    static constexpr double BOX_SIZE = 13;
    static constexpr double LABEL_SIZE = 10;

    static std::shared_ptr<AgeGroupsCheckBox> create(std::optional<std::string> label, double width = 0,
                                                     double height = 0, bool checked = false, int type = TYPE_BLACK,
                                                     std::optional<platform::TextFormat> textFormat = {},
                                                     bool autoDispose = true);

    double getCheckBoxWidth() const override { return BOX_SIZE; }
    double getCheckBoxHeight() const override { return BOX_SIZE; }
    // The current language's regular font; throws when the font map has no entry for it and no default.
    platform::TextFormat getTextFormat() const override;

protected:
    AgeGroupsCheckBox() = default;
};

} // namespace popups::trainingMatchNotes
