/*
 * Drives a whole editor scene on a headless stage and checks what the pitch, the undo history, the
 * dialogs and the drill files look like afterwards. The tests send events or call handlers
 * directly, then run frames, because animations, dialogs and file reads finish on later frames. A
 * save comes in steps: the drill text is written first, the thumbnail follows, and the colour
 * preview is written by a background writer. A test that looks at the thumbnail or the preview
 * therefore has to finish those steps or wait for them first. The notes reminder can hold a save,
 * so tests set or remove its key before saving.
 */
#include "EditorStage.h"

#include "RightPanel.h"
#include "common/ui/components/CheckBox.h"
#include "common/ui/components/MenuButton.h"
#include "common/ui/events/ImageButtonEvent.h"
#include "common/ui/events/MenuButtonEvent.h"
#include "common/ui/events/SliderEvent.h"
#include "components/editor/base/PitchObject.h"
#include "components/editor/base/PitchObjectEvent.h"
#include "drill/Printer.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/SubsNode.h"
#include "drill/PreviewWriter.h"
#include "editor/pitch/PicturesOverFrames.h"
#include "editor/bottom/Bottom.h"
#include "editor/bottom/Zoom.h"
#include "editor/clipboard/Clipboard.h"
#include "editor/editor/data/ObjectData.h"
#include "editor/header/Header.h"
#include "editor/header/topmenu/TopMenu.h"
#include "editor/pitch/PitchObjectItem.h"
#include "common/ui/ColorPicker.h"
#include "components/editor/players/PlayerBase.h"
#include "components/editor/tools/LineToolBase.h"
#include "components/editor/tools/TextToolBase.h"
#include "editor/editor/data/ToolData.h"
#include "events/RightPanelEvent.h"
#include "rightmenu/EquipmentSlideIn.h"
#include "rightmenu/FormationsSlideIn.h"
#include "rightmenu/PlayersSlideIn.h"
#include "rightmenu/ToolsSlideIn.h"
#include "rightmenu/players/PlayerOptionsGroup.h"
#include "components/editor/tools/ShapeToolBase.h"
#include "editor/bottom/TransparencySlider.h"
#include "rightmenu/tools/TextOptions.h"
#include "platform/TextField.h"
#include "popups/alerts/Alert.h"
#include "popups/alerts/SaveFileAlert.h"
#include "popups/clouddatabasemigration/Migration.h"
#include "popups/pitchAngles/PitchAngleItem.h"
#include "popups/pitchAngles/PitchAngles.h"
#include "popups/pitchAngles/PitchAnglesGrid.h"
#include "popups/sessionPlanner/SavedSessions.h"
#include "popups/sessionPlanner/SessionModel.h"
#include "popups/trainingNotesAlert/TrainingNotesAlertPopup.h"
#include "support/ScopedHook.h"

#include <SDL2/SDL_keycode.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <csignal>
#include <future>
#include <random>
#include <thread>

