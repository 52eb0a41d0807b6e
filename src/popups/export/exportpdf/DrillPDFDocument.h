#pragma once

#include "platform/Json.h"

#include <string>
#include <vector>

namespace drill {
class DrillData;
}
namespace drill::nodes {
class MatchNode;
class TrainingNode;
}

namespace popups::export_::exportpdf {

// The document the drill PDF method reads: one drill object carrying both pages' values, whichever page was
// chosen, with the pitch picture as Base64 JPEG text. Display-free; the request posts what it builds.
class DrillPDFDocument {
public:
    static constexpr const char* ID = "DrillPDF";
    static constexpr std::size_t MAX_LINEUP = 11;

    // {"Drills": [drill object]} with its 26 members in the order the method expects; the lists come from the
    // drill, the notes from the two nodes.
    static platform::Json build(const drill::DrillData& drill, const drill::nodes::TrainingNode& training,
                                const drill::nodes::MatchNode& match, bool trainingMode, int userId,
                                const std::string& imageData, bool fullColorMode = true);
    // The same with the drill's own notes.
    static platform::Json build(const drill::DrillData& drill, bool trainingMode, int userId,
                                const std::string& imageData);
    // Goalkeepers first, then outfield players, at most eleven names.
    static std::vector<std::string> generateLineup(const drill::DrillData& drill);
    // Every substitute, in list order.
    static std::vector<std::string> subNames(const drill::DrillData& drill);
};

} // namespace popups::export_::exportpdf
