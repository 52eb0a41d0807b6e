#pragma once

#include "common/ui/Col.h"
#include "common/ui/components/CheckBox.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "platform/Json.h"
#include "popups/help/AttachFile.h"

#include <memory>
#include <string>

namespace popups::help {

// The support message form: name, e-mail, message, attachment and the include-logs box, with Cancel and Send.
// Send trims the three texts, marks a wrong e-mail or a message under four characters and raises "submit" only
// while nothing is marked; Cancel raises "cancel".
class HelpMessageForm : public common::ui::Col {
    PLATFORM_CLASS(HelpMessageForm)

    static constexpr const char* SUBMIT = "submit";
    static constexpr const char* CANCEL = "cancel";
    static constexpr std::size_t MESSAGE_MIN = 4;
    // What ticking the box sends, in plain words under its caption.
    static constexpr const char* LOGS_NOTE =
        "Sends this account's web-service requests and replies, without passwords or tokens.";

    // account: the cached account record (null when none); prefills name and e-mail from its UserInfo.
    static std::shared_ptr<HelpMessageForm> create(const platform::Json& account);

    std::string get_fullName() const;
    std::string get_email() const;
    std::string get_message() const;
    std::shared_ptr<platform::FileDialog> get_file() const;
    bool get_logs() const;

    void addEventListeners();
    void removeEventListeners();
    void cancelButtonHandler();
    void sendButtonHandler();
    void changeEmailHandler();
    void changeMessageHandler();
    void changeAttachFileHandler();
    void updateSendButton();
    void dispose();

    std::shared_ptr<common::ui::components::form::RoundedTextInput> _fullNameInput;
    std::shared_ptr<common::ui::components::form::RoundedTextInput> _emailInput;
    std::shared_ptr<common::ui::components::form::RoundedTextInput> _messageInput;
    std::shared_ptr<AttachFile> _attachFile;
    std::shared_ptr<common::ui::components::CheckBox> _logsCheckbox;
    std::shared_ptr<common::ui::components::RoundedButton> _cancelButton;
    std::shared_ptr<common::ui::components::RoundedButton> _sendButton;

protected:
    HelpMessageForm() = default;
    void init(const platform::Json& account);

private:
    bool _listening = false;
};

} // namespace popups::help