namespace {

using editor_test::EditorStage;
using common::ui::events::MenuButtonEvent;
namespace data = editor::editor::data;

// GoogleTest builds a new fixture for each test, so each one begins with its own library folder,
// drills store and editor from EditorStage. The helpers hide the event plumbing and leave the
// checks to the tests.
struct EditorTest : EditorStage {
    // Only the type is filled in; the other fields keep the defaults of ObjectData. Besides
    // placing an object, a call serves as the standard edit: after a save it is what makes the
    // drill count as changed.
    void add(const std::string& type) {
        auto record = std::make_shared<data::ObjectData>();
        record->type = type;
        editor->whichPitchObject(record);
    }
    std::size_t count() const { return editor->get_pitchArea()->pitchObjects().size(); }
    // Reads the Save button itself instead of the editor's changed flag, so a test can check that
    // the two agree.
    bool saveEnabled() const { return !editor->get_header()->topMenu()->saveButton()->get_disabled(); }
    // The click is sent from the header, with no button involved. The three frames let work that
    // the command puts off to a later frame run before the caller looks; a dialog that waits for a
    // folder read can need longer and is awaited with pumpUntil.
    void topMenu(const std::string& id) {
        MenuButtonEvent click(MenuButtonEvent::CLICK, id);
        editor->get_header()->dispatchEvent(click);
        app->runFrames(3);
    }
    // Calls the handler directly and runs no frames, so the callers expect the new setting and the
    // changed state to be there as soon as it returns.
    void clickPitchOption(const std::string& id) {
        common::ui::events::ImageButtonEvent click(common::ui::events::ImageButtonEvent::CLICK, id);
        editor->onPitchDropImageButtonClick(click);
    }
    // Answers the unsaved-changes question on top of the dialog stack.
    void answer(bool goOn) {
        // If another dialog is on top, the cast gives null and the assertion fails. A fatal
        // assertion leaves only this helper, not the test that called it, so the checks after the
        // call still run.
        auto alert = std::dynamic_pointer_cast<popups::alerts::SaveFileAlert>(topPopup());
        ASSERT_TRUE(alert) << "the unsaved-changes question";
        popups::PopupEvent action(popups::PopupEvent::ACTION,
                                  goOn ? popups::alerts::SaveFileAlert::CONTINUE_ACTION
                                       : popups::alerts::SaveFileAlert::CANCEL_ACTION);
        alert->dispatchEvent(action);
        app->runFrames(3);
    }
    // Frames, with a little real time for the store's threads, until the condition holds. The bound is time, not
    // frames: on a loaded machine the folder read behind a dialog can take seconds.
    bool pumpUntil(const std::function<bool()>& done) {
        // A steady clock keeps the limit right even when the system time is changed. On a timeout
        // the loop simply ends and the caller gets false.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done() && std::chrono::steady_clock::now() < end) {
            app->runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The condition is asked once more after the loop, so one that came true during the last
        // frame still counts. It is thus evaluated several times and must not change anything
        // itself.
        return done();
    }
    // Saves in one go. Storing false for the reminder keeps the save from being held, and
    // finishing the rest puts the thumbnail into the file before the helper returns. The colour
    // preview may still be on its way then; callers that need it wait for the preview writer.
    void saveTo(const std::string& path) {
        store::Store::get_instance()->put(Editor::KEY_NOTES_REMINDER, false);
        ASSERT_TRUE(editor->save(store, path));
        // The thumbnail and the journal follow on a later pass.
        Editor::finishSaveRest();
    }
};

// The header takes 40 units and the bottom bar 38, and the pitch gets the rest: 592 at height 670,
// 822 at 900 and 402 at 480. The width stays 1080, so the right panel begins at 788, where the
// pitch ends, and has 292 left.
TEST_F(EditorTest, LayoutFitsEverySceneHeight) {
    for (const double height : {670.0, 900.0, 480.0}) {
        SCOPED_TRACE(height);
        editor->resize(1080, height);
        const auto& pitch = editor->get_pitchArea();
        EXPECT_EQ(pitch->width(), 788);
        EXPECT_EQ(pitch->height(), height - 40 - 38);
        EXPECT_EQ(pitch->y(), 40);
        EXPECT_EQ(editor->get_rightPanel()->x(), 788);
        EXPECT_EQ(editor->get_rightPanel()->y(), 40);
        EXPECT_EQ(editor->get_bottom()->y(), height - 38) << "the bar ends at the bottom edge";
    }
}

// Ctrl+Z undoes only with Ctrl, without a focused text field and without a dialog over the editor.
TEST_F(EditorTest, ShortcutsNeedCtrlNoTextFocusAndNoDialog) {
    // The first row is the one where the undo should happen; each other row changes a single
    // condition against it, so a failure points at the condition that was ignored.
    const struct {
        const char* name;
        bool ctrl, textFocus, dialog, undone;
    } cases[] = {{"plain", true, false, false, true},
                 {"no ctrl", false, false, false, false},
                 {"text field focused", true, true, false, false},
                 {"dialog open", true, false, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        add("cone");
        ASSERT_EQ(count(), 1u);
        // The text field is on the stage in each round, focused or not, so the focus is the only
        // difference its case makes.
        auto field = show(platform::TextField::create());
        if (c.textFocus) {
            field->setType("input");
            stage.setFocus(field);
        }
        if (c.dialog) managers::PopupManager::get_instance()->showPopup(popups::Popup::create(200, 100));
        app->runFrames(2);
        input.keyDown(SDLK_z, c.ctrl ? platform::Mod::Ctrl : platform::Mod::None);
        input.keyUp(SDLK_z);
        app->runFrames(2);
        EXPECT_EQ(count(), c.undone ? 0u : 1u);
        closeAllPopups();
        // The focus is dropped before the field is removed, and the new document empties the
        // pitch, so the next round starts without focus and its count of one object holds again.
        stage.setFocus(nullptr);
        stage.removeChild(field);
        editor->newDocument();
    }
}

// Copy and paste, Delete, Backspace and the arrows act on the selection, but not while a dialog is over the editor.
TEST_F(EditorTest, PitchKeysRestWhileADialogIsOpen) {
    namespace Mod = platform::Mod;
    auto& pitch = *editor->get_pitchArea();
    const auto press = [&](SDL_Keycode key, unsigned mod = Mod::None) {
        input.keyDown(key, mod);
        input.keyUp(key);
        app->runFrames(2);
    };
    // Looks the object up anew on each call. It needs at least one object on the pitch, because
    // at(0) throws on an empty list; the cases that delete therefore test the count and never call
    // it.
    const auto x = [&] { return pitch.pitchObjects().at(0)->displayObject()->x(); };
    // Each row pairs the keys with a test of their effect. The position from before the keys is
    // handed to each test, but only the arrow case needs it, since a move can be seen only against
    // the old place.
    const struct {
        const char* name;
        std::function<void()> keys;
        std::function<bool(double x0)> acted;
    } cases[] = {
        {"ctrl+c, ctrl+v", [&] { press(SDLK_c, Mod::Ctrl); press(SDLK_v, Mod::Ctrl); },
         [&](double) { return count() == 2; }},
        {"delete", [&] { press(SDLK_DELETE); }, [&](double) { return count() == 0; }},
        {"backspace", [&] { press(SDLK_BACKSPACE); }, [&](double) { return count() == 0; }},
        {"right arrow", [&] { press(SDLK_RIGHT); }, [&](double x0) { return x() > x0; }},
    };
    for (const bool dialog : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (dialog ? " under a dialog" : ""));
            editor->newDocument();
            add("cone");
            // These keys work on the selection, so the cone is selected explicitly. Without this a
            // key that does nothing under a dialog would prove nothing, as it would have had no
            // object to act on.
            pitch.selectObject(pitch.pitchObjects().at(0));
            if (dialog) managers::PopupManager::get_instance()->showPopup(popups::Popup::create(200, 100));
            app->runFrames(2);
            const double x0 = x();
            c.keys();
            // One expectation serves both passes: the effect must be there without a dialog and
            // missing with one. The count after it is stricter for the dialog pass, where a paste
            // or a deletion of any kind would show.
            EXPECT_EQ(c.acted(x0), !dialog);
            if (dialog) EXPECT_EQ(count(), 1u);
            closeAllPopups();
        }
}

// A drill read from a file, put on the pitch and written back gives the same text the second time round.
TEST_F(EditorTest, DrillsSurviveTheRoundTripThroughThePitch) {
    for (const char* name : {"full-a.drl", "full-b.drl", "blank-a.drl", "legacy-tools.drl"}) {
        SCOPED_TRACE(name);
        const auto original = parse(fixture(name));
        // The comparison is between two texts this program wrote, not with the fixture, because a
        // file written elsewhere may be put differently on its first save. From the second pass on
        // the text must be stable.
        editor->setDrillData(*original);
        const std::string first = pitchText();
        const auto reread = parse(first);
        editor->setDrillData(*reread);
        EXPECT_EQ(pitchText(), first);
        // Comparing two written texts cannot notice an object lost in the first pass, since it
        // would be missing from both. The counts are therefore taken against the drill as read
        // from the fixture.
        EXPECT_EQ(reread->players->items.size(), original->players->items.size());
        EXPECT_EQ(reread->equipments->items.size(), original->equipments->items.size());
    }
}

TEST_F(EditorTest, AbsentSettingsLoadAsShownGoalsLinesAndNoZoom) {
    // The root element carries nothing but the field number, so the values checked below come from
    // the defaults used when an attribute is absent. Other tests use the same bare drill to start
    // from zoom 1.
    editor->setDrillData(*parse(R"(<?xml version="1.0" encoding="utf-8"?><dril field="1"/>)"));
    const auto& pitch = editor->get_pitchArea();
    EXPECT_TRUE(pitch->get_showGoals());
    EXPECT_TRUE(pitch->get_showLines());
    EXPECT_EQ(pitch->get_fieldZoom(), 1.0);
    EXPECT_EQ(pitch->get_backType(), "blue_back");
    EXPECT_EQ(pitch->get_grassType(), "vertical");
}

// The bench takes seven; the two it refuses go back into the file unchanged.
TEST_F(EditorTest, SubstitutesBeyondTheBenchStayInTheFile) {
    std::string subs;
    // Nine substitutes at xPos 0, 10 and so on up to 80. Seven are placed on the pitch, and the
    // written drill must still have nine: the seven from the pitch and the two that were carried
    // along.
    for (int i = 0; i < 9; ++i) subs += "<sub xPos=\"" + std::to_string(10 * i) + "\" yPos=\"5\"/>";
    const auto drill = parse(R"(<?xml version="1.0" encoding="utf-8"?><dril field="1"><subs showName="false">)" + subs +
                             "</subs></dril>");
    editor->setDrillData(*drill);
    EXPECT_EQ(count(), 7u);
    auto written = drill::DrillData::create();
    editor->populateDrillData(*written);
    EXPECT_EQ(written->subs->items.size(), 9u);
    add("subPlayer");
    EXPECT_EQ(count(), 7u) << "an eighth picked substitute changes nothing";
}

// Changes kept out of undo still count: Save lights up and New asks; a rejected zoom is no change.
TEST_F(EditorTest, ChangesOutsideTheHistoryCountAsUnsaved) {
    EXPECT_FALSE(editor->hasUnsavedChanges());
    // This option changes how the pitch looks without adding an undo step, so the changed state
    // cannot be taken from the history alone. Choosing "vertical" afterwards brings back the look
    // as loaded and must clear the state again, which a flag that is only ever set would not do.
    clickPitchOption("no_lines_dark_color");
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_TRUE(saveEnabled());
    EXPECT_FALSE(editor->get_history()->get_hasChanges()) << "not an undo step";
    clickPitchOption("vertical");
    EXPECT_FALSE(editor->hasUnsavedChanges()) << "back to what was loaded";

    editor->showDropZoom(editor->get_bottom()->zoom());
    // The zoom is changed while the drop is open and then rejected. The 30 frames give the way
    // back time to finish, because the comparison run next would otherwise see a zoom between the
    // two values and report a change.
    editor->get_pitchArea()->set_fieldZoom(1.5);
    common::ui::events::SliderEvent reject(common::ui::events::SliderEvent::SLIDER_REJECT, 0);
    editor->onPitchZoomReject(reject);
    app->runFrames(30);
    editor->markChangedIfDifferent();
    EXPECT_FALSE(editor->hasUnsavedChanges()) << "a rejected zoom";

    // Moving to another view makes the drill changed again, which gives the New command something
    // to ask about. Cancel has to keep that state; only the second answer, to go on, clears it.
    MenuButtonEvent next(MenuButtonEvent::CLICK, "next");
    editor->bottomMenuCommand(next);
    EXPECT_TRUE(editor->hasUnsavedChanges()) << "another view";
    topMenu("new");
    answer(false);
    EXPECT_TRUE(editor->hasUnsavedChanges()) << "Cancel keeps the drill";
    topMenu("new");
    answer(true);
    EXPECT_FALSE(editor->hasUnsavedChanges());
}

// Each document command from a drill saved as "start.drl", unchanged and changed: whether it asks first, which
// dialog it opens, what reaches the file, and the file, pitch and changed state it leaves (the question is answered
// "No - Continue"). Open on an unchanged drill leaves it shown until another is opened.
TEST_F(EditorTest, DocumentCommandsFollowTheChangedState) {
    enum Dialog { None, SaveAs, Open };
    // A row reads as start state, then expected result. For "open" on a changed drill: a ball is
    // added, the question comes, the answer is to go on, the open dialog appears, the file is not
    // written, and the editor is left with no path, an empty pitch and no changes. "set path"
    // binds the drill to another name without writing, so the drill stays changed and that file
    // must not exist.
    const struct {
        const char* command;
        bool changed, asks;
        Dialog dialog;
        bool written;
        const char* pathAfter; // "" for none
        bool changedAfter;
    } cases[] = {
        {"new", false, false, None, false, "", false},           {"new", true, true, None, false, "", false},
        {"open", false, false, Open, false, "start.drl", false}, {"open", true, true, Open, false, "", false},
        {"save", false, false, None, true, "start.drl", false},  {"save", true, false, None, true, "start.drl", false},
        {"save_as", true, false, SaveAs, false, "start.drl", true},
        {"in place", true, false, None, true, "start.drl", false},
        {"set path", true, false, None, false, "other.drl", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.changed ? ", changed" : ""));
        closeAllPopups();
        saveDialogs.clear();
        openDialogs = 0;
        editor->newDocument();
        add("cone");
        saveTo("start.drl");
        if (c.changed) add("ball");
        // The time of the last write tells whether the file was written. The short sleep sets a
        // rewrite clearly apart from this time, even where file times are kept coarsely.
        const auto before = std::filesystem::last_write_time(drills + "/start.drl");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::string command = c.command;
        if (command == "in place") {
            EXPECT_TRUE(editor->saveOnlyIfFileExists());
        } else if (command == "set path") {
            EXPECT_TRUE(editor->setItemPath("other.drl"));
        } else {
            topMenu(command);
        }
        EXPECT_EQ(std::dynamic_pointer_cast<popups::alerts::SaveFileAlert>(topPopup()) != nullptr, c.asks);
        if (c.asks) answer(true);
        // The dialogs can appear some frames later, as a folder read comes first. The result of
        // the wait is not checked here: on a timeout the two counts below fail and say which
        // dialog was missing.
        if (c.dialog != None) pumpUntil([&] { return !saveDialogs.empty() || openDialogs > 0; });
        EXPECT_EQ(saveDialogs.size(), c.dialog == SaveAs ? 1u : 0u);
        EXPECT_EQ(openDialogs, c.dialog == Open ? 1 : 0);
        EXPECT_EQ(std::filesystem::last_write_time(drills + "/start.drl") != before, c.written);
        // The count shows which text was written: the cone alone when nothing changed, cone and
        // ball when the ball was added. Save writes an unchanged drill too, so that row also
        // expects a new file time.
        if (c.written)
            EXPECT_EQ(parse(readDrillFile("start.drl"))->equipments->items.size(), c.changed ? 2u : 1u);
        EXPECT_EQ(editor->get_itemPath().value_or(""), c.pathAfter);
        EXPECT_EQ(count() > 0, *c.pathAfter != '\0') << "the pitch empties exactly when the file is forgotten";
        EXPECT_EQ(editor->hasUnsavedChanges(), c.changedAfter);
        EXPECT_EQ(saveEnabled(), c.changedAfter);
        EXPECT_FALSE(std::filesystem::exists(drills + "/other.drl"));
    }
    // A new document has no path, so saving in place has no target and must report false instead
    // of opening a dialog.
    editor->newDocument();
    EXPECT_FALSE(editor->saveOnlyIfFileExists()) << "no file to save in";
}

