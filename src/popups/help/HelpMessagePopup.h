#pragma once

#include "api/APIFileUpload.h"
#include "platform/Json.h"
#include "popups/Popup.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace popups::help {

class HelpMessageForm;
class HelpMessageInformation;

// The support message window: the form, then (behind the wait mask) the log of this account's requests when asked
// for, the attachment, and one multipart request; the result panel takes the form's place. After a failure OK
// brings the same form back with everything typed and chosen.
class HelpMessagePopup : public Popup {
    PLATFORM_CLASS(HelpMessagePopup)

    static constexpr const char* LOG_FILE = "api.log";
    // The log is cut back to 5 MB once it reaches 10 MB, so it never comes near this.
    static constexpr std::uintmax_t LOG_READ_LIMIT = 10 * 1048576;

    static std::shared_ptr<HelpMessagePopup> create();

    // The cached account, read only while signed in and online; null otherwise.
    static platform::Json getUserAccount();
    // What follows the last sign-out line of the log: the requests of the account signed in now.
    static std::string currentAccountLog(const std::string& log);

    void addEventListeners();
    void removeEventListeners();
    void cancelHandler();
    void infoOkHandler();
    void submitHandler();
    void enterFrameHandler();
    void loadLogFileHandler(const std::shared_ptr<api::APIFileUpload>& upload);
    void loadFileHandler(const std::shared_ptr<api::APIFileUpload>& upload);
    void loadFile();
    void sendForm();
    void loadFileErrorHandler(const std::string& error);
    void submitSuccessHandler(const platform::Json& reply);
    void submitErrorHandler(const platform::Json& result);
    void submitComplete(bool success);
    void dispose() override;

    const std::shared_ptr<HelpMessageForm>& get_form() const { return _form; }
    const std::shared_ptr<HelpMessageInformation>& get_info() const { return _info; }

    std::shared_ptr<HelpMessageForm> _form;
    std::optional<std::string> _loginEmail;
    std::vector<std::shared_ptr<api::APIFileUploadBase>> _files;
    std::shared_ptr<HelpMessageInformation> _info;

protected:
    HelpMessagePopup() = default;
    void init();

private:
    void hideMask();
    bool _masked = false;
    bool _sent = false;
    bool _disposed = false;
};

} // namespace popups::help
