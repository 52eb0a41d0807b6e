#pragma once

#include "popups/Popup.h"
#include "popups/PopupEvent.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace common::ui::components {
class CheckBox;
}

namespace popups::trainingNotesAlert {

// Asked before a drill without a practice title is saved: "No - Continue" (Return) closes it and hands back
// whether "Do not remind me again." is ticked; "Cancel" (Escape) and the close box drop the save, which the
// dismissed callback hears once the dialog is gone.
class TrainingNotesAlertPopup : public Popup {
    PLATFORM_CLASS(TrainingNotesAlertPopup)
public:
    static constexpr const char* CANCEL_ACTION = "custom_cancel";
    static constexpr const char* CONTINUE_ACTION = "custom_continue";
    static constexpr unsigned WIDTH = 600;
    static constexpr unsigned HEIGHT = 250;
    static constexpr double LINE_WIDTH = 500, LINE_HEIGHT = 20;
    static constexpr double CONTENT_WIDTH = 400, CONTENT_HEIGHT = 80;
    static constexpr double CHECK_INDENT = 135, CHECK_LABEL_WIDTH = 200;
    // Always English: the message's second line when a translation has none.
    static constexpr const char* FALLBACK_LINE = "Press the Training Notes icon <b>highlighted</b> on the top toolbar.";

    static std::shared_ptr<TrainingNotesAlertPopup> create(std::function<void(bool)> callback,
                                                           std::function<void()> dismissed = {});
    // The message's non-empty parts between "<br>", the fallback added when fewer than two; at most two.
    static std::vector<std::string> messageLines(const std::string& message);
    const std::shared_ptr<common::ui::components::CheckBox>& checkBox() const { return _checkBox; }
    void dispose() override;

protected:
    TrainingNotesAlertPopup() = default;
    void init(std::function<void(bool)> callback, std::function<void()> dismissed);
    void onPopupDialogAction(PopupEvent& event);

private:
    std::function<void(bool)> _callback;
    std::function<void()> _dismissed;
    std::shared_ptr<common::ui::components::CheckBox> _checkBox;
    bool _answered = false;
};

} // namespace popups::trainingNotesAlert
