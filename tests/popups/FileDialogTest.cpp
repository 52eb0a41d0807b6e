/*
 * Drives the open and save dialogs mostly as a user would, with clicks, keys and typed names, and
 * checks which path reaches the callback, which folder is remembered and which popup is left on
 * top. Drills and folders go into the store first and the dialog is opened over them, so the view
 * type and the remembered path have to be set before the opening. The callbacks' paths collect in
 * opened and saved, and the answer they give decides whether the dialog closes. OpenTable and
 * SaveTable run many cases over these shared records, so they clear them and the remembered path
 * before a case starts.
 */
#include "FileDialogFixture.h"

#include "constants/AssetLibrary.h"
#include "constants/KeyboardCodes.h"
#include "common/ui/LabelButton.h"
#include "common/ui/components/CheckBox.h"
#include "platform/MovieClip.h"
#include "popups/fileDialog/FileDialogPathPanel.h"
#include "popups/fileDialog/FileDialogViewOptions.h"

#include <functional>

using namespace dialogtest;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;

namespace {

// A dialog shown inside another popup: no frame of its own.
class EmbeddedDialog : public fd::FileDialog {
public:
    // The 600 × 400 passed here is the whole popup, so GeometryAndItemsCount expects a content
    // area of 600 - 20 = 580 by 400 - 5 = 395.
    static std::shared_ptr<EmbeddedDialog> create(std::shared_ptr<utils::FileSystemInterface> store) {
        std::shared_ptr<EmbeddedDialog> d(new EmbeddedDialog());
        d->init(fl::FileListDataSource::create(std::move(store), ""), "Sessions", 600, 400, {}, 0, true);
        d->init(nullptr);
        return d;
    }
};

// Adds records that exist only in the cloud under a folder of the dialog's tree and shows them.
void cloudOnly(fd::FileDialog& d, const std::string& folderPath, const std::string& name, bool isFolder = false) {
    // An empty folderPath means the root, which is taken from the source directly and adds no
    // slash: "" with "Remote.drl" gives "Remote.drl", while "U12" with the same name gives
    // "U12/Remote.drl".
    const auto& source = d.fileListSource();
    const auto folder = folderPath.empty() ? source->rootFolderItemData : source->getItemDataByItemPath(folderPath);
    // ASSERT_TRUE leaves only this helper, which therefore has to return void; the calling test
    // records the failure and carries on.
    ASSERT_TRUE(folder) << folderPath;
    const std::string path = folderPath.empty() ? name : folderPath + "/" + name;
    // The record is typed CLOUD and no file is created for it, which is what makes it cloud-only.
    // Parent and cloud id are set before the merge, and the reload comes last so that the list
    // picks up the merged record.
    auto record = FileSystemItemData::create(FileSystemItemDataType::CLOUD, name, path, isFolder);
    record->parent = folder;
    record->cloudId = 42;
    source->cloudMergeItems(std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{record}));
    d.fileList()->reload();
}

} // namespace

