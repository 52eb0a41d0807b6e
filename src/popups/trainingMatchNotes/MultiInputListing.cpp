/*
 * Builds a captioned stack of read-only text boxes in one pass: create makes the object, and init
 * lays out the label and then a box for each text in the order given. An empty text still gets its
 * box, so the caller's list decides how many rows there are.
 */
#include "popups/trainingMatchNotes/MultiInputListing.h"

#include "common/ui/Label.h"
#include "common/ui/components/form/RoundedTextInput.h"

namespace popups::trainingMatchNotes {

std::shared_ptr<MultiInputListing> MultiInputListing::create(const std::string& label,
                                                             const std::vector<std::string>& texts, double width) {
    std::shared_ptr<MultiInputListing> listing(new MultiInputListing());
    listing->init(label, texts, width);
    return listing;
}

void MultiInputListing::init(const std::string& label, const std::vector<std::string>& texts, double width) {
    Ordered::init(nullptr, {}, {}, 0, 1, 0, {}, {}, 0);
    addItem(common::ui::Label::create(label, std::nullopt, width, std::nullopt, 0, 1, 0, false, "left", "middle"));
    for (const auto& text : texts) {
        const auto box = common::ui::components::form::RoundedTextInput::create(width);
        addItem(box);
        const auto& field = box->textField();
        field->setSelectable(false);
        field->setType("dynamic");
        // The hint shows just for an empty text: {"Ann", ""} gives two boxes, the second with its
        // hint.
        box->hintTextInput()->setVisible(text.empty());
        field->setText(text);
        box->textInputChange();
    }
}

} // namespace popups::trainingMatchNotes
