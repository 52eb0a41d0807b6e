/*
 * Shows a wait dialog over a CreatePDF request and routes the outcome. init() builds the view and
 * listens for footer actions, and start() then attaches the handlers for completion and I/O error.
 * Either outcome closes the dialog before the next one is shown. Leaving the stage detaches the
 * request's handlers, and dispose() cancels the request.
 */
#include "popups/PDFWaitPopup.h"

#include "api/API.h"
#include "common/ui/Box.h"
#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"
#include "managers/ScreenFactory.h"
#include "platform/IoErrorEvent.h"
#include "platform/Listener.h"
#include "popups/SaveBytesDialog.h"
#include "popups/alerts/StopAlert.h"
#include "utils/StringUtil.h"
#include "utils/Trace.h"
#include "utils/UUID.h"


namespace popups {

using language::LanguageManager;
using platform::listener;

namespace {

utils::PositionRecord at(const char* method) { return utils::here("PDFWaitPopup", method); }

void showStop(const std::string& message) {
    managers::PopupManager::get_instance()->showPopup(alerts::StopAlert::create(LanguageManager::t("Creating PDF"), message));
}

} // namespace

// Made on the first call and then shared by the dialogs of this class for the whole run, so the
// button and the comparison in onPopupDialogAction() see the same text.
const std::string& PDFWaitPopup::cancelAction() {
    static const std::string id = utils::UUID::uuid() + ": cancel";
    return id;
}

void PDFWaitPopup::init(const std::string& title, const std::string& message) {
    Options options;
    options.closable = true;
    options.showFooter = true;
    options.title = title;
    options.footers = std::vector<PopupButtonDescriptor>{
        {.title = LanguageManager::t("Cancel", "73"), .action = cancelAction()}};
    // Must come before the content is filled: the base init() creates the content box that
    // get_contentBox() returns below.
    Popup::init(WIDTH, HEIGHT, std::move(options));
    auto label = common::ui::Label::create(message, constants::Typography::getLightAlertMessage(), WIDTH, 40);
    const common::ui::Ordered::Items items{label};
    auto column = common::ui::Col::create(&items, WIDTH, 40);
    auto box = common::ui::Box::create(column, WIDTH, 300, 0, 0, 0, 0, "center", "middle");
    get_contentBox()->set_content(box);
    addEventListener(PopupEvent::ACTION, listener(this, &PDFWaitPopup::onPopupDialogAction));
}

// Takes shared ownership of the request; creator must not be null, as it is used at once.
void PDFWaitPopup::start(std::shared_ptr<utils::CreatePDF> creator) {
    _pdfCreator = std::move(creator);
    _pdfCreator->addEventListener("complete", listener(this, &PDFWaitPopup::completeHandler));
    _pdfCreator->addEventListener(platform::IoErrorEvent::IO_ERROR, listener(this, &PDFWaitPopup::ioErrorHandler));
    // Registered here and not in init(), so onRemovedFromStage() can count on _pdfCreator being
    // set.
    addEventListener(platform::Event::REMOVED_FROM_STAGE, listener(this, &PDFWaitPopup::onRemovedFromStage));
}

void PDFWaitPopup::onPopupDialogAction(PopupEvent& event) {
    utils::trace(at("onPopupDialogAction"), "onPopupActionAction(): " + event.action);
    // The base class closes by itself on the plain actions "cancel" and "close". This id has a
    // unique prefix and matches neither, so the dialog has to close itself.
    if (event.action == cancelAction()) closeSelf();
}

void PDFWaitPopup::closeSelf() {
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

void PDFWaitPopup::completeHandler(platform::Event& event) {
    // Closing may drop the last outside reference to the dialog, so this one and the one to the
    // request below keep both alive until the handler ends.
    const auto self = shared_from_this();
    const auto client = _pdfCreator;
    utils::trace(at("completeHandler"), "completeHandler: " + event.toString() +
                                            ", pdf size: " + std::to_string(client->pdfByteArray.length()));
    closeSelf();
    Popup::showNativeFileDialogAsyncMask();
    // The save gets its own copy of the bytes, so the callback needs no hold on the request; a
    // weak pointer lets it end earlier.
    const std::weak_ptr<utils::CreatePDF> weak = client;
    offerBytesToSave(std::string(client->pdfByteArray.view()), DEFAULT_FILE_NAME,
                     [weak](const std::optional<SaveFailure>& failure) {
                         // The request's bytes are released whether the save succeeded or failed.
                         if (const auto owner = weak.lock()) owner->pdfByteArray.clear();
                         if (failure)
                             showStop(saveFailureMessage(LanguageManager::t("The PDF could not be saved."), *failure));
                     });
}

void PDFWaitPopup::ioErrorHandler(platform::Event& event) {
    const auto self = shared_from_this();
    const auto& error = platform::detail::castEvent<platform::IoErrorEvent>(event);
    utils::trace(at("ioErrorHandler"), "ioErrorHandler: " + error.text);
    closeSelf();
    const bool noAccount = error.text == utils::CreatePDF::NO_ACCOUNT;
    // The error's text serves as the code here. The login alert needs both the missing account and
    // a signed-out or offline state; the same error while signed in and online gets the general
    // message below.
    if (noAccount && (!api::API::get_loggedIn() || api::API::get_offline())) {
        const auto alert = managers::ScreenFactory::make(managers::ScreenFactory::EXPORT_PDF_NOT_ONLINE_ALERT);
        if (const auto popup = std::dynamic_pointer_cast<Popup>(alert))
            managers::PopupManager::get_instance()->showPopup(popup);
        return;
    }
    showStop(LanguageManager::t("The PDF could not be made."));
}

void PDFWaitPopup::onRemovedFromStage(platform::Event& event) {
    // Ignores a removal whose target is some other object; the handlers must stay until this
    // dialog itself goes.
    if (event.target() != this) return;
    // Removal works by id: listener() is called again with the same object and method to get the
    // id under which the handler was added.
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        listener(this, &PDFWaitPopup::onRemovedFromStage).id());
    _pdfCreator->removeEventListener("complete", listener(this, &PDFWaitPopup::completeHandler).id());
    _pdfCreator->removeEventListener(platform::IoErrorEvent::IO_ERROR,
                                     listener(this, &PDFWaitPopup::ioErrorHandler).id());
}

// Cancels the request on the way out, whichever way the dialog was closed. The pointer is null for
// a dialog that was never started, and the base part is torn down last.
void PDFWaitPopup::dispose() {
    removeEventListener(PopupEvent::ACTION, listener(this, &PDFWaitPopup::onPopupDialogAction).id());
    // Nothing more is posted or heard once the dialog is gone.
    if (_pdfCreator) _pdfCreator->cancel();
    Popup::dispose();
}

} // namespace popups
