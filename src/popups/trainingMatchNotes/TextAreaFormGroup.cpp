/*
 * Builds the group that shows a note's caption and line allowance above a text area, and the
 * small-font text area that can be placed in it. create stores the allowance and runs the base
 * init, which calls back into createCustomLabel for the row above the control. The control itself
 * comes from the factory passed in; TextAreaSmallFont::fromArgs is one such factory.
 */
#include "popups/trainingMatchNotes/TextAreaFormGroup.h"

#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "utils/StringUtil.h"

namespace popups::trainingMatchNotes {

using language::LanguageManager;

std::shared_ptr<TextAreaFormGroup> TextAreaFormGroup::create(const std::string& field,
                                                             const std::optional<std::string>& label,
                                                             const std::optional<std::string>& placeholder,
                                                             Size width, Size height, ControlFactory controlClass,
                                                             std::optional<ControlArgs> controlArgs,
                                                             std::optional<double> spacing, int linesAllowed) {
    std::shared_ptr<TextAreaFormGroup> group(new TextAreaFormGroup());
    // Has to be set before init: createCustomLabel runs inside it and would otherwise print the
    // default of 0 lines.
    group->_linesAllowed = linesAllowed;
    group->init(field, label, placeholder, width, height, std::move(controlClass), std::move(controlArgs),
                spacing.value_or(DEFAULT_SPACING));
    return group;
}

platform::TextFormat TextAreaFormGroup::getTextFormatBold() {
    platform::TextFormat format(constants::Typography::get_fontNameBold(), 11, 0x000000, true);
    format.letterSpacing = 0;
    return format;
}

std::shared_ptr<platform::DisplayObject> TextAreaFormGroup::createCustomLabel(Size width) {
    const double w = width.value_or(0);
    // Both labels get a quarter of the width, so at 400 they are 100 wide and spaceBetween leaves
    // 200 between them; with no width given they are 0 wide.
    const auto caption =
        common::ui::Label::create(LanguageManager::t(label.value_or("")), getTextFormatBold(), w * 0.25, LABEL_HEIGHT);
    // The text is translated first and {n} replaced after, so a translation has to keep the {n}
    // mark; an allowance of 6 reads (6 lines allowed) in English.
    const std::string budget = utils::StringUtil::findAndReplaceValue(
        LanguageManager::t("({n} lines allowed)", "10085"), std::to_string(_linesAllowed), "{n}");
    const platform::TextFormat italic(constants::Typography::get_fontNameItalic(), 11, 0x000000, false, true);
    const auto lines = common::ui::Label::create(budget, italic, w * 0.25, LABEL_HEIGHT);
    const common::ui::Row::Items items{caption, lines};
    return common::ui::Row::create(&items, w, LABEL_HEIGHT, 0, 1, 0, "spaceBetween");
}

std::shared_ptr<TextAreaSmallFont> TextAreaSmallFont::create(double width, double height) {
    std::shared_ptr<TextAreaSmallFont> area(new TextAreaSmallFont());
    area->init(width, height);
    return area;
}

std::shared_ptr<common::ui::components::form::FormControl> TextAreaSmallFont::fromArgs(
    const common::ui::components::form::ControlArgs& args) {
    return create(args.number(0, DEFAULT_WIDTH), args.number(1, DEFAULT_HEIGHT));
}

platform::TextFormat TextAreaSmallFont::getDefaultTextFormat() const {
    return constants::Typography::getFormatPopupRoundedTextInputSmall();
}

} // namespace popups::trainingMatchNotes
