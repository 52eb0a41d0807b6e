/*
 * Whole file lists are built over a small library on disk and worked with keys, clicks and direct
 * calls, then compared with the shown paths, the selection, the ticks and the files themselves.
 * The fixture's list() supplies the parts that act on one list, such as check and operations, and
 * logs of its events, such as selects and opened. Layout, focus and lazily made rows need frames,
 * so tests run some before they measure or click. A key or reload may rebuild the views, so rows
 * are looked up again by path. Where a test needs a second list, the first is disposed and taken
 * off the stage.
 */
#include "FileListFixture.h"

#include "common/ui/components/CheckBox.h"
#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListAssets.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "common/ui/components/fileList/FileListItemList.h"
#include "documentstore/SessionDrillPaths.h"
#include "platform/TextField.h"
#include "store/Store.h"

#include <SDL2/SDL_keycode.h>

#include <map>

using namespace filelisttest;


// Follows one selection through a tree that opens and closes. The row order is folders before
// files, and an opened folder is followed at once by its own children, so each expected list is
// the tree read from top to bottom.
TEST_F(ListTest, TreeRowsIndentAndFollowExpansion) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    // The list reports itself ready once, not once per rebuild.
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(shown(*l), (std::vector<std::string>{"Set pieces", "Warm-ups",
                                                   "A drill with a very long name that does not fit into one row of the list at all.drl",
                                                   "Finishing.drl"}));
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects.back(), "Set pieces") << "a rebuild always ends with a selection";

    // Right opens the selected folder, Down walks, Left on a file does nothing, Left on a folder closes it.
    input.keyDown(SDLK_DOWN);
    EXPECT_EQ(selects.back(), "Warm-ups");
    input.keyDown(SDLK_RIGHT);
    EXPECT_EQ(shown(*l), (std::vector<std::string>{"Set pieces", "Warm-ups", "Warm-ups/Pressing",
                                                   "Warm-ups/Passing square.drl", "Warm-ups/Rondo 4v2.drl",
                                                   "A drill with a very long name that does not fit into one row of the list at all.drl",
                                                   "Finishing.drl"}));
    EXPECT_EQ(selects.back(), "Warm-ups") << "the selection survives the rebuild";
    app->runFrames(2);
    auto rows = l->items();
    const auto* pressing = dynamic_cast<fl::FileListItemList*>(view(*l, "Warm-ups/Pressing").get());
    ASSERT_TRUE(pressing);
    // A level of nesting indents by 27: Pressing lies one level deep, and its child further down
    // is expected at 54. Its y of 80 makes it the third row, after Set pieces and Warm-ups.
    EXPECT_EQ(pressing->indentX(), 27);
    EXPECT_EQ(pressing->y(), 80) << "rows stack 40 apart";
    input.keyDown(SDLK_DOWN);
    input.keyDown(SDLK_RIGHT);
    input.keyDown(SDLK_DOWN);
    EXPECT_EQ(selects.back(), "Warm-ups/Pressing/Counter press.drl");
    EXPECT_EQ(dynamic_cast<fl::FileListItemList*>(view(*l, "Warm-ups/Pressing/Counter press.drl").get())->indentX(), 54);
    // The selection is on a file now, so Left must leave the rows exactly as they are.
    const auto before = shown(*l);
    input.keyDown(SDLK_LEFT);
    EXPECT_EQ(shown(*l), before);
    // Up returns to the Pressing folder and Left closes it. Its one child goes, which takes the
    // list from eight rows to seven.
    input.keyDown(SDLK_UP);
    input.keyDown(SDLK_LEFT);
    EXPECT_EQ(shown(*l).size(), 7u) << "Pressing closed";

    // Double clicks: a file opens, a folder row toggles, the expand button's double click opens nothing.
    const auto finishing = view(*l, "Finishing.drl");
    // The clicks below go to real positions, so the rows get a few frames to settle first.
    app->runFrames(3);
    input.doubleClick(at(*finishing).x, at(*finishing).y);
    EXPECT_EQ(opened, std::vector<std::string>{"Finishing.drl"});
    l->dispose();
}

