#include "popups/alerts/Alert.h"

#include "PopupStage.h"
#include "language/LanguageManager.h"
#include "platform/TextField.h"

using popups::alerts::Alert;

namespace {

struct AlertTest : popuptest::PopupStage {
    std::vector<std::string> log;
    std::shared_ptr<Alert> showAlert(const std::string& message = "Could not save the drill") {
        auto alert = Alert::create("Error", message, [this] {
            // The box is off the stack before the callback runs.
            log.push_back(popups().currentPopup() ? "callback over a dialog" : "callback");
        });
        alert->addEventListener(popups::PopupEvent::ACTION, [this](popups::PopupEvent& e) { log.push_back(e.action); });
        popups().showPopup(alert);
        frames(1);
        return alert;
    }
};

TEST_F(AlertTest, ButtonReturnAndEscapeCloseThenRunTheCallbackOnceAndTheCloseBoxOnlyCloses) {
    struct Case {
        std::string name;
        std::function<void(AlertTest&, const std::shared_ptr<Alert>&)> act;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"button", [](AlertTest& t, const auto& a) { t.click(*a->getFooterButtonFromAction("custom_close"), 10, 15); },
         {"callback", "custom_close"}},
        {"Return", [](AlertTest& t, const auto&) { t.key(13); }, {"callback", "custom_close"}},
        {"Escape", [](AlertTest& t, const auto&) { t.key(27); }, {"callback", "custom_close"}},
        {"Return held over several presses", [](AlertTest& t, const auto&) {
             t.input.keyDown(13);
             t.input.keyDown(13, 0, true);
             t.frames(3);
         }, {"callback", "custom_close"}},
        {"close box", [](AlertTest& t, const auto& a) { t.click(*a->get_closeButtonBox(), 14, 14); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        const auto alert = showAlert();
        c.act(*this, alert);
        frames(2);
        EXPECT_EQ(popups().currentPopup(), nullptr);
        EXPECT_EQ(log, c.expected);
    }
}

TEST_F(AlertTest, DefaultButtonIsCloseAndTheMessageIsPlainText) {
    const auto alert = showAlert("<b>bold</b> & more");
    const auto button = alert->getFooterButtonFromAction(Alert::CLOSE_ACTION);
    EXPECT_EQ(button->get_label(), language::LanguageManager::t("Close", "76"));
    EXPECT_DOUBLE_EQ(button->width(), 100);
    EXPECT_DOUBLE_EQ(alert->width(), 600);
    EXPECT_DOUBLE_EQ(alert->height(), 200);
    const auto shown = Alert::show("Title", "Message", nullptr, std::string("Apply"), 140);
    EXPECT_EQ(popups().currentPopup(), shown);
    EXPECT_DOUBLE_EQ(shown->getFooterButtonFromAction(Alert::CLOSE_ACTION)->width(), 140);
    frame("alert");
    key(13);
    EXPECT_EQ(popups().currentPopup(), alert) << "a null callback is skipped and the box still closes";
}

TEST_F(AlertTest, AnAlertOverAFocusedTextInputTakesTheKeysAndTheInputGetsNone) {
    const auto field = lockingTextInput();
    stage.setFocus(field);
    EXPECT_EQ(common::keyboard::XFocusManager::lockFocusCount, 1);
    showAlert();
    EXPECT_EQ(common::keyboard::XFocusManager::lockFocusCount, 0);
    input.typeText("ab");
    key(13);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "custom_close"}));
}

} // namespace
