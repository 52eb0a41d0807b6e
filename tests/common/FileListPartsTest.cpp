/*
 * Drives file lists with simulated clicks, drags and keys over a small tree on disk, then compares
 * rows, selection, ticks, logged events and files with what is expected. Most tests open a list
 * through list() and work on it through the shared check, search and operations members. Tests
 * that build a list by hand create its check first, because search and operations refuse to be
 * created without one. Frames are run before row positions are read, since pointer input goes to
 * stage coordinates and a rebuilt list has new rows. Cloud-only and ready-made records exist only
 * in the item tree, never on disk.
 */
#include "FileListFixture.h"
#include "ForwardingStore.h"

#include "common/ui/components/fileList/FileListCheck.h"
#include "common/ui/components/fileList/FileListOperations.h"
#include "common/ui/components/fileList/FileListSearch.h"
#include "common/ui/components/fileList/FileListSelect.h"
#include "managers/PopupManager.h"
#include "platform/TextField.h"

#include <SDL2/SDL_keycode.h>

#include <chrono>
#include <thread>

using namespace filelisttest;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;

namespace {

// The stack is asked for again on each pass, so a popup that opens while another closes is closed
// too. The loop ends only when the stack is empty.
void closeAllPopups() {
    auto* popups = managers::PopupManager::get_instance();
    while (!popups->get_popupStack().empty()) popups->closePopup();
}

// Records put into a listed folder the way a cloud listing or a ready-made pack would add them.
void addRecord(const Item& folder, const std::string& name, const std::string& path, FileSystemItemDataType type) {
    auto record = FileSystemItemData::create(type, name, path, true);
    record->parent = folder;
    record->set_children(std::make_shared<utils::FileSystemItemList>());
    // The folder gets a changed copy of its list, so its children must already be loaded.
    // Inserting at the front puts the latest record first: adding Pack and then Remote to the root
    // gives Remote, Pack, then the entries from disk.
    auto children = std::make_shared<utils::FileSystemItemList>(*folder->get_children());
    children->insert(children->begin(), record);
    folder->set_children(children);
}

// A store whose renames and moves fail after the real checks passed.
struct RefusingStore : ForwardingStore {
    using ForwardingStore::ForwardingStore;
    // Both overrides answer false without calling the wrapped store, so the disk stays untouched
    // and a test can still find the item at its old path.
    bool renameItem(const std::string&, const std::string&) override { return false; }
    bool moveItem(const std::string&, const std::string&, bool) override { return false; }
};

struct ListPartsTest : ListTest {
    // Ready-made pack, folders with a sub-folder, files; one cloud-only folder: six rows at 40 px.
    std::shared_ptr<fl::FileList> smallTree() {
        drill("A/a.drl");
        folder("A/Sub");
        folder("B");
        drill("c.drl");
        auto l = list(fl::FileListViewType::LIST);
        // The right arrow expands the selected folder, which gives A/Sub and A/a.drl rows of their
        // own. Without it, tests could not click or drag them.
        l->set_selectedItemPath(std::string("A"));
        input.keyDown(SDLK_RIGHT);
        // The records are added after the listing is loaded, and reload() then builds rows for
        // them from the changed tree.
        const auto root = l->getItemDataByItemPath("");
        addRecord(root, "Pack", ":Pack", FileSystemItemDataType::VIRTUAL(1));
        addRecord(root, "Remote", "Remote", FileSystemItemDataType::CLOUD);
        l->reload();
        app->runFrames(3);
        return l;
    }
    void waitForSearch() {
        // Sleeping gives the search real time while the frames let the application take in its
        // results. The wait is bounded at 400 rounds of 5 ms, about two seconds plus the frames.
        // Running out reports nothing here; the caller's expectations have to catch it.
        for (int i = 0; i < 400 && store->isSearching(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            app->runFrames(1);
        }
        app->runFrames(2);
    }
    bool shows(const fl::FileList& l, const std::string& path) const {
        // One named copy is searched, so both iterators belong to the same vector. Paths must
        // match in full: a row for "Warm-ups/Pressing" does not count as "Warm-ups".
        const auto all = shown(l);
        return std::find(all.begin(), all.end(), path) != all.end();
    }
};

} // namespace

// A double click opens a file, toggles a folder row, and does nothing on the row's own controls.
TEST_F(ListPartsTest, DoubleClickByTarget) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    // Ticking has to be on for the check box case below to have a visible box to click.
    check->set_selectMode(fl::SelectMode::ALL);
    app->runFrames(3);
    // The order matters, because each case starts from the state the last one left: Warm-ups is
    // expanded, then collapsed, and the double click on its check box must leave it collapsed.
    struct Case {
        const char* path;
        const char* child;  // "" for the row's name
        bool expandedAfter;
        std::vector<std::string> opened;
    } cases[] = {
        {"Warm-ups", "", true, {}},
        {"Warm-ups", "", false, {}},
        {"Warm-ups", fl::FileListItemBase::SELECT_CHECKBOX, false, {}},
        {"Finishing.drl", "", false, {"Finishing.drl"}},
    };
    for (const auto& c : cases) {
        opened.clear();
        app->runFrames(3);
        // The row is looked up anew for each case, since toggling a folder can replace the rows.
        const auto v = view(*l, c.path);
        ASSERT_TRUE(v) << c.path;
        platform::Point p = at(*v);
        // An empty child name keeps the point on the row's name. Otherwise the point becomes the
        // centre of the control in stage coordinates: a box at x 10 that is 20 wide is clicked at
        // x 20.
        if (*c.child) {
            const auto b = v->getChildByName(c.child)->getBounds(&stage);
            p = {b.x + b.width / 2, b.y + b.height / 2};
        }
        input.doubleClick(p.x, p.y);
        EXPECT_EQ(opened, c.opened) << c.path << " " << c.child;
        EXPECT_EQ(l->getItemDataByItemPath(c.path)->expanded, c.expandedAfter) << c.path << " " << c.child;
    }
}