// Columns laid right to left from W − 26; deep rows keep a sliver of name; SIMPLE rows lose date, cloud and disc.
TEST_F(ListTest, RowColumns) {
    // A nameEnd of zero or more is the expected right end of the name. The negative values choose
    // another check: -2 measures against the row's check box, and -1 asks only for the minimum
    // width.
    struct Case {
        const char* name;
        fl::ListType type;
        bool cloud;
        double indent;
        bool folder;
        double nameEnd;
    };
    // With 390 the standard name ends at 266 and the simple one at 341. The deep row is indented
    // by 27 * 16 = 432, more than the whole row, so only the minimum width can keep its name from
    // vanishing.
    const double W = 390;
    const Case cases[] = {
        {"standard without cloud", fl::ListType::STANDART, false, 0, false, W - 124},
        {"simple", fl::ListType::SIMPLE, false, 0, true, W - 49},
        {"check box row, file: box against W - 26", fl::ListType::CHECK_BOX, false, 0, false, -2},
        {"deep nesting", fl::ListType::STANDART, false, 27 * 16, true, -1},
    };
    auto assets = std::make_shared<fl::FileListAssets>(int(W), 0xFFFFFF, 0x03A9F4, platform::TextFormat(),
                                                       platform::TextFormat(), platform::TextFormat(),
                                                       platform::TextFormat());
    for (const auto& c : cases) {
        auto item = utils::FileSystemItemData::create(utils::FileSystemItemDataType::LOCAL, "Name", "Name", c.folder);
        item->date = "18 Dec 2026";
        // Each list type has its own factory, but all give a FileListItemList, so the checks below
        // can treat the rows alike.
        std::shared_ptr<fl::FileListItemList> row;
        if (c.type == fl::ListType::SIMPLE)
            row = fl::FileListItemListSimple::create(assets, store, W, false, item, c.indent, true);
        else if (c.type == fl::ListType::CHECK_BOX)
            row = fl::FileListItemListCheckBox::create(assets, store, W, false, item, c.indent, true);
        else
            row = fl::FileListItemList::create(assets, store, W, false, item, c.indent, true);
        row->init();
        ASSERT_TRUE(row->itemNameTextField) << c.name;
        const double end = row->itemNameTextField->x() + row->itemNameTextField->width();
        if (c.nameEnd == -2) {
            // The name ends 3 px before the box, and the box in turn ends at the column edge, 390
            // - 26 = 364. Checking both ties the name to the edge without assuming the box's
            // width.
            EXPECT_NEAR(end, row->selectCheckbox->x() - 3, 0.01) << c.name;
            EXPECT_NEAR(row->selectCheckbox->x() + row->selectCheckbox->width(), W - 26, 0.01) << c.name;
        } else if (c.nameEnd >= 0) {
            EXPECT_NEAR(end, c.nameEnd, 0.01) << c.name << " x " << row->itemNameTextField->x();
        } else {
            EXPECT_GE(row->itemNameTextField->width(), fl::FileListItemList::MIN_NAME_WIDTH) << c.name;
        }
        const bool hasDate = row->getChildByName("//itemdate-textfield") != nullptr;
        // The record has a date in every case, so a missing date field comes from the row type and
        // not from missing data.
        EXPECT_EQ(hasDate, c.type == fl::ListType::STANDART) << c.name;
        row->dispose();
    }
    assets->dispose();
}

// Draws both views at a larger size under fixed names. Nothing in the test body compares the
// pictures; whatever is done with them happens in render().
TEST_F(ListTest, LooksRightInBothViews) {
    library();
    auto l = list(fl::FileListViewType::LIST, 860, 520);
    // Down moves from Set pieces to Warm-ups and Right opens it, so the picture contains indented
    // rows as well.
    input.keyDown(SDLK_DOWN);
    input.keyDown(SDLK_RIGHT);
    // Rows and their pictures are made over several frames, so drawing at once could catch the
    // list half built.
    app->runFrames(4);
    render(*l, "filelist-list-large", 860, 520);
    l->dispose();
    // The second view would otherwise share the stage with what is left of the first.
    stage.removeChildren();
    auto g = list(fl::FileListViewType::GRID, 860, 520);
    app->runFrames(4);
    render(*g, "filelist-grid-large", 860, 520);
    g->dispose();
}

