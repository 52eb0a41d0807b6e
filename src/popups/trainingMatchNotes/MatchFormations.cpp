#include "popups/trainingMatchNotes/MatchFormations.h"

#include "drill/nodes/MatchNode.h"

namespace popups::trainingMatchNotes {

const std::array<nlohmann::ordered_json, 6>& MatchFormations::formationsDataSources() {
    static const auto sources = [] {
        std::array<nlohmann::ordered_json, 6> lists;
        for (auto& list : lists) list = nlohmann::ordered_json::array();
        // The stored table runs the game sizes one after another, largest first: a new size starts a new list.
        std::size_t list = 0;
        std::string_view size = drill::nodes::MatchNode::FORMATIONS.front().gameSize;
        for (const auto& formation : drill::nodes::MatchNode::FORMATIONS) {
            if (formation.gameSize != size) {
                size = formation.gameSize;
                ++list;
            }
            lists.at(list).push_back(createFormation(std::string(formation.label)));
        }
        return lists;
    }();
    return sources;
}

std::string MatchFormations::getUserFacingFormation(int index) {
    if (index < 0) return "";
    int start = 0;
    for (const auto& list : formationsDataSources()) {
        const int count = static_cast<int>(list.size());
        if (index < start + count) return list[index - start]["text"].get<std::string>();
        start += count;
    }
    return "";
}

nlohmann::ordered_json MatchFormations::createFormation(const std::string& formation) {
    return {{"data", formation}, {"text", formation}};
}

} // namespace popups::trainingMatchNotes
