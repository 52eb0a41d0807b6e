/*
 * Creates the wait dialog and starts the PDF request in the same call, so the popup is already
 * working when the caller receives it.
 */
#include "popups/sessionPlanner/CreatePDFPopup.h"

#include "popups/sessionPlanner/SessionPDFCreator.h"

namespace popups::sessionPlanner {

std::shared_ptr<CreatePDFPopup> CreatePDFPopup::create(const std::string& title, const std::string& message,
                                                       std::shared_ptr<SessionModel> model,
                                                       std::int64_t transferLimitMs) {
    auto popup = std::shared_ptr<CreatePDFPopup>(new CreatePDFPopup());
    popup->init(title, message);
    // Comes after init so that the dialog is set up before the request runs.
    popup->start(SessionPDFCreator::create(std::move(model), transferLimitMs));
    return popup;
}

} // namespace popups::sessionPlanner
