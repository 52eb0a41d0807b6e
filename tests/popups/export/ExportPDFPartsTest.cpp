#include "ExportPDFFixture.h"

#include "common/Translations.h"
#include "popups/export/exportpdf/ExportPDFNotOnlineAlert.h"
#include "popups/export/exportpdf/ExportPDFOptions.h"
#include "popups/export/exportpdf/MultiLineTextField.h"
#include "popups/trainingMatchNotes/MatchFormations.h"
#include "popups/trainingMatchNotes/PitchAreaInput.h"

#include <cmath>
#include <filesystem>

using namespace export_test;
using popups::export_::exportpdf::ExportPDFNotOnlineAlert;
using popups::export_::exportpdf::ExportPDFOptions;
using popups::export_::exportpdf::MultiLineTextField;

namespace {

struct ExportPDFPartsTest : ExportPDFFixture {};

// ---- data source ----

TEST_F(ExportPDFPartsTest, AFileIsReadIntoItsOwnDrillAndCanvasNamedWithoutBlanks) {
    // An editor is open with a canvas of its own, so the checks below can tell the source's canvas
    // and drill from the editor's.
    openEditor();
    // The name comes from the last part of the path, without its extension and with the blanks
    // around it trimmed; the folder is dropped.
    const auto source = loadedSource("Set Plays/  Corner Routine  .drl");
    EXPECT_EQ(source->get_drillData()->name, "Corner Routine");
    ASSERT_NE(source->mPitchArea(), nullptr);
    EXPECT_NE(source->mPitchArea(), editor->canvas);
    EXPECT_NE(source->get_drillData(), drill::DrillData::current()) << "never made current";

    // Sizes come from the height and the scale alone.
    struct Case {
        // Width and font are passed in to show that they don't change the size. With scale 4 and
        // height 275, widths 367 and 10 both give 275 / 0.75 * 4 = 1466.67, cut to 1466, by 4 *
        // 275 = 1100.
        double scale, width, height;
        int font;
        int w, h;
    };
    for (const auto& c : std::vector<Case>{{12, 1100.0 / 3, 275, 9, 4400, 3300},
                                           {4, 367, 275, 9, 1466, 1100},
                                           {4, 10, 275, 40, 1466, 1100},
                                           {1, 500, 30, 0, 40, 30}}) {
        const auto bitmap = source->renderPitchBitmap(c.scale, c.width, c.height, c.font);
        EXPECT_EQ(bitmap->width(), c.w) << c.scale << " " << c.height;
        EXPECT_EQ(bitmap->height(), c.h) << c.scale << " " << c.height;
    }

    // A second load drops the first drill and canvas before reading again.
    const auto firstDrill = source->get_drillData();
    // Held weakly, so that the source's own reference decides whether the old canvas lives. The
    // old drill is held strongly instead: its address can't be reused while it lives, which keeps
    // the later comparison of pointers meaningful.
    const std::weak_ptr<editor::pitch::PitchArea> firstCanvas = source->mPitchArea();
    int calls = 0;
    source->loadDrillData([&](std::shared_ptr<drill::DrillData> d) {
        ++calls;
        // The source has already stored the drill when it calls back, so a callback may use either
        // one.
        EXPECT_EQ(d, source->get_drillData());
    });
    // Counted straight after the call: this load answers before loadDrillData returns.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(source->get_drillData(), firstDrill);
    EXPECT_TRUE(firstCanvas.expired());
}

// The open drill: a copy brought up to date by the editor, keeping the name; edits to one never reach the other.
TEST_F(ExportPDFPartsTest, TheOpenDrillIsCopiedAndCompletedInTheCopyOnly) {
    struct Editor : StandInEditor {
        int populated = 0;
        // Leaves a mark in whichever drill it is handed, so the test can see that the copy was
        // filled in and the open drill was not.
        void populateDrillData(drill::DrillData& d) override {
            ++populated;
            d.notes->training->objective->text = "from the pitch";
        }
    };
    auto stand = std::make_shared<Editor>();
    const auto open = drill::DrillData::loadXml(platform::parseXml(drill_test::fixture("full-a.drl")), "Open one");
    open->notes->match = nullptr; // only code can do this; the copy must still have both nodes
    popups::EditorAccess::registerEditor(stand);

    const auto source = DrillDataSource::create("");
    std::vector<std::shared_ptr<drill::DrillData>> answers;
    source->loadDrillData([&](std::shared_ptr<drill::DrillData> d) { answers.push_back(d); });
    ASSERT_EQ(answers.size(), 1u);
    // For the open drill the answer is null even though the load succeeded. A caller must look at
    // get_drillData() or failure() to tell this from a failed load.
    EXPECT_EQ(answers[0], nullptr);
    const auto copy = source->get_drillData();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, open);
    EXPECT_EQ(copy->name, "Open one");
    EXPECT_EQ(stand->populated, 1);
    EXPECT_EQ(copy->notes->training->objective->text, "from the pitch");
    EXPECT_NE(open->notes->training->objective->text, "from the pitch");
    ASSERT_NE(copy->notes->match, nullptr);
    EXPECT_EQ(open->notes->match, nullptr);
    // The check in the other direction: an edit to the copy must not show in the open drill, so
    // the two share no title node.
    copy->notes->training->title->text = "changed";
    EXPECT_NE(open->notes->training->title->text, "changed");
    // The copy gets no canvas of its own, so drawing it depends on the registered editor. Height
    // 30 at scale 1 gives 30 / 0.75 = 40 wide, although the width passed is 0.
    EXPECT_EQ(source->mPitchArea(), nullptr);
    EXPECT_EQ(source->renderPitchBitmap(1, 0, 30)->width(), 40) << "drawn from the editor's canvas";
    popups::EditorAccess::registerEditor({});
    stand->canvas->cleanup();
}

