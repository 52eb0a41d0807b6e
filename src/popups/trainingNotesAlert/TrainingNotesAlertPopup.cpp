/*
 * Builds a dialog with two message lines, a check box and two footer buttons, and turns the way it
 * ends into at most one of two callbacks. Continuing sets _answered and hands on the tick after
 * the popup is closed. Cancelling leaves _answered false, so that dispose() runs the dismissed
 * callback. The flag is the only link between the action handler and dispose(), so it has to be
 * settled before closing starts.
 */
#include "popups/trainingNotesAlert/TrainingNotesAlertPopup.h"

#include "common/ui/Col.h"
#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/Spacer.h"
#include "common/ui/components/CheckBox.h"
#include "common/ui/components/RoundedButton.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/PopupManager.h"

namespace popups::trainingNotesAlert {

namespace {

constexpr const char* MESSAGE = "<b>Training Notes</b> have not been included with this practice.<br><br>Press the "
                                "Training Notes icon <b>highlighted</b> on the top toolbar.";

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos; }

} // namespace

std::shared_ptr<TrainingNotesAlertPopup> TrainingNotesAlertPopup::create(std::function<void(bool)> callback,
                                                                         std::function<void()> dismissed) {
    // The protected constructor is out of reach of std::make_shared, hence the plain new. init()
    // follows once a shared_ptr owns the popup, which shared_from_this() depends on.
    std::shared_ptr<TrainingNotesAlertPopup> popup(new TrainingNotesAlertPopup());
    popup->init(std::move(callback), std::move(dismissed));
    return popup;
}

std::vector<std::string> TrainingNotesAlertPopup::messageLines(const std::string& message) {
    std::vector<std::string> lines;
    static constexpr std::string_view BREAK = "<br>";
    std::size_t start = 0;
    while (true) {
        const auto end = message.find(BREAK, start);
        const std::string part = message.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Two breaks in a row enclose an empty part, which is dropped here: A, break, break, B
        // splits into three parts and yields the two lines A and B.
        if (!blank(part)) lines.push_back(part);
        if (end == std::string::npos) break;
        start = end + BREAK.size();
    }
    if (lines.size() < 2) lines.emplace_back(FALLBACK_LINE);
    // Guarantees exactly two entries, since init() reads lines[0] and lines[1] unchecked. Of three
    // parts the last is cut; a wholly blank message has just the fallback, so an empty second line
    // is added.
    lines.resize(2);
    return lines;
}

void TrainingNotesAlertPopup::init(std::function<void(bool)> callback, std::function<void()> dismissed) {
    using language::LanguageManager;
    _callback = std::move(callback);
    _dismissed = std::move(dismissed);
    Options options;
    options.title = LanguageManager::t("Save File Alert", "9935");
    options.footers = std::vector<PopupButtonDescriptor>{
        {.title = LanguageManager::t("Cancel", "73"), .action = CANCEL_ACTION,
         .semantic = common::ui::components::RoundedButton::OUTLINE},
        {.title = LanguageManager::t("No - Continue", "202"), .action = CONTINUE_ACTION}};
    Popup::init(WIDTH, HEIGHT, std::move(options));
    auto format = constants::Typography::getFormV2Notice();
    format.bold = false;
    const auto lines = messageLines(LanguageManager::t(MESSAGE, "205"));
    _checkBox = common::ui::components::CheckBox::create(std::nullopt, 1, LINE_HEIGHT);
    const common::ui::Ordered::Items checkRow{
        common::ui::Spacer::create(CHECK_INDENT, LINE_HEIGHT), _checkBox,
        common::ui::Label::create(LanguageManager::t("Do not remind me again.", "206"), format, CHECK_LABEL_WIDTH,
                                  LINE_HEIGHT)};
    const common::ui::Ordered::Items items{
        common::ui::Label::create(lines[0], format, LINE_WIDTH, LINE_HEIGHT, 0, 1, 0, true),
        common::ui::Spacer::create(LINE_WIDTH, LINE_HEIGHT),
        common::ui::Label::create(lines[1], format, LINE_WIDTH, LINE_HEIGHT, 0, 1, 0, true),
        common::ui::Spacer::create(LINE_WIDTH, LINE_HEIGHT),
        common::ui::Row::create(&checkRow)};
    get_contentBox()->set_content(
        common::ui::Col::create(&items, CONTENT_WIDTH, CONTENT_HEIGHT, 0, 1, 0, "start"));
    addEventListener(PopupEvent::ACTION, platform::listener(this, &TrainingNotesAlertPopup::onPopupDialogAction));
    createFocusManager();
    bindActionKey(CONTINUE_ACTION, constants::KeyboardCodes::KEYBOARD_RETURN);
    bindActionKey(CANCEL_ACTION, constants::KeyboardCodes::KEYBOARD_ESCAPE);
}

void TrainingNotesAlertPopup::onPopupDialogAction(PopupEvent& event) {
    const bool continuing = event.action == CONTINUE_ACTION;
    // Other actions are ignored and leave the listener in place, so the dialog can still be
    // answered.
    if (!continuing && event.action != CANCEL_ACTION) return;
    // With the listener gone first, another action arriving during the close can't answer a second
    // time.
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &TrainingNotesAlertPopup::onPopupDialogAction));
    const bool ticked = _checkBox->get_value().is_boolean() && _checkBox->get_value().get<bool>();
    // Must precede closePopup(): if closing disposes the popup, dispose() reads this flag to tell
    // a dismissal from an answer.
    _answered = continuing;
    managers::PopupManager::get_instance()->closePopup(std::static_pointer_cast<Popup>(shared_from_this()));
    if (continuing && _callback) _callback(ticked);
}

void TrainingNotesAlertPopup::dispose() {
    removeEventListener(PopupEvent::ACTION, platform::listener(this, &TrainingNotesAlertPopup::onPopupDialogAction));
    if (!_answered && _dismissed) {
        // Set before the call, so a dispose() reached again from the callback doesn't run it
        // twice.
        _answered = true;
        auto dismissed = std::move(_dismissed);
        dismissed();
    }
    Popup::dispose();
}

} // namespace popups::trainingNotesAlert