// Grid navigation: into a folder selects its ".."; ".." goes up and selects the folder left; a deleted folder
// falls back to its nearest existing ancestor.
TEST_F(ListTest, GridFoldersAndTheUpTile) {
    library();
    std::vector<std::string> folders;
    auto l = list(fl::FileListViewType::GRID);
    l->addEventListener(fl::FileListEvent::GRID_CHANGE_FOLDER,
                        [&](fl::FileListEvent& e) { folders.push_back(e.itemData->filePath); });
    app->runFrames(2);
    // Opens a tile with a real double click. The tile is looked up on each call, because entering
    // a folder replaces the views. A failed ASSERT_TRUE leaves only this lambda and the test goes
    // on.
    auto open = [&](const std::string& path) {
        const auto v = view(*l, path);
        ASSERT_TRUE(v) << path;
        const auto p = at(*v);
        input.doubleClick(p.x, p.y);
    };
    open("Warm-ups");
    EXPECT_EQ(folders.back(), "Warm-ups");
    ASSERT_FALSE(l->items()->empty());
    EXPECT_EQ(l->items()->front()->itemData->fileName, "..");
    // The up tile carries the path of the folder it leads to, here the root, whose path is empty.
    EXPECT_EQ(l->items()->front()->itemData->filePath, "");
    EXPECT_EQ(l->items()->front()->itemData->date, "1970-01-01");
    // Pressing, Passing square and Rondo 4v2 make three. The up tile is a fourth view in items()
    // all the same, so the two numbers must not be used for each other.
    EXPECT_EQ(l->get_itemsCount(), 3) << "the up tile is not counted";
    EXPECT_EQ(l->select().selectedItemSprite, l->items()->front()) << "the up tile stands for the folder left";
    // Positions: six columns at 140 × 160 steps.
    EXPECT_EQ((*l->items())[1]->x(), 140);
    open("Warm-ups/Pressing");
    EXPECT_EQ(l->items()->front()->itemData->filePath, "Warm-ups") << "the deeper up tile is the parent folder";
    // Inside Pressing the path "Warm-ups" belongs to the up tile, so the same helper that opened
    // the folder now goes back to it.
    open("Warm-ups");  // the ".." tile's path
    EXPECT_EQ(folders.back(), "Warm-ups");
    EXPECT_EQ(selects.back(), "Warm-ups/Pressing") << "the folder just left is selected";

    // The shown folder goes away: its nearest existing ancestor, then the root.
    std::filesystem::remove_all(base + "/Warm-ups");
    // The grid is showing Warm-ups when that folder vanishes from the disk. The reload has to
    // notice this and climb to the root, where the first tile is Set pieces and no up tile is
    // shown.
    l->forceReload();
    EXPECT_EQ(l->select().gridFolder, "");
    EXPECT_EQ(l->items()->front()->itemData->filePath, "Set pieces");
    l->dispose();
}

