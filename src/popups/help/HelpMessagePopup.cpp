/*
 * Runs the sending of a support message as a chain of asynchronous steps: submit raises the wait
 * mask, the next frame starts reading the log if asked for, then the attachment, then one request
 * carries both. The parts gather in _files, and each way to an outcome ends in submitComplete,
 * which empties that list, swaps the form for the result panel and lowers the mask. Closing the
 * popup midway is allowed: callbacks hold it weakly and check _disposed before touching it.
 */
#include "popups/help/HelpMessagePopup.h"

#include "api/API.h"
#include "api/APIFormType.h"
#include "common/ui/Shell.h"
#include "managers/PopupManager.h"
#include "platform/SystemInfo.h"
#include "platform/Trace.h"
#include "popups/help/AttachFile.h"
#include "popups/help/HelpMessageForm.h"
#include "popups/help/HelpMessageInformation.h"
#include "popups/help/HelpStyle.h"
#include "store/Store.h"
#include "utils/LogFile.h"

namespace popups::help {

std::shared_ptr<HelpMessagePopup> HelpMessagePopup::create() {
    std::shared_ptr<HelpMessagePopup> popup(new HelpMessagePopup());
    popup->init();
    return popup;
}

platform::Json HelpMessagePopup::getUserAccount() {
    // The nullptr becomes a JSON null, which init screens out with is_object.
    if (!api::API::get_loggedIn() || api::API::get_offline()) return nullptr;
    return store::Store::get_instance()->get("profile.cache.userAccount");
}

std::string HelpMessagePopup::currentAccountLog(const std::string& log) {
    const std::string mark = api::API::SIGN_OUT_LOG_LINE;
    // With no matching line this stays 0 and the whole log is returned. With the mark standing for
    // M, "A\nM\nB" matches at 2, end is 3, from becomes 4 and "B" is left.
    std::size_t from = 0;
    for (auto at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
        // Only a whole line counts: a reply quoting the text does not cut the log.
        const bool lineStart = at == 0 || log[at - 1] == '\n';
        const auto end = at + mark.size();
        const bool lineEnd = end == log.size() || log[end] == '\n';
        // Later matches overwrite earlier ones, so the last sign-out wins. A mark that ends the
        // log without a line feed gives from == size, for which substr returns an empty text.
        if (lineStart && lineEnd) from = end == log.size() ? end : end + 1;
    }
    return log.substr(from);
}

void HelpMessagePopup::init() {
    _files.clear();
    Options options;
    options.showFooter = false;
    options.whiteHeader = true;
    Popup::init(unsigned(HelpStyle::MESSAGE_POPUP_WIDTH), unsigned(HelpStyle::MESSAGE_POPUP_HEIGHT), std::move(options));
    const auto account = getUserAccount();
    _form = HelpMessageForm::create(account);
    // The record may be null or lack any of these parts; _loginEmail then stays unset and sendForm
    // leaves out "Username".
    if (account.is_object() && account.contains("UserInfo") && account["UserInfo"].is_object()) {
        const auto& email = account["UserInfo"].value("email", platform::Json());
        if (email.is_string()) _loginEmail = email.get<std::string>();
    }
    get_contentBox()->set_horizontalAlignment("left");
    get_contentBox()->set_verticalAlignment("top");
    get_contentBox()->set_content(_form);
    addEventListeners();
}

void HelpMessagePopup::addEventListeners() {
    // These two stay attached while the result panel is shown, so a form brought back after a
    // failure works without adding them again.
    _form->addEventListener(HelpMessageForm::CANCEL, platform::listener(this, &HelpMessagePopup::cancelHandler));
    _form->addEventListener(HelpMessageForm::SUBMIT, platform::listener(this, &HelpMessagePopup::submitHandler));
}

void HelpMessagePopup::removeEventListeners() {
    _form->removeEventListener(HelpMessageForm::CANCEL, platform::listener(this, &HelpMessagePopup::cancelHandler));
    _form->removeEventListener(HelpMessageForm::SUBMIT, platform::listener(this, &HelpMessagePopup::submitHandler));
    // There is no panel before the first outcome, nor after OK on a failure.
    if (_info) _info->removeEventListener(HelpMessageInformation::OK, platform::listener(this, &HelpMessagePopup::infoOkHandler));
}

void HelpMessagePopup::cancelHandler() {
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
}

void HelpMessagePopup::infoOkHandler() {
    if (_sent) {
        managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
        return;
    }
    // After a failure the coach gets the form back as it was, to try again.
    _info->removeEventListener(HelpMessageInformation::OK, platform::listener(this, &HelpMessagePopup::infoOkHandler));
    _info->dispose();
    // Cleared so that removeEventListeners and dispose do not handle the dropped panel again; the
    // next outcome creates a new one.
    _info = nullptr;
    get_contentBox()->set_content(_form);
}

void HelpMessagePopup::submitHandler() {
    // The mask goes up first and the reading waits for the next frame event. _masked records that
    // this popup owes the matching noAsyncMask.
    common::ui::Shell::asyncMask();
    _masked = true;
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &HelpMessagePopup::enterFrameHandler));
}

