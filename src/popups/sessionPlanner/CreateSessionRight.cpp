/*
 * Wraps the page previews in a coloured box and stands between them and the planner. A session
 * goes in through updateFromModel and only its layout comes back through saveToModel. In between,
 * the previews' "change" is raised again from this box while listening is on.
 */
#include "popups/sessionPlanner/CreateSessionRight.h"

#include "popups/sessionPlanner/SessionModel.h"

namespace popups::sessionPlanner {

std::shared_ptr<CreateSessionRight> CreateSessionRight::create(int width, int height) {
    std::shared_ptr<CreateSessionRight> column(new CreateSessionRight());
    column->init(nullptr, width, height, BACKGROUND, 1, 0, 0, {}, {});
    column->set_horizontalAlignment("left");
    column->set_verticalAlignment("top");
    column->rightPopup = RightPopup::create(static_cast<unsigned>(width), static_cast<unsigned>(height));
    column->set_content(column->rightPopup);
    column->rightPopup->setY(column->rightPopup->y() - 1);
    column->enableChangeEvents();
    return column;
}

void CreateSessionRight::enableChangeEvents() {
    // Without this guard a second call would register the handler again.
    if (listening_) return;
    listening_ = true;
    rightPopup->addEventListener("change", platform::listener(this, &CreateSessionRight::onChange));
}

void CreateSessionRight::disableChangeEvents() {
    listening_ = false;
    rightPopup->removeEventListener("change", platform::listener(this, &CreateSessionRight::onChange));
}

void CreateSessionRight::onChange(platform::Event&) {
    // A new event is raised from this column, so listeners here need not know the previews.
    platform::Event event("change");
    dispatchEvent(event);
}

void CreateSessionRight::updateFromModel(const std::shared_ptr<SessionModel>& model) {
    rightPopup->updateFromModel(model);
}

std::shared_ptr<SessionModel> CreateSessionRight::saveToModel(const std::shared_ptr<SessionModel>& model) {
    // The layout is written into the caller's own object, and a null model comes back as null.
    if (model) model->layout = rightPopup->get_activeTab();
    return model;
}

} // namespace popups::sessionPlanner