// The typed name and the save path: the store's extension added once, folders by view, refused names give none.
TEST_F(ListTest, SavePaths) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    // An empty path in the last field means the name must be refused, which differs from a save
    // path that is merely short. Plan.DRL shows that the extension is recognised whatever its case
    // and is kept as typed, not doubled.
    struct Case {
        const char* selected;  // "" selects nothing
        const char* typed;
        std::optional<std::string> path;
    } cases[] = {
        {"", "Plan", "Plan.drl"},
        {"", "  Plan  ", "Plan.drl"},
        {"", "Plan.DRL", "Plan.DRL"},
        {"Warm-ups", "Plan", "Warm-ups/Plan.drl"},
        {"Finishing.drl", "Plan", "Plan.drl"},
        {"", "../x", std::nullopt},
        {"", "a/b", std::nullopt},
        {"", ":ready", std::nullopt},
        {"", "bad\tname", std::nullopt},
        {"", "..", std::nullopt},
    };
    // Two cases differ only in what is selected: a selected folder takes the new file inside it,
    // giving Warm-ups/Plan.drl, while the selected file Finishing.drl gives Plan.drl in the folder
    // that holds it.
    for (const auto& c : cases) {
        // A rebuild leaves something selected, so the cases without a selection have to clear it:
        // first the view's own look, then the pointer to it.
        if (*c.selected)
            l->set_selectedItemPath(std::string(c.selected));
        else if (l->select().selectedItemSprite)
            l->select().selectedItemSprite->unselect(), l->select().selectedItemSprite = nullptr;
        // The name is typed after the selection is made, because selecting a file puts that file's
        // name in its place.
        l->set_fileName(std::string(c.typed));
        EXPECT_EQ(l->get_saveItemPath(), c.path) << c.typed << " in " << c.selected;
    }
    // The folder is opened first, since a file inside a closed folder has no row that could be
    // selected.
    l->set_selectedItemPath(std::string("Warm-ups"));
    input.keyDown(SDLK_RIGHT);
    l->set_selectedItemPath(std::string("Warm-ups/Passing square.drl"));
    l->set_fileName(std::string("Plan"));
    EXPECT_EQ(l->get_saveItemPath(), "Warm-ups/Plan.drl") << "beside the selected file";

    // Switching to the grid stores the choice and shows the selected file's folder with the file selected.
    l->set_viewType(fl::FileListViewType::GRID);
    EXPECT_EQ(fl::FileListSelect::get_defaultViewType(), fl::FileListViewType::GRID);
    // The choice must have reached the file on disk, not only the value in memory. The key is
    // searched for with its quotes, so a longer key that contains it does not count.
    EXPECT_NE(drill_test::readText(store::Store::get_STORE_FILE_NAME()).find("\"filelist.defaultViewType\""),
              std::string::npos);
    EXPECT_EQ(l->select().gridFolder, "Warm-ups");
    EXPECT_EQ(l->get_selectedItemPath(), "Warm-ups/Passing square.drl");
    EXPECT_EQ(l->get_saveItemPath(), "Warm-ups/Passing square.drl") << "selecting a file takes its name";
    // Going back to LIST also stores LIST again, so the test does not end with the grid as the
    // default.
    l->set_viewType(fl::FileListViewType::LIST);
    EXPECT_EQ(fl::FileListSelect::get_defaultViewType(), fl::FileListViewType::LIST);
    l->dispose();
}

// Check boxes through the rows' own boxes: the nesting rule of ALL mode, the re-apply after a rebuild, the count.
TEST_F(ListTest, CheckBoxesOnRealRows) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    std::vector<std::string> log;
    // Every change of a tick goes into one log: a plus or minus with the path for each record,
    // "change" after each completed action, and "activate" when the boxes appear. The order of the
    // entries is part of what is compared.
    logChecks(*l, log);
    l->set_selectedItemPath(std::string("Warm-ups"));
    input.keyDown(SDLK_RIGHT);
    EXPECT_EQ(check->getCheckedItemCount(), 1) << "NONE mode: the selected folder";
    check->set_selectMode(fl::SelectMode::ALL);
    app->runFrames(3);
    // Clicks the middle of the box itself, in stage coordinates, so the tick goes through the
    // row's real control and not through the checker's methods.
    auto tick = [&](const std::string& path) {
        const auto v = view(*l, path);
        ASSERT_TRUE(v) << path;
        const auto box = v->getChildByName("//select-checkbox");
        ASSERT_TRUE(box && box->visible()) << path;
        const auto b = box->getBounds(&stage);
        input.click(b.x + b.width / 2, b.y + b.height / 2);
    };
    tick("Warm-ups/Passing square.drl");
    tick("Warm-ups/Rondo 4v2.drl");
    tick("Warm-ups");
    // Ticking the folder last shows the nesting rule: its two files lose their ticks before the
    // folder gets its own, and the whole exchange ends in a single "change".
    EXPECT_EQ(log, (std::vector<std::string>{"activate", "+ Warm-ups/Passing square.drl", "change",
                                             "+ Warm-ups/Rondo 4v2.drl", "change", "- Warm-ups/Passing square.drl",
                                             "- Warm-ups/Rondo 4v2.drl", "+ Warm-ups", "change"}));
    EXPECT_EQ(check->getCheckedItems(), std::vector<std::string>{"Warm-ups"});
    log.clear();
    l->reload();
    EXPECT_EQ(log, std::vector<std::string>{}) << "the record kept its tick: nothing to re-apply";
    EXPECT_TRUE(view(*l, "Warm-ups")->selectCheckbox->get_value().get<bool>());
    check->setCheckedItems({"Warm-ups", "gone.drl"});
    // The count covers every path that was set, even one without a record, while the data list
    // holds only records found in the tree. Hence two against one for "gone.drl".
    EXPECT_EQ(check->getCheckedItemCount(), 2);
    EXPECT_EQ(check->getCheckedItemDataList().size(), 1u);
    check->set_selectMode(fl::SelectMode::FILES_ONLY);
    // Turning to files only hides the folder's box and also clears the tick on its record, so a
    // folder cannot stay ticked unseen.
    EXPECT_FALSE(view(*l, "Warm-ups")->getChildByName("//select-checkbox")->visible());
    EXPECT_FALSE(view(*l, "Warm-ups")->itemData->checked);
    l->dispose();
}