// Failed loads answer null once, leave no drill, and never fall back to the editor's pitch.
TEST_F(ExportPDFPartsTest, FailedLoadsAnswerNullOnceWithoutFallback) {
    // With an editor open, a fallback to its canvas would be possible and would draw without an
    // error; that is what the render check below would catch.
    openEditor();
    lib.put("Drills/NoElement.drl", "<!-- nothing here -->");
    // This reply is handed over as a successful read, so the source itself finds that it holds no
    // drill. That is why its failure is UNREADABLE, while the other cases count as reported by the
    // store.
    lib.drills->replies["Unchecked.drl"] = std::optional<std::string>("<?xml version=\"1.0\"?><!-- none -->");
    // A folder with the name of a drill file: the path exists but can't be read as a file.
    std::filesystem::create_directories(lib.library + "/Drills/Folder.drl");
    struct Case {
        std::string path;
        DrillDataSource::Failure failure;
    };
    for (const auto& c : std::vector<Case>{{"NoElement.drl", DrillDataSource::Failure::STORE_REPORTED},
                                           {"Unchecked.drl", DrillDataSource::Failure::UNREADABLE},
                                           {"Folder.drl", DrillDataSource::Failure::STORE_REPORTED},
                                           {"Missing.drl", DrillDataSource::Failure::STORE_REPORTED}}) {
        const auto source = DrillDataSource::create(c.path);
        int calls = 0;
        source->loadDrillData([&](std::shared_ptr<drill::DrillData> d) {
            ++calls;
            EXPECT_EQ(d, nullptr);
        });
        EXPECT_EQ(calls, 1) << c.path;
        EXPECT_EQ(source->get_drillData(), nullptr) << c.path;
        EXPECT_EQ(source->failure(), c.failure) << c.path;
        try {
            source->renderPitchBitmap(12, 0, 275);
            // Records the failure without throwing, so the handler below sees nothing but
            // exceptions from the render call.
            ADD_FAILURE() << c.path << ": rendered another drill";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Pitch area not available");
        }
    }
    // No editor to copy from: null once, nothing to render.
    popups::EditorAccess::registerEditor({});
    const auto source = DrillDataSource::create("");
    int calls = 0;
    source->loadDrillData([&](std::shared_ptr<drill::DrillData>) { ++calls; });
    EXPECT_EQ(calls, 1);
    // With no editor registered the callback still comes once, and failure() tells this case apart
    // from the null answer of a successful copy.
    EXPECT_EQ(source->failure(), DrillDataSource::Failure::NO_OPEN_DRILL);
    EXPECT_THROW(source->renderPitchBitmap(12, 0, 275), std::runtime_error);
}

