/*
 * Builds two drop-down choices, a duration and a player count, and wraps each in a form control
 * whose value is a row index. A control's factory makes the choice first and hands it to the
 * shared init, which hooks up the list's change event. An index without a row is held beside the
 * list and takes precedence over the selection until a change event arrives.
 */
#include "popups/trainingMatchNotes/IndexChoice.h"

#include "platform/Event.h"
#include "platform/Listener.h"

#include <cstdio>
#include <string>

namespace popups::trainingMatchNotes {

using common::ui::components::DropDownList;

namespace {

std::string twoDigits(int n) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

} // namespace

void IndexChoice::init(double listWidth, nlohmann::ordered_json rows) {
    list_ = DropDownList::create(listWidth, LIST_HEIGHT);
    Ordered::init(nullptr, {}, {}, 0, 1, 0, {}, {}, 0);
    list_->set_dataSource(std::move(rows));
    addItem(list_);
}

// The choice must already be initialised, because its list is used at once.
void IndexChoiceControl::init(std::shared_ptr<IndexChoice> choice) {
    choice_ = std::move(choice);
    FormControl::init(true);
    addChild(choice_);
    choice_->list()->addEventListener(platform::Event::CHANGE,
                                      platform::listener(this, &IndexChoiceControl::relayChange));
}

IndexChoiceControl::Value IndexChoiceControl::get_value() const {
    if (unlisted_) return *unlisted_;
    return choice_->list()->get_selectedIndex();
}

IndexChoiceControl::Value IndexChoiceControl::set_value(const Value& value) {
    // Anything but a number becomes row 0, which is "N/A" for a duration but one player for a
    // player count.
    const int index = value.is_number() ? value.get<int>() : 0;
    const auto& list = choice_->list();
    // The duration list has 61 rows, so 60 selects the last one, while 75 is held aside and
    // get_value returns 75.
    if (index >= 0 && index < list->get_itemsCount()) {
        unlisted_.reset();
    } else {
        unlisted_ = index;
    }
    list->set_selectedIndex(index);
    return index;
}

// Names the same event, object and method as the registration in init; the two must be changed
// together.
void IndexChoiceControl::dispose() {
    choice_->list()->removeEventListener(platform::Event::CHANGE,
                                         platform::listener(this, &IndexChoiceControl::relayChange));
}

void IndexChoiceControl::relayChange(platform::Event& event) {
    // A picked row replaces whatever unlisted value the file held.
    unlisted_.reset();
    // The held value is dropped before the dispatch, so a handler that reads get_value gets the
    // picked row.
    auto copy = event.clone();
    dispatchEvent(*copy);
}

std::shared_ptr<DurationInput> DurationInput::create() {
    std::shared_ptr<DurationInput> row(new DurationInput());
    auto rows = nlohmann::ordered_json::array();
    // Row index and minutes coincide here, so a stored index of 5 means five minutes and shows as
    // "05".
    for (int i = 0; i <= 60; ++i) rows.push_back({{"data", i}, {"text", i == 0 ? std::string("N/A") : twoDigits(i)}});
    row->init(60, std::move(rows));
    // Gives the same list a public name; it can be set only after init has created the list.
    row->durationInputMin = row->list();
    return row;
}

std::shared_ptr<DurationInputControl> DurationInputControl::create() {
    std::shared_ptr<DurationInputControl> control(new DurationInputControl());
    control->_durationInput = DurationInput::create();
    control->init(control->_durationInput);
    return control;
}

std::shared_ptr<common::ui::components::form::FormControl> DurationInputControl::fromArgs(
    const common::ui::components::form::ControlArgs&) {
    return create();
}

// Values without a row are printed too: 75 gives "75".
std::string DurationInputControl::getUserFacingValue(int minutes) {
    return minutes == 0 ? "N/A" : std::to_string(minutes);
}

std::shared_ptr<NumPlayersInput> NumPlayersInput::create() {
    std::shared_ptr<NumPlayersInput> row(new NumPlayersInput());
    auto rows = nlohmann::ordered_json::array();
    // Row 0 carries 1 and shows "01", row 29 carries 30, so the index is one below the count.
    for (int i = 0; i < 30; ++i) rows.push_back({{"data", i + 1}, {"text", twoDigits(i + 1)}});
    row->init(60, std::move(rows));
    row->numPlayersInput = row->list();
    return row;
}

std::shared_ptr<NumPlayersInputControl> NumPlayersInputControl::create() {
    std::shared_ptr<NumPlayersInputControl> control(new NumPlayersInputControl());
    control->_numPlayersInput = NumPlayersInput::create();
    control->init(control->_numPlayersInput);
    return control;
}

std::shared_ptr<common::ui::components::form::FormControl> NumPlayersInputControl::fromArgs(
    const common::ui::components::form::ControlArgs&) {
    return create();
}

std::string NumPlayersInputControl::getUserFacingValue(int index) {
    // Widened before the addition so that the largest int does not overflow.
    return std::to_string(static_cast<long long>(index) + 1);
}

} // namespace popups::trainingMatchNotes
