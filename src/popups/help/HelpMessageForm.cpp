#include "platform/MouseEvent.h"
#include "popups/help/HelpMessageForm.h"

#include "common/ui/Box.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "language/LanguageManager.h"
#include "platform/TextField.h"
#include "popups/Popup.h"
#include "popups/help/HelpStyle.h"
#include "popups/help/HelpText.h"
#include "utils/TextUtil.h"
#include "documents/Validation.h"

namespace popups::help {

using common::ui::Spacer;
using common::ui::components::RoundedButton;
using common::ui::components::form::RoundedTextInput;
using language::LanguageManager;

namespace {

std::string textAt(const platform::Json& record, const char* key) {
    if (!record.is_object()) return {};
    const auto it = record.find(key);
    return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::shared_ptr<common::ui::Label> fieldLabel(const std::string& text) {
    auto label = common::ui::Label::create(text, HelpStyle::messageLabel(), {}, HelpStyle::MESSAGE_LABEL_HEIGHT);
    label->textField->setWidth(utils::TextUtil::calculateWidth(*label->textField) + 4);
    return label;
}

std::shared_ptr<RoundedTextInput> input(double height) {
    return RoundedTextInput::create(HelpStyle::MESSAGE_INPUT_WIDTH, height, "left");
}

// The inputs with the line saying what the logs hold need more than 428 pixels: the upper part takes all the
// popup's content height above the rule and the button row.
constexpr double UPPER_HEIGHT = HelpStyle::MESSAGE_POPUP_HEIGHT - Popup::HEADER_HEIGHT - 1 - HelpStyle::MESSAGE_FOTTER_HEIGHT;

std::size_t characters(const std::string& text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

void setText(RoundedTextInput& field, const std::string& text) { field.set_value(text); }

} // namespace

std::shared_ptr<HelpMessageForm> HelpMessageForm::create(const platform::Json& account) {
    std::shared_ptr<HelpMessageForm> form(new HelpMessageForm());
    form->init(account);
    return form;
}

void HelpMessageForm::init(const platform::Json& account) {
    _fullNameInput = input(RoundedTextInput::DEFAULT_HEIGHT);
    _emailInput = input(RoundedTextInput::DEFAULT_HEIGHT);
    _messageInput = input(HelpStyle::MESSAGE_INPUT_HEIGHT);
    _messageInput->set_multiline(true);
    _messageInput->textField()->setWordWrap(true);
    _messageInput->textField()->setHeight(HelpStyle::MESSAGE_INPUT_HEIGHT - 10);
    _messageInput->textField()->setY(5);
    _messageInput->hintTextInput()->setY(5);
    _attachFile = AttachFile::create(HelpStyle::MESSAGE_INPUT_WIDTH, HelpStyle::MESSAGE_INPUT_HEIGHT);
    _logsCheckbox = common::ui::components::CheckBox::create(
        LanguageManager::t("Help us help you faster! Include app logs with your message.", "10208"), 0, 16, false);
    _cancelButton = RoundedButton::create(LanguageManager::t("Cancel", "73"), HelpStyle::MESSAGE_BUTTON_WIDTH,
                                          HelpStyle::HEADER_HEIGHT, RoundedButton::GREY_OUTLINE,
                                          HelpStyle::helpWhiteButton());
    _sendButton = RoundedButton::create(LanguageManager::t("Send", "10193"), HelpStyle::MESSAGE_BUTTON_WIDTH,
                                        HelpStyle::HEADER_HEIGHT, RoundedButton::PRIMARY, HelpStyle::helpButton());

    const std::string fullName = LanguageManager::t("Full Name", "10194");
    const std::string email = LanguageManager::t("Email", "10195");
    _fullNameInput->set_placeholder(fullName);
    _emailInput->set_placeholder(email);
    _messageInput->set_placeholder(LanguageManager::t(
        "Describe your issue and steps taken\nAttach files or screenshots for quicker resolution", "10196"));

    if (account.is_object() && account.contains("UserInfo") && account["UserInfo"].is_object()) {
        const auto& info = account["UserInfo"];
        setText(*_fullNameInput, trimmed(textAt(info, "firstName") + " " + textAt(info, "lastName")));
        setText(*_emailInput, textAt(info, "email"));
    }

    auto title = common::ui::Label::create(LanguageManager::t("Need more help?", "10190"), HelpStyle::messageHeader(), {},
                                           HelpStyle::MESSAGE_HEADER_HEIGHT);
    title->textField->setWidth(utils::TextUtil::calculateWidth(*title->textField) + 4);
    auto logsNote = common::ui::Label::create(LOGS_NOTE, HelpStyle::messageLabel(), HelpStyle::MESSAGE_INPUT_WIDTH, 14);
    const common::ui::Ordered::Items inner{
        title, Spacer::create(1, 8),
        fieldLabel(fullName), Spacer::create(1, 4), _fullNameInput, Spacer::create(1, 10),
        fieldLabel(email), Spacer::create(1, 4), _emailInput, Spacer::create(1, 10),
        fieldLabel(LanguageManager::t("Message", "10197")), Spacer::create(1, 4), _messageInput, Spacer::create(1, 10),
        fieldLabel(LanguageManager::t("Attach a file", "10198")), Spacer::create(1, 4), _attachFile,
        Spacer::create(1, 8), _logsCheckbox, logsNote};
    const common::ui::Ordered::Items buttons{_cancelButton, _sendButton};
    const common::ui::Ordered::Items items{
        common::ui::Box::create(common::ui::Col::create(&inner), HelpStyle::MESSAGE_POPUP_WIDTH, UPPER_HEIGHT, 0, 1, 0,
                                0, "center", "middle"),
        Spacer::create(HelpStyle::MESSAGE_POPUP_WIDTH, 1, HelpStyle::COLOR_GRAY),
        // 30 pixels on the left and right of the buttons only: the row is no taller than its 64 pixels.
        common::ui::Box::create(common::ui::Row::create(&buttons, HelpStyle::MESSAGE_POPUP_WIDTH - 60,
                                                        HelpStyle::MESSAGE_FOTTER_HEIGHT, 0, 1, 0, "spaceBetween", "center"),
                                HelpStyle::MESSAGE_POPUP_WIDTH, HelpStyle::MESSAGE_FOTTER_HEIGHT, 0, 1, 0, 0, "center",
                                "middle")};
    Col::init(&items, {}, {}, 0, 1, 0, {}, {}, 0);
    addEventListeners();
}

std::string HelpMessageForm::get_fullName() const { return _fullNameInput->textField()->text(); }
std::string HelpMessageForm::get_email() const { return _emailInput->textField()->text(); }
std::string HelpMessageForm::get_message() const { return _messageInput->textField()->text(); }
std::shared_ptr<platform::FileDialog> HelpMessageForm::get_file() const { return _attachFile->selectedFile; }
bool HelpMessageForm::get_logs() const { return _logsCheckbox->get_value() == true; }

void HelpMessageForm::addEventListeners() {
    if (_listening) return;
    _listening = true;
    _cancelButton->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMessageForm::cancelButtonHandler));
    _sendButton->addEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMessageForm::sendButtonHandler));
    _emailInput->addEventListener(platform::Event::CHANGE, platform::listener(this, &HelpMessageForm::changeEmailHandler));
    _messageInput->addEventListener(platform::Event::CHANGE, platform::listener(this, &HelpMessageForm::changeMessageHandler));
    _attachFile->addEventListener(platform::Event::CHANGE, platform::listener(this, &HelpMessageForm::changeAttachFileHandler));
}