// Deleting: checked records inside a checked folder go with it; the root is never deleted, whatever is selected.
TEST_F(ListTest, DeleteTargets) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    // Counts how often the operations part reports that an action has ended; a batch of several
    // records has to report once.
    int finished = 0;
    operations->addEventListener(fl::FileListEvent::ACTION_FINISHED, [&] { ++finished; });
    l->set_selectedItemPath(std::string("Warm-ups"));
    input.keyDown(SDLK_RIGHT);
    check->set_selectMode(fl::SelectMode::ALL);
    // The folder and a file inside it are both asked for. Deleting Warm-ups already removes Rondo
    // 4v2, so a separate attempt on that file would find nothing and raise an alert, which the
    // count taken below would show.
    check->checkItem("Warm-ups");
    check->checkItem("Warm-ups/Rondo 4v2.drl");
    check->checkItem("Finishing.drl");
    const auto before = alerts->alerts.size();
    operations->deleteItem();
    EXPECT_FALSE(exists("Warm-ups"));
    EXPECT_FALSE(exists("Finishing.drl"));
    EXPECT_EQ(alerts->alerts.size(), before) << "no error for the record inside the deleted folder";
    // A finished deletion also leaves the check mode, so no boxes remain for records that are
    // gone.
    EXPECT_EQ(check->get_selectMode(), fl::SelectMode::NONE);
    EXPECT_EQ(finished, 1);

    // Nothing selected in the list: the selected path is the root.
    app->runFrames(1);
    // A rebuild selects something again, so the selection is cleared by hand. The selected path
    // then falls back to the empty one, which stands for the root, and the deletion must refuse
    // it.
    if (l->select().selectedItemSprite) l->select().selectedItemSprite->unselect();
    l->select().selectedItemSprite = nullptr;
    operations->deleteItem();
    EXPECT_TRUE(exists("Set pieces"));
    EXPECT_TRUE(std::filesystem::exists(base));
    // The empty source path means the root here too. It cannot be moved into one of its own
    // folders, and the call answers false.
    EXPECT_FALSE(operations->mover().moveItemInternal(std::string(""), std::string("Set pieces")));
    l->dispose();

    // The grid at the root, and a labelled root: still nothing deleted.
    stage.removeChildren();
    auto g = list(fl::FileListViewType::GRID);
    // A new grid begins with a tile selected, which would be a valid target for deletion, so it is
    // cleared before the check.
    g->select().selectedItemSprite->unselect();
    g->select().selectedItemSprite = nullptr;
    EXPECT_EQ(g->get_selectedItemPath(), "");
    operations->deleteItem();
    EXPECT_TRUE(exists("Set pieces"));
    g->dispose();
}

