/*
 * Tests the question, warning and alert boxes: which button, key or close box gives which answer,
 * when a box closes, and how its text and footer come out. Popups are shown through the stage
 * fixture's popup stack and answered by a click or key, after which the tests compare the current
 * popup, callback counts and the actions heard. A warning box subclass takes its construction
 * settings from one shared global, which must be filled before the box is created and is reset
 * when the fixture is destroyed. Several tests put an input or a second dialog beside the question
 * to check who receives the next key or click.
 */
#include "popups/alerts/OverwriteFileAlert.h"
#include "popups/alerts/SaveFileAlert.h"
#include "popups/alerts/OKAlert.h"
#include "popups/alerts/Alert.h"

#include "PopupStage.h"
#include "common/Translations.h"
#include "common/ui/components/RoundedButton.h"
#include "popups/trainingNotesAlert/TrainingNotesAlertPopup.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "common/ui/Label.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/TextField.h"

using popups::PopupButtonDescriptor;
using popups::alerts::OverwriteFileAlert;
using popups::alerts::SaveFileAlert;
using popups::alerts::StopAlert;

namespace {

// Walks the display tree depth first and returns labels in child order, a label ahead of those
// nested in it. A root that is not a container ends the recursion with an empty list.
std::vector<std::shared_ptr<common::ui::Label>> labelsIn(const platform::DisplayObject& root) {
    std::vector<std::shared_ptr<common::ui::Label>> found;
    const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root);
    if (!container) return found;
    for (const auto& child : container->children()) {
        if (auto label = std::dynamic_pointer_cast<common::ui::Label>(child)) found.push_back(label);
        const auto deeper = labelsIn(*child);
        found.insert(found.end(), deeper.begin(), deeper.end());
    }
    return found;
}

// Joins what the text fields display, not their captions, so markup that was rendered is gone. A
// bar follows every label: one label showing "m" gives "m|", two give "a|b|", and a box without
// labels gives an empty string.
std::string shownText(const popups::Popup& popup) {
    std::string text;
    for (const auto& label : labelsIn(*popup.get_contentBox())) text += label->textField->text() + "|";
    return text;
}

// A warning box whose hooks answer what the running test set.
struct Hooks {
    // Unset means the box is offered no button list at all, which still gives it a footer.
    std::optional<std::vector<PopupButtonDescriptor>> buttons;
    // No button in these tests has the action "0", so with these values Return and Escape find
    // nothing to press.
    std::string ok = "0", cancel = "0";
    unsigned width = 500;
    bool ownContents = false;
};
// Lives outside the box because create() runs init() before a test holds any object to configure.
// Values set after create() come too late for that box.
Hooks g_hooks;

class HookedStop : public StopAlert {
public:
    // Calls init() after the constructor has finished, because virtual calls made while a base
    // class is being constructed would not reach the overrides below.
    static std::shared_ptr<HookedStop> create(const std::string& message) {
        std::shared_ptr<HookedStop> alert(new HookedStop());
        alert->init("Warning", message);
        return alert;
    }
    std::vector<std::string> heard;

protected:
    std::string getCancelAction() const override { return g_hooks.cancel; }
    std::string getOKAction() const override { return g_hooks.ok; }
    std::optional<std::vector<PopupButtonDescriptor>> getButtons() const override { return g_hooks.buttons; }
    unsigned getWidth() const override { return g_hooks.width; }
    // Either delegates to the normal contents or replaces them with a single label; the "own: "
    // prefix shows which path ran.
    void createContents(const std::string& title, const std::string& message) override {
        if (!g_hooks.ownContents) return StopAlert::createContents(title, message);
        get_contentBox()->set_content(common::ui::Label::create("own: " + message));
    }
    // Records the action and does not call the base class, so nothing here closes the box.
    void onPopupDialogAction(popups::PopupEvent& event) override { heard.push_back(event.action); }
};