// A ready-made drill answers frames later; a second load meanwhile makes the first answer stale.
TEST_F(ExportPDFPartsTest, ALateAnswerCallsBackOnceAndAStaleOneNever) {
    lib.putDrill("Later.drl");
    // A deferred name is not answered at once; the store keeps the callback in held until the test
    // calls it.
    lib.drills->deferred.insert("Later.drl");
    const auto source = DrillDataSource::create("Later.drl");
    int first = 0, second = 0;
    source->loadDrillData([&](std::shared_ptr<drill::DrillData>) { ++first; });
    EXPECT_EQ(first, 0);
    lib.drills->deferred.clear();
    // Moved out before held is cleared, so the first load's callback survives and can be called
    // after the second load has begun.
    auto held = std::move(lib.drills->held.at("Later.drl"));
    lib.drills->held.clear();
    source->loadDrillData([&](std::shared_ptr<drill::DrillData> d) {
        ++second;
        EXPECT_NE(d, nullptr);
    });
    // The late answer carries a readable drill, so it is dropped for being stale and not for its
    // content.
    held(drill_test::fixture("full-a.drl"));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

// ---- line-limited field ----

// Lines counted as ten units each, so the cases read plainly; each count is one layout.
struct StubField : MultiLineTextField {
    static std::shared_ptr<StubField> make(int maxLines, int mode) {
        auto field = std::shared_ptr<StubField>(new StubField());
        field->init(maxLines, mode);
        return field;
    }
    // Rounds up to full tens: 20 characters are 2 lines, 21 are 3. An empty text still counts as
    // one line, as it does with real layout.
    int countLines() const override {
        ++layouts;
        const int n = static_cast<int>(text().size());
        return std::max(1, (n + 9) / 10);
    }
    // Mutable because countLines() is const yet has to count its own calls.
    mutable int layouts = 0;
};

TEST_F(ExportPDFPartsTest, ConstrainedTextByModeWithACountedLayout) {
    struct Case {
        const char* name;
        int mode, maxLines;
        // Set one after another on the same field, so a second text shows what the mode does with
        // the one already there.
        std::vector<std::string> texts;
        std::string shown;
        bool overflow;
    };
    const std::string ten = "abcdefghij";
    // With a budget of 2 lines, 21 characters need 3: mode 0 keeps the earlier "short", while mode
    // 2 cuts 23 characters down to 20. Mode 4 keeps 11 characters on a one-line budget and leaves
    // the flag down. With a budget of 0 even the empty text counts one line, so everything is cut
    // and the flag is up.
    for (const auto& c : std::vector<Case>{
             {"fits whole in mode 0", 0, 2, {"short"}, "short", false},
             {"mode 0 refuses a long text whole", 0, 2, {"short", ten + ten + "x"}, "short", true},
             {"mode 2 cuts to the longest fitting beginning", 2, 2, {ten + ten + "xyz"}, ten + ten, true},
             {"mode 2 fits again", 2, 2, {ten + ten + "xyz", "ok"}, "ok", false},
             {"mode 3 as mode 2", 3, 1, {ten + "k"}, ten, true},
             {"mode 1 takes only its first text", 1, 2, {"first", "second"}, "first", false},
             {"mode 1 cuts its first text", 1, 1, {ten + "k", "x"}, ten, true},
             {"mode 4 shows it whole", 4, 1, {ten + "k"}, ten + "k", false},
             {"an unknown mode does nothing", 7, 1, {"x"}, "", false},
             {"a budget below one line leaves nothing", 2, 0, {"abc"}, "", true},
         }) {
        const auto field = StubField::make(c.maxLines, c.mode);
        for (const auto& t : c.texts) field->setConstrainedText(t);
        EXPECT_EQ(field->text(), c.shown) << c.name;
        EXPECT_EQ(field->overflowFlag(), c.overflow) << c.name;
    }
}

TEST_F(ExportPDFPartsTest, ModeFourColoursRedAndBackToBlack) {
    const auto field = StubField::make(1, 4);
    // Eleven characters need two lines where one is allowed. Mode 4 doesn't raise the overflow
    // flag, so the colour of the default format is the sign of a text that is too long.
    field->setConstrainedText(std::string(11, 'x'));
    EXPECT_EQ(field->defaultTextFormat().color, 0xFF0000u);
    field->setConstrainedText("fits");
    EXPECT_EQ(field->defaultTextFormat().color, 0x000000u);
}

TEST_F(ExportPDFPartsTest, EditsKeepWhatFitsAndSayWhatWasLeftOut) {
    struct Case {
        const char* name;
        std::string before;
        std::string added;
        // change is the number of characters the edit adds, or a negative number for a deletion.
        // With index 4 and change -2, "abcdef" loses the two characters before the index and
        // becomes "abef".
        int index, change;
        std::string after;
        // One more than the number of characters left out, and 0 if the edit went in without
        // trimming. The paste of 9 into 17 characters has room for 3, leaves out 6 and reports 7;
        // where dropping trailing blanks made enough room, nothing is left out and it reports 1.
        int removed;
        bool overflow;
    };
    const std::string full = "aaaaaaaaaabbbbbbbbbb"; // two lines of ten: the budget
    for (const auto& c : std::vector<Case>{
             {"an edit that fits", "abc", "d", 3, 1, "abcd", 0, false},
             {"a key into a full box", full, "x", 20, 1, full, 2, true},
             {"a paste with room for three", "aaaaaaaaaabbbbbbb", "123456789", 17, 9, "aaaaaaaaaabbbbbbb123", 7, true},
             {"trailing blanks make the room", "aaaaaaaaaabbbbbb   ", "xyz", 19, 3, "aaaaaaaaaabbbbbbxyz", 1, true},
             {"an index past the end appends", "ab", "c", 99, 1, "abc", 0, false},
             {"no change leaves the text", "abc", "", 1, 0, "abc", 0, false},
             {"a deletion removes before the index", "abcdef", "", 4, -2, "abef", 0, false},
         }) {
        const auto field = StubField::make(2, 1);
        // setText() puts the starting text in without applying the line budget; the limit is
        // applied by the edit that follows.
        field->setText(c.before);
        field->addTextAt(c.added, c.index, c.change);
        EXPECT_EQ(field->text(), c.after) << c.name;
        EXPECT_EQ(field->removedText(), c.removed) << c.name;
        EXPECT_EQ(field->overflowFlag(), c.overflow) << c.name;
    }
}

// The search lays the text out a logarithmic number of times, not once per character.
TEST_F(ExportPDFPartsTest, CuttingALongTextTakesLogarithmicallyManyLayouts) {
    for (const int length : {100, 1000, 10000}) {
        const auto field = StubField::make(2, 2);
        field->layouts = 0;
        field->setConstrainedText(std::string(length, 'x'));
        EXPECT_EQ(field->text().size(), 20u);
        // The bound grows by about one layout each time the length doubles: up to 11 for 100
        // characters, 14 for 1000 and 18 for 10000. The 5 on top leaves room for layouts outside
        // the search.
        EXPECT_LE(field->layouts, std::log2(length) + 5) << length;
        const auto paste = StubField::make(2, 1);
        paste->setText("abc");
        paste->layouts = 0;
        paste->addTextAt(std::string(length, 'y'), 3, length);
        // "abc" takes 3 of the 20 places, so 17 pasted characters fit. For a paste of 100, 83 are
        // left out and the field reports 84.
        EXPECT_EQ(paste->removedText(), length - 17 + 1);
        EXPECT_LE(paste->layouts, std::log2(length) + 5) << length;
    }
}

// With real layout: a note one word too long for two lines is cut inside the budget, a prefix of the note.
TEST_F(ExportPDFPartsTest, RealLayoutCutsAOneWordTooLongNote) {
    const auto field = MultiLineTextField::create(2, 2);
    // Width and format come before any measuring, since the number of lines depends on both.
    field->setWidth(120);
    field->setDefaultTextFormat(MultiLineTextField::getTextFormatNormal());
    std::string note = "one";
    // Adds a word until the note first takes a third line. The loop ends with that text set, so
    // the note without its last " word" is known to fit in two lines.
    for (field->setText(note); field->numLines() <= 2; field->setText(note)) note += " word";
    field->setConstrainedText(note);
    EXPECT_TRUE(field->overflowFlag());
    EXPECT_LE(field->numLines(), 2);
    // The last " word" is 5 characters long, so a cut that keeps the longest fitting beginning
    // must keep at least size - 5 of them.
    EXPECT_GT(field->text().size(), note.size() - 6);
    EXPECT_EQ(note.rfind(field->text(), 0), 0u);
    field->setText("");
    EXPECT_EQ(field->numLines(), 1) << "an empty text counts one line";
    // Made without arguments, the field sets no limit, so 2000 characters stay whole even in a
    // narrow width.
    const auto unlimited = MultiLineTextField::create();
    unlimited->setWidth(50);
    unlimited->setConstrainedText(std::string(2000, 'w'));
    EXPECT_EQ(unlimited->text().size(), 2000u);
}

// ---- the two statics of the notes tables ----

TEST_F(ExportPDFPartsTest, PitchAreasAndFormationsReadTheStoredIndexes) {
    const auto table = popups::trainingMatchNotes::PitchAreaInput::createPitchAreaTable();
    ASSERT_EQ(table.size(), 17u);
    EXPECT_EQ(table[0].text, "10 x 10");
    EXPECT_EQ(table[16].text, "Full Pitch");
    for (const auto& row : table) EXPECT_EQ(row.data, row.text);
    using popups::trainingMatchNotes::MatchFormations;
    // The stored index runs on through the lists without a gap. The list sizes 17, 20, 14, 8, 10
    // and 6 give the ranges 0-16, 17-36, 37-50, 51-58, 59-68 and 69-74, and the cases probe their
    // edges. An entry inserted in the middle would shift each later index and change what stored
    // drills show; an index outside 0-74 gives an empty text.
    for (const auto& [index, text] : std::vector<std::pair<int, std::string>>{
             {0, "4-4-2"}, {16, "5-4-1"}, {17, "3-2-1-2"}, {36, "1-2-1-3-1"}, {37, "3-3-1"}, {50, "1-4-2-1"},
             {51, "3-2-1"}, {59, "3-2"}, {68, "1-1-2-1"}, {69, "3-1"}, {74, "1-1-2"}, {75, ""}, {-1, ""}})
        EXPECT_EQ(MatchFormations::getUserFacingFormation(index), text) << index;
    std::vector<std::size_t> sizes;
    for (const auto& list : MatchFormations::formationsDataSources()) sizes.push_back(list.size());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{17, 20, 14, 8, 10, 6}));
}