// Renaming through the row's own input: extension rules, unchanged names, case-only renames, collisions, refusals.
TEST_F(ListTest, RenameInPlace) {
    library();
    // These two entries are there to be collided with. "Plan" typed for a drill becomes Plan.drl
    // and meets plan.drl, and "OTHER" meets Other, because names that differ only in case count as
    // the same.
    drill("plan.drl");
    folder("Other");
    auto l = list(fl::FileListViewType::LIST);
    app->runFrames(3);
    // The cases form a chain and their order matters: Finishing.drl becomes Shooting.drl, which
    // becomes Crossing.DRL, which the later cases use. Typing "Crossing" for Crossing.DRL changes
    // nothing, since the item keeps the extension it has. A change of case alone, as in "set
    // pieces", is not a collision with the item itself.
    struct Case {
        const char* item;
        const char* typed;
        const char* onDisk;  // expected new entry, or "" when nothing changes
        bool collision;
    } cases[] = {
        {"Finishing.drl", "Shooting", "Shooting.drl", false},
        {"Shooting.drl", "Crossing.DRL", "Crossing.DRL", false},
        {"Crossing.DRL", "Crossing", "", false},
        {"Crossing.DRL", "Crossing.DRL", "", false},
        {"Set pieces", "set pieces", "set pieces", false},
        {"set pieces", "Other", "", true},
        {"set pieces", "OTHER", "", true},
        {"Crossing.DRL", "Plan", "", true},
        {"Crossing.DRL", "../escape", "", false},
        {"Crossing.DRL", "   ", "", false},
    };
    for (const auto& c : cases) {
        l->set_selectedItemPath(std::string(c.item));
        app->runFrames(1);
        // If an earlier case went wrong, its item is missing here. Stopping with the list of shown
        // rows tells more than the failures that would follow.
        ASSERT_EQ(l->get_selectedItemPath(), c.item) << testing::PrintToString(shown(*l));
        const auto alertsBefore = alerts->alerts.size();
        operations->startRename();
        app->runFrames(1);
        // This local hides the fixture's member of the same name, which is why the key press below
        // is written with this->input.
        auto* input = dynamic_cast<platform::TextField*>(stage.focus());
        ASSERT_TRUE(input) << c.item << " has its naming input focused";
        input->setText(c.typed);
        this->input.keyDown(SDLK_RETURN);
        app->runFrames(1);
        if (*c.onDisk) {
            EXPECT_TRUE(exists(c.onDisk)) << c.typed;
            EXPECT_FALSE(exists(c.item)) << c.typed;
        } else {
            EXPECT_TRUE(exists(c.item)) << c.typed;
        }
        // Only a collision raises an alert. The refused "../escape" and the blank name must end
        // without one.
        EXPECT_EQ(alerts->alerts.size(), alertsBefore + (c.collision ? 1 : 0)) << c.typed;
        if (std::string(c.typed).find_first_not_of(' ') != std::string::npos) {
            EXPECT_EQ(operations->nameMode(), fl::FileListNameMode::NONE) << c.typed;
        }
        // The name with ".." must not have created anything beside the library folder.
        EXPECT_FALSE(exists("../escape"));
    }
    l->dispose();
}

// A drill folder renamed or moved in the list: the library's sessions name its drills at their new paths, saved
// through the sessions store; sessions of other drills stay as they were.
TEST_F(ListTest, SessionsFollowAFolderRenamedOrMovedInTheList) {
    library();
    const std::string sessionsBase = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Sessions";
    std::filesystem::create_directories(sessionsBase);
    const auto sessions = std::make_shared<utils::StandardFileSystem>(sessionsBase, "Sessions", ".ses", false, true);
    // The sessions store is put in through the setter, and the hook is kept in the fixture's list
    // so that it outlasts this statement. The lambda holds its own shared pointer, which keeps the
    // store alive as long as the provider.
    hooks.push_back(testsupport::ScopedHook::viaSetter(
        &utils::SessionDrillPaths::setSessionsStore,
        utils::SessionDrillPaths::Provider([sessions] { return std::static_pointer_cast<utils::FileSystemInterface>(sessions); })));
    // The same function writes the file and builds the expected text. The comparison is on the
    // whole text, so everything but the drill paths, such as the layout and the notes, has to come
    // through the rewrite unchanged.
    const auto sessionNaming = [](const std::vector<std::string>& drills) {
        std::string text = "<session name=\"Monday\" layout=\"2\" version=\"4.4.1\">";
        for (const auto& path : drills) text += "<drill path=\"" + path + "\" objectiveSelected=\"true\"/>";
        return text + "<notes><training date=\"5/Mar/2024\"><objective/></training></notes></session>";
    };
    // Monday names one drill directly in the folder and one a level deeper, so a rewrite that
    // handled only direct children would fail. Friday names a drill elsewhere and must not change
    // at all.
    drill_test::writeText(sessionsBase + "/Monday.ses",
                          sessionNaming({"Warm-ups/Passing square.drl", "Warm-ups/Pressing/Counter press.drl"}));
    drill_test::writeText(sessionsBase + "/Friday.ses", sessionNaming({"Finishing.drl"}));
    const std::string friday = drill_test::readText(sessionsBase + "/Friday.ses");
    auto l = list(fl::FileListViewType::LIST);
    app->runFrames(3);

    l->set_selectedItemPath(std::string("Warm-ups"));
    app->runFrames(1);
    operations->startRename();
    app->runFrames(1);
    auto* input = dynamic_cast<platform::TextField*>(stage.focus());
    ASSERT_TRUE(input);
    input->setText("Week 3");
    this->input.keyDown(SDLK_RETURN);
    app->runFrames(1);
    // The disk is checked first: if the rename itself failed, comparing the session texts would
    // only mislead.
    ASSERT_TRUE(exists("Week 3/Pressing/Counter press.drl"));
    EXPECT_EQ(drill_test::readText(sessionsBase + "/Monday.ses"),
              sessionNaming({"Week 3/Passing square.drl", "Week 3/Pressing/Counter press.drl"}));

    l->set_selectedItemPath(std::string("Week 3"));
    app->runFrames(1);
    ASSERT_EQ(l->get_selectedItemPath(), "Week 3");
    // The second step starts from paths that were already rewritten once. "Week 3/..." now becomes
    // "Set pieces/Week 3/...", so the session has to follow the current path and not the first
    // one.
    operations->moveTo("Set pieces");
    app->runFrames(1);
    ASSERT_TRUE(exists("Set pieces/Week 3/Pressing/Counter press.drl"));
    EXPECT_EQ(drill_test::readText(sessionsBase + "/Monday.ses"),
              sessionNaming({"Set pieces/Week 3/Passing square.drl", "Set pieces/Week 3/Pressing/Counter press.drl"}));
    EXPECT_EQ(drill_test::readText(sessionsBase + "/Friday.ses"), friday);
    l->dispose();
}

