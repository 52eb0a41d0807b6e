/*
 * Drives the dialog's row of file operations through clicks and keys, then checks the notices
 * shown, the drills that still exist and the captions of the row. The tests keep the dialog in d,
 * and row() and search() work on whatever d holds, so a dialog has to be opened before either is
 * used. For the refusal table the store is wrapped so that cloud listings stay unanswered until
 * the test answers them. The last test shows the alert boxes on their own, without a dialog around
 * them.
 */
#include "FileDialogFixture.h"

#include "common/Translations.h"
#include "common/ForwardingStore.h"
#include "common/ui/components/CheckBox.h"
#include "common/ui/components/fileList/FileMovePopup.h"
#include "constants/KeyboardCodes.h"
#include "constants/Typography.h"
#include "popups/fileDialog/FileDialogDeleteAlert.h"
#include "popups/fileDialog/FileDialogViewOptions.h"
#include "popups/fileDialog/OnlyDrillsCanBeExportedAlert.h"
#include "popups/fileDialog/PleaseSelectFileAlert.h"
#include "utils/TextUtil.h"

#include <functional>

using namespace dialogtest;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;

namespace {

// The real store, whose cloud listings can be made to hang.
struct HeldCloud : filelisttest::ForwardingStore {
    using filelisttest::ForwardingStore::ForwardingStore;
    bool get_cloudEnabled() const override { return cloud; }
    std::int64_t get_cloudParentFolderId() const override { return 1; }
    // Parks the callback and answers nothing, so a listing stays outstanding until the test calls
    // the parked callback itself.
    bool listCloudFolder(const utils::FileSystemItemDataPtr&, ListCallback callback, bool) override {
        held.push_back(std::move(callback));
        return true;
    }
    // Off while a dialog is being opened; the pending state switches it on just before it opens a
    // folder.
    bool cloud = false;
    std::vector<ListCallback> held;
};

struct OperationsTest : DialogTest {
    // A member rather than a local, so the state and operation lambdas can reach the dialog
    // through the test they are handed. It is null until a test assigns it.
    std::shared_ptr<fd::OpenDialog> d;
    fd::FileDialogOperations& row() { return *d->operations(); }
    void library() {
        drill("Rondo.drl");
        drill("U12/Passing.drl");
        drill("U12/Shooting.drl");
        viewType("list");
    }
    void search(const std::string& text) { searchFor(*d, text, "U12/Passing.drl"); }
    std::string after(const std::function<void()>& act) {
        act();
        return takeNotice(*d);
    }
};

} // namespace

