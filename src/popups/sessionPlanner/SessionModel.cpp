#include "popups/sessionPlanner/SessionModel.h"

namespace popups::sessionPlanner {

std::shared_ptr<SessionModel> SessionModel::get_instance() {
    static const auto instance = std::make_shared<SessionModel>();
    return instance;
}

} // namespace popups::sessionPlanner