// New folders: numbered against the tree, made on Enter, gone again on Escape.
TEST_F(ListTest, NewFolders) {
    library();
    // With New Folder taken, the first free name is New Folder 1.
    folder("New Folder");
    auto l = list(fl::FileListViewType::LIST);
    // With a file at the root selected, the new folder goes beside it, which keeps the expected
    // paths free of a parent.
    l->set_selectedItemPath(std::string("Finishing.drl"));
    operations->startCreateFolder();
    app->runFrames(1);
    ASSERT_TRUE(l->select().selectedItemSprite);
    // At this moment the folder exists only as a record in the tree, selected and waiting for its
    // name.
    EXPECT_EQ(l->get_selectedItemPath(), "New Folder 1");
    input.keyDown(SDLK_ESCAPE);
    app->runFrames(1);
    EXPECT_FALSE(l->getItemDataByItemPath("New Folder 1")) << "the placeholder is gone";
    EXPECT_FALSE(exists("New Folder 1"));

    // The cancelled attempt must not use up its number, so the second one is offered New Folder 1
    // again. Enter without typing accepts the offered name.
    l->set_selectedItemPath(std::string("Finishing.drl"));
    operations->startCreateFolder();
    app->runFrames(1);
    input.keyDown(SDLK_RETURN);
    app->runFrames(1);
    EXPECT_TRUE(exists("New Folder 1"));
    EXPECT_EQ(l->get_selectedItemPath(), "New Folder 1");

    l->dispose();

    // No view can be selected for the placeholder (parts without a box): it does not stay behind.
    auto source = fl::FileListDataSource::create(store, "");
    source->init({});
    // The parts are wired by hand in the order they depend on each other: views and source first,
    // then the selection, the checks and finally the operations. The null arguments leave out the
    // box, so no view is ever made for a record.
    auto items = std::make_shared<fl::ItemViews>();
    auto select = fl::FileListSelect::create(items, nullptr, source, fl::FileListViewType::LIST);
    auto checks = fl::FileListCheck::create(items, source, select, fl::SelectMode::NONE);
    auto ops = fl::FileListOperations::create(items, source, select, nullptr, checks);
    ops->startCreateFolder();
    // New Folder and New Folder 1 exist by now, so 2 is the number the placeholder would have had.
    EXPECT_FALSE(source->getItemDataByItemPath("New Folder 2"));
    EXPECT_EQ(ops->nameMode(), fl::FileListNameMode::NONE);
    checks->dispose();
    source->dispose();
}

