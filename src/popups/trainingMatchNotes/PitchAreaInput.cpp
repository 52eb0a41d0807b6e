#include "popups/trainingMatchNotes/PitchAreaInput.h"

#include "drill/nodes/TrainingNode.h"
#include "language/LanguageManager.h"

namespace popups::trainingMatchNotes {

namespace {
// Rows from here on are named areas rather than sizes; they pass through the translation call without a key.
constexpr std::size_t kFirstNamedArea = 12;
} // namespace

std::vector<PitchAreaOption> PitchAreaInput::createPitchAreaTable() {
    std::vector<PitchAreaOption> table;
    const auto& areas = drill::nodes::TrainingNode::PITCH_AREAS;
    table.reserve(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const std::string name(areas[i]);
        table.push_back(createPitchArea(i < kFirstNamedArea ? name : language::LanguageManager::t(name)));
    }
    return table;
}

PitchAreaOption PitchAreaInput::createPitchArea(const std::string& name) { return {name, name}; }

} // namespace popups::trainingMatchNotes