// The gates in order, per operation, with their exact notices.
TEST_F(OperationsTest, GateTable) {
    library();
    // One wrapper serves all the rounds, so every round has to reset its flag and empty its list
    // of parked callbacks.
    auto held = std::make_shared<HeldCloud>(store);
    struct State {
        std::string name;
        std::function<void(OperationsTest&)> setUp;
    };
    // Each setUp expects a freshly opened dialog in d and leaves it in the named state, ready for
    // one operation.
    const std::vector<State> states = {
        {"pending listings", [held](OperationsTest& t) {
             // The flag goes up before U12 is opened, so that opening leaves a listing
             // outstanding. Rondo.drl is selected afterwards: with a valid selection in place, the
             // pending request is the only reason left to refuse.
             held->cloud = true;
             t.doubleClickItem(*t.d, "U12");
             t.clickItem(*t.d, "Rondo.drl");
         }},
        {"search", [](OperationsTest& t) { t.search("pass"); }},
        {"cloud-only", [](OperationsTest& t) {
             // No cloud listing runs in this state, so the record is hung under the root and
             // merged in by hand. The reload then gives the list a view for it, which the click
             // below needs.
             auto record = FileSystemItemData::create(FileSystemItemDataType::CLOUD, "Remote.drl", "Remote.drl", false);
             record->parent = t.d->fileListSource()->rootFolderItemData;
             t.d->fileListSource()->cloudMergeItems(std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{record}));
             t.d->fileList()->reload();
             t.frames(2);
             t.clickItem(*t.d, "Remote.drl");
         }},
        {"count 0", [](OperationsTest& t) { t.unselect(*t.d); }},
        {"the way up", [](OperationsTest& t) {
             // The item clicked last is the one leading back out of U12. It can be clicked like a
             // file but does not count as a selection, so this state expects the same answers as
             // "count 0".
             t.doubleClickItem(*t.d, "U12");
             t.clickItem(*t.d, "");
         }},
        {"check mode, none checked", [](OperationsTest& t) {
             // The selection is cleared before check mode starts, so no selected item is there
             // when the mode begins.
             t.unselect(*t.d);
             t.clickOn(*t.row().selectButton());
         }},
    };
    using Op = std::function<void(OperationsTest&)>;
    // The order matters: ops[i] is compared with entry i of each row in expected, so a new
    // operation needs a new entry at the same place in every row. The last two are called directly
    // on the row instead of through a click.
    const std::vector<std::pair<std::string, Op>> ops = {
        {"Move", [](OperationsTest& t) { t.clickOn(*t.row().moveButton()); }},
        {"Rename", [](OperationsTest& t) { t.clickOn(*t.row().renameButton()); }},
        {"Delete", [](OperationsTest& t) { t.clickOn(*t.row().deleteButton()); }},
        {"Select", [](OperationsTest& t) { t.clickOn(*t.row().selectButton()); }},
        {"New Folder", [](OperationsTest& t) { t.row().createFolder(); }},
        {"save check", [](OperationsTest& t) { t.row().saveAvailable(std::string("U12/x.drl")); }},
    };
    // Shared by the first three operations only; selecting, creating a folder and the save check
    // go ahead while a listing is outstanding.
    const std::string pending = "There are still pending cloud requests. Please wait a moment.";
    // Expected notice per state and operation; "-" when the operation goes ahead (its popup is then closed).
    const std::map<std::string, std::vector<std::string>> expected = {
        {"pending listings", {pending, pending, pending, "-", "-", "-"}},
        {"search", {"You can not move files while searching.", "You can not rename files while searching.",
                    "You can not delete files while searching.", "You can not switch to select mode while searching.",
                    "You can not create folders while searching.", "-"}},
        {"cloud-only", {"You can not move files that have not yet been synchronized.",
                        "You can not rename files that have not yet been synchronized.",
                        "You can not delete files that have not yet been synchronized.", "-",
                        "You can not create folders in folders that have not yet been synchronized.", "-"}},
        {"count 0", {"You have not selected any item.", "You can not rename this folder.",
                     "You have not selected any item.", "-", "-", "-"}},
        {"the way up", {"You have not selected any item.", "You can not rename this folder.",
                        "You have not selected any item.", "-", "-", "-"}},
        {"check mode, none checked", {"You have not checked any items.", "You can not rename this folder.",
                                      "You have not checked any items.", "-", "-", "-"}},
    };
    // Six states times six operations make 36 rounds. Each round opens its own dialog, since an
    // operation that goes ahead may leave a popup open or switch the mode, which would spoil the
    // next state.
    for (const auto& state : states) {
        for (std::size_t i = 0; i < ops.size(); ++i) {
            SCOPED_TRACE(state.name + " / " + ops[i].first);
            held->cloud = false;
            // The item leading out of a folder is clicked in the grid, so that state needs the
            // grid; the others run in the list. The view type has to be set before the dialog is
            // created.
            viewType(state.name == "the way up" ? "grid" : "list");
            ready = 0;
            // Created by hand instead of through openDialog, so that the dialog works on held and
            // not on the plain store.
            d = shown(fd::OpenDialog::create(held, [](const auto&, const auto&) { return false; }, [this] { ++ready; }));
            state.setUp(*this);
            ops[i].second(*this);
            const auto notice = takeNotice(*d);
            const auto& want = expected.at(state.name)[i];
            // A "-" does not demand an empty notice: a delete that goes ahead shows its question,
            // for example. It only demands that no text containing "You " appears, as in "You have
            // not selected any item."
            if (want == "-") EXPECT_EQ(notice.find("You "), std::string::npos) << notice;
            else EXPECT_NE(notice.find(want), std::string::npos) << notice;
            while (popups().currentPopup()) popups().closePopup();
            frames(2);
            // The parked listings are answered with nulls once the popups are gone. Without the
            // clear() that follows, the next round would call the same callbacks a second time.
            for (auto& callback : held->held) callback(nullptr, nullptr);
            held->held.clear();
        }
    }
}

