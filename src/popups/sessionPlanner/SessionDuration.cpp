/*
 * Fills a drop-down with duration rows and wraps it as a form control whose value does not depend
 * on the language. Each record pairs the minutes with translated text; the minutes link a
 * selection to its row in SessionValues, and so to the stored text. get_value and set_value
 * translate between the two, and changeHandler passes on the list's picks as the control's own
 * event.
 */
#include "popups/sessionPlanner/SessionDuration.h"

#include "common/ui/components/DropDownListItem.h"
#include "language/LanguageManager.h"
#include "popups/sessionPlanner/SessionValues.h"

namespace popups::sessionPlanner {

using common::ui::components::DropDownList;

namespace {

// A row with a key is looked up by text and key together, one without by its text alone. build and
// set_value share this, so the text on show is also accepted as input.
std::string shownText(const SessionValues::DurationRow& row) {
    return row.key ? language::LanguageManager::t(std::string(row.text), std::string(*row.key))
                   : language::LanguageManager::t(std::string(row.text));
}

} // namespace

std::shared_ptr<SessionDuration> SessionDuration::create() {
    std::shared_ptr<SessionDuration> row(new SessionDuration());
    row->build();
    return row;
}

void SessionDuration::build() {
    durationInputMin = DropDownList::create(WIDTH, HEIGHT);
    init(nullptr, {}, {}, 0, 1, 0, {}, {}, 0);
    nlohmann::ordered_json records = nlohmann::ordered_json::array();
    for (const auto& row : SessionValues::durationRows())
        records.push_back({{"data", row.minutes}, {"text", shownText(row)}});
    durationInputMin->set_dataSource(std::move(records));
    addItem(durationInputMin);
}

std::shared_ptr<SessionDurationControl> SessionDurationControl::create() {
    std::shared_ptr<SessionDurationControl> control(new SessionDurationControl());
    control->sessionDuration = SessionDuration::create();
    control->init(true);
    control->addChild(control->sessionDuration);
    control->sessionDuration->durationInputMin->addEventListener(
        "change", platform::listener(control.get(), &SessionDurationControl::changeHandler));
    return control;
}

// Nothing selected gives an empty string. Integer data is matched to a row by its minutes; data
// that matches no row falls back to the item's own text.
SessionDurationControl::Value SessionDurationControl::get_value() const {
    const auto& item = sessionDuration->durationInputMin->get_selectedItem();
    if (!item) return "";
    const auto& data = item->get_data();
    if (data.is_object() && data.contains("data") && data["data"].is_number_integer()) {
        const int minutes = data["data"].get<int>();
        for (const auto& row : SessionValues::durationRows())
            if (row.minutes == minutes) return std::string(row.text);
    }
    return common::ui::components::DropDownListItem::textOf(data);
}

// A value that is not a string is compared in its JSON form, so the number 45 becomes "45". The
// first matching row wins. Text without a match leaves the selection alone and is still returned.
SessionDurationControl::Value SessionDurationControl::set_value(const Value& value) {
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    const auto& rows = SessionValues::durationRows();
    for (const auto& row : rows) {
        if (row.text == text || shownText(row) == text) {
            sessionDuration->durationInputMin->selectItemByData(row.minutes);
            break;
        }
    }
    return text;
}

void SessionDurationControl::changeHandler(platform::Event&) {
    if (disposed_) return;
    platform::Event event("change");
    dispatchEvent(event);
}

// The listener is removed by the same event name, object and method that create registered.
void SessionDurationControl::dispose() {
    if (disposed_) return;
    disposed_ = true;
    sessionDuration->durationInputMin->removeEventListener(
        "change", platform::listener(this, &SessionDurationControl::changeHandler));
}

} // namespace popups::sessionPlanner