struct QuestionTest : popuptest::PopupStage {
    // Runs after a failed assertion too, so one test's hooks cannot leak into the next.
    ~QuestionTest() override { g_hooks = {}; }
    // Dispatches the click on the button object itself, without a pointer position, so a box lying
    // under another dialog can be answered as well. The action must name one of the popup's footer
    // buttons.
    void press(const popups::Popup& popup, const std::string& action) {
        popup.getFooterButtonFromAction(action)->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK, true));
        frames(1);
    }
};

// Runs every answer against both kinds of box. The save question reports through a callback count,
// the overwrite question through the actions a listener hears; the close box must close either one
// while reporting nothing.
TEST_F(QuestionTest, EachAnswerClosesTheBoxAndRunsOnlyWhatItShould) {
    struct Case {
        std::string name;
        std::function<void(QuestionTest&, const popups::Popup&)> answer;
        int saveCallbacks;
        std::vector<std::string> overwriteHeard;
    };
    const auto& yes = OverwriteFileAlert::yesAction();
    const auto& no = OverwriteFileAlert::noAction();
    const std::vector<Case> cases = {
        {"first button", [](QuestionTest& t, const popups::Popup& p) {
             // The same lambda serves both boxes: only a box that has the save question's cancel
             // action gets it, and the other is pressed by its "no" id.
             t.press(p, p.getFooterButtonFromAction(SaveFileAlert::CANCEL_ACTION) ? SaveFileAlert::CANCEL_ACTION
                                                                                    : OverwriteFileAlert::noAction());
         }, 0, {no}},
        {"second button", [](QuestionTest& t, const popups::Popup& p) {
             t.press(p, p.getFooterButtonFromAction(SaveFileAlert::CONTINUE_ACTION) ? SaveFileAlert::CONTINUE_ACTION
                                                                                      : OverwriteFileAlert::yesAction());
         }, 1, {yes}},
        {"Return", [](QuestionTest& t, const popups::Popup&) { t.key(13); }, 1, {yes}},
        {"Escape", [](QuestionTest& t, const popups::Popup&) { t.key(27); }, 0, {no}},
        {"close box", [](QuestionTest& t, const popups::Popup& p) { t.click(*p.get_closeButtonBox(), 14, 14); }, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int callbacks = 0;
        const auto save = SaveFileAlert::create([&] { ++callbacks; });
        popups().showPopup(save);
        frames(1);
        c.answer(*this, *save);
        EXPECT_EQ(popups().currentPopup(), nullptr);
        EXPECT_EQ(callbacks, c.saveCallbacks);

        // Declared ahead of the box, since the listener keeps a reference to it.
        std::vector<std::string> heard;
        const auto overwrite = OverwriteFileAlert::create("Save", "Warm-up.drl");
        popups().showPopup(overwrite);
        // The caller listens after the box, so the box has closed when it hears the answer.
        overwrite->addEventListener(popups::PopupEvent::ACTION, [&](popups::PopupEvent& e) {
            EXPECT_EQ(popups().currentPopup(), nullptr);
            heard.push_back(e.action);
        });
        frames(1);
        c.answer(*this, *overwrite);
        EXPECT_EQ(popups().currentPopup(), nullptr);
        EXPECT_EQ(heard, c.overwriteHeard);
    }
    const auto silent = SaveFileAlert::create(nullptr);
    popups().showPopup(silent);
    press(*silent, SaveFileAlert::CONTINUE_ACTION);
    EXPECT_EQ(popups().currentPopup(), nullptr) << "a null callback still closes";
}

// Answers each box while a plain popup covers it. The answered box must leave the stack from
// underneath, without taking the top popup with it.
TEST_F(QuestionTest, EachBoxClosesItselfWhileAnotherDialogLiesOnTop) {
    int callbacks = 0;
    const auto save = SaveFileAlert::create([&] { ++callbacks; });
    const auto overwrite = OverwriteFileAlert::create("Save", "a.drl");
    const auto alert = popups::alerts::Alert::create("Error", "m", [&] { ++callbacks; });
    for (const auto& [box, action] : std::vector<std::pair<std::shared_ptr<popups::Popup>, std::string>>{
             {save, SaveFileAlert::CONTINUE_ACTION}, {overwrite, OverwriteFileAlert::yesAction()},
             {alert, popups::alerts::Alert::CLOSE_ACTION}}) {
        popups().showPopup(box);
        const auto top = popups::Popup::create(300, 200);
        popups().showPopup(top);
        press(*box, action);
        EXPECT_EQ(popups().currentPopup(), top) << action;
        // One entry remains, the covering popup; two would mean the answered box was still
        // stacked.
        EXPECT_EQ(popups().get_popupStack().size(), 1u);
        // Empties the stack, so that the next box again starts with just one popup above it.
        popups().closePopup(top);
    }
    // Two, not three: the save question and the alert carry the counting callback, the overwrite
    // question has none.
    EXPECT_EQ(callbacks, 2);
}

// Changes the hooks in stages and builds a new box for each: buttons alone, then buttons with key
// ids and a width, then defaults, then replaced contents.
TEST_F(QuestionTest, WarningBoxHooksShapeItsOwnConstruction) {
    const std::vector<PopupButtonDescriptor> buttons = {{.title = "Keep", .action = "keep"},
                                                        {.title = "Drop", .action = "drop"}};
    // Only the buttons are set here; the ok and cancel ids keep their "0".
    g_hooks.buttons = buttons;
    auto onlyButtons = HookedStop::create("m");
    popups().showPopup(onlyButtons);
    key(13);
    key(27);
    EXPECT_TRUE(onlyButtons->heard.empty()) << "the default ids bind no key";
    EXPECT_NE(onlyButtons->getFooterButtonFromAction("keep"), nullptr);
    popups().closePopup(onlyButtons);

    // Now the ids match button actions, so Return (13) must report "keep" and Escape (27) "drop",
    // in that order.
    g_hooks.ok = "keep";
    g_hooks.cancel = "drop";
    g_hooks.width = 600;
    auto bound = HookedStop::create("m");
    popups().showPopup(bound);
    key(13);
    key(27);
    EXPECT_EQ(bound->heard, (std::vector<std::string>{"keep", "drop"}));
    EXPECT_DOUBLE_EQ(bound->width(), 600);
    EXPECT_EQ(popups().currentPopup(), bound) << "the hook decides; the box stays open";
    popups().closePopup(bound);

    // Back to no button list, default ids and width 500 before the next box is built.
    g_hooks = {};
    auto plain = HookedStop::create("m");
    EXPECT_EQ(plain->getFooterButtonFromAction("keep"), nullptr);
    EXPECT_NE(plain->get_mainFooter(), nullptr) << "no buttons: an empty footer";
    g_hooks.ownContents = true;
    EXPECT_EQ(shownText(*HookedStop::create("m")), "own: m|");
}

TEST_F(QuestionTest, WarningMessagesAreHtmlAlertsArePlainAndNamesStayLiteral) {
    EXPECT_EQ(shownText(*StopAlert::create("Delete", "Delete <b>Warm-up</b>?")), "Delete Warm-up?|");
    EXPECT_EQ(shownText(*popups::alerts::Alert::create("Error", "<b>Warm-up</b>")), "<b>Warm-up</b>|");
    // Holds a bare less-than sign, an ampersand and a complete link, so a name inserted as markup
    // would lose characters or become clickable.
    const std::string name = "a<b & <a href=\"event:x\">c</a>.drl";
    const auto overwrite = OverwriteFileAlert::create("Save", name);
    const std::string text = shownText(*overwrite);
    // The question mark belongs to the message, so finding it directly after the name shows that
    // the name came through whole.
    EXPECT_NE(text.find(name + "?"), std::string::npos) << text;
    // Looks at the HTML source as well as the displayed text: an opening link tag there would mean
    // the name was taken as markup.
    for (const auto& label : labelsIn(*overwrite->get_contentBox()))
        EXPECT_EQ(label->get_htmlCaption().find("<a "), std::string::npos);
}

TEST_F(QuestionTest, OverwriteIdsAreTheRunsOwn) {
    // Copied before either box exists, so the lookups below also show that creating boxes does not
    // change the id.
    const std::string yes = OverwriteFileAlert::yesAction();
    EXPECT_EQ(OverwriteFileAlert::create("a", "b")->getFooterButtonFromAction(yes)->get_label(), "Yes");
    EXPECT_EQ(OverwriteFileAlert::create("a", "c")->getFooterButtonFromAction(yes)->get_label(), "Yes");
    EXPECT_TRUE(yes.ends_with(": yes"));
    EXPECT_TRUE(OverwriteFileAlert::noAction().ends_with(": no"));
}

// The first Return reaches the input, whose listener opens the question during that same key
// event. The second must go to the question alone: completes stays at 1, callbacks goes from 0 to
// 1, and the box closes.
TEST_F(QuestionTest, AQuestionOpenedFromAnInputsEnterTakesTheNextKeys) {
    const auto field = lockingTextInput();
    int completes = 0, callbacks = 0;
    field->addEventListener(platform::KeyboardEvent::KEY_DOWN, [&](platform::KeyboardEvent& e) {
        // Other keys are ignored, so the count stands for Return presses only.
        if (e.keyCode != 13) return;
        ++completes;
        popups().showPopup(SaveFileAlert::create([&] { ++callbacks; }));
    });
    stage.setFocus(field);
    key(13);
    EXPECT_EQ(completes, 1);
    key(13);
    EXPECT_EQ(completes, 1) << "the covered input hears nothing more";
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(popups().currentPopup(), nullptr);
}

// Enter in a form input whose "complete" asks a question: that Enter is the question's reason, never its answer.
// Each box waits for a key of its own; the next Enter or Escape answers as usual.
TEST_F(QuestionTest, TheEnterThatOpensAQuestionFromAnInputDoesNotAnswerIt) {
    using common::ui::components::form::RoundedTextInput;
    struct Case {
        const char* name;
        bool overwrite;
        int answerKey;
        // Counts the save question's callback, so it stays 0 in the overwrite cases, which report
        // through the heard actions instead.
        int callbacks;
        std::vector<std::string> heard;
    };
    const Case cases[] = {{"save question, then Enter", false, 13, 1, {}},
                          {"save question, then Escape", false, 27, 0, {}},
                          {"overwrite question, then Enter", true, 13, 0, {OverwriteFileAlert::yesAction()}},
                          {"overwrite question, then Escape", true, 27, 0, {OverwriteFileAlert::noAction()}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new input for every case, because its listener refers to this pass's local variables.
        const auto input = RoundedTextInput::create();
        main->sceneLayer->addChild(input);
        int callbacks = 0;
        std::vector<std::string> heard;
        std::shared_ptr<popups::Popup> box;
        input->addEventListener(platform::Event::COMPLETE, [&] {
            if (c.overwrite) {
                box = OverwriteFileAlert::create("Save", "Warm-up.drl");
                popups().showPopup(box);
                // Attached after the box is shown but within the same Enter, so an answer given by
                // that key later on would still be caught.
                box->addEventListener(popups::PopupEvent::ACTION,
                                      [&](popups::PopupEvent& e) { heard.push_back(e.action); });
            } else {
                box = SaveFileAlert::create([&] { ++callbacks; });
                popups().showPopup(box);
            }
        });
        // The focus goes to the inner text field, while the listener sits on the surrounding
        // input.
        stage.setFocus(input->textField());
        key(13);
        // Gives an answer that arrives a few frames late the chance to show up before the checks
        // that there is none.
        frames(3);
        // Without this stop, a question that never opened would pass the next check, as a null box
        // equals a null current popup.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(popups().currentPopup(), box) << "still asking";
        EXPECT_EQ(callbacks, 0);
        EXPECT_TRUE(heard.empty());
        // No frames run after the key, so the answer and the closing must both happen while it is
        // handled.
        key(c.answerKey);
        EXPECT_EQ(popups().currentPopup(), nullptr);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(heard, c.heard);
        // Takes the input off the scene before the variables its listener refers to go out of
        // scope.
        main->sceneLayer->removeChild(input);
    }
}

} // namespace
TEST_F(QuestionTest, BoxesLookRight) {
    using popups::alerts::OKAlert;
    // Two messages carry markup characters with different aims: the bold tag in the delete
    // question is formatting, while the angle brackets and ampersand in the drill name must appear
    // as typed.
    const std::vector<std::pair<std::string, std::shared_ptr<popups::Popup>>> boxes = {
        {"stop_alert", StopAlert::create("Delete", "Do you want to delete <b>Warm-up</b>?")},
        {"ok_alert", OKAlert::create("Saved", "The session was saved")},
        {"save_question", SaveFileAlert::create(nullptr)},
        {"overwrite_question", OverwriteFileAlert::create("Save Drill", "Warm-up <4v4> & co.drl")},
    };
    for (const auto& [name, box] : boxes) {
        popups().showPopup(box);
        // Lets the box run 40 frames before its picture is taken under the case's name.
        frames(40);
        frame(name);
        // Closing by click also clears the stage for the next box.
        click(*box->get_closeButtonBox(), 14, 14);
        EXPECT_EQ(popups().currentPopup(), nullptr) << name << ": the close box stays clickable";
    }
}

// A footer button given no width is as wide as the default or as its caption needs: a long translation stays inside
// its button, the buttons inside the footer, and a button given its width keeps it.
TEST_F(QuestionTest, FooterCaptionsStayInsideTheirButtonsInALongTextLanguage) {
    using common::ui::components::RoundedButton;
    using popups::trainingNotesAlert::TrainingNotesAlertPopup;
    // Stands before the boxes are built and lasts to the end of the test, so both their creation
    // and their layout happen under the German captions.
    uitest::Translations german("DE", {{"73", "Abbrechen"}, {"202", "Nein – Weiter ohne Notizen"}, {"79", "Ja"},
                                       {"80", "Nein"}, {"76", "Schließen"}});
    struct Case {
        std::string name;
        std::shared_ptr<popups::Popup> box;
        // Matched by index with the widths below, so both lists need the same length and order.
        std::vector<std::string> actions;
        std::vector<double> widths; // 0: as the caption needs, above the default 100
    };
    const std::vector<Case> cases{
        {"save question", SaveFileAlert::create(nullptr), {SaveFileAlert::CANCEL_ACTION, SaveFileAlert::CONTINUE_ACTION},
         {100, 0}},
        {"notes reminder", TrainingNotesAlertPopup::create([](bool) {}),
         {TrainingNotesAlertPopup::CANCEL_ACTION, TrainingNotesAlertPopup::CONTINUE_ACTION}, {100, 0}},
        {"overwrite question", OverwriteFileAlert::create("Save Drill", "Warm-up.drl"),
         {OverwriteFileAlert::noAction(), OverwriteFileAlert::yesAction()}, {100, 100}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        popups().showPopup(c.box);
        frames(2);
        for (std::size_t i = 0; i < c.actions.size(); ++i) {
            const auto button = std::dynamic_pointer_cast<RoundedButton>(c.box->getFooterButtonFromAction(c.actions[i]));
            // The cast gives null for a missing button or one of another class, and the lines
            // below read members of it.
            ASSERT_TRUE(button);
            const auto caption = button->_textField;
            // Leaves at least 6 units free on both sides: in a button 100 wide the caption must
            // lie between 6 and 94, so it may be 88 wide at most.
            EXPECT_GE(caption->x(), 6) << button->get_label();
            EXPECT_LE(caption->x() + caption->width(), button->width() - 6) << button->get_label();
            if (c.widths[i] != 0) EXPECT_EQ(button->width(), c.widths[i]);
            else EXPECT_GT(button->width(), 100);
            // Measured in the popup's coordinates, because the button's own x is relative to its
            // parent and says nothing about the edges of the box.
            const auto bounds = button->getBounds(c.box.get());
            EXPECT_GE(bounds.x, 0);
            EXPECT_LE(bounds.x + button->width(), c.box->width());
        }
        // Closed before the next case, so each box is laid out and measured without another one on
        // the stack.
        popups().closePopup(c.box);
        frames(2);
    }
}