void HelpMessageForm::removeEventListeners() {
    _listening = false;
    _cancelButton->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMessageForm::cancelButtonHandler));
    _sendButton->removeEventListener(platform::MouseEvent::CLICK, platform::listener(this, &HelpMessageForm::sendButtonHandler));
    _emailInput->removeEventListener(platform::Event::CHANGE, platform::listener(this, &HelpMessageForm::changeEmailHandler));
    _messageInput->removeEventListener(platform::Event::CHANGE, platform::listener(this, &HelpMessageForm::changeMessageHandler));
    _attachFile->removeEventListener(platform::Event::CHANGE, platform::listener(this, &HelpMessageForm::changeAttachFileHandler));
}

void HelpMessageForm::cancelButtonHandler() { dispatchEvent(platform::Event(CANCEL)); }

void HelpMessageForm::sendButtonHandler() {
    for (const auto& field : {_fullNameInput, _emailInput, _messageInput}) setText(*field, trimmed(field->textField()->text()));
    _emailInput->set_wrong(!utils::Validation::validateEmail(get_email()));
    _messageInput->set_wrong(characters(get_message()) < MESSAGE_MIN);
    _attachFile->check();
    updateSendButton();
    if (!_sendButton->get_disabled()) dispatchEvent(platform::Event(SUBMIT));
}

void HelpMessageForm::changeEmailHandler() {
    _emailInput->set_wrong(false);
    updateSendButton();
}

void HelpMessageForm::changeMessageHandler() {
    _messageInput->set_wrong(false);
    updateSendButton();
}

void HelpMessageForm::changeAttachFileHandler() { updateSendButton(); }

void HelpMessageForm::updateSendButton() {
    _sendButton->set_disabled(_emailInput->get_wrong() || _messageInput->get_wrong() || _attachFile->wrong);
}

void HelpMessageForm::dispose() {
    removeEventListeners();
    _attachFile->dispose();
    removeAllItems();
}

} // namespace popups::help
