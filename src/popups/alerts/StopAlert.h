#pragma once

#include "popups/Popup.h"
#include "popups/PopupEvent.h"

#include <optional>
#include <string>
#include <vector>

namespace popups::alerts {

// The warning box: a stop sign above an HTML message. A template whose hooks, asked while it is built, give the
// size, the footer buttons, the contents and the actions that Return and Escape press; subclasses override them.
// Data put into a message (names of files, folders, sessions) must be escaped by the subclass.
class StopAlert : public Popup {
    PLATFORM_CLASS(StopAlert)

    static constexpr double CONTENT_WIDTH = 500;
    static constexpr double CONTENT_HEIGHT = 300;
    static constexpr double SIGN_BOX_HEIGHT = 200;
    static constexpr double MESSAGE_HEIGHT = 40;
    static constexpr double SIGN_SCALE = 0.25;
    static constexpr double SIGN_DROP = 32;

    static std::shared_ptr<StopAlert> create(const std::string& title, const std::string& message);

    void dispose() override;

protected:
    StopAlert() = default;
    void init(const std::string& title, const std::string& message);

    // "0" matches no button: no key is bound.
    virtual std::string getCancelAction() const { return "0"; }
    virtual std::string getOKAction() const { return "0"; }
    virtual std::optional<std::vector<PopupButtonDescriptor>> getButtons() const { return std::nullopt; }
    // The stop sign above the message, laid out for 500 × 300 whatever the size.
    virtual void createContents(const std::string& title, const std::string& message);
    virtual unsigned getWidth() const { return 500; }
    virtual unsigned getHeight() const { return 300; }
    // Every "popup_action" of the box.
    virtual void onPopupDialogAction(PopupEvent& event) { (void)event; }
};

} // namespace popups::alerts
