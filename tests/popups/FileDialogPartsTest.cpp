/*
 * Checks the parts around the dialog's file list: the path bar, the view, sort and search
 * controls, the export drop and the footer button that opens a file's folder. Most tests act on
 * one part of a complete dialog and then read the result from that part or from the list, because
 * the parts work on the list's selection, folder and search. The view type is chosen before each
 * dialog is opened. Two rules, the step towards a selection and the icon of the view toggle, are
 * also checked from tables without a dialog.
 */
#include "FileDialogFixture.h"

#include "common/ui/BreadCrumbsEvent.h"
#include "common/ui/Shell.h"
#include "common/ui/components/fileList/FileListSearch.h"
#include "constants/KeyboardCodes.h"
#include "editor/header/ExportDrop.h"
#include "popups/fileDialog/FileDialogExportDrop.h"
#include "popups/fileDialog/FileDialogPathPanel.h"
#include "popups/fileDialog/FileDialogViewOptions.h"
#include "popups/misc/ReadyMadeEditPopup.h"

#include <chrono>
#include <functional>
#include <thread>

using namespace dialogtest;

namespace {

// Collects the texts depth first in child order and ends each with "|". A search for
// "Library|...|" therefore also proves that the two stand next to each other. Visibility is not
// looked at, so hidden fields count too.
std::string textsIn(const platform::DisplayObject& root) {
    std::string text;
    if (const auto* field = dynamic_cast<const platform::TextField*>(&root)) text += field->text() + "|";
    if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
        for (const auto& child : container->children()) text += textsIn(*child);
    return text;
}

struct PartsTest : DialogTest {
    // Passing drills lie in two different folders, so a search result from A/B can be told apart
    // from the folder U12 that was open before.
    void library() {
        drill("Rondo.drl");
        drill("A/B/x.drl");
        drill("A/B/passing.drl");
        drill("U12/Passing.drl");
    }
    static std::string crumbs(const fd::FileDialog& d) { return d.pathPanel()->breadCrumbs()->_path; }
    // Sends the bar's own event instead of clicking a label, so a test can also name a path for
    // which no crumb is shown.
    void clickCrumb(fd::FileDialog& d, const std::string& path) {
        d.pathPanel()->breadCrumbs()->dispatchEvent(common::ui::BreadCrumbsEvent(common::ui::BreadCrumbsEvent::CLICK, path));
        frames(3);
    }
};

} // namespace

// The bar shows the grid's folder, else the selected item's folder; during a search, the result's folder.
TEST_F(PartsTest, PathRule) {
    library();
    viewType("list");
    auto d = openDialog();
    doubleClickItem(*d, "U12");
    clickItem(*d, "U12/Passing.drl");
    EXPECT_EQ(crumbs(*d), "U12") << "tree: the file's folder";
    clickItem(*d, "U12");
    EXPECT_EQ(crumbs(*d), "") << "tree: a folder at the root shows the root";
    popups().closePopup(d);

    viewType("grid");
    ready = 0;
    d = openDialog();
    doubleClickItem(*d, "U12");
    EXPECT_EQ(crumbs(*d), "U12") << "grid: the folder shown";
    clickItem(*d, "U12/Passing.drl");
    EXPECT_EQ(crumbs(*d), "U12") << "grid: a selection changes nothing";
    // The grid still stands in U12 when the search begins, so "A/B" in the bar below can only come
    // from the result that was clicked.
    searchFor(*d, "passing", "A/B/passing.drl");
    clickItem(*d, "A/B/passing.drl");
    EXPECT_EQ(crumbs(*d), "A/B") << "grid while searching: the result's folder";
}