// A drill picked in the sessions section asks first like Open, then opens unchanged under its own path; a path
// outside the drills folder leaves it bound to no file rather than to the drill shown before.
TEST_F(EditorTest, ADrillPickedInTheSessionsAsksLikeOpenAndOpensUnchanged) {
    // Counts how often the callback runs. With no changes it runs at once, inside the call; with
    // changes it runs only after the answer to go on, and Cancel drops it, so the expected counts
    // are 1, 1 and 2.
    int proceeded = 0;
    editor->confirmOpen([&] { ++proceeded; });
    EXPECT_EQ(proceeded, 1) << "nothing to lose: no question";
    add("cone");
    saveTo("before.drl");
    add("ball");
    editor->confirmOpen([&] { ++proceeded; });
    answer(false);
    EXPECT_EQ(proceeded, 1) << "Cancel";
    editor->confirmOpen([&] { ++proceeded; });
    answer(true);
    EXPECT_EQ(proceeded, 2);
    for (const auto& [path, kept] : std::vector<std::pair<std::string, std::string>>{{"s/picked.drl", "s/picked.drl"},
                                                                                     {"../outside.drl", ""}}) {
        SCOPED_TRACE(path);
        // Opening replaces the pitch and the path together. The second path climbs out of the
        // drills folder: its drill is still shown, but the editor must not keep the path
        // "s/picked.drl" from the round before.
        editor->openDrill(parse(fixture("full-a.drl")), path);
        EXPECT_EQ(editor->get_itemPath().value_or(""), kept);
        EXPECT_FALSE(editor->hasUnsavedChanges());
        EXPECT_FALSE(saveEnabled());
        EXPECT_FALSE(editor->get_history()->get_hasUndos());
        EXPECT_GT(count(), 0u);
    }
    // The editor is bound to no file here, so this save has nowhere to write and must not fall
    // back on a path used earlier. "before.drl" still holds the one cone from its save; the ball
    // was added later and never saved.
    EXPECT_TRUE(editor->save());
    EXPECT_EQ(parse(readDrillFile("before.drl"))->equipments->items.size(), 1u) << "the earlier drill is untouched";
}

// Discarding for Open forgets the file: a cancelled open dialog cannot lead a later Save onto the old drill.
TEST_F(EditorTest, DiscardingForOpenForgetsTheFile) {
    add("cone");
    saveTo("old.drl");
    add("ball");
    topMenu("open");
    answer(true);
    EXPECT_TRUE(pumpUntil([&] { return openDialogs == 1; }));
    EXPECT_FALSE(editor->get_itemPath());
    EXPECT_EQ(count(), 0u);
    // An edit made after the file was forgotten. The save that follows returns true although
    // nothing has been written yet: it was passed on to the Save As dialog, which appears after
    // some frames.
    add("disc");
    EXPECT_TRUE(editor->save());
    EXPECT_TRUE(pumpUntil([&] { return saveDialogs.size() == 1; })) << "a drill without a file goes to Save As";
    // The old file is searched as text: it must still hold the saved cone and must not have
    // received the disc.
    EXPECT_NE(readDrillFile("old.drl").find("cone"), std::string::npos);
    EXPECT_EQ(readDrillFile("old.drl").find("disc"), std::string::npos);
}

TEST_F(EditorTest, SaveWritesTheDrillItsThumbnailAndAPreviewOfItsOwn) {
    add("cone");
    add("player");
    saveTo("a/b.drl");
    EXPECT_FALSE(editor->hasUnsavedChanges());
    EXPECT_FALSE(saveEnabled());
    // The name comes from the last part of the path without its extension, so "a/b.drl" gives "b".
    EXPECT_EQ(drill::DrillData::current()->name, "b");
    const auto saved = parse(readDrillFile("a/b.drl"));
    EXPECT_EQ(saved->equipments->items.size(), 1u);
    EXPECT_EQ(saved->players->items.size(), 1u);
    EXPECT_TRUE(saved->thumbnail->bitmapData) << "the second write adds the thumbnail";
    // Chosen to collide: if the slash were merely turned into an underscore, "a/b.drl" and
    // "a_b.drl" would share one preview, and one drill would show the picture of the other. The
    // checks below want distinct names for these and for a backslash, while the readable beginning
    // "a_b" stays.
    saveTo("a_b.drl");
    drill::PreviewWriter::waitIdle(); // the previews follow the saves on their writer
    const std::string cache = home.library() + "/Cache/";
    EXPECT_TRUE(std::filesystem::exists(cache + Editor::previewFileName("a/b.drl")));
    EXPECT_TRUE(std::filesystem::exists(cache + Editor::previewFileName("a_b.drl")));
    EXPECT_NE(Editor::previewFileName("a/b.drl"), Editor::previewFileName("a_b.drl"));
    EXPECT_NE(Editor::previewFileName("a/b.drl"), Editor::previewFileName("a\\b.drl"));
    EXPECT_EQ(Editor::previewFileName("a/b.drl").rfind("a_b", 0), 0u) << "still readable";
}

// Holds the preview writer on a job of its own until released, so that what a save hands over waits behind it.
class HeldPreviewWriter {
public:
    // Queues a job whose picture step blocks until the promise is set, so jobs queued later cannot
    // overtake it. It yields a null picture, as only the delay matters. The future is shared
    // because a plain one can only be moved, which would leave the lambda impossible to copy.
    explicit HeldPreviewWriter(const std::string& cache) {
        drill::PreviewWriter::write(
            cache + "/held.png",
            [released = released_.get_future().share()] {
                released.wait();
                return std::shared_ptr<platform::BitmapData>();
            },
            [](const platform::BitmapData&) { return std::string(); }, {});
    }
    void release() {
        // Setting a promise twice throws, and release() is reached twice when a test calls it
        // before the destructor does, so the flag makes the second call do nothing.
        if (!done_) released_.set_value();
        done_ = true;
    }
    // The order matters: waiting before the release would block for good on the held job. Waiting
    // here also ends that job while the promise it depends on still exists.
    ~HeldPreviewWriter() {
        release();
        drill::PreviewWriter::waitIdle();
    }

private:
    std::promise<void> released_;
    // Not guarded by a lock. A test that releases from another thread has to join that thread
    // before this object is destroyed, since the destructor reads the flag as well.
    bool done_ = false;
};

// Reads in binary so that comparisons are exact. A missing file gives an empty string, and two
// missing files would compare equal; the callers therefore first assert that the expected picture
// is larger than 1000 bytes.
std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The save returns before its colour preview is on disk; a second save before the first preview was written
// leaves the newest picture, byte for byte what the drawing and the synchronous write make of the saved drill.
TEST_F(EditorTest, SaveWritesItsPreviewAfterwardsAndTheNewestStays) {
    const std::string cache = home.library() + "/Cache";
    const std::string preview = cache + "/" + Editor::previewFileName("a/b.drl");
    // Created before the first save, so that both previews queue up behind the held job and the
    // absence of the file can be checked without a race.
    HeldPreviewWriter held(cache);
    add("cone");
    saveTo("a/b.drl");
    EXPECT_NE(readDrillFile("a/b.drl").find("<thumbnail>"), std::string::npos) << "the drill and its thumbnail first";
    EXPECT_FALSE(std::filesystem::exists(preview)) << "the preview follows the save";
    add("player");
    saveTo("a/b.drl");
    // The preview shows the drill as saved: the pitch opened again from the file.
    editor->setDrillData(*parse(readDrillFile("a/b.drl")));
    app->runFrames(2);
    const auto picture = editor->renderPNGColor();
    // The ending takes the place of ".drl", so the picture lands in "expected_Color.png", beside
    // the real preview and without touching it.
    drill::DrillData::savePNGToFile(*picture, "_Color.png", cache + "/expected.drl");
    // The release has to come before the wait, which could otherwise never finish.
    held.release();
    drill::PreviewWriter::waitIdle();
    const std::string expected = fileBytes(cache + "/expected_Color.png");
    ASSERT_GT(expected.size(), 1000u);
    EXPECT_TRUE(fileBytes(preview) == expected) << "the second save's picture, as the synchronous write makes it";
}

