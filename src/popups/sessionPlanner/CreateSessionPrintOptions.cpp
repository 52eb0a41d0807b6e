/*
 * Builds the print panel by handing the texts, the button colours and two action ids to the build
 * method inherited from SessionSidePanel, and keeps the button that method returns.
 */
#include "popups/sessionPlanner/CreateSessionPrintOptions.h"

#include "language/LanguageManager.h"
#include "utils/UUID.h"

namespace popups::sessionPlanner {

// The function-local static is made on the first call and returned by reference after that, so
// code comparing actions has to call this method to get the matching id.
const std::string& CreateSessionPrintOptions::cancelAction() {
    static const std::string id = utils::UUID::uuid() + ": cancel";
    return id;
}

const std::string& CreateSessionPrintOptions::printAction() {
    static const std::string id = utils::UUID::uuid() + ": print";
    return id;
}

std::shared_ptr<CreateSessionPrintOptions> CreateSessionPrintOptions::create(double width, double height,
                                                                             std::uint32_t background,
                                                                             std::shared_ptr<SessionModel> model) {
    // The constructor is protected, which std::make_shared cannot reach, hence the plain new.
    auto panel = std::shared_ptr<CreateSessionPrintOptions>(new CreateSessionPrintOptions());
    // The heading has no translation; the buttons do.
    const Look look{"Print Options", common::ui::components::RoundedButton::BLACK_ON_WHITE,
                    language::LanguageManager::t("Print", "30"), true};
    panel->printButton = panel->build(width, height, background, std::move(model), look, cancelAction(), printAction());
    return panel;
}

} // namespace popups::sessionPlanner