// The confirmation names the file or the count; Yes deletes, the caption follows the mode.
TEST_F(OperationsTest, DeleteConfirmationAndSelectCaption) {
    library();
    // A second Rondo.drl, inside U12. It shows that the question gives the bare file name without
    // its folder, and that deleting this one leaves the one at the root alone.
    drill("U12/Rondo.drl");
    d = openDialog();
    doubleClickItem(*d, "U12");
    clickItem(*d, "U12/Rondo.drl");
    clickOn(*row().deleteButton());
    EXPECT_NE(topNotice(*d).find("Are you sure you want to delete 'Rondo.drl'?"), std::string::npos) << topNotice(*d);
    // Return stands for Yes in the confirmation.
    key(constants::KeyboardCodes::KEYBOARD_RETURN);
    frames(3);
    EXPECT_FALSE(exists("U12/Rondo.drl"));
    EXPECT_TRUE(exists("Rondo.drl"));

    EXPECT_EQ(row().selectButton()->get_caption(), "Select");
    clickOn(*row().selectButton());
    EXPECT_EQ(row().selectButton()->get_caption(), "Done");
    clickOn(*row().selectButton());
    EXPECT_EQ(row().selectButton()->get_caption(), "Select");
    clickOn(*row().selectButton());
    // U12 is still open from the double click above, so its files have views too. Paths without a
    // view are skipped silently; the "3 items" in the question below proves that all three were
    // ticked.
    for (const char* path : {"U12/Passing.drl", "U12/Shooting.drl", "Rondo.drl"})
        if (const auto v = view(*d, path)) clickOn(*v->selectCheckbox);
    clickOn(*row().deleteButton());
    EXPECT_NE(topNotice(*d).find("Are you sure you want to delete 3 items?"), std::string::npos) << topNotice(*d);
    // Escape stands for No. It leaves check mode and the ticks as they were, so Delete can be
    // pressed again below without ticking anything anew.
    key(constants::KeyboardCodes::KEYBOARD_ESCAPE);
    frames(3);
    EXPECT_TRUE(exists("Rondo.drl")) << "No deletes nothing";
    EXPECT_EQ(row().selectButton()->get_caption(), "Done");
    clickOn(*row().deleteButton());
    // The action has to be read from the alert that is open now, because every alert gets ids of
    // its own.
    press(*popups().currentPopup(), row().openDeleteAlert()->get_yesAction());
    EXPECT_FALSE(exists("Rondo.drl"));
    EXPECT_FALSE(exists("U12/Passing.drl"));
    EXPECT_EQ(row().selectButton()->get_caption(), "Select") << "a check-mode delete ends check mode";
}

// Long translations keep the fixed boxes: the row's captions shrink together or wrap between words, never break
// inside one.
TEST_F(OperationsTest, LongCaptionsFitTheirBoxesWithoutBreakingWords) {
    library();
    // Both halves are needed: a caption could break only between words and still grow taller than
    // the row, or stay low enough by splitting a word.
    const auto fits = [](const common::ui::Label& label) {
        return utils::TextUtil::wrapsBetweenWords(*label.textField) &&
               utils::TextUtil::calculateHeight(*label.textField) <= fd::FileDialogOperations::HEIGHT;
    };
    // A format without a size reads as 0.
    const auto size = [](const common::ui::Label& label) { return label.textField->defaultTextFormat().size.value_or(0); };
    const double full = constants::Typography::getFileDialogTopBarActions().size.value_or(0);
    {
        d = openDialog();
        for (const common::ui::Label* label : {row().moveButton()->_label.get(), static_cast<common::ui::Label*>(row().selectButton().get())})
            EXPECT_EQ(size(*label), full) << label->get_caption() << ": English keeps its size";
        // The English dialog is closed before the German catalogue is installed, so the second
        // dialog is built with German captions from the start.
        popups().closePopup(d);
        frames(2);
    }
    uitest::Translations german("DE", {{"10082", "Verschieben"}, {"9939", "Umbenennen"}, {"31", "Alle löschen"},
                                       {"9940", "Auswählen"}, {"9884", "Fertig"}});
    d = openDialog();
    // One size for the whole row, the one the longest caption needs: no caption in a size of its own.
    const double shared = size(*row().moveButton()->_label);
    EXPECT_LT(shared, full);
    // The export button may be missing, which gives a null entry that the loop skips. The select
    // button is a label itself, while the other buttons carry theirs in _label, hence the cast.
    for (const common::ui::Label* label : {row().exportButton() ? row().exportButton()->_label.get() : nullptr,
                                           row().moveButton()->_label.get(), row().renameButton()->_label.get(),
                                           row().deleteButton()->_label.get(),
                                           static_cast<common::ui::Label*>(row().selectButton().get())}) {
        if (!label) continue;
        EXPECT_TRUE(fits(*label)) << label->get_caption();
        EXPECT_EQ(size(*label), shared) << label->get_caption();
    }
    EXPECT_EQ(row().selectButton()->textField->numLines(), 1) << "Select's button takes the width its caption needs";
    // The row starts out with "Auswählen", so the first click must give "Fertig" and the second
    // must bring "Auswählen" back. Both have to fit, as the button changes its caption in place.
    for (const char* caption : {"Fertig", "Auswählen"}) {
        clickOn(*row().selectButton());
        EXPECT_EQ(row().selectButton()->get_caption(), caption);
        EXPECT_TRUE(fits(*row().selectButton())) << caption;
    }
}