void HelpMessagePopup::enterFrameHandler() {
    // One shot: left attached, it would start another send on the following frame.
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &HelpMessagePopup::enterFrameHandler));
    if (!_form->get_logs()) return loadFile();
    const auto path = utils::LogFile::truncate(LOG_FILE);
    if (!path) {
        // The message goes without the log.
        platform::trace("Load file error: Log file is not available");
        return loadFile();
    }
    // A weak pointer keeps a pending read from holding a closed popup alive; _disposed covers a
    // popup that is closed but still referenced elsewhere.
    std::weak_ptr<HelpMessagePopup> self = sharedAs<HelpMessagePopup>();
    api::APIFileUpload::readFile(
        "logs", *path,
        [self](std::shared_ptr<api::APIFileUpload> upload) {
            if (auto popup = self.lock(); popup && !popup->_disposed) popup->loadLogFileHandler(upload);
        },
        [self](const std::string& error) {
            auto popup = self.lock();
            if (!popup || popup->_disposed) return;
            platform::trace("Load file error: " + error + "; the message goes without the log");
            popup->loadFile();
        },
        LOG_READ_LIMIT);
}

void HelpMessagePopup::loadLogFileHandler(const std::shared_ptr<api::APIFileUpload>& upload) {
    // Cut before it joins _files, so requests logged before the last sign-out are not sent.
    upload->content = currentAccountLog(upload->content);
    _files.push_back(upload);
    loadFile();
}

void HelpMessagePopup::loadFile() {
    const auto file = _form->get_file();
    if (!file) return sendForm();
    std::weak_ptr<HelpMessagePopup> self = sharedAs<HelpMessagePopup>();
    // Unlike the log, a chosen attachment that cannot be read stops the sending: the error handler
    // reports failure and no request is made.
    api::APIFileUpload::readFile(
        "attachment", file->path(),
        [self](std::shared_ptr<api::APIFileUpload> upload) {
            if (auto popup = self.lock(); popup && !popup->_disposed) popup->loadFileHandler(upload);
        },
        [self](const std::string& error) {
            if (auto popup = self.lock(); popup && !popup->_disposed) popup->loadFileErrorHandler(error);
        },
        AttachFile::SIZE_LIMIT);
}

void HelpMessagePopup::loadFileHandler(const std::shared_ptr<api::APIFileUpload>& upload) {
    _files.push_back(upload);
    sendForm();
}

void HelpMessagePopup::sendForm() {
    platform::Json payload = platform::Json::object();
    if (_loginEmail) payload["Username"] = *_loginEmail;
    payload["OsVersion"] = platform::SystemInfo::osVersionText();
    payload["Name"] = _form->get_fullName();
    payload["MessageBody"] = _form->get_message();
    payload["FromEmailAddress"] = _form->get_email();
    std::weak_ptr<HelpMessagePopup> self = sharedAs<HelpMessagePopup>();
    // By now _files holds the log, the attachment, both in that order, or nothing. The fields
    // travel as one JSON object under "data".
    api::API::help.sendSupportEmail
        .post(std::nullopt, platform::Json{{"data", payload}}, api::APIFormType::MULTIPART_FORMDATA, api::FileParts(_files))
        ->success([self](const platform::Json& reply) {
            if (auto popup = self.lock(); popup && !popup->_disposed) popup->submitSuccessHandler(reply);
        })
        ->error([self](const platform::Json& result) {
            if (auto popup = self.lock(); popup && !popup->_disposed) popup->submitErrorHandler(result);
        });
}

void HelpMessagePopup::loadFileErrorHandler(const std::string& error) {
    platform::trace("Load file error: " + error);
    submitComplete(false);
}

void HelpMessagePopup::submitSuccessHandler(const platform::Json& reply) {
    // A reply that is not an object, or has no "Success", yields null and ends as a failure.
    const platform::Json success = reply.is_object() ? reply.value("Success", platform::Json()) : platform::Json();
    if (success != true)
        platform::trace("Submit error, notifications: " +
                        platform::writeJson(reply.is_object() ? reply.value("Notifications", platform::Json()) : platform::Json()));
    // Accepts true or a non-zero number: 1 counts as sent, while 0, null or the text "true" do
    // not.
    const bool ok = (success.is_boolean() && success.get<bool>()) || (success.is_number() && success.get<double>() != 0);
    submitComplete(ok);
}

void HelpMessagePopup::submitErrorHandler(const platform::Json& result) {
    platform::trace("Submit error: " + api::API::getErrorMessages(result, false));
    submitComplete(false);
}

void HelpMessagePopup::submitComplete(bool success) {
    // Emptied after a failure too, since a retry reads the files afresh and would otherwise send
    // them twice.
    for (const auto& file : _files) file->dispose();
    _files.clear();
    _sent = success;
    // After a failure the form must stay undisposed, because infoOkHandler puts it back. After a
    // success dispose() calls the form's dispose once more, so that method has to bear a second
    // call.
    if (success) _form->dispose();
    _info = HelpMessageInformation::create(success);
    _info->addEventListener(HelpMessageInformation::OK, platform::listener(this, &HelpMessagePopup::infoOkHandler));
    get_contentBox()->set_content(_info);
    hideMask();
}

void HelpMessagePopup::hideMask() {
    // The flag keeps raising and lowering paired: closing the popup after an outcome does not
    // lower the mask a second time.
    if (!_masked) return;
    _masked = false;
    common::ui::Shell::noAsyncMask();
}

void HelpMessagePopup::dispose() {
    if (_disposed) return;
    // Set before the teardown, so a repeated call returns at once and late callbacks do nothing.
    _disposed = true;
    Popup::dispose();
    // Matters when the popup closes between submitting and the next frame; otherwise the handler
    // is already gone.
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &HelpMessagePopup::enterFrameHandler));
    removeEventListeners();
    for (const auto& file : _files) file->dispose();
    _files.clear();
    hideMask();
    _form->dispose();
    if (_info) _info->dispose();
}

} // namespace popups::help