// Selecting by path: the path, else the remembered path, else the first item; nothing is expanded for it.
TEST_F(ListPartsTest, SelectByPathFallbacks) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    // "Set pieces" is the first row, so it stands for the last fallback. The final case names a
    // file that exists but lies in the collapsed Warm-ups folder: it has no row, so it is treated
    // like a missing path.
    struct Case {
        std::optional<std::string> remembered;
        std::optional<std::string> path;
        const char* selected;
    } cases[] = {
        {std::nullopt, "Finishing.drl", "Finishing.drl"},
        {"Warm-ups", "gone.drl", "Warm-ups"},
        {"gone too", "gone.drl", "Set pieces"},
        {std::nullopt, std::nullopt, "Set pieces"},
        {"Finishing.drl", std::nullopt, "Finishing.drl"},
        {std::nullopt, "Warm-ups/Rondo 4v2.drl", "Set pieces"},
    };
    for (const auto& c : cases) {
        // Set for each case, also to null, so that a path remembered by an earlier case cannot
        // decide a later one.
        l->select().itemPathForSelect = c.remembered;
        l->select().selectItemByItemPath(c.path);
        EXPECT_EQ(l->get_selectedItemPath(), c.selected) << c.path.value_or("null");
    }
    EXPECT_FALSE(l->getItemDataByItemPath("Warm-ups")->expanded);
}