// The chooser pauses the list's item work while open; its folder reaches the move; Cancel moves nothing.
TEST_F(OperationsTest, MoveThroughTheChooser) {
    // Forty drills, 100 to 139, are enough that the list cannot prepare all their views at once.
    // The test depends on work being left over when the chooser opens.
    for (int i = 0; i < 40; ++i) drill("Drill " + std::to_string(100 + i) + ".drl");
    folder("Target");
    viewType("list");
    d = openDialog();
    clickItem(*d, "Drill 100.drl");
    // Counts the views that are prepared already; a view with more than one child is taken as
    // prepared.
    auto initialised = [&] {
        int n = 0;
        for (const auto& v : *d->fileList()->items()) n += v->numChildren() > 1;
        return n;
    };
    // The reload makes the list start its item work again, and the count is taken before any
    // further frame is asked for. If all the views were ready by then, the count could not grow
    // after Cancel and the check for resuming would fail.
    d->fileList()->forceReload();
    const int before = initialised();
    clickOn(*row().moveButton());
    const auto chooser = row().openMovePopup();
    ASSERT_TRUE(chooser);
    // These ten frames would be enough to prepare more views if the list were not paused; the same
    // ten frames after Cancel do raise the count.
    frames(10);
    EXPECT_EQ(initialised(), before) << "no item view is prepared while the chooser is open";
    press(*chooser, "cancel");
    frames(10);
    EXPECT_GT(initialised(), before) << "resumed";
    EXPECT_TRUE(exists("Drill 100.drl"));

    clickItem(*d, "Drill 100.drl");
    clickOn(*row().moveButton());
    const auto again = row().openMovePopup();
    ASSERT_TRUE(again);
    frames(3);
    const auto& choices = *again->fileList();
    for (const auto& v : *choices.items())
        if (v->itemData->filePath == "Target") clickOn(*v);
    // The folder has to be clicked before this, since the chooser passes on the folder selected in
    // it.
    press(*again, "move");
    frames(3);
    EXPECT_TRUE(exists("Target/Drill 100.drl"));
    EXPECT_FALSE(exists("Drill 100.drl"));
    EXPECT_EQ(popups().currentPopup(), d);
}

// Closing the dialog with the confirmation or the chooser open closes them too; a late Yes deletes nothing.
TEST_F(OperationsTest, DisposedWithAQuestionOpen) {
    library();
    // Round 0 leaves the delete confirmation open, round 1 the move chooser.
    for (int which = 0; which < 2; ++which) {
        SCOPED_TRACE(which ? "chooser" : "confirmation");
        ready = 0;
        d = openDialog();
        clickItem(*d, "Rondo.drl");
        clickOn(which ? *row().moveButton() : *row().deleteButton());
        // Holding the popup here keeps it alive after the dialog is gone, so that it can still
        // send its answer below.
        std::shared_ptr<popups::Popup> open = which ? std::shared_ptr<popups::Popup>(row().openMovePopup())
                                                    : std::shared_ptr<popups::Popup>(row().openDeleteAlert());
        ASSERT_TRUE(open);
        // Read while the dialog exists: row() goes through d, which is reset a few lines further
        // on.
        const auto yes = which ? std::string("move") : row().openDeleteAlert()->get_yesAction();
        popups().closePopup(d);
        // Expiry at the end proves that the popup, still held by open, does not keep the dialog
        // alive through its listeners.
        std::weak_ptr<fd::OpenDialog> weak = d;
        d.reset();
        frames(6, 50);
        EXPECT_EQ(popups().currentPopup(), nullptr) << "closed with the dialog";
        // Plays an answer that arrives after the dialog has been destroyed. It must neither reach
        // a dead object nor touch the drill.
        open->dispatchEvent(popups::PopupEvent(popups::PopupEvent::ACTION, yes));
        frames(2);
        EXPECT_TRUE(exists("Rondo.drl"));
        EXPECT_TRUE(weak.expired());
    }
}

