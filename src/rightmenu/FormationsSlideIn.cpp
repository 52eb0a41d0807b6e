/*
 * Builds a column of four formation buttons, a translated label and a player options group, and
 * keeps their widths in step with the panel. create() first gives the new object to a shared_ptr
 * and then calls init(), which fills the content group from top to bottom. The label's text comes
 * from a callback registered with LanguageManager under an id taken in init(). dispose() needs
 * that same id to remove the callback, so it belongs after init().
 */
#include "rightmenu/FormationsSlideIn.h"

#include "constants/Typography.h"
#include "language/LanguageManager.h"

namespace rightmenu {

using ::common::ui::layout::LayoutItem;
using platform::Point;

namespace {

// Goalkeeper first, then the ten outfield players, in percent of the pitch.
const std::array<std::vector<Point>, 4> kFormations = {{
    {{50, 10},
     {16.17, 66.57},
     {83.83, 66.57},
     {25, 40},
     {50, 40},
     {75, 40},
     {35, 73.43},
     {50, 66.57},
     {35, 100},
     {65, 100},
     {65, 73.43}},
    {{50, 10},
     {25, 40},
     {75, 40},
     {40, 40},
     {59, 40},
     {50, 63.14},
     {26.1, 103.43},
     {63.61, 70},
     {50, 103.43},
     {35.11, 70},
     {72.84, 103.43}},
    {{50, 10}, {25, 40}, {75, 40}, {40, 40}, {59, 40}, {40, 70}, {24, 70}, {59, 70}, {35, 100}, {65, 100}, {75, 70}},
    {{50, 10},
     {25, 40},
     {75, 40},
     {40, 40},
     {59, 40},
     {50, 66.57},
     {20, 73.43},
     {35.56, 73.43},
     {50, 100},
     {62.19, 73.43},
     {80, 73.43}},
}};

} // namespace

std::shared_ptr<FormationsSlideIn> FormationsSlideIn::create(double width, double height) {
    std::shared_ptr<FormationsSlideIn> section(new FormationsSlideIn(width, height));
    section->init();
    return section;
}

void FormationsSlideIn::init() {
    // Labels, point lists and buttons are matched by index alone, so a change of order has to be
    // made in both tables. The first list has three outfield points at y 40, five between 66 and
    // 74 and two at 100, which makes it 3 - 5 - 2.
    FORMATIONS_LABELS = {"3 - 5 - 2", "4 - 3 - 3", "4 - 4 - 2", "4 - 5 - 1"};
    // Each point list is copied once into a shared constant vector, which the loop below also
    // gives to the button of the same index.
    for (std::size_t i = 0; i < 4; ++i) FORMATIONS[i] = std::make_shared<const std::vector<Point>>(kFormations[i]);
    SlideIn::init();
    for (std::size_t i = 0; i < 4; ++i) {
        _formations[i] =
            formations::FormationButton::create(_width - 2 * FORMATION_BUTTON_PADDING, FORMATION_BUTTON_HEIGHT);
        _formations[i]->set_label(FORMATIONS_LABELS[i]);
        _formations[i]->formationData = FORMATIONS[i];
    }
    _playerOptionsGroup = players::PlayerOptionsGroup::create(_width - 100, "items:player", false, true);
    _playerOptionsGroup->setUseHandCursor(true);
    _playerOptionsGroup->setButtonMode(true);
    contentGroup()->paddingTop = SIDE_PADDING;
    contentGroup()->set_verticalGap(FORMATION_BUTTON_PADDING);
    _subsTextField = platform::TextField::create();
    _languageId = language::LanguageManager::instanceId();
    // The callback holds the field weakly: it does not keep the label alive, and a call after the
    // label has gone does nothing.
    std::weak_ptr<platform::TextField> weak = _subsTextField;
    language::LanguageManager::ll(
        [weak] {
            if (const auto field = weak.lock()) field->setText(language::LanguageManager::t("SUBS", "66"));
        },
        true, _languageId);
    const auto format = constants::Typography::getFormatRighMenutFormationSubs();
    _subsTextField->setDefaultTextFormat(format);
    _subsTextField->setWidth(_width - 2 * FORMATION_BUTTON_PADDING);
    // The field is 4 higher than the font size; a format without a size counts as 0 and gives a
    // height of 4.
    _subsTextField->setHeight(format.size.value_or(0) + 4);
    _subsTextField->setMouseEnabled(false);
    _subsTextField->setEmbedFonts(true);
    _subsTextField->setSelectable(false);
    contentGroup()->paddingLeft = SIDE_PADDING;
    contentGroup()->paddingRight = SIDE_PADDING;
    for (const auto& button : _formations) contentGroup()->add(std::make_shared<LayoutItem>(button, "center"));
    contentGroup()->add(std::make_shared<LayoutItem>(_subsTextField, "left"));
    contentGroup()->add(std::make_shared<LayoutItem>(_playerOptionsGroup, "left"));
    contentGroup()->invalidateLayout();
}

void FormationsSlideIn::resize(Size width, Size height) {
    // The base class goes first because the widths below are worked out from _width. With _width
    // at 300, the buttons, the options group and the label get 280.
    SlideIn::resize(width, height);
    const double inner = _width - 2 * FORMATION_BUTTON_PADDING;
    for (const auto& button : _formations) button->resize(inner, std::nullopt);
    _playerOptionsGroup->resize(inner, std::nullopt);
    _subsTextField->setWidth(inner);
    contentGroup()->resize(_width, _height);
}

void FormationsSlideIn::dispose() { language::LanguageManager::remove_ll(_languageId); }

} // namespace rightmenu