// Opening a folder found by a search ends the search and says "reset"; opening a file leaves the search alone.
// A search clears the check boxes unless it looks for files only, which never shows folders.
TEST_F(ListPartsTest, SearchEndsWhenAFolderIsOpened) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    int resets = 0;
    search->addEventListener(fl::FileListSearch::RESET, [&] { ++resets; });
    check->set_selectMode(fl::SelectMode::ALL);
    // Upper case shows that matching ignores case. "ing" occurs in Finishing, Pressing and Passing
    // square; Warm-ups lacks it and gets no row, although items inside it match.
    search->set_search(std::string("ING"));
    waitForSearch();
    EXPECT_EQ(check->get_selectMode(), fl::SelectMode::NONE);
    EXPECT_TRUE(shows(*l, "Warm-ups/Pressing")) << testing::PrintToString(shown(*l));
    EXPECT_TRUE(shows(*l, "Finishing.drl"));
    EXPECT_FALSE(shows(*l, "Warm-ups")) << "no match";

    app->runFrames(3);
    auto p = at(*view(*l, "Finishing.drl"));
    input.doubleClick(p.x, p.y);
    EXPECT_EQ(opened, std::vector<std::string>{"Finishing.drl"});
    EXPECT_TRUE(search->get_searchEnabled());
    EXPECT_EQ(resets, 0);

    p = at(*view(*l, "Warm-ups/Pressing"));
    input.doubleClick(p.x, p.y);
    EXPECT_EQ(resets, 1);
    EXPECT_FALSE(search->get_searchEnabled());
    EXPECT_FALSE(l->select().searchActive);
    EXPECT_TRUE(shows(*l, "Warm-ups")) << "the tree is back";
    EXPECT_TRUE(l->getItemDataByItemPath("Warm-ups/Pressing", true)->expanded) << "and the folder opened";
    // The first list is disposed and taken off the stage, so that the results and the count below
    // belong to the second list's search over the same store.
    l->dispose();

    stage.removeChildren();
    auto source = fl::FileListDataSource::create(store, "");
    auto files = fl::FileList::create(390, 290, source, fl::FileListViewType::LIST);
    made.push_back(files);
    auto fixedCheck = files->createCheck(fl::SelectMode::FILES_ONLY);
    auto fixed = files->createSearch(true);
    show(files);
    files->init({});
    fixed->set_search(std::string("ing"));
    waitForSearch();
    EXPECT_EQ(fixedCheck->get_selectMode(), fl::SelectMode::FILES_ONLY);
    EXPECT_FALSE(shows(*files, "Warm-ups/Pressing"));
    EXPECT_TRUE(shows(*files, "Finishing.drl"));
    EXPECT_TRUE(shows(*files, "Warm-ups/Passing square.drl"));
    // The two are Finishing.drl and Passing square.drl. The folder Pressing matches the text as
    // well but is left out.
    EXPECT_EQ(store->getNewSearchItemsCount(), 2) << "folders are not counted";
}