// Framed: the content area less 20 × 5, the list less 110 and the Save dialog's 60; embedded: the whole popup and
// no frame, spinner or per-frame work. The count leaves ".." out.
TEST_F(DialogTest, GeometryAndItemsCount) {
    // The root holds two entries, Rondo.drl and the folder U12. What lies inside U12 must not
    // raise the count, so the caption expected below is "2 items" and not 4.
    drill("Rondo.drl");
    drill("U12/Passing.drl");
    folder("U12/Week 1");
    viewType("list");
    const auto open = openDialog();
    // The numbers hang together: the list is 566 - 110 = 456 high in the open dialog and 456 - 60
    // = 396 in the save dialog.
    EXPECT_EQ(open->get_fileDialogContentWidth(), 880);
    EXPECT_EQ(open->get_fileDialogContentHeight(), 566);
    EXPECT_EQ(open->fileList()->width(), 880);
    EXPECT_EQ(open->fileList()->height(), 456);
    EXPECT_EQ(open->itemsCount()->get_caption(), "2 items") << "U12 and Rondo.drl at the root";
    EXPECT_TRUE(open->get_cloudSpinner());
    popups().closePopup(open);

    viewType("grid");
    ready = 0;
    // The remembered path makes the next dialog start inside U12, which is why its grid begins
    // with the way up, an entry whose path is the empty string.
    store::Store::get_instance()->put("last_file_path", "U12");
    const auto save = saveDialog();
    EXPECT_EQ(save->fileList()->height(), 396);
    EXPECT_EQ(paths(*save).front(), "") << "the grid starts with the way up";
    EXPECT_EQ(save->itemsCount()->get_caption(), "2 items") << "Passing.drl and Week 1, not ..";
    doubleClickItem(*save, "U12/Week 1");
    EXPECT_EQ(save->itemsCount()->get_caption(), "0 items") << "an empty folder shows only ..";
    popups().closePopup(save);

    // The embedded dialog is built directly and never shown through the popup manager, so the test
    // ends it with dispose() instead of closePopup().
    const auto embedded = EmbeddedDialog::create(store);
    EXPECT_EQ(embedded->get_fileDialogContentWidth(), 580);
    EXPECT_EQ(embedded->get_fileDialogContentHeight(), 395);
    EXPECT_FALSE(embedded->get_closeButtonBox());
    EXPECT_FALSE(embedded->get_cloudSpinner());
    EXPECT_FALSE(embedded->get_mainFooter());
    EXPECT_FALSE(embedded->hasEventListener(platform::Event::ENTER_FRAME));
    embedded->dispose();

    // Only exactly one takes the singular; zero is written with the plural.
    for (const auto& [count, text] : std::vector<std::pair<int, std::string>>{{0, "0 items"}, {1, "1 item"}, {2, "2 items"}})
        EXPECT_EQ(fd::FileDialog::formatItemsString(count), text);
}

TEST(FileDialogDrills, OnlyDrillPathsInAnyLetterCaseAreDrills) {
    // The path is optional, so a missing path and an empty one are separate cases. The bare word
    // "drl" shows that the dot is required, and "Week.ses" that another extension does not count.
    const std::vector<std::pair<std::optional<std::string>, bool>> cases = {
        {"Rondo.drl", true},  {"U12/Passing.DRL", true}, {"U12/Mixed.Drl", true}, {"", false},
        {std::nullopt, false}, {"U12", false},           {"Week.ses", false},     {"drl", false},
    };
    // A missing path is printed as "null" in the failure message, so it can be told from the empty
    // string.
    for (const auto& [path, expected] : cases) EXPECT_EQ(fd::FileDialog::isValidDrillFile(path), expected) << path.value_or("null");
}

TEST_F(DialogTest, EveryIconResolvesToTheProgramsArt) {
    // The ids come from the dialog's own constants where it has them, so a changed constant is
    // tested along with the art it points to.
    for (const char* id : {fd::FileDialogOperations::EXPORT_ICON, fd::FileDialogOperations::MOVE_ICON,
                           fd::FileDialogOperations::RENAME_ICON, fd::FileDialogOperations::DELETE_ICON,
                           fd::FileDialogViewOptions::TREE_VIEW_ICON, fd::FileDialogViewOptions::GRID_VIEW_ICON,
                           fd::FileDialogViewOptions::SORT_ASC_ICON, fd::FileDialogViewOptions::SORT_DESC_ICON,
                           fd::FileDialogViewOptions::SEARCH_ICON, "assets:btnExportPdf.svg", "assets:btnExportImg.svg",
                           "assets:StopSign"}) {
        const auto clip = constants::AssetLibrary::getMovieClip(id);
        ASSERT_TRUE(clip) << id;
        // A clip without any drawing would still pass the check for null, so its width is tested
        // as well.
        EXPECT_GT(clip->width(), 0) << id;
    }
    // These icons are tested as files in the build's image folder and not through the asset
    // library.
    for (const char* name : {"filedialog_folder_icon_small.png", "filedialog_folder_tavesco_icon_small.png",
                             "filedialog_folder_free_icon_small.png", "filedialog_folder_purchases_icon_small.png"})
        EXPECT_TRUE(std::filesystem::exists(std::string(VELLORA_BUILD_DIR) + "/assets/img/" + name)) << name;
}

