/*
 * Lays out a heading over a row of two buttons and turns their clicks into popup actions
 * dispatched from the panel itself. A derived class calls build once, passing its look and the two
 * action ids. Leaving the stage leads to detach, which drops the listeners and sets detached_, the
 * flag that silences raise.
 */
#include "popups/sessionPlanner/SessionSidePanel.h"

#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/MouseEvent.h"
#include "popups/PopupEvent.h"
#include "popups/sessionPlanner/SessionModel.h"

namespace popups::sessionPlanner {

using common::ui::components::RoundedButton;

std::shared_ptr<RoundedButton> SessionSidePanel::build(double width, double height, std::uint32_t background,
                                                       std::shared_ptr<SessionModel> model, const Look& look,
                                                       const std::string& cancelAction,
                                                       const std::string& otherAction) {
    sessionModel = std::move(model);
    // The 40 taken off equals the left and right paddings of 20 each: a width of 300 gives a panel
    // and heading 260 wide. The same amount comes off when only the left padding is set.
    init(nullptr, width - 40, height, background, 1, 0, {}, {}, 0);
    panelWidth = width - 40;
    panelHeight = height;
    if (look.allPaddings) {
        set_paddingLeft(20);
        set_paddingTop(20);
        set_paddingRight(20);
        set_paddingBottom(20);
    } else {
        set_paddingLeft(20);
    }
    heading = common::ui::Label::create(look.heading, constants::Typography::getHeading(0xFFFFFF), panelWidth, 40);
    cancelButton = RoundedButton::create(language::LanguageManager::t("Cancel", "73"), 120, 30, look.cancelStyle);
    otherButton_ = RoundedButton::create(look.actionLabel, 120, 30);
    const Items buttons{cancelButton, common::ui::Spacer::create(30, 40), otherButton_};
    addItem(common::ui::Spacer::create(panelWidth, 20));
    addItem(heading);
    addItem(common::ui::Spacer::create(panelWidth, 20));
    addItem(common::ui::Row::create(&buttons));
    const std::weak_ptr<SessionSidePanel> weak = sharedAs<SessionSidePanel>();
    // Makes one click handler per action. The id is copied into the handler because build's
    // arguments are gone by the time of a click, and the weak pointer keeps the panel's own
    // buttons from holding it alive.
    const auto raiser = [weak](std::string action) {
        return [weak, action](platform::Event&) {
            if (const auto panel = weak.lock()) panel->raise(action);
        };
    };
    cancelListener_ = cancelButton->addEventListener(platform::MouseEvent::CLICK, raiser(cancelAction));
    otherListener_ = otherButton_->addEventListener(platform::MouseEvent::CLICK, raiser(otherAction));
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     platform::listener(this, &SessionSidePanel::onRemovedFromStage));
    // Returned so that a derived class can reach the second button, whose field is private.
    return otherButton_;
}

void SessionSidePanel::raise(const std::string& action) {
    if (detached_) return;
    PopupEvent event(PopupEvent::ACTION, action);
    dispatchEvent(event);
}

void SessionSidePanel::onRemovedFromStage(platform::Event& event) {
    // Reacts only to the panel's own removal; an event targeted at another object leaves the
    // listeners in place.
    if (event.target() != this) return;
    detach();
}

void SessionSidePanel::detach() {
    if (detached_) return;
    // Nothing sets this back, so a panel put on the stage again stays silent and a new one has to
    // be built.
    detached_ = true;
    // Builds the listener again from the same object and method to obtain the id used for removal,
    // so this pair must match the one registered in build.
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &SessionSidePanel::onRemovedFromStage).id());
    cancelButton->removeEventListener(platform::MouseEvent::CLICK, cancelListener_);
    otherButton_->removeEventListener(platform::MouseEvent::CLICK, otherListener_);
}

} // namespace popups::sessionPlanner
