/*
 * Checks the save-to-PDF and print-options panels inside a tabbed popup: which actions their
 * buttons and keys raise, on which tab the keys count, and what is left of a panel once it is off
 * the stage. The fixture shows the popup first; place() then puts a panel in the create tab and
 * appends the action it raises to one vector. A test clicks or presses keys and compares take(),
 * which also empties the vector, so a comparison covers only what was raised since the one before.
 */
#include "../PopupStage.h"

#include "common/Translations.h"
#include "constants/KeyboardCodes.h"
#include "popups/Popup.h"
#include "popups/PopupEvent.h"
#include "popups/sessionPlanner/CreateSessionPrintOptions.h"
#include "popups/sessionPlanner/CreateSessionSaveToPDF.h"
#include "popups/sessionPlanner/SessionModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace popups::sessionPlanner;
using constants::KeyboardCodes;

// A two-tab planner stand-in ("create", "sessions") on the real overlay; the panel sits in the create tab and
// every popup action it raises is recorded.
class SessionSidePanelsTest : public popuptest::PopupStage {
protected:
    std::shared_ptr<popups::Popup> planner;
    std::shared_ptr<SessionModel> model = SessionModel::create();
    std::vector<std::string> actions;

    SessionSidePanelsTest() {
        popups::PopupOptions options;
        options.closable = false;
        options.showFooter = false;
        options.tabs = std::vector<popups::PopupTabDescriptor>{{"create", "Create", std::nullopt},
                                                                {"sessions", "Sessions", std::nullopt}};
        planner = popups::Popup::create(900, 600, options);
        popups().showPopup(planner);
        frames(2);
    }
    // The listener goes on before the panel enters the tab, so an action raised on entering would
    // be recorded too. The cast relies on ACTION events being PopupEvents. Placing a second panel
    // replaces the first as the tab's content.
    template <class Panel> std::shared_ptr<Panel> place(std::shared_ptr<Panel> panel) {
        panel->addEventListener(popups::PopupEvent::ACTION, [this](platform::Event& e) {
            actions.push_back(static_cast<popups::PopupEvent&>(e).action);
        });
        planner->get_tabs().at("create").box->set_content(panel);
        frames(2);
        return panel;
    }
    std::shared_ptr<CreateSessionSaveToPDF> savePanel() {
        return place(CreateSessionSaveToPDF::create(planner, 432, 560, CreateSessionSaveToPDF::DEFAULT_BACKGROUND,
                                                    model));
    }
    std::vector<std::string> take() { return std::exchange(actions, {}); }
};

TEST_F(SessionSidePanelsTest, SaveToPdfKeysFollowTheCreateTab) {
    const auto& save = CreateSessionSaveToPDF::saveAction();
    const auto& cancel = CreateSessionSaveToPDF::cancelAction();
    EXPECT_TRUE(save.ends_with(": save"));
    EXPECT_TRUE(cancel.ends_with(": cancel"));
    EXPECT_NE(cancel, CreateSessionPrintOptions::cancelAction());
    auto panel = savePanel();
    // The panel was created 432 wide and keeps 392 for its content, 40 less.
    EXPECT_DOUBLE_EQ(panel->panelWidth, 392);
    EXPECT_EQ(panel->heading->get_caption(), "Save to PDF");
    frame("session_save_to_pdf_en");
    struct Step {
        const char* tab; // null: stay
        int key;
        std::vector<std::string> raised;
    };
    // Rows run in order and share the active tab: a null tab keeps the one set before. The fourth
    // row therefore presses Escape while "sessions" is still active and expects nothing, and going
    // back to "create" makes the keys count again.
    const Step steps[] = {{nullptr, KeyboardCodes::KEYBOARD_RETURN, {save}},
                          {nullptr, KeyboardCodes::KEYBOARD_ESCAPE, {cancel}},
                          {"sessions", KeyboardCodes::KEYBOARD_RETURN, {}},
                          {nullptr, KeyboardCodes::KEYBOARD_ESCAPE, {}},
                          {"create", KeyboardCodes::KEYBOARD_RETURN, {save}},
                          {"sessions", KeyboardCodes::KEYBOARD_ESCAPE, {}},
                          {"create", KeyboardCodes::KEYBOARD_ESCAPE, {cancel}}};
    int n = 0;
    for (const auto& step : steps) {
        if (step.tab) planner->set_activeTab(step.tab);
        key(step.key);
        EXPECT_EQ(take(), step.raised) << "step " << n++;
    }
    // The last row left the create tab active, so both buttons can be hit by the pointer.
    click(*panel->saveButton, 10, 10);
    click(*panel->cancelButton, 10, 10);
    EXPECT_EQ(take(), (std::vector<std::string>{save, cancel}));
}