// Check boxes by mode: files only never tick folders; a tick says "change", an untick and a call do not; a mode
// change unticks in tree order; a grid folder change clears every tick; cloud-only selections are told apart.
TEST_F(ListPartsTest, CheckModes) {
    auto l = smallTree();
    std::vector<std::string> log;
    logChecks(*l, log);

    // With ticking off there are no ticks to judge by, so the answer follows the selected row.
    l->set_selectedItemPath(std::string("Remote"));
    EXPECT_TRUE(check->isSelectionCloudOnly()) << "NONE mode: the selected record";
    l->set_selectedItemPath(std::string("B"));
    EXPECT_FALSE(check->isSelectionCloudOnly());

    check->set_selectMode(fl::SelectMode::FILES_ONLY);
    app->runFrames(2);
    EXPECT_FALSE(view(*l, "A")->getChildByName("//select-checkbox")->visible());
    // Clicks the real box, because "change" is logged for a user's tick but not for checkItem().
    // The assertion leaves only this lambda; the test itself goes on.
    auto tick = [&](const std::string& path) {
        const auto box = view(*l, path)->getChildByName("//select-checkbox");
        ASSERT_TRUE(box->visible()) << path;
        const auto b = box->getBounds(&stage);
        input.click(b.x + b.width / 2, b.y + b.height / 2);
    };
    tick("c.drl");
    tick("A/a.drl");
    tick("c.drl");
    check->checkItem("A");
    // The second click on c.drl unticks it and logs no "change". The mode hides a folder's box,
    // yet checkItem("A") still ticks the folder.
    EXPECT_EQ(log, (std::vector<std::string>{"activate", "+ c.drl", "change", "+ A/a.drl", "change", "- c.drl", "+ A"}));
    log.clear();
    check->checkItem("c.drl");
    log.clear();
    check->set_selectMode(fl::SelectMode::ALL);
    // The ticks were made in the order A/a.drl, A, c.drl but are removed as A, A/a.drl, c.drl, so
    // the tree decides the order. Ticking was already on, so no second "activate" is logged.
    EXPECT_EQ(log, (std::vector<std::string>{"- A", "- A/a.drl", "- c.drl"})) << "pre-order";
    EXPECT_EQ(check->getCheckedItemCount(), 0);

    check->setCheckedItems({"B"});
    EXPECT_FALSE(check->isSelectionCloudOnly());
    // One cloud-only record among the ticked items is enough, even next to the local folder B.
    check->setCheckedItems({"B", "Remote"});
    EXPECT_TRUE(check->isSelectionCloudOnly());
    log.clear();
    check->set_selectMode(fl::SelectMode::NONE);
    EXPECT_EQ(log, (std::vector<std::string>{"deactivate", "- Remote", "- B"}));

    l->set_viewType(fl::FileListViewType::GRID);
    check->set_selectMode(fl::SelectMode::ALL);
    check->checkItem("c.drl");
    check->checkItem("A");
    l->openFolder(l->getItemDataByItemPath("B"));
    EXPECT_EQ(check->getCheckedItemDataList().size(), 0u) << "a new grid folder starts without ticks";
    l->set_viewType(fl::FileListViewType::LIST);
}

// The drop target is the folder under the image's centre, except the item's own folder, folders inside a dragged
// folder, files and ready-made folders; a cloud-only folder refuses the drop with a notice.
TEST_F(ListPartsTest, DropTargets) {
    auto l = smallTree();
    // The last column is the selection in mid-drag: the target's path if it can take the drop,
    // otherwise still the dragged item.
    struct Case {
        const char* dragged;
        const char* over;
        const char* selected;
    } cases[] = {
        {"A/a.drl", "B", "B"},         {"A/a.drl", "A", "A/a.drl"},    {"A/a.drl", "c.drl", "A/a.drl"},
        {"A/a.drl", ":Pack", "A/a.drl"}, {"A", "A/Sub", "A"},          {"c.drl", "A/Sub", "A/Sub"},
    };
    for (const auto& c : cases) {
        app->runFrames(3);
        const auto from = at(*view(*l, c.dragged)), to = at(*view(*l, c.over));
        input.mouseDown(from.x, from.y);
        // The first move of 10 pixels is long enough to start the drag; the second carries the
        // image over the target.
        input.mouseMove(from.x, from.y + 10);
        input.mouseMove(to.x, to.y);
        EXPECT_EQ(l->get_selectedItemPath(), c.selected) << c.dragged << " over " << c.over;
        // Escape comes before the button is released, so nothing is dropped and the next case
        // finds the same tree.
        input.keyDown(SDLK_ESCAPE);
        input.mouseUp(to.x, to.y);
    }
    EXPECT_TRUE(exists("A/a.drl"));
    EXPECT_TRUE(exists("c.drl"));

    app->runFrames(3);
    const auto from = at(*view(*l, "c.drl")), to = at(*view(*l, "Remote"));
    input.mouseDown(from.x, from.y);
    input.mouseMove(from.x, from.y - 10);
    input.mouseMove(to.x, to.y);
    // Released without Escape, so this one is a real drop, and the refusal has to come from the
    // target.
    input.mouseUp(to.x, to.y);
    EXPECT_TRUE(exists("c.drl"));
    EXPECT_EQ(managers::PopupManager::get_instance()->get_popupStack().size(), 1u) << "the cloud-only notice";
    // The popup manager is shared through get_instance(), so the notice is closed here rather than
    // left on its stack.
    closeAllPopups();
}

