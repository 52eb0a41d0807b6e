#pragma once

#include "common/ui/Col.h"
#include "common/ui/Row.h"
#include "popups/trainingMatchNotes/AgeGroupsCheckBox.h"

#include <array>
#include <memory>
#include <string>

namespace popups::trainingMatchNotes {

// The row of five age-group check boxes of training notes and sessions. Its value is the level text: the
// ticked indices ascending, joined by ", " ("0, 2, 4"). Dispatches "change" on every user toggle until it
// first leaves the stage; setting the value dispatches nothing.
class AgeGroups : public common::ui::Col {
    PLATFORM_CLASS(AgeGroups)

    static constexpr int GROUP_COUNT = 5;
    static constexpr double BOX_HEIGHT = 35;

    static std::shared_ptr<AgeGroups> create(int width, int height);

    std::string get_value() const;
    // Lenient: pieces that are not numbers, and numbers outside the five groups, are skipped.
    std::string set_value(const std::string& value);

    void addListeners();
    void removeListeners();

    // The printed level: runs of neighbouring groups merged ("U5 - U10, 18+"); the empty text for none.
    static std::string getUserFacingLevel(const std::string& value);

protected:
    AgeGroups() = default;
    void init(int width, int height);

private:
    void changeHandler(platform::Event& event);
    void removedFromStageHandler();

    std::array<std::shared_ptr<AgeGroupsCheckBox>, GROUP_COUNT> boxes_;
    std::shared_ptr<common::ui::Row> row_;
};

} // namespace popups::trainingMatchNotes