// ---- options column ----

TEST_F(ExportPDFPartsTest, OptionsAnnounceEveryPressWithTheNewChoice) {
    const auto options = ExportPDFOptions::create(331, 650);
    main->sceneLayer->addChild(options);
    app->runUntilIdle();
    EXPECT_EQ(options->getNoteSelection(), "training");
    EXPECT_EQ(options->saveButton->get_label(), "SAVE TO PDF");
    EXPECT_EQ(options->cancelButton->get_label(), "CANCEL");
    // The column reports 40 less than the width of 331 it was given.
    EXPECT_EQ(options->width(), 291);
    std::vector<std::pair<std::string, std::string>> heard;
    options->addEventListener(popups::PopupEvent::ACTION, [&](platform::Event& e) {
        // The selection is read inside the listener, which shows that the choice has already
        // changed when the action is announced.
        heard.emplace_back(static_cast<popups::PopupEvent&>(e).action, options->getNoteSelection());
    });
    click(*options->matchNotes, 10, 10);
    click(*options->trainingNotes, 10, 10);
    // A second press on the chosen page is announced again; listeners must cope with an action
    // that changes nothing.
    click(*options->trainingNotes, 10, 10);
    click(*options->saveButton, 10, 10);
    click(*options->cancelButton, 10, 10);
    frames(2);
    using O = ExportPDFOptions;
    EXPECT_EQ(heard, (std::vector<std::pair<std::string, std::string>>{{O::matchAction, "match"},
                                                                       {O::trainingAction, "training"},
                                                                       {O::trainingAction, "training"},
                                                                       {O::saveAction, "training"},
                                                                       {O::cancelAction, "training"}}));
    for (const auto& [id, suffix] : std::vector<std::pair<std::string, std::string>>{
             {O::cancelAction, " cancel"}, {O::saveAction, " save"}, {O::trainingAction, "} training"},
             {O::matchAction, " match"}}) {
        EXPECT_EQ(id.front(), ':');
        EXPECT_EQ(id.substr(id.size() - suffix.size()), suffix);
    }
    main->sceneLayer->removeChild(options);
    heard.clear();
    // Coming back to the stage does not revive the column: a press after removal announces
    // nothing, so a new column has to be created instead.
    main->sceneLayer->addChild(options);
    click(*options->matchNotes, 10, 10);
    frames(2);
    EXPECT_TRUE(heard.empty()) << "nothing once it has left the stage";
    main->sceneLayer->removeChild(options);
}

