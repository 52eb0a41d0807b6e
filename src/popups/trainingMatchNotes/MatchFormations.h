#pragma once

#include "common/ui/Col.h"
#include "common/ui/components/DropDownList.h"
#include "common/ui/components/form/ControlArgs.h"
#include "common/ui/components/form/FormControl.h"

#include <nlohmann/json.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace popups::trainingMatchNotes {

// One team size of the formation choice: the key of its form group and the label above its list.
struct TeamSizeField {
    const char* field;
    const char* label;
};

// The formation choice of the match notes: six labelled lists, one per team size, at most one holding a choice.
// Drills store a flat index over the six lists, 11 v 11 first; -1 for none. "change" after a pick, once the other
// lists are cleared.
class MatchFormations : public common::ui::Col {
    PLATFORM_CLASS(MatchFormations)

    // Smallest team size first; the lists below stand in the reverse order.
    static constexpr std::array<TeamSizeField, 6> fields{{{"5v5", "5 v 5"},
                                                         {"6v6", "6 v 6"},
                                                         {"7v7", "7 v 7"},
                                                         {"8x8", "8 v 8"},
                                                         {"9v9", "9 v 9"},
                                                         {"11x11", "11 v 11"}}};
    static constexpr double ROW_HEIGHT = 70;

    static std::shared_ptr<MatchFormations> create(int width);

    // Six arrays of {data, text} rows, largest team size first; built once.
    static const std::array<nlohmann::ordered_json, 6>& formationsDataSources();
    // The formation at a flat index, alone; empty outside the lists.
    static std::string getUserFacingFormation(int index);
    static nlohmann::ordered_json createFormation(const std::string& formation);
    static std::shared_ptr<common::ui::components::DropDownList> createDropDownList();

    // 75 or more changes nothing; below 0 clears the 11 v 11 list only.
    void setFormation(int index);
    int getFormation() const;
    void formationChangedHandler(platform::Event& event);
    void dispose();

    const std::vector<std::shared_ptr<common::ui::components::DropDownList>>& formations() const {
        return _formations;
    }

protected:
    MatchFormations() = default;
    void init(int width);

private:
    std::vector<std::shared_ptr<common::ui::components::DropDownList>> _formations;
};

// The match notes form's hold on one formation choice; forwards its "change".
class MatchFormationsControl : public common::ui::components::form::FormControl {
    PLATFORM_CLASS(MatchFormationsControl)

    static std::shared_ptr<MatchFormationsControl> create(int width);
    // Width.
    static std::shared_ptr<FormControl> fromArgs(const common::ui::components::form::ControlArgs& args);

    Value get_value() const override { return _matchFormations->getFormation(); }
    // A missing value counts as 0.
    Value set_value(const Value& value) override;
    void dispose() override;

    std::shared_ptr<MatchFormations> _matchFormations;

protected:
    MatchFormationsControl() = default;
    void init(int width);

private:
    void relayChange(platform::Event& event);
};

// The control of one team size's group: only holds that size's list; the choice listens to the list itself.
class FormationControl : public common::ui::components::form::FormControl {
    PLATFORM_CLASS(FormationControl)

    static std::shared_ptr<FormationControl> create(std::shared_ptr<platform::DisplayObject> list);
    // The list.
    static std::shared_ptr<FormControl> fromArgs(const common::ui::components::form::ControlArgs& args);

    Value get_value() const override { return ""; }
    Value set_value(const Value& value) override { return value.is_string() ? value : Value(value.dump()); }

protected:
    FormationControl() = default;
};

} // namespace popups::trainingMatchNotes