// A crumb during a search ends it, opens the folder and selects the step towards the former selection.
TEST_F(PartsTest, CrumbClicks) {
    // Crumb, former selection, expected step. From crumb "A" with "A/B/x.drl" selected, the next
    // name on the way is B, so the step is "A/B"; from "A/B" it is the file itself. Folder names
    // are compared whole: "U1" is no parent of "U12/a.drl", although the characters match. Without
    // a selection, or with one outside the crumb's folder, there is no step.
    const std::vector<std::tuple<std::string, std::optional<std::string>, std::optional<std::string>>> steps = {
        {"A", "A/B/x.drl", "A/B"}, {"", "A/B/x.drl", "A"},   {"A/B", "A/B/x.drl", "A/B/x.drl"},
        {"U12", "U12/", std::nullopt}, {"U1", "U12/a.drl", std::nullopt}, {"A", "B/x.drl", std::nullopt},
        {"A", std::nullopt, std::nullopt}, {"", "", std::nullopt},
    };
    for (const auto& [crumb, selection, expected] : steps)
        EXPECT_EQ(fd::FileDialogPathPanel::stepTowards(crumb, selection), expected) << crumb << " " << selection.value_or("null");

    library();
    viewType("grid");
    const auto d = openDialog();
    searchFor(*d, "passing", "A/B/passing.drl");
    // This selection decides what the crumb click selects: going to A from A/B/passing.drl has to
    // land on A/B.
    clickItem(*d, "A/B/passing.drl");
    clickCrumb(*d, "A");
    EXPECT_FALSE(d->viewOptions()->get_searchEnabled());
    EXPECT_EQ(d->viewOptions()->searchTextInput()->textField()->text(), "");
    EXPECT_TRUE(d->viewOptions()->searchTextInput()->hintTextInput()->visible());
    EXPECT_EQ(d->fileList()->get_selectedItemPath(), std::optional<std::string>("A/B"));
    clickCrumb(*d, "Gone/Away");
    EXPECT_EQ(crumbs(*d), "") << "a crumb that no longer exists leads to the root";
}