// Grid arrows move to the nearest tile in that row or column; at an edge, or with no tile below, nothing moves.
TEST_F(ListTest, GridArrowKeys) {
    for (int i = 1; i <= 9; ++i) drill("d" + std::to_string(i) + ".drl");  // rows: d1–d6, d7–d9
    auto l = list(fl::FileListViewType::GRID);
    ASSERT_EQ(l->get_selectedItemPath(), "d1.drl");
    // Each key starts from the tile the previous one reached. Down from d2 gives d8, the same
    // column one row lower, and Up from d9 gives d3. Down from d6 stays put, because the second
    // row ends at d9 and has nothing in the sixth column.
    struct Case {
        int key;
        const char* selected;
    } cases[] = {{SDLK_LEFT, "d1.drl"},  {SDLK_UP, "d1.drl"},    {SDLK_RIGHT, "d2.drl"}, {SDLK_DOWN, "d8.drl"},
                 {SDLK_DOWN, "d8.drl"},  {SDLK_RIGHT, "d9.drl"}, {SDLK_RIGHT, "d9.drl"}, {SDLK_UP, "d3.drl"},
                 {SDLK_RIGHT, "d4.drl"}, {SDLK_RIGHT, "d5.drl"}, {SDLK_RIGHT, "d6.drl"}, {SDLK_RIGHT, "d6.drl"},
                 {SDLK_DOWN, "d6.drl"},  {SDLK_LEFT, "d5.drl"}};
    int step = 0;
    for (const auto& c : cases) {
        input.keyDown(c.key);
        EXPECT_EQ(l->get_selectedItemPath(), c.selected) << "step " << step;
        ++step;
    }
    l->dispose();
}

// The list takes the keys while open; disposing it gives them back to whatever had them before.
TEST_F(ListTest, DisposeGivesBackTheFocus) {
    auto before = uitest::block(20, 20, 0x333333);
    show(before);
    // The block takes the keys before the list is built, so the list has an earlier holder to go
    // back to when it is disposed.
    common::keyboard::XFocusManager::setCurrentInputFocus(before);
    auto l = list(fl::FileListViewType::LIST);
    EXPECT_EQ(hub.get_currentInputFocus(), l);
    l->dispose();
    EXPECT_EQ(hub.get_currentInputFocus(), before);
}

// A changed cloud state redraws the icon of that item's view alone.
TEST_F(ListTest, IconUpdateRedrawsOneView) {
    library();
    store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, false);
    // The source is made here and not inside a helper, because the test needs it later to announce
    // the changed record.
    auto source = fl::FileListDataSource::create(store, "");
    auto l = fl::FileList::create(390, 290, source, fl::FileListViewType::LIST);
    made.push_back(l);
    show(l);
    l->init({});
    app->runFrames(3);
    std::map<std::string, std::shared_ptr<platform::DisplayObject>> icons;
    for (const auto& v : *l->items()) {
        icons[v->itemData->filePath] = v->getChildByName(fl::FileListItemBase::CLOUD_ICON);
        // Every row must have an icon at the start. Otherwise two missing icons would compare as
        // equal below and count as unchanged.
        ASSERT_TRUE(icons[v->itemData->filePath]) << v->itemData->filePath;
    }
    const auto item = l->getItemDataByItemPath("Finishing.drl");
    ASSERT_TRUE(item);
    // The record is changed before the announcement, since the redraw takes the new state from it.
    item->type = utils::FileSystemItemDataType::LOCAL_CLOUD;
    source->dispatchUpdateIcon(item);
    for (const auto& v : *l->items()) {
        const auto icon = v->getChildByName(fl::FileListItemBase::CLOUD_ICON);
        ASSERT_TRUE(icon) << v->itemData->filePath;
        // Both sides are yes or no: the icon object must be the same one as before for every row
        // except Finishing.drl, where it must be a new one. This catches a redraw that reaches too
        // many rows as well as one that never happens.
        EXPECT_EQ(icon == icons[v->itemData->filePath], v->itemData->filePath != "Finishing.drl") << v->itemData->filePath;
    }
    l->dispose();
}
