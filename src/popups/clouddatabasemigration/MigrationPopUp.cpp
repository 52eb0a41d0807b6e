/*
 * Shows the progress of a journal conversion in a popup and ends the popup with it. init() builds
 * the label, registers the frame handler and then starts a MigrationRun on its own thread. That
 * thread hands over flags and texts, which frameHandler() polls on the frame event. The popup owns
 * the run, so destroying the popup waits for the thread.
 */
#include "popups/clouddatabasemigration/MigrationPopUp.h"

#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "popups/alerts/Alert.h"
#include "popups/clouddatabasemigration/Migration.h"

#include <stdexcept>

namespace popups::clouddatabasemigration {

std::shared_ptr<MigrationPopUp> MigrationPopUp::create(const std::string& title, const std::string& message) {
    std::shared_ptr<MigrationPopUp> popup(new MigrationPopUp());
    popup->init(title, message);
    return popup;
}

void MigrationPopUp::init(const std::string& title, const std::string& message) {
    Options options;
    options.closable = false;
    options.showFooter = false;
    options.title = title;
    Popup::init(WIDTH, HEIGHT, std::move(options));
    _messageLabel = common::ui::Label::create(message, constants::Typography::getAlertMessage(), double(WIDTH),
                                              LABEL_HEIGHT);
    if (!get_contentBox()) throw std::runtime_error("Context box not created");
    const common::ui::Ordered::Items items{_messageLabel};
    get_contentBox()->set_content(common::ui::Col::create(&items, double(WIDTH), COLUMN_HEIGHT));
    _messageLabel->set_caption(language::LanguageManager::t("Check if Update is required", "20017"));
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &MigrationPopUp::frameHandler));
    _run = std::make_unique<MigrationRun>();
    _run->start();
}

void MigrationPopUp::frameHandler() {
    // Holds the popup, and with it _run, for the whole call: the alert texts are still read after
    // closePopup() may have dropped the last other reference.
    const auto self = std::static_pointer_cast<MigrationPopUp>(shared_from_this());
    auto* popups = managers::PopupManager::get_instance();
    // Cancelled is tested before finished, because a cancelled run ends up finished as well and
    // would then close without its alert.
    if (Migration::isShuttingDown()) {
        stopFollowing();
    } else if (_run->isCancelled()) {
        // The run has put back what it set aside; the user learns which journal failed and the program goes on.
        stopFollowing();
        popups->closePopup(self);
        alerts::Alert::show(_run->alertTitle(), _run->alertMessage());
        return;
    } else if (_run->isFinished()) {
        stopFollowing();
        popups->closePopup(self);
        return;
    }
    if (const auto message = _run->takeMessage()) _messageLabel->set_caption(*message);
}

void MigrationPopUp::stopFollowing() {
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &MigrationPopUp::frameHandler));
}

// Detaches the frame handler only; the thread is joined later, when _run is destroyed with the
// popup.
void MigrationPopUp::dispose() {
    stopFollowing();
    Popup::dispose();
}

} // namespace popups::clouddatabasemigration
