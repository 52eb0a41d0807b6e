#pragma once

#include "api/APIRequest2.h"
#include "common/ui/Form.h"
#include "popups/Popup.h"
#include "popups/PopupEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace popups::account {

// The frame every account dialog shares: 500 wide with a close box, a footer of the dialog's buttons and one form
// as its content. A footer press reaches onPopupDialogAction; "next" is dropped while the dialog's request runs.
// A dialog leaves by closing itself (never "the top one", which may be an alert by then) and then shows the next.
// Request handlers hold the dialog weakly and do no display work once it has left the screen.
class AccountPopup : public Popup {
    PLATFORM_CLASS(AccountPopup)

    static constexpr unsigned WIDTH = 500;
    static constexpr unsigned HEIGHT = 500;
    static constexpr const char* CANCEL_ACTION = "custom_cancel";
    static constexpr const char* NEXT_ACTION = "next";
    static constexpr const char* CLOSE_ACTION = "custom_close";
    static constexpr const char* DONE_ACTION = "custom_next";

    const std::shared_ptr<common::ui::Form>& get_form() const { return _form; }
    // Shown and not yet disposed.
    bool isOpen() const { return !_disposed; }
    bool requestRunning() const { return _requestRunning; }
    void dispose() override;

    // The footer buttons the dialogs use, captions translated.
    static PopupButtonDescriptor cancelButton();
    static PopupButtonDescriptor nextButton();
    static PopupButtonDescriptor closeButton(const std::string& action = CLOSE_ACTION);
    static PopupButtonDescriptor doneButton(const std::string& action);

protected:
    AccountPopup() = default;
    void init(unsigned height, const std::string& title, std::vector<PopupButtonDescriptor> buttons,
              const std::shared_ptr<common::ui::Form>& form);

    virtual void onPopupDialogAction(PopupEvent& event) = 0;
    // The field that gets the input focus when the dialog reaches the screen.
    void focusOnShow(const std::shared_ptr<platform::TextField>& field) { _firstFocus = field; }

    // Closes this dialog, then shows the next one (when there is one).
    void replaceWith(const std::shared_ptr<Popup>& next);
    // The screen registered with the factory under the id, in place of this dialog.
    void replaceWithScreen(const std::string& id);
    // Shows the wait mask and sends the request; each handler hides the mask and then, while this dialog is
    // still open, runs with it.
    // `always` runs on success whether or not the dialog is still open.
    template <class Self>
    void send(const std::function<std::shared_ptr<api::APIRequest2>()>& start,
              std::function<void(Self&, const platform::Json&)> onSuccess,
              std::function<void(Self&, const platform::Json&)> onError,
              std::function<void(const platform::Json&)> always = nullptr);

private:
    using Step = std::function<void(AccountPopup&, const platform::Json&)>;
    void sendRequest(const std::function<std::shared_ptr<api::APIRequest2>()>& start, Step onSuccess, Step onError,
                     std::function<void(const platform::Json&)> always);
    void actionHandler(PopupEvent& event);
    void shownHandler();

    std::shared_ptr<common::ui::Form> _form;
    std::weak_ptr<platform::TextField> _firstFocus;
    bool _requestRunning = false;
    bool _disposed = false;
};

template <class Self>
void AccountPopup::send(const std::function<std::shared_ptr<api::APIRequest2>()>& start,
                        std::function<void(Self&, const platform::Json&)> onSuccess,
                        std::function<void(Self&, const platform::Json&)> onError,
                        std::function<void(const platform::Json&)> always) {
    sendRequest(
        start, [onSuccess](AccountPopup& p, const platform::Json& r) { onSuccess(static_cast<Self&>(p), r); },
        [onError](AccountPopup& p, const platform::Json& r) { onError(static_cast<Self&>(p), r); }, std::move(always));
}

// What the account dialogs share besides the frame.
namespace texts {
// A text through the catalogue; no key shows it as written in every language.
std::string t(const std::string& english, const std::optional<std::string>& key = std::nullopt);
// Without the white space (codes 9 to 13 and 32) at either end; passwords are never trimmed.
std::string trimmed(const std::string& text);
// The form value as text; anything but a text gives an empty one.
std::string text(const platform::Json& value);
// The message box over the open dialogs.
void alert(const std::string& title, const std::string& message);
// The text of a failed request: its model-state messages, or the unknown-error line when there is no reply.
std::string requestErrorText(const platform::Json& result);
bool successIsTrue(const platform::Json& reply);
bool successIsFalse(const platform::Json& reply);
} // namespace texts

} // namespace popups::account
