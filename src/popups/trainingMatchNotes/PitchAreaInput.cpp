/*
 * Turns TrainingNode::PITCH_AREAS into the rows of a drop-down and wraps that list in a form
 * control. A row's place in the array is its index, so the table is built in array order. The list
 * and the later lookup of an index both go through createPitchAreaTable, so they show the same
 * words as long as the language stays the same.
 */
#include "popups/trainingMatchNotes/PitchAreaInput.h"

#include "drill/nodes/TrainingNode.h"
#include "language/LanguageManager.h"

namespace popups::trainingMatchNotes {

namespace {
// Rows from here on are named areas rather than sizes; they pass through the translation call without a key.
constexpr std::size_t kFirstNamedArea = 12;
constexpr double kListWidth = 150;
} // namespace

std::shared_ptr<PitchAreaInput> PitchAreaInput::create() {
    std::shared_ptr<PitchAreaInput> row(new PitchAreaInput());
    auto rows = nlohmann::ordered_json::array();
    for (const auto& option : createPitchAreaTable()) rows.push_back({{"data", option.data}, {"text", option.text}});
    row->init(kListWidth, std::move(rows));
    row->pitchAreaInput = row->list();
    return row;
}

std::vector<PitchAreaOption> PitchAreaInput::createPitchAreaTable() {
    std::vector<PitchAreaOption> table;
    const auto& areas = drill::nodes::TrainingNode::PITCH_AREAS;
    table.reserve(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const std::string name(areas[i]);
        // With the limit at 12, index 11 keeps its name as it stands and index 12 is the first to
        // be translated.
        table.push_back(createPitchArea(i < kFirstNamedArea ? name : language::LanguageManager::t(name)));
    }
    return table;
}

PitchAreaOption PitchAreaInput::createPitchArea(const std::string& name) { return {name, name}; }

std::string PitchAreaInput::getUserFacingArea(int index) {
    const auto table = createPitchAreaTable();
    // The text test comes last because table[index] must exist by then; an index equal to the
    // size, 17 for 17 rows, already gives Unknown.
    if (index < 0 || index >= static_cast<int>(table.size()) || table[index].text.empty()) return "Unknown";
    return table[index].text;
}

std::shared_ptr<PitchAreaInputControl> PitchAreaInputControl::create() {
    std::shared_ptr<PitchAreaInputControl> control(new PitchAreaInputControl());
    control->_pitchAreaInput = PitchAreaInput::create();
    control->init(control->_pitchAreaInput);
    return control;
}

std::shared_ptr<common::ui::components::form::FormControl> PitchAreaInputControl::fromArgs(
    const common::ui::components::form::ControlArgs&) {
    return create();
}

} // namespace popups::trainingMatchNotes