// Open, Enter and a double click on a file: each selection either tells why, enters a folder or hands the file
// over with its folder remembered.
TEST_F(DialogTest, OpenTable) {
    drill("Rondo.drl");
    drill("U12/Week 1/Passing.drl");
    struct Case {
        std::string name;
        std::string view;
        std::function<void(DialogTest&, fd::OpenDialog&)> select;
        std::string notice;  // "" for none
        std::vector<std::string> opened;
        std::string lastFilePath;
        std::string shows;  // a path the list shows afterwards, "-" unchecked
    };
    // The two views reach the same result differently. In the list, opening U12 leaves the root's
    // rows in place, whereas the grid goes into the folder and offers the empty path as the way
    // back, so the deeper grid cases have to enter one folder after the other.
    const std::vector<Case> cases = {
        {"nothing selected, list", "list", [](DialogTest& t, auto& d) { t.unselect(d); }, "", {}, "<none>", "U12"},
        {"nothing selected, grid", "grid", [](DialogTest& t, auto& d) { t.unselect(d); }, "", {}, "<none>", "U12"},
        {"a folder", "list", [](DialogTest& t, auto& d) { t.clickItem(d, "U12"); }, "", {}, "<none>", "U12/Week 1"},
        {"a folder, grid", "grid", [](DialogTest& t, auto& d) { t.clickItem(d, "U12"); }, "", {}, "<none>", "U12/Week 1"},
        {"the way up", "grid", [](DialogTest& t, auto& d) {
             t.doubleClickItem(d, "U12");
             t.clickItem(d, "");
         }, "", {}, "<none>", "Rondo.drl"},
        {"unknown path", "list", [](DialogTest& t, auto& d) {
             // The row is selected while its path is still valid and the path is changed
             // afterwards, so that Open meets a selection the store does not know.
             t.clickItem(d, "Rondo.drl");
             d.fileList()->select().selectedItemSprite->itemData->filePath = "Gone/Rondo.drl";
         }, "No file to open has been selected.", {}, "<none>", "-"},
        {"cloud-only drill", "list", [](DialogTest& t, auto& d) {
             // The frames between the merge and the click give the list time to show the new row
             // before it is clicked.
             cloudOnly(d, "", "Remote.drl");
             t.frames(2);
             t.clickItem(d, "Remote.drl");
         }, "You can not open files that have not yet been synchronized.", {}, "<none>", "-"},
        {"drill at the root", "list", [](DialogTest& t, auto& d) { t.clickItem(d, "Rondo.drl"); }, "", {"Rondo.drl"}, "", "-"},
        {"drill two folders deep", "grid", [](DialogTest& t, auto& d) {
             t.doubleClickItem(d, "U12");
             t.doubleClickItem(d, "U12/Week 1");
             t.clickItem(d, "U12/Week 1/Passing.drl");
         }, "", {"U12/Week 1/Passing.drl"}, "U12/Week 1", "-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store::Store::get_instance()->remove("last_file_path");
        viewType(c.view);
        opened.clear();
        ready = 0;
        const auto d = openDialog();
        c.select(*this, *d);
        press(*d, "open");
        const auto notice = topNotice(*d);
        // An empty expectation needs its own branch, because find("") succeeds in any text and
        // would let an unexpected notice through.
        if (c.notice.empty()) EXPECT_EQ(notice, "");
        else EXPECT_NE(notice.find(c.notice), std::string::npos) << notice;
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(lastFilePath(), c.lastFilePath);
        if (c.shows != "-") {
            const auto shown = paths(*d);
            EXPECT_NE(std::find(shown.begin(), shown.end(), c.shows), shown.end()) << c.shows;
        }
        // The dialog may go only when a file was handed over. After a notice or a step into a
        // folder some popup must still be on top.
        const bool closed = !c.opened.empty();
        EXPECT_EQ(popups().currentPopup() == nullptr, closed);
        while (popups().currentPopup()) popups().closePopup();
        frames(2);
    }
}

// A callback that refuses keeps the dialog with the folder remembered; Enter on the list opens, Escape cancels.
TEST_F(DialogTest, OpenRefusedKeysAndDoubleClicks) {
    drill("U12/Passing.drl");
    viewType("list");
    // The callback refuses at first, so the dialog survives the double click and the same
    // selection can be opened again with Enter.
    answer = false;
    auto d = openDialog();
    clickItem(*d, "U12");
    doubleClickItem(*d, "U12");
    EXPECT_TRUE(opened.empty()) << "a folder's double click only navigates";
    // The select button switches the check boxes on, which the row's selectCheckbox proves, and
    // the second click on it below switches them off again before the file itself is double
    // clicked.
    clickOn(*d->operations()->selectButton());
    const auto row = view(*d, "U12/Passing.drl");
    ASSERT_TRUE(row && row->selectCheckbox);
    doubleClickOn(*row->selectCheckbox);
    EXPECT_TRUE(opened.empty()) << "a check box's double click opens nothing";
    clickOn(*d->operations()->selectButton());
    doubleClickItem(*d, "U12/Passing.drl");
    EXPECT_EQ(opened, std::vector<std::string>{"U12/Passing.drl"});
    EXPECT_EQ(popups().currentPopup(), d) << "the callback said no";
    // The folder is remembered although the callback refused, so remembering does not depend on
    // the answer.
    EXPECT_EQ(lastFilePath(), "U12");

    answer = true;
    // No click is needed before Enter: the list still has the keys and the selection from the
    // double click. The count goes to 2, one refused opening and one accepted.
    key(constants::KeyboardCodes::KEYBOARD_RETURN);
    frames(2);
    EXPECT_EQ(opened.size(), 2u) << "Enter while the list has the keys";
    EXPECT_EQ(popups().currentPopup(), nullptr);

    ready = 0;
    d = openDialog();
    // Something is selected when Escape comes, so the unchanged count of 2 shows that cancelling
    // does not hand over the selection.
    clickItem(*d, "U12");
    key(constants::KeyboardCodes::KEYBOARD_ESCAPE);
    frames(2);
    EXPECT_EQ(popups().currentPopup(), nullptr);
    EXPECT_EQ(opened.size(), 2u);
}

// Save: the path from the view, the selection and the typed name; its folder remembered before the checks; the
// question before an overwrite.
TEST_F(DialogTest, SaveTable) {
    drill("U12/Rondo.drl");
    folder("U12/Week 1");
    struct Case {
        std::string name;
        std::string view;
        std::function<void(DialogTest&, fd::SaveDialog&)> act;
        std::vector<std::string> saved;
        std::string lastFilePath;
        std::string question;  // part of the overwrite question, "" for none
    };
    // A name without extension gets ".drl", so "Passing" in U12 becomes "U12/Passing.drl", while
    // "Passing.DRL" already counts as a drill and keeps its capitals. The view decides what a
    // selected folder means: in the list it is the destination, in the grid the folder that was
    // entered stays the destination.
    const std::vector<Case> cases = {
        {"folder selected in the tree", "list", [](DialogTest& t, auto& d) {
             t.clickItem(d, "U12");
             t.typeName(d, "Passing");
         }, {"U12/Passing.drl"}, "U12", ""},
        {"extension in capitals at the root", "grid", [](DialogTest& t, auto& d) { t.typeName(d, "Passing.DRL"); },
         {"Passing.DRL"}, "", ""},
        {"a selected file fills the name and asks", "list", [](DialogTest& t, auto& d) {
             t.clickItem(d, "U12");
             t.doubleClickItem(d, "U12");
             t.clickItem(d, "U12/Rondo.drl");
             // The name is filled in without its extension; Save adds it again, which leads back
             // to the existing file and so to the question.
             EXPECT_EQ(d.fileNameTextInput()->textField()->text(), "Rondo");
         }, {}, "U12", "U12/Rondo.drl"},
        {"grid: a folder tile does not change the destination", "grid", [](DialogTest& t, auto& d) {
             t.doubleClickItem(d, "U12");
             t.clickItem(d, "U12/Week 1");
             t.typeName(d, "Passing");
         }, {"U12/Passing.drl"}, "U12", ""},
        {"never typed", "list", [](DialogTest& t, auto& d) { t.clickItem(d, "U12"); }, {}, "<none>", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store::Store::get_instance()->remove("last_file_path");
        viewType(c.view);
        saved.clear();
        ready = 0;
        const auto d = saveDialog();
        c.act(*this, *d);
        press(*d, "save");
        // While the overwrite question is open nothing has been saved yet, so that case expects an
        // empty list together with a remembered folder.
        EXPECT_EQ(saved, c.saved);
        EXPECT_EQ(lastFilePath(), c.lastFilePath);
        // A name that was never typed gives neither a question nor a notice, unlike one typed and
        // erased, which SaveRefusesNamesThatAreNoFileName covers.
        const auto question = topNotice(*d);
        if (c.question.empty()) EXPECT_EQ(question, "");
        else EXPECT_NE(question.find("Are you sure you want to overwrite " + c.question + "?"), std::string::npos) << question;
        while (popups().currentPopup()) popups().closePopup();
        frames(2);
    }
}

// A name typed and erased, only dots, or a refused character that came in past the input's filter is refused
// with a reason; nothing is stored or saved.
TEST_F(DialogTest, SaveRefusesNamesThatAreNoFileName) {
    viewType("list");
    const auto d = saveDialog();
    const auto warning = fd::SaveDialog::unsupportedCharactersText();
    EXPECT_EQ(warning, "These characters are not supported ^ ! \" * / : < > ? | \xC2\xB1 \xC2\xBA \\");
    // Blanks and dots alone count as no name at all and get the first text. A slash is refused as
    // a character, so a typed name cannot choose another folder, and the tab shows that control
    // characters are refused too.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "No file to save has been entered."},
        {"   ", "No file to save has been entered."},
        {"...", "No file to save has been entered."},
        {"a/b", warning},
        {"what?", warning},
        {"tab\there", warning},
    };
    for (const auto& [name, notice] : cases) {
        SCOPED_TRACE(name);
        // As a paste or an input method delivers it, past the typing filter.
        d->fileNameTextInput()->textField()->setText(name);
        // The event is sent by hand after setText so that the dialog learns of the change as it
        // would from real input.
        d->fileNameTextInput()->dispatchEvent(platform::Event(platform::Event::CHANGE));
        press(*d, "save");
        EXPECT_NE(takeNotice(*d).find(notice), std::string::npos);
        EXPECT_TRUE(saved.empty());
        // Names are checked before the folder is remembered. Together with SaveTable this gives
        // the order: name, remembered folder, overwrite question.
        EXPECT_EQ(lastFilePath(), "<none>");
    }
    typeName(*d, "^ok");
    press(*d, "save");
    // The circumflex is named in the warning yet accepted. As saved is not cleared in this test,
    // the single entry also proves that none of the refused names was stored.
    EXPECT_EQ(saved, std::vector<std::string>{"^ok.drl"}) << "the circumflex stays typeable";
}

// An existing drill whose name differs only in letter case is the one asked about and saved over.
TEST_F(DialogTest, SaveOverACaseVariantLeavesOneFile) {
    drill("U12/passing.drl");
    viewType("list");
    // The callback really writes the path it is given. If the typed spelling were handed over, a
    // file system that tells letter cases apart would end up with both passing.drl and
    // Passing.drl.
    onSave = [this](const std::string& path) {
        drill(path);
        return true;
    };
    const auto d = saveDialog();
    clickItem(*d, "U12");
    typeName(*d, "Passing");
    press(*d, "save");
    const auto question = topNotice(*d);
    EXPECT_NE(question.find("overwrite U12/passing.drl?"), std::string::npos) << question;
    press(*popups().currentPopup(), popups::alerts::OverwriteFileAlert::yesAction());
    EXPECT_EQ(saved, std::vector<std::string>{"U12/passing.drl"});
    EXPECT_EQ(onDisk("U12"), std::vector<std::string>{"passing.drl"});
    EXPECT_EQ(popups().currentPopup(), nullptr);
}

// After Yes the callback decides like after a plain save; the dialog closes itself, never what lies on top.
TEST_F(DialogTest, SaveAfterYesFollowsTheCallbackAndClosesByReference) {
    drill("Rondo.drl");
    viewType("list");
    // The popup underneath makes one close too many visible: it would vanish from the stack
    // checked at the end.
    auto beneath = popups::alerts::Alert::create("Beneath", "under the dialog");
    popups().showPopup(beneath);
    answer = false;
    auto d = saveDialog();
    typeName(*d, "Rondo");
    press(*d, "save");
    press(*popups().currentPopup(), popups::alerts::OverwriteFileAlert::yesAction());
    EXPECT_EQ(saved, std::vector<std::string>{"Rondo.drl"});
    EXPECT_EQ(popups().currentPopup(), d) << "false keeps the dialog";
    EXPECT_EQ(d->fileNameTextInput()->textField()->text(), "Rondo");

    // The callback puts a reminder above and closes the dialog itself.
    std::shared_ptr<popups::Popup> reminder;
    // The dialog is already gone when this returns true. Closing whatever is on top at that point
    // would take the reminder, so the stack has to end as the first alert with the reminder above
    // it.
    onSave = [&](const std::string&) {
        reminder = popups::alerts::Alert::create("Reminder", "training notes");
        popups().showPopup(reminder);
        popups().closePopup(d);
        return true;
    };
    press(*d, "save");
    press(*popups().currentPopup(), popups::alerts::OverwriteFileAlert::yesAction());
    ASSERT_EQ(popups().get_popupStack().size(), 2u);
    EXPECT_EQ(popups().currentPopup(), reminder);
    EXPECT_EQ(popups().get_popupStack().front()->getPopup(), beneath);
}

// The question shows a folder name literally, whatever it holds.
TEST_F(DialogTest, SaveQuestionShowsMarkupInNamesLiterally) {
    // The folder name holds an ampersand and something that looks like a tag. Put into the alert's
    // text as it is, it could be read as markup and drop out of the question.
    drill("A&B <i>/Drill.drl");
    viewType("list");
    const auto d = saveDialog();
    clickItem(*d, "A&B <i>");
    typeName(*d, "Drill");
    press(*d, "save");
    const auto question = topNotice(*d);
    EXPECT_NE(question.find("overwrite A&B <i>/Drill.drl?"), std::string::npos) << question;
}

// The destination decides: a cloud-only folder refuses, a cloud-only neighbour selected in a local folder does not.
TEST_F(DialogTest, SaveIntoCloudOnlyPlaces) {
    folder("U12");
    viewType("list");
    const auto d = saveDialog();
    cloudOnly(*d, "", "Remote", true);
    frames(2);
    // Selecting the folder in the list makes it the destination, so the refusal here concerns the
    // folder and not the typed name.
    clickItem(*d, "Remote");
    typeName(*d, "New");
    press(*d, "save");
    EXPECT_NE(takeNotice(*d).find("You can not save files to folders that have not yet been synchronized."),
              std::string::npos);
    EXPECT_TRUE(saved.empty());

    doubleClickItem(*d, "U12");
    cloudOnly(*d, "U12", "Remote.drl");
    frames(2);
    // Clicking a drill fills in its name, so the text is replaced by "New" afterwards; in the
    // other order the click would overwrite it. The destination is the folder holding the selected
    // file, the local U12.
    clickItem(*d, "U12/Remote.drl");
    d->fileNameTextInput()->textField()->setText("New");
    d->fileNameTextInput()->dispatchEvent(platform::Event(platform::Event::CHANGE));
    press(*d, "save");
    EXPECT_EQ(saved, std::vector<std::string>{"U12/New.drl"});
}

// A double click on a folder with a name typed only navigates.
TEST_F(DialogTest, SaveDoubleClickOnAFolderSavesNothing) {
    folder("U12");
    viewType("list");
    const auto d = saveDialog();
    // With a valid name waiting, a double click treated as Save would store U12/Passing.drl; the
    // untouched remembered path shows that saving did not even begin.
    typeName(*d, "Passing");
    doubleClickItem(*d, "U12");
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(popups().currentPopup(), d);
    EXPECT_EQ(lastFilePath(), "<none>");
}
