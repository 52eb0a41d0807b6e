/*
 * Creates text fields for display only, with selection and mouse input switched off before the
 * caller receives them.
 */
#include "popups/sessionPlanner/PageTextFields.h"

namespace popups::sessionPlanner {

std::shared_ptr<TextFieldWithMaxLines> TextFieldWithMaxLines::create(int) {
    auto field = std::shared_ptr<TextFieldWithMaxLines>(new TextFieldWithMaxLines());
    field->setSelectable(false);
    field->setMouseEnabled(false);
    return field;
}

std::shared_ptr<MutliLineTextField> MutliLineTextField::create() {
    auto field = std::shared_ptr<MutliLineTextField>(new MutliLineTextField());
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setMultiline(true);
    // Wrapping follows the field's width, so the caller's width decides where the lines of a note
    // break.
    field->setWordWrap(true);
    return field;
}

} // namespace popups::sessionPlanner