// ---- login-required alert ----

TEST_F(ExportPDFPartsTest, TheAlertClosesItselfByEveryWayOut) {
    uitest::Translations german("de", {{"28", "Als PDF speichern"}, {"76", "Schließen"}});
    const auto lower = ExportPDFNotOnlineAlert::create();
    popups().showPopup(lower);
    app->runUntilIdle();
    EXPECT_NE(captionsIn(*lower).find("Als PDF speichern"), std::string::npos);
    EXPECT_NE(findText(*lower, "You must be logged in to Save to PDF"), nullptr) << "the message has no key";
    // Each alert has a close action of its own, so an action id taken from one alert doesn't match
    // another's button.
    EXPECT_NE(ExportPDFNotOnlineAlert::create()->closeAction(), lower->closeAction());
    enum Way { CLOSE, RETURN, ESCAPE, CLOSE_BOX };
    // The lower alert stays open throughout. Finding it on top after each way out shows that
    // exactly the new alert was closed.
    for (const Way way : {CLOSE, RETURN, ESCAPE, CLOSE_BOX}) {
        const auto alert = ExportPDFNotOnlineAlert::create();
        popups().showPopup(alert);
        frames(2);
        switch (way) {
        case CLOSE: click(*alert->getFooterButtonFromAction(alert->closeAction()), 10, 15); break;
        case RETURN: key(13); break;
        case ESCAPE: key(27); break;
        case CLOSE_BOX: click(*alert->get_closeButtonBox(), 14, 14); break;
        }
        frames(2);
        EXPECT_EQ(popups().currentPopup(), lower) << way;
    }
    // Closing itself, not a dialog that came above it.
    const auto alert = ExportPDFNotOnlineAlert::create();
    popups().showPopup(alert);
    const auto above = ExportPDFNotOnlineAlert::create();
    popups().showPopup(above);
    popups::PopupEvent action(popups::PopupEvent::ACTION, "anything");
    // Sent straight to the alert in the middle while another is on top. Closing whatever is
    // current would take the wrong dialog away.
    alert->dispatchEvent(action);
    frames(2);
    EXPECT_EQ(popups().currentPopup(), above);
}

} // namespace
