#pragma once

#include <nlohmann/json.hpp>

#include <array>
#include <string>

namespace popups::trainingMatchNotes {

// One team size of the formation choice: the key of its form group and the label above its list.
struct TeamSizeField {
    const char* field;
    const char* label;
};

// The formation choice of the match notes. Drills store a flat index over the six lists, 11 v 11 first.
class MatchFormations {
public:
    // Smallest team size first; the lists below stand in the reverse order.
    static constexpr std::array<TeamSizeField, 6> fields{{{"5v5", "5 v 5"},
                                                         {"6v6", "6 v 6"},
                                                         {"7v7", "7 v 7"},
                                                         {"8x8", "8 v 8"},
                                                         {"9v9", "9 v 9"},
                                                         {"11x11", "11 v 11"}}};

    // Six arrays of {data, text} rows, largest team size first; built once.
    static const std::array<nlohmann::ordered_json, 6>& formationsDataSources();
    // The formation at a flat index, alone; empty outside the lists.
    static std::string getUserFacingFormation(int index);
    static nlohmann::ordered_json createFormation(const std::string& formation);
};

} // namespace popups::trainingMatchNotes