// Too long a path folds its leading folders into "..."; the same path twice is not rebuilt.
TEST_F(PartsTest, FoldingAndNoRebuild) {
    // Five long folder names, together too wide for the bar.
    const std::string deep = "Season 2026 under twelves/Autumn block of training/Week one passing and receiving/"
                             "Tuesday evening session/Small sided games";
    drill(deep + "/x.drl");
    viewType("grid");
    // The stored last path makes the dialog open in the deep folder, so it has to be written
    // before openDialog.
    store::Store::get_instance()->put("last_file_path", deep);
    const auto d = openDialog();
    const auto& bar = *d->pathPanel()->breadCrumbs();
    EXPECT_EQ(bar._path, deep);
    const auto texts = textsIn(bar);
    // The root and the innermost folder stay readable; the folding takes the folders right after
    // the root.
    EXPECT_NE(texts.find("Library|...|"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Small sided games|"), std::string::npos) << texts;
    EXPECT_LE(bar._contentSprite->width(), d->pathPanel()->width());
    // A copy taken before the update, so that replaced labels would show up as a difference.
    const auto first = bar._labels;
    d->pathPanel()->updatePath(d->fileListSource()->getItemDataByItemPath(deep));
    EXPECT_EQ(bar._labels, first) << "unchanged path, same crumbs";
}

// The toggle shows the other view from the raw stored value; each click switches once; sort key and order.
TEST_F(PartsTest, ViewOptions) {
    library();
    // The icon stands for the view a click leads to, not for the current one. Only a stored "list"
    // offers the grid; "grid", a missing value and an unknown one such as "tiles" all offer the
    // tree.
    for (const auto& [stored, icon] : std::vector<std::pair<std::optional<std::string>, const char*>>{
             {"list", fd::FileDialogViewOptions::GRID_VIEW_ICON}, {"grid", fd::FileDialogViewOptions::TREE_VIEW_ICON},
             {std::nullopt, fd::FileDialogViewOptions::TREE_VIEW_ICON}, {"tiles", fd::FileDialogViewOptions::TREE_VIEW_ICON}}) {
        if (stored) viewType(*stored);
        else store::Store::get_instance()->remove("filelist.defaultViewType");
        auto list = fl::FileList::create(400, 300, fl::FileListDataSource::create(store, ""));
        list->createCheck();
        EXPECT_EQ(fd::FileDialogViewOptions::create(list)->viewTypeIcon(), icon) << stored.value_or("missing");
        list->dispose();
    }

    viewType("list");
    const auto d = openDialog();
    auto& options = *d->viewOptions();
    // Counts the change events; 1 after the first click and 2 after the second means that a click
    // never switches twice.
    int changes = 0;
    options.addEventListener(fd::FileDialogViewOptions::CHANGE_VIEW_TYPE, [&] { ++changes; });
    clickOn(*options.viewTypeButton());
    EXPECT_EQ(d->fileList()->get_viewType(), fl::FileListViewType::GRID);
    EXPECT_EQ(options.viewTypeIcon(), fd::FileDialogViewOptions::TREE_VIEW_ICON);
    EXPECT_EQ(changes, 1);
    clickOn(*options.viewTypeButton());
    EXPECT_EQ(d->fileList()->get_viewType(), fl::FileListViewType::LIST);
    EXPECT_EQ(options.viewTypeIcon(), fd::FileDialogViewOptions::GRID_VIEW_ICON);
    EXPECT_EQ(changes, 2);

    EXPECT_EQ(options.sortOrderIcon(), fd::FileDialogViewOptions::SORT_ASC_ICON);
    clickOn(*options.sortOrderButton());
    EXPECT_EQ(d->fileList()->get_sortOrder(), fl::FileListSortOrder::DESC);
    EXPECT_EQ(options.sortOrderIcon(), fd::FileDialogViewOptions::SORT_DESC_ICON);
    // The root holds A, U12 and Rondo.drl, and U12 comes first once the names run backwards.
    EXPECT_EQ(paths(*d).front(), "U12") << "descending by name";
    clickOn(*options.sortOrderButton());
    EXPECT_EQ(d->fileList()->get_sortOrder(), fl::FileListSortOrder::ASC);

    // Index 1 sorts by date and index 0 by name. Going there and back shows that the list follows
    // the drop-down both ways.
    options.sortDropDown()->set_selectedIndex(1);
    frames(2);
    EXPECT_EQ(d->fileList()->get_sortBy(), fl::FileListSortBy::DATE);
    options.sortDropDown()->set_selectedIndex(0);
    frames(2);
    EXPECT_EQ(d->fileList()->get_sortBy(), fl::FileListSortBy::NAME);

    searchFor(*d, "pass", "U12/Passing.drl");
    EXPECT_EQ(options.fileSearch()->get_search(), std::optional<std::string>("pass"));
    clickOn(*options.searchTextInput()->cancelButton());
    EXPECT_FALSE(options.get_searchEnabled()) << "the clear button ends the search";
    // The clear button has ended the first search, so a second one is needed to see what the reset
    // event does.
    searchFor(*d, "pass", "U12/Passing.drl");
    options.fileSearch()->dispatchEvent(platform::Event(fl::FileListSearch::RESET));
    EXPECT_EQ(options.searchTextInput()->textField()->text(), "") << "reset empties the box";
    EXPECT_TRUE(options.searchTextInput()->hintTextInput()->visible());
}

// The drop hangs under Export at the window's scale; an item, an outside click, Escape and dispose close it.
TEST_F(PartsTest, ExportDrop) {
    library();
    viewType("list");
    auto d = openDialog();
    auto& ops = *d->operations();
    ASSERT_TRUE(ops.exportButton());
    auto& drop = *ops.exportDrop();
    EXPECT_TRUE(drop.saveImageLabel()->parent()) << "the Open dialog offers Save Image";

    // A failed ASSERT inside this lambda leaves only the lambda; the test itself runs on.
    auto openDrop = [&] {
        clickOn(*ops.exportButton());
        ASSERT_TRUE(drop.isOpen());
    };
    openDrop();
    // The button's bounds are taken in stage coordinates, because the drop's own x and y are
    // expected in them.
    const auto under = ops.exportButton()->getBounds(&stage);
    EXPECT_DOUBLE_EQ(drop.x(), under.x);
    EXPECT_DOUBLE_EQ(drop.y(), under.y + under.height);
    EXPECT_NO_THROW(ops.exportButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK)))
        << "a second press while open";
    key(constants::KeyboardCodes::KEYBOARD_ESCAPE);
    EXPECT_FALSE(drop.isOpen()) << "Escape";
    openDrop();
    input.click(5, 5);
    frames(2);
    EXPECT_TRUE(drop.isOpen()) << "outside the dialog is not the dialog";
    const auto corner = d->getBounds(&stage);
    // A point 300 to the right of and below the dialog's corner lies on the dialog, unlike the
    // click at 5, 5 before it, and therefore closes the drop.
    input.click(corner.x + 300, corner.y + 300);
    frames(2);
    EXPECT_FALSE(drop.isOpen()) << "a click on the dialog";
    EXPECT_TRUE(exports.empty());

    openDrop();
    // The window is resized while the drop is open, so the drop has to follow the button and take
    // over the new scale. The old ratio is kept to prove that the scale really changed.
    const double old = common::ui::Shell::ratio();
    input.resize(1600, 1000);
    frames(3);
    const auto moved = ops.exportButton()->getBounds(&stage);
    EXPECT_DOUBLE_EQ(drop.x(), moved.x);
    EXPECT_DOUBLE_EQ(drop.y(), moved.y + moved.height);
    EXPECT_DOUBLE_EQ(drop.scaleX(), common::ui::Shell::ratio());
    EXPECT_NE(common::ui::Shell::ratio(), old);

    // Nothing selected in the tree: the empty path goes on and the dialog refuses it.
    clickOn(*drop.saveToPDFLabel());
    EXPECT_FALSE(drop.isOpen()) << "closed before the command is handled";
    EXPECT_NE(takeNotice(*d).find("Only Drills can be exported."), std::string::npos);
    clickItem(*d, "Rondo.drl");
    openDrop();
    clickOn(*drop.saveImageLabel());
    // Comparing the whole list also shows that the refused PDF export above has left no entry.
    EXPECT_EQ(exports, std::vector<std::string>{std::string(managers::ScreenFactory::EXPORT_JPEG_POPUP) + " Rondo.drl"});
    openDrop();
    clickOn(*drop.saveToPDFLabel());
    EXPECT_EQ(exports.back(), std::string(managers::ScreenFactory::EXPORT_PDF_POPUP) + " Rondo.drl");

    // A null path, a ready-made path.
    d->fileList()->set_viewType(fl::FileListViewType::GRID);
    frames(3);
    // In the grid the path can come from the selected item or from the folder shown. Both are
    // cleared to get a null path, which is answered with "Please select a file." and not with the
    // notice about drills.
    d->fileList()->select().selectedItemSprite = nullptr;
    d->fileList()->select().gridFolder = std::nullopt;
    openDrop();
    clickOn(*drop.saveToPDFLabel());
    EXPECT_NE(takeNotice(*d).find("Please select a file."), std::string::npos);
    // A path that begins with a colon opens the ready-made popup instead of an export.
    d->fileList()->select().gridFolder = std::string(":Pack");
    openDrop();
    clickOn(*drop.saveToPDFLabel());
    EXPECT_EQ(std::string(popups().currentPopup()->className()), "ReadyMadeEditPopup");
    takeNotice(*d);
    // Still the two exports of Rondo.drl: neither the null path nor the ready-made one was passed
    // on.
    EXPECT_EQ(exports.size(), 2u);

    openDrop();
    // d keeps the dialog object alive after closing, so drop can still be read below.
    popups().closePopup(d);
    frames(2);
    EXPECT_FALSE(drop.isOpen()) << "dispose closes it";
    EXPECT_FALSE(drop.parent());
}

