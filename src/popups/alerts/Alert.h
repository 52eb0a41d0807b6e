#pragma once

#include "popups/Popup.h"
#include "popups/PopupEvent.h"

#include <functional>
#include <optional>
#include <string>

namespace popups::alerts {

// A message box: a title, a plain-text message and one button. The button, Return or Escape closes the box and then
// runs the callback; the close box only closes.
class Alert : public Popup {
    PLATFORM_CLASS(Alert)

    static constexpr const char* CLOSE_ACTION = "custom_close";
    static constexpr unsigned WIDTH = 600;
    static constexpr unsigned HEIGHT = 200;
    static constexpr double MESSAGE_HEIGHT = 160;

    using Callback = std::function<void()>;

    static std::shared_ptr<Alert> create(const std::string& title, const std::string& message,
                                         Callback callback = nullptr,
                                         const std::optional<std::string>& buttonTitle = std::nullopt,
                                         std::optional<int> buttonWidth = std::nullopt);
    // Creates the box and puts it on top of the dialog stack.
    static std::shared_ptr<Alert> show(const std::string& title, const std::string& message,
                                       Callback callback = nullptr,
                                       const std::optional<std::string>& buttonTitle = std::nullopt,
                                       std::optional<int> buttonWidth = std::nullopt);

    const std::string& get_closeAction() const { return _closeAction; }
    void dispose() override;

protected:
    Alert() = default;
    void init(const std::string& title, const std::string& message, Callback callback,
              const std::optional<std::string>& buttonTitle, std::optional<int> buttonWidth);
    void onPopupDialogAction(PopupEvent& event);

private:
    std::string _closeAction = CLOSE_ACTION;
    Callback _callback;
};

} // namespace popups::alerts