TEST_F(SessionSidePanelsTest, RemovedPanelsRaiseNothingAndTakeNoFocus) {
    auto panel = savePanel();
    auto print = CreateSessionPrintOptions::create(432, 560, CreateSessionPrintOptions::DEFAULT_BACKGROUND, model);
    planner->get_tabs().at("sessions").box->set_content(print);
    // Null content takes a panel off the stage, while the local pointers keep both panels alive
    // for the checks below.
    planner->get_tabs().at("create").box->set_content(nullptr);
    planner->get_tabs().at("sessions").box->set_content(nullptr);
    frames(2);
    ASSERT_EQ(panel->stage(), nullptr);
    auto* hub = common::keyboard::XKeyboardManager::get_instance();
    // Focus starts on the popup, so the keys below have a target that is not the removed panel.
    common::keyboard::XFocusManager::setCurrentInputFocusX(planner);
    for (const char* tab : {"sessions", "create"}) {
        planner->set_activeTab(tab);
        key(KeyboardCodes::KEYBOARD_RETURN);
        key(KeyboardCodes::KEYBOARD_ESCAPE);
        EXPECT_NE(hub->get_currentInputFocus(), panel) << tab;
    }
    panel->setFocus();
    EXPECT_NE(hub->get_currentInputFocus(), panel);
    // The events are dispatched straight to the buttons, because a pointer click cannot find a
    // button that is off the stage.
    for (const auto& button : {panel->saveButton, panel->cancelButton, print->printButton, print->cancelButton})
        button->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
    EXPECT_TRUE(take().empty());
}

TEST_F(SessionSidePanelsTest, PrintRaisesEveryTimeAndItsHeadingStaysEnglish) {
    uitest::Translations german("de", {{"73", "Abbrechen"}, {"30", "Drucken"}});
    // The German entries are in place before the panel is built, so its two button labels come
    // from them.
    auto panel = place(CreateSessionPrintOptions::create(432, 560, CreateSessionPrintOptions::DEFAULT_BACKGROUND, model));
    EXPECT_EQ(panel->heading->get_caption(), "Print Options");
    EXPECT_EQ(panel->printButton->get_label(), "Drucken");
    EXPECT_EQ(panel->cancelButton->get_label(), "Abbrechen");
    EXPECT_DOUBLE_EQ(panel->get_paddingTop(), 20);
    frame("session_print_options_de");
    for (int i = 0; i < 3; ++i) click(*panel->printButton, 10, 10);
    // Neither key adds an action here: the list below holds just the three print clicks and the
    // cancel click.
    key(KeyboardCodes::KEYBOARD_RETURN);
    key(KeyboardCodes::KEYBOARD_ESCAPE);
    click(*panel->cancelButton, 10, 10);
    const auto& print = CreateSessionPrintOptions::printAction();
    EXPECT_EQ(take(), (std::vector<std::string>{print, print, print, CreateSessionPrintOptions::cancelAction()}));
    EXPECT_EQ(popups().currentPopup(), planner);
}

} // namespace
