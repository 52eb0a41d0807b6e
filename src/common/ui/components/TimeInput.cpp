/*
 * Fills two drop-down lists with time rows and reads the chosen rows back as text. init() gives
 * both the same kind of records, an N/A row followed by numbers, and valueOf() turns a selected
 * record into the text that get_hrs() and get_min() return.
 */
#include "common/ui/components/TimeInput.h"

#include "language/LanguageManager.h"
#include "platform/TextField.h"

namespace common::ui::components {

std::shared_ptr<TimeInput> TimeInput::create() {
    std::shared_ptr<TimeInput> input(new TimeInput());
    input->init();
    return input;
}

std::string TimeInput::format(unsigned value) { return (value < 10 ? "0" : "") + std::to_string(value); }

nlohmann::ordered_json TimeInput::entries(const nlohmann::ordered_json& notAvailable, int count) {
    // N/A goes in first, so a row's index is its number plus one: hour 7 is at index 8, and 24
    // hours make 25 rows.
    auto records = nlohmann::ordered_json::array({notAvailable});
    for (int i = 0; i < count; ++i) records.push_back({{"data", i}, {"text", format(static_cast<unsigned>(i))}});
    return records;
}

void TimeInput::init() {
    timeInputListHrs_ = DropDownList::create(LIST_WIDTH, LIST_HEADER_HEIGHT);
    timeInputListMin_ = DropDownList::create(LIST_WIDTH, LIST_HEADER_HEIGHT);
    Ordered::init(nullptr, {}, {}, 0, 1, 0, {}, {}, 0);
    const nlohmann::ordered_json notAvailable = {{"data", NOT_AVAILABLE},
                                                 {"text", language::LanguageManager::t("N/A", "9965")}};
    timeInputListHrs_->set_dataSource(entries(notAvailable, 24));
    addItem(timeInputListHrs_);
    auto colon = platform::TextField::create();
    colon->setText(":");
    colon->setSelectable(false);
    colon->setMouseEnabled(false);
    colon->setWidth(SEPARATOR_WIDTH);
    colon->setY(4);
    addItem(colon);
    timeInputListMin_->set_dataSource(entries(notAvailable, 60));
    addItem(timeInputListMin_);
}

std::string TimeInput::valueOf(const DropDownList& list) {
    const auto& item = list.get_selectedItem();
    if (!item) return "";
    const auto& record = item->get_data();
    // Tested on the number because the row's text is translated; the fixed "N/A" keeps the result
    // the same in each language.
    if (record.value("data", 0) == NOT_AVAILABLE) return "N/A";
    return record.value("text", std::string());
}

} // namespace common::ui::components
