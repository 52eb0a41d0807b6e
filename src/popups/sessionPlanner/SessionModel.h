#pragma once

#include "drill/DrillData.h"

#include <memory>
#include <string>
#include <vector>

namespace popups::sessionPlanner {

// One drill of a session: the drill file's path and the drill read with the session.
struct DrillVOModel {
    std::string path;
    std::shared_ptr<drill::DrillData> drillData;
};

// A training session: its name and its drills in order. The planner and the saved-sessions tab fill the shared
// model from a session file.
class SessionModel {
public:
    static std::shared_ptr<SessionModel> get_instance();

    std::string name;
    std::vector<std::shared_ptr<DrillVOModel>> drillVOModels;
};

} // namespace popups::sessionPlanner