// Fresh ids per box; Enter and Escape; the close box answers nothing; the texts stay English in another language.
using BoxesTest = popuptest::PopupStage;

TEST_F(BoxesTest, FreshIdsKeysCloseBoxAndEnglishTexts) {
    // The catalogue has words for yes and no, yet the boxes are expected to say "Yes" and "No", so
    // the checks fail if those labels are ever looked up. The alert's title and one of the two
    // close buttons do come out in German.
    uitest::Translations german("DE", {{"31", "Löschen"}, {"76", "Schließen"}, {"79", "Ja"}, {"80", "Nein"}});
    const auto first = fd::FileDialogDeleteAlert::create("'Rondo.drl'");
    const auto second = fd::FileDialogDeleteAlert::create("3 items");
    EXPECT_NE(first->get_yesAction(), second->get_yesAction());
    EXPECT_NE(first->get_noAction(), second->get_noAction());
    EXPECT_NE(first->get_yesAction(), first->get_noAction());
    const auto only = fd::OnlyDrillsCanBeExportedAlert::create("File Dialog");
    const auto please = fd::PleaseSelectFileAlert::create("File Dialog");
    EXPECT_NE(only->get_closeAction(), please->get_closeAction());
    // Two boxes of the same class must differ as well; with shared ids, the answer to one box
    // could be taken for the answer to another.
    EXPECT_NE(only->get_closeAction(), fd::OnlyDrillsCanBeExportedAlert::create("x")->get_closeAction());

    // Each row holds a box, its captions joined by "|", and its footer buttons. Buttons are found
    // by action and then compared by label, so swapped Yes and No actions would be noticed.
    const std::vector<std::tuple<std::shared_ptr<popups::Popup>, std::string, std::vector<std::pair<std::string, std::string>>>> texts = {
        {first, "Löschen|Are you sure you want to delete 'Rondo.drl'?|",
         {{first->get_noAction(), "No"}, {first->get_yesAction(), "Yes"}}},
        {only, "File Dialog|Only Drills can be exported.|", {{only->get_closeAction(), "Close"}}},
        {please, "File Dialog|Please select a file.|", {{please->get_closeAction(), "Schließen"}}},
    };
    for (const auto& [box, text, buttons] : texts) {
        EXPECT_EQ(captionsIn(*box), text);
        for (const auto& [action, label] : buttons) EXPECT_EQ(box->getFooterButtonFromAction(action)->get_label(), label);
    }

    for (int keyCode : {constants::KeyboardCodes::KEYBOARD_RETURN, constants::KeyboardCodes::KEYBOARD_ESCAPE}) {
        // One box with two answers and one with a single answer: either key must close both and
        // send exactly one action.
        for (const auto& box : std::vector<std::shared_ptr<popups::Popup>>{
                 fd::FileDialogDeleteAlert::create("x"), fd::PleaseSelectFileAlert::create("File Dialog")}) {
            std::vector<std::string> actions;
            box->addEventListener(popups::PopupEvent::ACTION, [&](popups::PopupEvent& e) { actions.push_back(e.action); });
            popups().showPopup(box);
            frames(1);
            key(keyCode);
            frames(2);
            EXPECT_EQ(popups().currentPopup(), nullptr) << keyCode;
            ASSERT_EQ(actions.size(), 1u);
            if (auto* del = dynamic_cast<fd::FileDialogDeleteAlert*>(box.get())) {
                // 13 is the key code of Return, so Return must give the yes action, and Escape,
                // the only other key in the loop, the no action.
                EXPECT_EQ(actions[0], keyCode == 13 ? del->get_yesAction() : del->get_noAction());
            }
        }
    }
    const auto closing = fd::FileDialogDeleteAlert::create("x");
    int answers = 0;
    closing->addEventListener(popups::PopupEvent::ACTION, [&] { ++answers; });
    popups().showPopup(closing);
    frames(1);
    // The close box takes the popup away without any ACTION event. Code that waits for an answer
    // hears neither yes nor no in that case.
    click(*closing->get_closeButtonBox(), 14, 14);
    EXPECT_EQ(popups().currentPopup(), nullptr);
    EXPECT_EQ(answers, 0);
}