// A save's thumbnail and journal follow it on a later pass: what comes at once after the save (an edit, an edit and a
// second save, the quit) leaves the file as a save done in one go writes it, and an edit made then still counts.
TEST_F(EditorTest, WhatFollowsASaveAtOnceLeavesWhatItWrites) {
    const std::string cache = home.library() + "/Cache";
    const std::string preview = cache + "/" + Editor::previewFileName("s.drl");
    // Runs frames until no picture is owed any more. Unlike saveTo it does not force the rest of
    // the save, so that work happens in its normal course, after whatever the test did in between.
    const auto settled = [&] {
        return pumpUntil([] { return editor::pitch::PicturesOverFrames::pending() == 0; });
    };
    add("cone");
    add("player");
    saveTo("s.drl");
    // The reference text: the same cone and player saved with the thumbnail finished at once. The
    // delayed save below must produce exactly these bytes.
    const std::string inOneGo = readDrillFile("s.drl");
    ASSERT_NE(inOneGo.find("<thumbnail>"), std::string::npos);

    ASSERT_TRUE(editor->save(store, std::string("s.drl")));
    // Comes while the thumbnail of the save is still owed. If the later step drew the pitch as it
    // stands then, the ball would be in the thumbnail and the bytes would differ from the
    // reference.
    add("ball");
    EXPECT_TRUE(editor->hasUnsavedChanges()) << "the edit after the save counts";
    ASSERT_TRUE(settled());
    EXPECT_TRUE(readDrillFile("s.drl") == inOneGo) << "the thumbnail of the pitch as saved, not as edited";
    EXPECT_TRUE(editor->hasUnsavedChanges());

    ASSERT_TRUE(editor->save(store, std::string("s.drl")));
    add("disc");
    // A second save while the rest of the first is still open. The file must end with the text and
    // thumbnail of the second, so it is compared with a further save in one go of the same,
    // unedited pitch.
    ASSERT_TRUE(editor->save(store, std::string("s.drl")));
    ASSERT_TRUE(settled());
    const std::string twoSaves = readDrillFile("s.drl");
    saveTo("s.drl");
    EXPECT_TRUE(twoSaves == readDrillFile("s.drl")) << "the second save's text and thumbnail";

    // Takes the disc back, so the file written at quit can be told from the one before. Removing
    // the preview as well means that one found afterwards was made by this last save.
    editor->get_history()->undo();
    std::filesystem::remove(preview);
    ASSERT_TRUE(editor->save(store, std::string("s.drl")));
    platform::ExitEvent exiting(0);
    // No frames run between the save and the exit event, so the thumbnail and the preview can get
    // to disk only through what the exit itself does.
    app->dispatchEvent(exiting);
    const std::string atQuit = readDrillFile("s.drl");
    EXPECT_NE(atQuit.find("<thumbnail>"), std::string::npos) << "the quit wrote the thumbnail";
    EXPECT_EQ(atQuit.find("disc"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(preview)) << "and the preview";
}

// Quitting waits for a preview still on its way, and a preview that cannot be written is logged.
TEST_F(EditorTest, QuitWaitsForAPendingPreviewAndAFailedOneIsLogged) {
    const std::string cache = home.library() + "/Cache";
    const std::string preview = cache + "/" + Editor::previewFileName("q.drl");
    {
        HeldPreviewWriter held(cache);
        add("cone");
        saveTo("q.drl");
        ASSERT_FALSE(std::filesystem::exists(preview));
        // The exit blocks the main thread until the preview is written, so the held job has to be
        // released from a second thread. The 100 ms give the exit time to start waiting first.
        std::thread releaser([&held] {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            held.release();
        });
        platform::ExitEvent exiting(0);
        app->dispatchEvent(exiting);
        EXPECT_TRUE(std::filesystem::exists(preview)) << "the exit waited for the preview";
        // The thread uses the held writer by reference and must have ended before the block
        // destroys it.
        releaser.join();
    }
    // A folder where the preview would go: the file cannot replace it.
    std::filesystem::create_directories(cache + "/" + Editor::previewFileName("r.drl"));
    add("disc");
    saveTo("r.drl");
    drill::PreviewWriter::waitIdle();
    // The failure shows only in the log: the drill file itself was written, so the save still
    // counts and the changed state stays cleared.
    const auto lines = traceLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("onPopupActionAction(): save cache file error") != std::string::npos;
    }));
    EXPECT_FALSE(editor->hasUnsavedChanges()) << "the drill counts as saved";
}