// "Open File Location" from both footers starts the file manager with the folder as its one argument, without
// waiting for it.
TEST_F(PartsTest, OpenFileLocation) {
    drill("U12/Passing.drl");
    viewType("list");
    const std::string bin = home.path() + "/bin", record = home.path() + "/args", release = home.path() + "/release";
    std::filesystem::create_directories(bin);
    // The script writes the number of its arguments and then the arguments to a temporary file and
    // renames it, so the record is complete as soon as it exists. It then waits for the release
    // file, at most 400 times 0.05 seconds, about 20 seconds. A dialog that waited for the process
    // would be stuck for that long.
    drill_test::writeText(bin + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record + ".tmp\"\nmv \"" +
                                                 record + ".tmp\" \"" + record + "\"\ni=0\nwhile [ ! -f \"" + release +
                                                 "\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\n");
    // The script has to be executable to be started by its name.
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    const std::string saved = std::getenv("PATH") ? std::getenv("PATH") : "";
    // Putting bin in front makes the search find this script before any installed program of the
    // same name.
    setenv("PATH", (bin + ":" + saved).c_str(), 1);
    for (int which = 0; which < 2; ++which) {
        // Both files are left over from the first round; a stale record would end the wait at
        // once, and a stale release would let the script finish early.
        std::filesystem::remove(record);
        std::filesystem::remove(release);
        ready = 0;
        std::shared_ptr<fd::FileDialog> d;
        if (which) d = saveDialog();
        else d = openDialog();
        doubleClickItem(*d, "U12");
        clickItem(*d, "U12/Passing.drl");
        press(*d, "open_file_location");
        // The script runs as a process of its own, so its record is polled for up to 500 times 10
        // ms, five seconds.
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The leading 1 is the argument count: the folder arrives as a single argument, and it is
        // the folder of the drill, not the drill itself.
        EXPECT_EQ(drill_test::readText(record), "1\n" + base + "/U12\n") << which;
        frames(3);
        EXPECT_EQ(popups().currentPopup(), d) << "the dialog runs on while the file manager is open";
        // Written only after the check above, so that the script was still waiting while the
        // dialog was looked at.
        drill_test::writeText(release, "");
        popups().closePopup(d);
        frames(2);
    }
    // PATH belongs to the whole process, so the old value goes back for the tests that follow.
    setenv("PATH", saved.c_str(), 1);
}