// The root is never deleted or moved, also under a root label; a failing store leaves names and places as they were.
TEST_F(ListPartsTest, RootAndStoreFailures) {
    library();
    auto labelled = fl::FileList::create(390, 290, fl::FileListDataSource::create(store, "", true, std::string("Library")),
                                         fl::FileListViewType::LIST);
    made.push_back(labelled);
    auto checks = labelled->createCheck();
    auto ops = labelled->createOperations();
    show(labelled);
    labelled->init({});
    ASSERT_EQ(labelled->items()->front()->itemData->fileName, "Library");
    labelled->set_selectedItemPath(std::string(""));
    // Makes sure the root's row really is the selection; otherwise the deletion below would prove
    // nothing. The root is then tried three ways: selected, ticked and moved by path.
    ASSERT_EQ(labelled->select().selectedItemSprite, labelled->items()->front());
    ops->deleteItem();
    checks->set_selectMode(fl::SelectMode::ALL);
    checks->setCheckedItems({""});
    ops->deleteItem();
    EXPECT_FALSE(ops->mover().moveItemInternal(std::string(""), std::string("Set pieces")));
    EXPECT_TRUE(exists("Set pieces"));
    EXPECT_TRUE(exists("Finishing.drl"));
    labelled->dispose();
    stage.removeChildren();

    auto refusing = std::make_shared<RefusingStore>(store);
    auto l = fl::FileList::create(390, 290, fl::FileListDataSource::create(refusing, ""), fl::FileListViewType::LIST);
    made.push_back(l);
    l->createCheck();
    auto failing = l->createOperations();
    show(l);
    l->init({});
    app->runFrames(3);
    // The move itself is valid, so the false can only come from the refusing store.
    EXPECT_FALSE(failing->mover().moveItemInternal(std::string("Finishing.drl"), std::string("Set pieces")))
        << "the store's answer";
    l->set_selectedItemPath(std::string("Finishing.drl"));
    failing->startRename();
    app->runFrames(1);
    // The cast gives null both when nothing has the focus and when something other than a text
    // field has it, so the assertion covers both.
    auto* field = dynamic_cast<platform::TextField*>(stage.focus());
    ASSERT_TRUE(field);
    field->setText("Shooting");
    input.keyDown(SDLK_RETURN);
    app->runFrames(1);
    const auto item = l->getItemDataByItemPath("Finishing.drl");
    ASSERT_TRUE(item);
    // The name is held without its extension. Record and text field must both show the old name
    // again, and the row must not stay locked after the failed rename.
    EXPECT_EQ(item->fileName, "Finishing");
    EXPECT_EQ(view(*l, "Finishing.drl")->itemNameTextField->text(), "Finishing");
    EXPECT_FALSE(view(*l, "Finishing.drl")->lock);
    EXPECT_TRUE(exists("Finishing.drl"));
}

// A new folder is numbered against the tree; a name taken on disk since the listing is refused with a notice.
TEST_F(ListPartsTest, NewFolderTakenOnDisk) {
    library();
    folder("New Folder");
    auto l = list(fl::FileListViewType::LIST);
    // Created after the listing, so the tree knows only "New Folder". The next free number there
    // is 1, which the disk already has.
    folder("New Folder 1");
    l->set_selectedItemPath(std::string("Finishing.drl"));
    operations->startCreateFolder();
    app->runFrames(1);
    EXPECT_EQ(l->get_selectedItemPath(), "New Folder 1");
    const auto before = alerts->alerts.size();
    input.keyDown(SDLK_RETURN);
    app->runFrames(1);
    EXPECT_EQ(alerts->alerts.size(), before + 1);
    // The clash is reported, not avoided by counting on to 2.
    EXPECT_FALSE(exists("New Folder 2"));
    const auto all = shown(*l);
    EXPECT_EQ(std::count(all.begin(), all.end(), "New Folder 1"), 1) << "the folder on disk, listed once";
}