TEST_F(EditorTest, PathsOutsideTheDrillsFolderAreRefused) {
    add("cone");
    // A step up, an absolute path, a wrong extension, and a path that looks inner but resolves to
    // "../x.drl". Saving, binding and opening must each refuse all four and leave the editor
    // without a path.
    for (const char* path : {"../outside.drl", "/tmp/abs.drl", "notes.txt", "a/../../x.drl"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(editor->save(store, path));
        EXPECT_FALSE(editor->setItemPath(path));
        EXPECT_FALSE(editor->open(store, path));
        EXPECT_FALSE(editor->get_itemPath());
    }
    EXPECT_TRUE(editor->hasUnsavedChanges()) << "nothing was written";
    EXPECT_FALSE(std::filesystem::exists(home.library() + "/outside.drl"));
}

// The reminder holds the save: ticked or not, "No - Continue" writes; Cancel writes nothing. Each ends once.
TEST_F(EditorTest, ReminderHoldsTheSaveUntilAnswered) {
    // The answer has three values: true for ticked, false for not ticked, and none for Cancel.
    // Only a ticked answer that goes on turns the reminder off for the next time.
    const struct {
        const char* name;
        std::optional<bool> answer; // none: Cancel
        bool written;
        bool remindNextTime;
    } cases[] = {{"ticked", true, true, false}, {"not ticked", false, true, true}, {"cancel", std::nullopt, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A missing key means that the reminder is shown, so the setting of the round before, or
        // of a save in one go, must be removed.
        store::Store::get_instance()->remove(Editor::KEY_NOTES_REMINDER);
        editor->newDocument();
        add("cone");
        std::function<void(std::optional<bool>)> pending;
        // Instead of showing a dialog, the hook keeps the callback, which lets the test look at
        // the held state first and answer when it likes. The hook lasts for one round of the loop.
        const testsupport::ScopedHook reminder(Editor::Services::notesReminder,
                                               [&](auto answer) { pending = std::move(answer); });
        std::vector<Editor::SaveOutcome> outcomes;
        const std::string path = std::string(c.name) + ".drl";
        // False means that nothing has been written yet, not that the save failed. The real
        // outcome arrives through the callback, once, after the answer.
        EXPECT_FALSE(editor->save(store, path, [&](Editor::SaveOutcome o) { outcomes.push_back(o); }));
        ASSERT_TRUE(pending);
        EXPECT_TRUE(editor->get_header()->topMenu()->highlight()->visible());
        EXPECT_TRUE(outcomes.empty()) << "held";
        pending(c.answer);
        ASSERT_EQ(outcomes.size(), 1u);
        EXPECT_EQ(outcomes[0] == Editor::SaveOutcome::Written, c.written);
        EXPECT_EQ(std::filesystem::exists(drills + "/" + path), c.written);
        EXPECT_EQ(editor->hasUnsavedChanges(), !c.written);
        // Anything that is not a boolean counts as "remind", which covers a key that was never
        // stored. After "ticked" the value is false, so the expression gives false, matching the
        // table.
        const auto stored = store::Store::get_instance()->get(Editor::KEY_NOTES_REMINDER);
        EXPECT_EQ(!stored.is_boolean() || stored.get<bool>(), c.remindNextTime);
    }
}

// The reminder shows the message's first two non-empty parts, untrimmed; the English line fills in for a missing
// second one.
TEST(TrainingNotesReminder, MessageLinesFromZeroToThreeParts) {
    using popups::trainingNotesAlert::TrainingNotesAlertPopup;
    const std::string fallback = TrainingNotesAlertPopup::FALLBACK_LINE;
    // The message is split at each "<br>" and parts of blanks alone are passed over. In the last
    // row " Eins " is taken with its blanks, the blank part is skipped, "Zwei" comes second and
    // "Drei" is dropped.
    const struct {
        const char* message;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {fallback, ""}},
        {" <br>  <br>", {fallback, ""}},
        {"Eins", {"Eins", fallback}},
        {"Eins<br><br>Zwei", {"Eins", "Zwei"}},
        {" Eins <br> <br>Zwei<br>Drei", {" Eins ", "Zwei"}},
    };
    for (const auto& c : cases) EXPECT_EQ(TrainingNotesAlertPopup::messageLines(c.message), c.lines) << c.message;
}

// A held save writes the drill it held; when the coach opened another drill meanwhile nothing is written.
TEST_F(EditorTest, HeldSaveIsDroppedWhenTheDrillChanged) {
    std::function<void(std::optional<bool>)> pending;
    const testsupport::ScopedHook reminder(Editor::Services::notesReminder,
                                           [&](auto answer) { pending = std::move(answer); });
    store::Store::get_instance()->remove(Editor::KEY_NOTES_REMINDER);
    add("cone");
    editor->saveAs();
    ASSERT_TRUE(pumpUntil([&] { return saveDialogs.size() == 1; }));
    EXPECT_EQ(topPopup(), saveDialogs[0]);
    EXPECT_FALSE(editor->save(store, "held.drl"));
    app->runFrames(2);
    // The reminder hook shows no dialog of its own here, so an empty stack means that the save
    // closed the Save As dialog when it was held.
    EXPECT_TRUE(managers::PopupManager::get_instance()->get_popupStack().empty()) << "our save dialog, by identity";
    // Replaces the drill while its save is held. The answer after it says to go on, yet the file
    // must not appear, because the pitch no longer shows the drill that was to be saved.
    editor->newDocument();
    pending(false);
    EXPECT_FALSE(std::filesystem::exists(drills + "/held.drl"));
}

// A process killed while saving over and over leaves a drill that opens whole: the old one or the new one.
TEST_F(EditorTest, AKilledSaveLeavesAWholeDrill) {
    // Builds a drill on the pitch and copies it into a data object of its own, which stays valid
    // when the pitch is cleared for the next one. The different counts, 3 cones and 5 balls, later
    // tell which save the file holds.
    const auto drillOf = [&](const char* kind, int n) {
        editor->newDocument();
        for (int i = 0; i < n; ++i) add(kind);
        auto data = drill::DrillData::create();
        editor->populateDrillData(*data);
        return data;
    };
    const auto cones = drillOf("cone", 3), balls = drillOf("ball", 5);
    editor->setDrillData(*cones);
    // A complete file exists before the first fork, so even a child killed before its first write
    // leaves something whole to read.
    saveTo("crash.drl");
    // A fixed seed gives the same series of delays in each run. The upper bound grows by round,
    // from below 150 ms to below 1400 ms, so the kill falls at different points of the save loop.
    std::mt19937 random(38);
    for (int round = 0; round < 6; ++round) {
        const pid_t pid = fork();
        if (pid == 0) {
            // The child works on its own copy of the memory and never leaves this loop, so it
            // cannot run the rest of the test. It swaps the two drills, balls on even passes and
            // cones on odd ones, until it is killed.
            for (int i = 0;; ++i) {
                editor->setDrillData(i % 2 ? *cones : *balls);
                editor->save(store, "crash.drl");
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % (150 + 250 * round)));
        kill(pid, SIGKILL);
        // Waits until the child is really gone, so that nothing writes to the file while it is
        // read below, and no dead process is left behind.
        waitpid(pid, nullptr, 0);
        const std::string text = readDrillFile("crash.drl");
        SCOPED_TRACE("round " + std::to_string(round) + ", " + std::to_string(text.size()) + " bytes");
        ASSERT_NE(text.find("</dril>"), std::string::npos) << "not torn";
        const auto reread = parse(text);
        const auto kept = reread->equipments->items.size();
        EXPECT_TRUE(kept == 3 || kept == 5) << kept;
    }
}

// A folder already has the name of the file, so the write must fail. The drill then has to stay
// changed with Save enabled; otherwise the coach could leave the drill believing it was stored.
TEST_F(EditorTest, RefusedWriteKeepsTheDrillChanged) {
    add("cone");
    std::filesystem::create_directories(drills + "/taken.drl"); // a folder where the file should go
    EXPECT_FALSE(editor->save(store, "taken.drl"));
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_TRUE(saveEnabled());
}

// open() returning true means that the request was accepted; the drill is read on a later frame.
// After one frame the pitch is still empty, after four both objects are there, with no undo step
// and no change recorded for the loading.
TEST_F(EditorTest, OpenReadsTheDrillTwoFramesLaterUnchanged) {
    add("cone");
    add("ball");
    saveTo("two.drl");
    editor->newDocument();
    ASSERT_TRUE(editor->open(store, "two.drl"));
    app->runFrames(1);
    EXPECT_EQ(count(), 0u) << "the loading view shows first";
    app->runFrames(3);
    EXPECT_EQ(count(), 2u);
    EXPECT_FALSE(editor->hasUnsavedChanges());
    EXPECT_FALSE(editor->get_history()->get_hasUndos());
    add("disc");
    EXPECT_FALSE(editor->open(store, "two.drl")) << "refused with unsaved changes";
}

TEST_F(EditorTest, OneTransparencyDragIsOneUndoStep) {
    add("cone");
    add("ball");
    auto& pitch = *editor->get_pitchArea();
    for (const auto& item : pitch.pitchObjects()) pitch.addToSelectedObjectsList(item);
    using common::ui::events::SliderEvent;
    // One drag as the slider reports it: a start, two changes and a release. With two objects
    // selected there are four single transparency changes, and the history must still grow by one
    // step.
    SliderEvent start(SliderEvent::STARTED, 1), move1(SliderEvent::CHANGE, 0.7), move2(SliderEvent::CHANGE, 0.4),
        release(SliderEvent::RELEASED, 0.4);
    const int before = editor->get_history()->get_currentIndex();
    editor->onTransparencySliderStart(start);
    editor->onTransparencySlider(move1);
    editor->onTransparencySlider(move2);
    editor->onTransparencySliderReleased(release);
    EXPECT_EQ(editor->get_history()->get_currentIndex(), before + 1);
    const auto object = [](const auto& item) {
        return std::dynamic_pointer_cast<editor::pitch::PitchObjectItem>(item)->object();
    };
    for (const auto& item : pitch.pitchObjects()) EXPECT_DOUBLE_EQ(object(item)->get_transparency(), 0.4);
    const auto& slider = *editor->get_bottom()->transparencySlider();
    // The handlers were called directly, so the knob itself has not moved. It is set by hand to
    // where a real drag would leave it; otherwise it would stand at 1.0 already and the check
    // after the undo would prove nothing.
    slider.slider()->set_value(0.4);  // where the drag left the knob
    editor->get_history()->undo();
    for (const auto& item : pitch.pitchObjects()) EXPECT_DOUBLE_EQ(object(item)->get_transparency(), 1.0);
    EXPECT_DOUBLE_EQ(slider.get_value(), 1.0) << "the knob follows the undo";
    editor->get_history()->redo();
    EXPECT_DOUBLE_EQ(slider.get_value(), 0.4) << "and the redo";
}

// Every right-panel event type reaches its canvas operation with its payload; a payload of the wrong kind changes
// nothing.
TEST_F(EditorTest, RightPanelEventsReachTheirCanvasOperations) {
    using events::RightPanelEvent;
    using rightmenu::tools::TextAlign;
    using ToolData = data::ToolData;
    auto& pitch = *editor->get_pitchArea();
    add("player");
    const auto player = std::dynamic_pointer_cast<components::editor::players::PlayerBase>(
        pitch.pitchObjects().back()->displayObject());
    const auto line = std::dynamic_pointer_cast<components::editor::tools::LineToolBase>(
        editor->addToolToPitch(ToolData::TYPE_STRIGHT_LINE, nullptr, false)->displayObject());
    const auto box = std::dynamic_pointer_cast<components::editor::tools::TextToolBase>(
        editor->addToolToPitch(ToolData::TYPE_TEXT_TOOL_RECTANGLE, nullptr, false)->displayObject());
    ASSERT_TRUE(player && line && box);
    // Runs before each case, as earlier cases add objects that would be missing from the old
    // selection. Clearing first makes the selection the same whatever the case before left.
    const auto selectAll = [&] {
        pitch.clearSelection();
        for (const auto& item : pitch.pitchObjects()) pitch.selectObject(item);
    };
    // Wraps the record in a std::any, which can be read back only as the exact type put in, here a
    // shared pointer to ObjectData. The payloads of the wrong kind below rely on that strictness.
    const auto record = [](const char* type, auto fill) {
        auto r = std::make_shared<data::ObjectData>();
        r->type = type;
        fill(*r);
        return std::any(r);
    };
    const auto none = [](data::ObjectData&) {};
    auto dot = common::ui::ColorPicker::create(0x123456);
    // The colour event carries no data: the picker that sends it supplies both the colour and,
    // through this type, the part of the figure to paint.
    dot->set_type("player.shirt.color");
    auto textOptions = rightmenu::tools::TextOptions::create("rectangle");
    auto plain = platform::Sprite::create();
    // The events are sent from these three objects, so they are placed inside the right panel to
    // make the events start there.
    for (const auto& source : std::vector<std::shared_ptr<platform::DisplayObject>>{dot, textOptions, plain})
        editor->get_rightPanel()->addChild(source);
    const auto formation = std::make_shared<const std::vector<platform::Point>>(
        std::vector<platform::Point>{{20, 30}, {40, 50}});
    enum Source { Plain, Dot, Text };
    const auto history = [&] { return editor->get_history()->get_history().size(); };
    struct Before {
        std::size_t objects, steps;
    };
    // The order of the rows matters. The wrong payload for the line stroke expects 5.0, which an
    // earlier row set, and a double sent for bold must leave the true set before it. The counts
    // are compared with a snapshot taken just before each event, so rows that add objects do not
    // upset later ones.
    const struct {
        const char* type;
        std::any data;
        Source source;
        std::function<bool(const Before&)> reached;
    } cases[] = {
        {RightPanelEvent::ADD_OBJECT_TO_PITCH, record("cone", none), Plain,
         [&](const Before& b) { return count() == b.objects + 1; }},
        {RightPanelEvent::DRAW_LINE, record(ToolData::TYPE_ARC_LINE, none), Plain,
         [&](const Before&) { return pitch.pen()->parent() != nullptr; }}, // waits for the coach to draw
        {RightPanelEvent::CHANGE_PLAYER_STRIPES, record("player", [](auto& r) { r.stripes = 2; }), Plain,
         [&](const Before&) { return player->get_stripes() == 2; }},
        {RightPanelEvent::SHOW_HIDE_PLAYER_SHADOW, record("player", [](auto& r) { r.shadow = false; }), Plain,
         [&](const Before& b) { return history() == b.steps + 1; }},
        {RightPanelEvent::CHANGE_PLAYER_NAME, record("player", [](auto& r) { r.playerName = "Ana"; }), Plain,
         [&](const Before&) { return player->get_playerName() == "Ana"; }},
        {RightPanelEvent::SHOW_HIDE_PLAYER_NAME, record("player", [](auto& r) { r.name = false; }), Plain,
         [&](const Before& b) { return history() == b.steps + 1; }},
        {RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_IN, {}, Plain,
         [&](const Before&) { return pitch.get_rightMenuTextFocused(); }},
        {RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_OUT, {}, Plain,
         [&](const Before&) { return !pitch.get_rightMenuTextFocused(); }},
        {RightPanelEvent::CHANGE_PLAYER_GENDER, record("player", [](auto& r) { r.gender = 2; }), Plain,
         [&](const Before&) { return player->get_gender() == 2; }},
        {RightPanelEvent::CHANGE_OBJECT_COLOR, {}, Dot,
         [&](const Before&) { return player->get_shirt() == 0x123456; }},
        {RightPanelEvent::CHANGE_PEN_LINE_STROKE, std::any(5.0), Plain,
         [&](const Before&) { return line->get_lineStroke() == 5.0; }},
        {RightPanelEvent::CHANGE_PEN_ARROW_STROKE, std::any(7.0), Plain,
         [&](const Before&) { return line->get_arrowStroke() == 7.0; }},
        {RightPanelEvent::CHANGE_TEXT_SIZE, std::any(33), Text,
         [&](const Before&) { return box->get_fontSize() == 33; }},
        {RightPanelEvent::CHANGE_TEXT_ALIGN, std::any(TextAlign::RIGHT), Text,
         [&](const Before&) { return box->get_textAlign() == TextAlign::RIGHT; }},
        {RightPanelEvent::CHANGE_TEXT_BOLD_STYLE, std::any(true), Text,
         [&](const Before&) { return box->get_isBold(); }},
        {RightPanelEvent::CHANGE_TEXT_ITALIC_STYLE, std::any(true), Text,
         [&](const Before&) { return box->get_isItalic(); }},
        {RightPanelEvent::CHANGE_TEXT_UNDERLINE_STYLE, std::any(true), Text,
         [&](const Before&) { return box->get_isUnderline(); }},
        {RightPanelEvent::DRAW_FORMATION, std::any(formation), Plain,
         [&](const Before& b) { return history() == b.steps + 1; }},
        // Payloads of the wrong kind.
        {RightPanelEvent::CHANGE_PEN_LINE_STROKE, std::any(std::string("9")), Plain,
         [&](const Before&) { return line->get_lineStroke() == 5.0; }},
        {RightPanelEvent::ADD_OBJECT_TO_PITCH, std::any(3), Plain,
         [&](const Before& b) { return count() == b.objects; }},
        {RightPanelEvent::CHANGE_TEXT_BOLD_STYLE, std::any(0.0), Text, [&](const Before&) { return box->get_isBold(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        selectAll();
        const Before before{count(), history()};
        RightPanelEvent event(c.type);
        event.data = c.data;
        (c.source == Dot ? *dot : c.source == Text ? static_cast<platform::DisplayObject&>(*textOptions) : *plain)
            .dispatchEvent(event);
        EXPECT_TRUE(c.reached(before));
    }
}

// The bottom bar's clicks, presses and releases reach the canvas; a held size button records one step per object
// when released.
TEST_F(EditorTest, BottomBarButtonsReachTheCanvas) {
    auto& pitch = *editor->get_pitchArea();
    add("player");
    add("cone");
    const auto objects = [&] {
        std::vector<std::shared_ptr<components::editor::base::PitchObject>> list;
        for (const auto& item : pitch.pitchObjects())
            list.push_back(std::dynamic_pointer_cast<components::editor::base::PitchObject>(item->displayObject()));
        return list;
    };
    const auto steps = [&] { return editor->get_history()->get_currentIndex(); };
    const auto allLocked = [&](bool locked) {
        for (const auto& o : objects())
            if (o->get_locked() != locked) return false;
        return true;
    };
    struct Before {
        std::size_t objects;
        int steps, view;
        std::string text;
    };
    // The rows run as one story. "paste" needs the "copy" before it and turns two objects into
    // four, "undo" takes back a step made by the nudges before it, and the release of a size
    // button then records four steps. "delete" empties the pitch and has to come last.
    const struct {
        const char* type;
        const char* id;
        std::function<bool(const Before&)> reached;
    } cases[] = {
        {MenuButtonEvent::CLICK, "next", [&](const Before& b) { return pitch.get_fieldId() != b.view; }},
        {MenuButtonEvent::CLICK, "prev", [&](const Before& b) { return pitch.get_fieldId() != b.view; }},
        {MenuButtonEvent::CLICK, "switch", [&](const Before& b) { return pitchText() != b.text; }},
        {MenuButtonEvent::CLICK, "sendBack", [&](const Before& b) { return pitchText() != b.text; }},
        {MenuButtonEvent::CLICK, "bringForward", [&](const Before& b) { return pitchText() != b.text; }},
        {MenuButtonEvent::CLICK, "lock", [&](const Before&) { return allLocked(true); }},
        {MenuButtonEvent::CLICK, "unlock", [&](const Before&) { return allLocked(false); }},
        {MenuButtonEvent::CLICK, "copy", [&](const Before& b) { return count() == b.objects; }},
        {MenuButtonEvent::CLICK, "paste", [&](const Before& b) { return count() == b.objects + 2; }},
        {MenuButtonEvent::MOUSE_DOWN, "nextAction", [&](const Before& b) { return steps() > b.steps; }},
        {MenuButtonEvent::MOUSE_DOWN, "prevAction", [&](const Before& b) { return steps() > b.steps; }},
        {MenuButtonEvent::MOUSE_DOWN, "undo", [&](const Before& b) { return steps() == b.steps - 1; }},
        {MenuButtonEvent::MOUSE_DOWN, "scaleUp", [&](const Before& b) { return steps() == b.steps; }},
        {MenuButtonEvent::MOUSE_UP, "scaleUp",
         [&](const Before& b) { return steps() == b.steps + int(b.objects); }},
        {MenuButtonEvent::MOUSE_DOWN, "scaleDown", [&](const Before& b) { return steps() == b.steps; }},
        {MenuButtonEvent::RELEASE_OUTSIDE, "scaleDown",
         [&](const Before& b) { return steps() == b.steps + int(b.objects); }},
        {MenuButtonEvent::CLICK, "unknown", [&](const Before& b) { return pitchText() == b.text; }},
        {MenuButtonEvent::CLICK, "delete", [&](const Before&) { return count() == 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.id);
        // Selecting everything anew keeps each row independent of what the one before left
        // selected, for instance after a paste. The snapshot is taken after this, so the selection
        // itself is not counted as an effect.
        pitch.clearSelection();
        for (const auto& item : pitch.pitchObjects()) pitch.selectObject(item);
        const Before before{count(), steps(), pitch.get_fieldId(), pitchText()};
        MenuButtonEvent event(c.type, c.id);
        editor->get_bottom()->dispatchEvent(event);
        app->runFrames(5); // a held size button grows on every frame
        EXPECT_TRUE(c.reached(before));
    }
}

// The zoom drop pans while open; accepting it or clicking the zoom button a second time keeps the zoom and counts
// as a change, rejecting it puts the zoom back and changes nothing. Every ending takes the drop away.
TEST_F(EditorTest, ZoomDropEndsByAcceptRejectOrASecondClick) {
    using common::ui::events::SliderEvent;
    enum End { Accept, Reject, SecondClick };
    const struct {
        const char* name;
        End end;
        bool kept;
    } cases[] = {{"accept", Accept, true}, {"reject", Reject, false}, {"second click", SecondClick, true}};
    auto& pitch = *editor->get_pitchArea();
    const auto& bottom = *editor->get_bottom();
    const auto clickZoomButton = [&] {
        MenuButtonEvent click(MenuButtonEvent::CLICK, "zoom");
        bottom.zoomButton()->dispatchEvent(click);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A drill without a zoom of its own loads at 1.0, so a 1.5 kept by the round before cannot
        // pass for the result of this one.
        editor->setDrillData(*parse(R"(<?xml version="1.0" encoding="utf-8"?><dril field="1"/>)"));
        editor->newDocument();
        clickZoomButton();
        const auto& zoom = bottom.zoom();
        // The drop hangs in the overlay only while it is open; having no parent afterwards is the
        // sign that it was taken away, however it ended.
        EXPECT_EQ(zoom->parent(), main->get_contentAlignedOverlay().get());
        EXPECT_TRUE(pitch.get_allowPanning());
        SliderEvent change(SliderEvent::ZOOM_CHANGE, 1.5);
        zoom->dispatchEvent(change);
        app->runFrames(40);
        if (c.end == SecondClick) {
            clickZoomButton();
        } else {
            SliderEvent end(c.end == Accept ? SliderEvent::SLIDER_ACCEPT : SliderEvent::SLIDER_REJECT, 0);
            zoom->dispatchEvent(end);
        }
        app->runFrames(40);
        EXPECT_EQ(zoom->parent(), nullptr);
        EXPECT_FALSE(pitch.get_allowPanning());
        EXPECT_DOUBLE_EQ(pitch.get_fieldZoom(), c.kept ? 1.5 : 1.0);
        // The comparison with the drill as loaded is asked for explicitly, so the changed state
        // checked next is up to date. A kept 1.5 differs from the loaded 1.0, a rejected one does
        // not.
        editor->markChangedIfDifferent();
        EXPECT_EQ(editor->hasUnsavedChanges(), c.kept);
    }
}

// A rejected zoom animates back to the drill's own zoom and pan; once it has settled the drill is as saved, whatever
// its zoom: Save stays off and New does not ask. No change check is run by hand here.
TEST_F(EditorTest, ARejectedZoomLeavesAnOpenedDrillUnchanged) {
    using common::ui::events::SliderEvent;
    const struct {
        const char* name;
        const char* settings;
    } cases[] = {{"zoom 1", ""},
                 {"zoom 1.5, panned", R"( fieldZoom="1.5" panZoomCompXPos="-120" panZoomCompYPos="-60")"},
                 {"zoom 2.5", R"( fieldZoom="2.5" panZoomCompXPos="-400" panZoomCompYPos="-300")"}};
    const auto& bottom = *editor->get_bottom();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The position in the table gives each case a file of its own, from "zoomed0.drl" to
        // "zoomed2.drl".
        const std::string name = std::string("zoomed") + std::to_string(&c - cases) + ".drl";
        // The stream is a temporary that closes at the end of the statement, so the whole text is
        // on disk before the editor opens it.
        std::ofstream(drills + "/" + name) << R"(<?xml version="1.0" encoding="utf-8"?><dril field="1")" << c.settings
                                           << "/>";
        editor->newDocument();
        ASSERT_TRUE(editor->open(store, name));
        app->runFrames(4);
        ASSERT_FALSE(editor->hasUnsavedChanges());
        // Taken from the pitch after loading rather than from the table, so the test asks for the
        // value the drill really opened with, whatever loading made of the attribute.
        const double zoomAsOpened = editor->get_pitchArea()->get_fieldZoom();
        MenuButtonEvent click(MenuButtonEvent::CLICK, "zoom");
        bottom.zoomButton()->dispatchEvent(click);
        // Differs from the zoom of all three drills, so in each case the rejection has a real way
        // to go back. The 40 frames after it let that movement settle before the exact comparison.
        SliderEvent change(SliderEvent::ZOOM_CHANGE, 2.9);
        bottom.zoom()->dispatchEvent(change);
        app->runFrames(10);
        SliderEvent reject(SliderEvent::SLIDER_REJECT, 0);
        bottom.zoom()->dispatchEvent(reject);
        app->runFrames(40);
        EXPECT_DOUBLE_EQ(editor->get_pitchArea()->get_fieldZoom(), zoomAsOpened);
        EXPECT_FALSE(editor->hasUnsavedChanges());
        EXPECT_FALSE(saveEnabled());
    }
}

// While the libraries wait for their conversion, a signed-out coach is told so and the document commands do
// nothing; the other commands go on.
TEST_F(EditorTest, DocumentCommandsWaitForTheConversionWhenSignedOut) {
    using popups::clouddatabasemigration::Migration;
    // Runs the reset when the test ends, also when it ends early, so a pending conversion does not
    // reach the tests after it.
    const auto reset = testsupport::ScopedHook::restoring(&Migration::resetForTests);
    Migration::setRequired(true);
    add("cone");
    for (const char* id : {"new", "open", "save", "save_as", "session_planner"}) {
        SCOPED_TRACE(id);
        topMenu(id);
        EXPECT_TRUE(std::dynamic_pointer_cast<popups::alerts::Alert>(topPopup())) << "the information";
        // One dialog on the stack means that the information came alone, with no unsaved-changes
        // question under it, although the cone is unsaved.
        EXPECT_EQ(managers::PopupManager::get_instance()->get_popupStack().size(), 1u);
        EXPECT_EQ(count(), 1u);
        EXPECT_TRUE(saveDialogs.empty());
        EXPECT_EQ(openDialogs, 0);
        closeAllPopups();
    }
    topMenu("pitch");
    EXPECT_TRUE(std::dynamic_pointer_cast<popups::pitchAngles::PitchAngles>(topPopup())) << "not gated";
    closeAllPopups();
    // With the requirement gone, the same command reaches its normal course: the cone is still
    // unsaved, so New now asks about it.
    Migration::resetForTests();
    Migration::setRequired(false);
    topMenu("new");
    EXPECT_TRUE(std::dynamic_pointer_cast<popups::alerts::SaveFileAlert>(topPopup())) << "the gate is open again";
}

// A selected object is followed by the right panel's section of its kind, which shows its colours until the
// deselection; the bottom bar's slider shows the selection's mean transparency.
TEST_F(EditorTest, EachKindIsFollowedByItsOwnSection) {
    using ToolData = data::ToolData;
    const auto& panel = *editor->get_rightPanel();
    const auto shirtOf = [](const rightmenu::players::PlayerOptionsGroup& group) {
        return group.dot("shirt").colorPicker()->get_color();
    };
    // A compile-time constant, so the lambdas below can use its value without capturing it.
    constexpr std::uint32_t kColour = 0x2468AC;
    // Each row paints an object of its kind and names the dot of the panel section that should
    // follow it. The colour is read from the panel, not from the object, as the panel is what is
    // being tested.
    const struct {
        const char* type;
        std::function<void(components::editor::base::PitchObject&)> colour;
        std::function<std::uint32_t()> shown;
    } cases[] = {
        {"player", [](auto& o) { dynamic_cast<components::editor::players::PlayerBase&>(o).set_shirt(kColour); },
         [&] { return shirtOf(*panel.playersSlideIn()->playerOptionsGroup); }},
        {"goalkeeper", [](auto& o) { dynamic_cast<components::editor::players::PlayerBase&>(o).set_shirt(kColour); },
         [&] { return shirtOf(*panel.playersSlideIn()->goalkeeperOptionsGroup); }},
        {"subPlayer", [](auto& o) { dynamic_cast<components::editor::players::PlayerBase&>(o).set_shirt(kColour); },
         [&] { return shirtOf(*panel.formationsSlideIn()->_playerOptionsGroup); }},
        {"cone", [](auto& o) { o.set_color(kColour); },
         [&] { return panel.equipmentSlideIn()->dotOf("cone")->colorPicker()->get_color(); }},
        {ToolData::TYPE_RECTANGLE_SHAPE,
         [](auto& o) { dynamic_cast<components::editor::tools::ShapeToolBase&>(o).set_lineColor(kColour); },
         [&] { return panel.toolsSlideIn()->dotOf(ToolData::TYPE_RECTANGLE_BORDER)->colorPicker()->get_color(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string type = c.type;
        const auto placed = ToolData::isToolData(type) ? editor->addToolToPitch(type, nullptr, false)
                            : type == "cone"           ? editor->addEquipmentToPitch(type, nullptr)
                                       : editor->addPlayerToPitch(nullptr, type == "goalkeeper", type == "subPlayer");
        ASSERT_TRUE(placed);
        const auto object = std::dynamic_pointer_cast<components::editor::base::PitchObject>(placed->displayObject());
        c.colour(*object);
        // Read after the object was painted but before it is selected. It is the colour the
        // section shows for itself, and the deselection has to bring it back.
        const std::uint32_t before = c.shown();
        editor->onIndividualObjectSelection(placed);
        EXPECT_EQ(c.shown(), kColour);
        platform::Event deselect(components::editor::base::PitchObjectEvent::DESELECT);
        editor->onIndividualObjectDeselection(deselect);
        EXPECT_EQ(c.shown(), before);
    }

    editor->newDocument();
    add("cone");
    add("ball");
    auto& pitch = *editor->get_pitchArea();
    // The mean of 0.4 and 0.8 is 0.6. The selection of the second object alone is announced
    // afterwards, so a slider that followed just that object would show 0.8.
    const double alphas[] = {0.4, 0.8};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& item = pitch.pitchObjects()[i];
        std::dynamic_pointer_cast<components::editor::base::PitchObject>(item->displayObject())
            ->set_transparency(alphas[i]);
        pitch.selectObject(item);
    }
    editor->onIndividualObjectSelection(pitch.pitchObjects()[1]);
    EXPECT_DOUBLE_EQ(editor->get_bottom()->transparencySlider()->get_value(), 0.6);
}

// A name typed on a figure renames that figure; the same event from the options group or anything else changes
// no figure.
TEST_F(EditorTest, NamesTypedOnTheirFigureRenameOnlyThatFigure) {
    using events::RightPanelEvent;
    add("player");
    add("goalkeeper");
    add("player");
    auto& pitch = *editor->get_pitchArea();
    const auto figure = [&](std::size_t i) {
        return std::dynamic_pointer_cast<components::editor::players::PlayerBase>(pitch.pitchObjects()[i]->displayObject());
    };
    const auto names = [&] {
        return std::vector<std::optional<std::string>>{figure(0)->get_playerName(), figure(1)->get_playerName(),
                                                       figure(2)->get_playerName()};
    };
    const auto rename = [](const char* type, const char* name) {
        RightPanelEvent event(RightPanelEvent::CHANGE_PLAYER_NAME);
        auto record = std::make_shared<data::ObjectData>();
        record->type = type;
        record->playerName = name;
        event.data = record;
        return event;
    };
    const auto original = names();
    // The first and third figures are both of type "player", so the type in the record cannot
    // decide which one is renamed. The event is sent from the third figure, and the first must
    // keep its name.
    auto event = rename("player", "Ana");
    figure(2)->dispatchEvent(event);
    EXPECT_EQ(names(), (std::vector<std::optional<std::string>>{original[0], original[1], "Ana"}));
    event = rename("goalkeeper", "Bo");
    figure(1)->dispatchEvent(event);
    EXPECT_EQ(names(), (std::vector<std::optional<std::string>>{original[0], "Bo", "Ana"}));
    event = rename("player", "Cy");
    // The same kind of event from places that are not figures. The first figure is the one to
    // check, as it still has its original name while the other two were renamed above.
    editor->get_header()->dispatchEvent(event);
    editor->get_rightPanel()->playersSlideIn()->playerOptionsGroup->dispatchEvent(event);
    EXPECT_EQ(names()[0], original[0]) << "no figure of its own";
}

// A picker thumbnail clicked shows its view and closes the picker; the view already shown, picked again, is no
// change.
TEST_F(EditorTest, PickerThumbnailsPickTheirViewAndCloseThePicker) {
    using popups::pitchAngles::PitchAngles;
    // Opens the picker, clicks the first thumbnail the condition accepts and returns its button
    // name. The texts returned on failure do not contain "Btn", so the caller's search for it
    // fails and the message shows what went wrong.
    const auto pick = [&](const std::function<bool(const std::string& id)>& which) {
        topMenu("pitch");
        const auto picker = std::dynamic_pointer_cast<PitchAngles>(topPopup());
        if (!picker) return std::string("no picker");
        const auto grid = std::dynamic_pointer_cast<popups::pitchAngles::PitchAnglesGrid>(
            picker->get_tabs().at(PitchAngles::TAB_3D).box->get_content());
        for (const auto& item : grid->items())
            if (which(PitchAngles::getPitchIdByButtonName(item->id()))) {
                item->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
                app->runFrames(2);
                // Looks for this very picker anywhere in the stack, so it is found even if another
                // dialog covers it.
                const auto& stack = managers::PopupManager::get_instance()->get_popupStack();
                if (std::any_of(stack.begin(), stack.end(), [&](const auto& c) { return c->getPopup() == picker; }))
                    return std::string("picker still open");
                return item->id();
            }
        return std::string("no such thumbnail");
    };
    auto& pitch = *editor->get_pitchArea();
    const std::string shown = std::to_string(pitch.get_fieldId());
    EXPECT_NE(pick([&](const std::string& id) { return id == shown; }).find("Btn"), std::string::npos);
    EXPECT_EQ(std::to_string(pitch.get_fieldId()), shown);
    EXPECT_FALSE(editor->hasUnsavedChanges()) << "the view already shown";
    const std::string other = pick([&](const std::string& id) { return id != shown; });
    EXPECT_EQ(std::to_string(pitch.get_fieldId()), PitchAngles::getPitchIdByButtonName(other)) << other;
    EXPECT_TRUE(editor->hasUnsavedChanges());
    EXPECT_TRUE(saveEnabled());
}

// Only a thumbnail of the view picker picks a view; a menu button in another dialog leaves dialog and view alone.
TEST_F(EditorTest, ForeignMenuButtonsAreNoViewPick) {
    auto dialog = popups::Popup::create(300, 200);
    managers::PopupManager::get_instance()->showPopup(dialog);
    app->runFrames(2);
    const int view = editor->get_pitchArea()->get_fieldId();
    MenuButtonEvent foreign(MenuButtonEvent::CLICK, "3d_1");
    // The event has the same type as a click on a thumbnail and is sent from an ordinary dialog,
    // then straight from the overlay. Neither may change the view or close the dialog.
    dialog->dispatchEvent(foreign);
    main->get_overlay()->dispatchEvent(foreign);
    EXPECT_EQ(topPopup(), dialog);
    EXPECT_EQ(editor->get_pitchArea()->get_fieldId(), view);
}

// Dispatching the close returns false when the editor takes the decision over. An unchanged drill
// exits at once with code 0; a changed one asks first, Cancel adds no exit code, and going on adds
// the second. The stores may be closed at most once, although the exit is reached twice and an
// exit event follows.
TEST_F(EditorTest, QuitAsksOnlyWithChangesAndClosesTheStoresOnce) {
    platform::Event closing(platform::Event::CLOSING, false, true);
    EXPECT_FALSE(app->dispatchEvent(closing)) << "the editor decides";
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    add("cone");
    platform::Event again(platform::Event::CLOSING, false, true);
    app->dispatchEvent(again);
    answer(false);
    EXPECT_EQ(exitCodes.size(), 1u) << "Cancel keeps the program running";
    app->dispatchEvent(again);
    answer(true);
    EXPECT_EQ(exitCodes.size(), 2u);
    platform::ExitEvent exiting(0);
    app->dispatchEvent(exiting);
    EXPECT_LE(shutdowns, 1) << "the stores close at most once per run";
}

// A scene replaced for good lets go of everything: the old one answers nothing afterwards.
// A session opened from the saved sessions lands in the editor's session section, opened out; once the editor
// has left the stage, an opened session changes nothing there.
TEST_F(EditorTest, OpenedSessionShowsInTheSessionSection) {
    const auto section = editor->get_rightPanel()->sessionSlideIn();
    // Minimized beforehand, so that finding the section opened out shows that the session did it.
    section->set_minimized(true);
    auto session = popups::sessionPlanner::SessionModel::create();
    session->name = "Tuesday";
    EXPECT_TRUE(popups::sessionPlanner::SavedSessions::showSession(session));
    EXPECT_EQ(section->get_sessionTitle(), "Tuesday");
    EXPECT_FALSE(section->get_minimized());

    // Leaving the stage disposes of the editor. The new name and the section minimized again make
    // any late reaction visible: both must stay as they are.
    stage.removeChild(editor);
    session->name = "Friday";
    section->set_minimized(true);
    popups::sessionPlanner::SavedSessions::showSession(session);
    EXPECT_EQ(section->get_sessionTitle(), "Tuesday");
    EXPECT_TRUE(section->get_minimized());
}

// After the removal the editor must be disposed and detached. Adding an object does nothing, and
// the close event returns true because nobody stops it any longer. The weak pointer expires once
// the fixture's own reference is dropped, which shows that no listener still keeps the scene
// alive.
TEST_F(EditorTest, RemovedSceneAnswersNothing) {
    std::weak_ptr<Editor> weak = editor;
    stage.removeChild(editor);
    EXPECT_TRUE(editor->get_disposed());
    add("cone");
    EXPECT_EQ(count(), 0u);
    platform::Event closing(platform::Event::CLOSING, false, true);
    EXPECT_TRUE(app->dispatchEvent(closing));
    editor::clipboard::Clipboard::get_instance().dispatchEvent(platform::Event(platform::Event::CHANGE));
    editor.reset();
    EXPECT_TRUE(weak.expired());
}

} // namespace

namespace {

// The scene inside the application object's letterbox, in English and in German (long words), at a large window
// and a small one: the header spans the scene and the bottom bar ends at its lower edge in every case.
TEST_F(EditorTest, LooksWholeAtLargeAndSmallWindowsInEnglishAndGerman) {
    stage.removeChild(editor); // a scene that leaves the stage is done with: the letterboxed one is new
    editor = Editor::create();
    main->set_currentScene(editor);
    const std::vector<std::pair<std::string, std::string>> german{
        {"160", "SPIELER"},        {"61", "AUSRÜSTUNG"},        {"62", "WERKZEUGE"},
        {"64", "TRAININGSEINHEITEN"}, {"65", "FORMATIONEN"},    {"207", "Transparenz"},
        {"140", "unbenannt"},      {"9931", "Anmelden / Registrieren"}};
    for (const std::string language : {"EN", "DE"}) {
        if (language == "DE") switchTo("DE", german);
        add("player");
        add("cone");
        EXPECT_EQ(count(), 2u) << "the letterboxed scene takes objects";
        for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1600, 1000}, {540, 335}}) {
            SCOPED_TRACE(language + " " + std::to_string(w) + "x" + std::to_string(h));
            input.resize(w, h);
            platform::Event resized(platform::Event::RESIZE);
            main->onResize(resized);
            app->runFrames(40);
            const auto image = frame("editor-" + language + "-" + std::to_string(w));
            // The scene is 1080 by 670 and is fitted with the smaller of the two ratios. At 1600
            // by 1000 that is about 1.48 from the width, which leaves 3 whole pixels above; at 540
            // by 335 it is exactly 0.5 with no margin.
            const double scale = std::min(w / 1080.0, h / 670.0);
            const int left = int((w - 1080 * scale) / 2), top = int((h - 670 * scale) / 2);
            // Header: dark at both ends of the scene; bottom bar: dark just above the scene's lower edge.
            EXPECT_LT(rgb(image, left + int(500 * scale), top + 2) & 0xFF, 0x60);
            // The lowest colour byte must be under 0x60, which a dark bar fulfils. The points lie
            // close to the edges of the scene, so a header that ends too early or a bar that stops
            // short would be noticed.
            EXPECT_LT(rgb(image, left + int(1070 * scale), top + 2) & 0xFF, 0x60);
            EXPECT_LT(rgb(image, left + int(20 * scale), top + int(668 * scale)) & 0xFF, 0x60);
        }
        // Clears both objects, so that the count of two holds for the second language as well.
        editor->newDocument();
    }
}

} // namespace

namespace {

// The reminder dialog itself ends a held save once, however it is answered: "No - Continue" (clicked or Return)
// writes and keeps the tick for next time; Cancel, Escape and the close box write nothing. The save dialog the
// editor opened is closed by identity when the save is held, also under an overwrite question, which stays.
TEST_F(EditorTest, ReminderDialogEndsTheHeldSaveOnceHoweverAnswered) {
    using popups::trainingNotesAlert::TrainingNotesAlertPopup;
    enum Answer { Continue, Return, Cancel, Escape, CloseBox };
    // The rows cover the five ways to answer. The extra question lies over the save dialog in
    // three of them, and the tick is also set once together with Cancel, where it must have no
    // effect on the setting.
    const struct {
        const char* name;
        Answer answer;
        bool tick, question, written;
    } cases[] = {{"continue", Continue, false, false, true},   {"continue, ticked", Continue, true, true, true},
                 {"return", Return, false, true, true},        {"return, ticked", Return, true, false, true},
                 {"cancel", Cancel, true, false, false},       {"escape", Escape, false, true, false},
                 {"close box", CloseBox, false, false, false}};
    // The dialogs' keys come through the application object's keyboard hub, as in the program.
    main->keyboardManager->setup(stage);
    // Detaches the keyboard hub when the test is left, also through a failed assertion, which
    // returns early and would skip a plain call at the end.
    struct Hub {
        Main& main;
        ~Hub() { main.keyboardManager->cleanup(); }
    } hub{*main};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        closeAllPopups();
        saveDialogs.clear();
        store::Store::get_instance()->remove(Editor::KEY_NOTES_REMINDER);
        editor->newDocument();
        add("cone");
        editor->saveAs();
        ASSERT_TRUE(pumpUntil([&] { return saveDialogs.size() == 1; }));
        auto* popups = managers::PopupManager::get_instance();
        std::shared_ptr<popups::Popup> question;
        if (c.question) {
            question = popups::Popup::create(300, 150);
            popups->showPopup(question);
            app->runFrames(2);
        }
        // Shared with the callback by value, so the list stays alive for as long as the editor
        // keeps the callback, even if the round is left early.
        auto outcomes = std::make_shared<std::vector<Editor::SaveOutcome>>();
        const std::string path = std::string(c.name) + ".drl";
        EXPECT_FALSE(editor->save(store, path, [outcomes](Editor::SaveOutcome o) { outcomes->push_back(o); }));
        app->runFrames(3);
        const auto reminder = std::dynamic_pointer_cast<TrainingNotesAlertPopup>(topPopup());
        ASSERT_TRUE(reminder);
        // Compares the dialogs themselves instead of their type or place, because the save dialog
        // and the question are both plain popups and the reminder lies above them.
        const auto open = [&](const std::shared_ptr<popups::Popup>& popup) {
            const auto& stack = popups->get_popupStack();
            return std::any_of(stack.begin(), stack.end(), [&](const auto& c) { return c->getPopup() == popup; });
        };
        EXPECT_FALSE(open(saveDialogs[0])) << "the save dialog is gone";
        if (c.question) EXPECT_TRUE(open(question)) << "the question stays";
        if (c.tick) reminder->checkBox()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
        switch (c.answer) {
        case Continue:
            reminder->getFooterButtonFromAction(TrainingNotesAlertPopup::CONTINUE_ACTION)
                ->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
            break;
        case Cancel:
            reminder->getFooterButtonFromAction(TrainingNotesAlertPopup::CANCEL_ACTION)
                ->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
            break;
        case CloseBox: reminder->get_closeButtonBox()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK)); break;
        case Return:
        case Escape:
            // 13 and 27 are the key codes for Return and Escape. Both answers share this branch,
            // since the press and the release differ only in the code.
            input.keyDown(c.answer == Return ? 13 : 27);
            input.keyUp(c.answer == Return ? 13 : 27);
            break;
        }
        app->runFrames(5);
        // Comparing the whole list catches a missing outcome as well as a second one, for instance
        // if closing the dialog reported Cancelled after a save was written.
        EXPECT_EQ(*outcomes, std::vector<Editor::SaveOutcome>{c.written ? Editor::SaveOutcome::Written
                                                                       : Editor::SaveOutcome::Cancelled});
        EXPECT_NE(topPopup(), reminder);
        EXPECT_EQ(std::filesystem::exists(drills + "/" + path), c.written);
        EXPECT_EQ(editor->hasUnsavedChanges(), !c.written);
        // Checks the highlight only for the written cases, where it must be gone; after a
        // cancelled save either state passes.
        EXPECT_FALSE(editor->get_header()->topMenu()->highlight()->visible() && c.written);
        const auto stored = store::Store::get_instance()->get(Editor::KEY_NOTES_REMINDER);
        // The reminder is turned off only when the save went on with the tick set. For "cancel"
        // the tick is set but nothing was written, so the expected value is still true.
        EXPECT_EQ(!stored.is_boolean() || stored.get<bool>(), !(c.written && c.tick)) << "remind next time";
    }
}

} // namespace
