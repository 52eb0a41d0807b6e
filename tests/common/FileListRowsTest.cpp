/*
 * Synthetic mouse, key and resize events drive file list rows, tiles and whole lists, and the
 * checks read the result back from display objects, the store and the disk. Tests on FileListTest
 * build single rows or probes straight from an assets object and the store. Those on ListTest call
 * library() first, so the entries exist before a list is built over them. Work the components put
 * off is carried forward with app->runFrames, and searches and pictures are awaited in loops with
 * a bound, so a stuck one fails a check instead of hanging.
 */
#include "FileListFixture.h"

#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListAssets.h"
#include "common/ui/components/fileList/FileListItemGrid.h"
#include "common/ui/components/fileList/FileListItemList.h"
#include "common/ui/components/fileList/FileListItemsController.h"
#include "common/ui/components/fileList/FileMovePopup.h"
#include "constants/Typography.h"
#include "platform/Bitmap.h"
#include "platform/Error.h"
#include "platform/TextEvent.h"
#include "platform/TextField.h"
#include "popups/PopupEvent.h"

#include <SDL2/SDL_keycode.h>

#include <chrono>
#include <thread>

using namespace filelisttest;
using utils::FileSystemCloudAction;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;

namespace {

// The real typography formats go in, selected ones included, because the bold-name test reads
// weight and colour back after select(). The width should agree with the width given to each row,
// 390 for both in these tests.
std::shared_ptr<fl::FileListAssets> makeAssets(int width) {
    return std::make_shared<fl::FileListAssets>(width, 0xFFFFFF, 0x03A9F4, constants::Typography::getFileDialogFileName(),
                                                constants::Typography::getFileDialogDateTime(),
                                                constants::Typography::getFileDialogFileNameSelected(),
                                                constants::Typography::getFileDialogDateTimeSelected());
}

// The date is a fixed text set on the record, so a row has something for its date column although
// no file with that name need exist.
Item record(FileSystemItemDataType type, const std::string& name, const std::string& path, bool folder) {
    auto r = FileSystemItemData::create(type, name, path, folder);
    r->date = "18 Dec 2026";
    return r;
}

} // namespace

// The cloud icon follows the journal's last action for the path, else the kind of record; ".." and the root get none.
TEST_F(FileListTest, CloudIconTable) {
    auto assets = makeAssets(390);
    // The cases with an action rest on the row looking its path up in this same journal.
    const auto journal = utils::CloudDatabase::getInstance("Drills");
    using A = FileSystemCloudAction;
    // A pointer to member lets the table name an image before any row exists, and it is resolved
    // against the assets object in the loop. Cases "k" and "l" are both LOCAL files and differ
    // only in their action, yet expect different images, which shows that the action outranks the
    // type.
    struct Case {
        std::optional<A> action;
        FileSystemItemDataType type;
        bool folder;
        const char* name;
        std::shared_ptr<platform::BitmapData> fl::FileListAssets::*image;  // null member: no icon
    } cases[] = {
        {std::nullopt, FileSystemItemDataType::LOCAL, false, "a", &fl::FileListAssets::bdCloudIconNotUploaded},
        {std::nullopt, FileSystemItemDataType::CREATE_FOLDER, true, "b", &fl::FileListAssets::bdCloudIconNotUploaded},
        {std::nullopt, FileSystemItemDataType::CLOUD, false, "c", &fl::FileListAssets::bdCloudIconNotDownloaded},
        {std::nullopt, FileSystemItemDataType::LOCAL_CLOUD, false, "d", &fl::FileListAssets::bdCloudIconDownloaded},
        {std::nullopt, FileSystemItemDataType::VIRTUAL(2), true, "e", &fl::FileListAssets::bdCloudIconDownloaded},
        {std::nullopt, FileSystemItemDataType::ROOT, true, "f", nullptr},
        {std::nullopt, FileSystemItemDataType::LOCAL, true, "..", nullptr},
        {A::CLOUD_ACTION_LOCAL_UPDATED, FileSystemItemDataType::LOCAL_CLOUD, false, "g", &fl::FileListAssets::bdCloudIconNotUploaded},
        {A::CLOUD_ACTION_LOCAL_DELETED, FileSystemItemDataType::LOCAL_CLOUD, false, "h", &fl::FileListAssets::bdCloudIconNotUploaded},
        {A::CLOUD_ACTION_CLOUD_DELETED, FileSystemItemDataType::LOCAL, false, "i", &fl::FileListAssets::bdCloudIconNotDownloaded},
        {A::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_NOTSYNCED, FileSystemItemDataType::LOCAL, false, "j", &fl::FileListAssets::bdCloudIconNotDownloaded},
        {A::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_DOWNLOADED, FileSystemItemDataType::LOCAL, false, "k", &fl::FileListAssets::bdCloudIconDownloaded},
        {A::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, FileSystemItemDataType::LOCAL, false, "l", &fl::FileListAssets::bdCloudIconUploaded},
        {A::CLOUD_ACTION_CLOUD_UPDATED_CLIENT_SYNCED_UPLOADED, FileSystemItemDataType::LOCAL, true, "m", &fl::FileListAssets::bdCloudIconUploaded},
    };
    for (const auto& c : cases) {
        // Each case has its own letter and so its own path, such as "F/a.drl" for a file and "F/b"
        // for a folder. An action journalled for one case therefore cannot change the icon of
        // another.
        const std::string path = std::string("F/") + c.name + (c.folder ? "" : ".drl");
        if (c.action) journal->addCloudAction2(path, c.folder, *c.action, std::nullopt);
        auto row = fl::FileListItemList::create(assets, store, 390, false, record(c.type, c.name, path, c.folder), 0, true);
        // The icon is asked for directly, without init(), so only the choice of image is tested
        // here and not the row's layout.
        const auto icon = row->getCloudIcon(c.type, c.folder, path);
        if (!c.image) {
            EXPECT_FALSE(icon) << c.name;
        } else {
            ASSERT_TRUE(icon) << c.name;
            // The comparison is by identity: the icon has to show the very bitmap the assets hold,
            // not one with equal pixels.
            EXPECT_EQ(icon->bitmapData(), (*assets).*(c.image)) << c.name;
        }
        row->dispose();
    }
    // An image that failed to load gives no icon rather than an empty one.
    assets->bdCloudIconNotUploaded = nullptr;
    // This is the same situation as case "a", a LOCAL file with no journalled action, so the
    // missing image is the one thing that can turn the result into no icon.
    auto row = fl::FileListItemList::create(assets, store, 390, false, record(FileSystemItemDataType::LOCAL, "n", "n.drl", false), 0, true);
    EXPECT_FALSE(row->getCloudIcon(FileSystemItemDataType::LOCAL, false, "n.drl"));
    row->dispose();
    assets->dispose();
}

// Redrawing a row's icon keeps one icon and the name where it was; a new item's bold name stays bold when selected.
TEST_F(FileListTest, RowRedrawsAndBoldNames) {
    auto cloudStore = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, false);
    // With the cloud off there would be no icon to redraw and the count below would mean nothing,
    // so the test stops here in that case.
    ASSERT_TRUE(cloudStore->get_cloudEnabled());
    auto assets = makeAssets(390);
    auto item = record(FileSystemItemDataType::LOCAL, "Rondo", "Rondo.drl", false);
    // The flag is set before init(), so that the name is already built with the look of a new
    // item.
    item->isNew = true;
    auto row = fl::FileListItemList::create(assets, cloudStore, 390, false, item, 0, true);
    row->init();
    // Position and width are taken after the first layout. The three redraws below end with LOCAL,
    // the type the row started with, and the name must then match these values exactly.
    const double nameX = row->itemNameTextField->x(), nameW = row->itemNameTextField->width();
    for (const auto type : {FileSystemItemDataType::LOCAL_CLOUD, FileSystemItemDataType::CLOUD, FileSystemItemDataType::LOCAL})
        row->createCloudIcon(type, false, item->filePath);
    int icons = 0;
    // Counting over all children finds a leftover icon, which a lookup by name could hide because
    // it gives back a single child.
    for (int i = 0; i < row->numChildren(); ++i) icons += row->getChildAt(i)->name() == fl::FileListItemBase::CLOUD_ICON;
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(row->itemNameTextField->x(), nameX);
    EXPECT_EQ(row->itemNameTextField->width(), nameW);

    EXPECT_EQ(row->itemNameTextField->defaultTextFormat().bold, true);
    row->select();
    EXPECT_EQ(row->itemNameTextField->defaultTextFormat().bold, true) << "the selected format leaves weight alone";
    // The colour proves that the selected format really was applied. Without this check, a
    // select() that did nothing would also leave the name bold.
    EXPECT_EQ(row->itemNameTextField->defaultTextFormat().color, 0xF8F8F8u);
    row->unselect();
    EXPECT_EQ(row->itemNameTextField->defaultTextFormat().bold, true);
    row->dispose();
    assets->dispose();
}

// Lazy creation: a scroll pulls the items it shows forward at once; a pause holds the queue; every item once.
TEST_F(FileListTest, LazyCreationFollowsTheScroll) {
    // A probe stands in for a row and notes when it is initialised. Its init() builds nothing, so
    // null assets are enough, and the shared vector records the order across all probes.
    struct Probe : fl::FileListItemBase {
        Probe(std::shared_ptr<utils::FileSystemInterface> s, std::vector<int>& order, int index)
            : FileListItemBase(nullptr, std::move(s), FileSystemItemData::create(FileSystemItemDataType::LOCAL), true),
              order(order), index(index) {
            // Drawing in the constructor gives the probe a height of 40 before init() runs, so it
            // already covers an area that can be judged in or out of view.
            graphics().beginFill(0);
            graphics().drawRect(0, 0, 10, 40);
        }
        void init() override {
            ++inits;
            order.push_back(index);
        }
        std::vector<int>& order;
        int index;
        int inits = 0;
    };
    auto container = common::ui::components::ScrollContainer::create(100, 100);
    show(container);
    auto content = platform::Sprite::create();
    fl::FileListItemsController controller;
    std::vector<int> order;
    std::vector<std::shared_ptr<Probe>> probes;
    // Thirty probes, 40 apart, make content 1200 high behind a window of 100. At the top the
    // window covers 0 to 100 and touches items 0, 1 and 2, the last one only partly (80 to 120).
    for (int i = 0; i < 30; ++i) {
        auto probe = std::make_shared<Probe>(store, order, i);
        probe->setY(40 * i);
        content->addChild(probe);
        controller.add(probe);
        probes.push_back(probe);
    }
    container->set_content(content);
    controller.start(container);
    // The visible items are made inside start() itself, before any frame has run.
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    controller.pause();
    app->runFrames(3);
    // Of 30 items 3 are made, and the three frames just run must leave the other 27 waiting.
    EXPECT_EQ(controller.queued(), 27u) << "paused";
    // The window now covers 800 to 900. Item 20 begins at 800 and item 22 at 880. They are made
    // although the queue is paused, so the pause holds back only the work done per frame.
    container->set_scrollY(-800);  // items 20 to 22 in view
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 20, 21, 22}));
    // A second start() resumes the queue. One frame then makes six items, 3 to 8, in the order
    // they were added.
    controller.start(container);
    app->runFrames(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 20, 21, 22, 3, 4, 5, 6, 7, 8}));
    // After that frame 12 items are done and 18 wait. Three more frames of six would finish them,
    // and five leave some room. Items 20 to 22 were taken out of turn and must not be made again
    // when the queue reaches their place.
    app->runFrames(5);
    for (const auto& probe : probes) EXPECT_EQ(probe->inits, 1);
    controller.stop(container);
}

// Rows drag only in a list with a search part and no search text.
TEST_F(ListTest, RowsDragOnlyWithoutSearchText) {
    library();
    // The text "finish" matches Finishing.drl, so the row pressed below is still in the list while
    // the search is on.
    struct Case {
        bool withSearch;
        const char* text;
        bool drags;
    } cases[] = {{false, nullptr, false}, {true, nullptr, true}, {true, "finish", false}};
    for (const auto& c : cases) {
        // The previous list's display objects have to leave the stage, or they could take the
        // presses meant for the new row.
        stage.removeChildren();
        auto l = fl::FileList::create(390, 290, fl::FileListDataSource::create(store, ""), fl::FileListViewType::LIST);
        made.push_back(l);
        l->createCheck();
        auto s = c.withSearch ? l->createSearch() : nullptr;
        show(l);
        l->init({});
        if (c.text) {
            s->set_search(std::string(c.text));
            // The search walks the store on a worker thread, so running frames alone is not enough
            // and real time has to pass. The bound is 400 turns of at least 5 ms, about two
            // seconds.
            for (int i = 0; i < 400 && store->isSearching(); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                app->runFrames(1);
            }
        }
        app->runFrames(3);
        const auto row = view(*l, "Finishing.drl");
        ASSERT_TRUE(row);
        const auto p = at(*row);
        input.mouseDown(p.x, p.y);
        input.mouseMove(p.x, p.y + 20);
        bool dragging = true;
        // dragBounds() throws when no drag is under way, and that serves as the test for whether
        // the press and the 20 px move started one.
        try {
            row->dragBounds();
        } catch (const platform::Error&) {
            dragging = false;
        }
        EXPECT_EQ(dragging, c.drags) << c.withSearch << " " << (c.text ? c.text : "");
        // Escape comes before the release, so that the release does not act as a drop on whatever
        // lies 20 px further down.
        input.keyDown(SDLK_ESCAPE);
        input.mouseUp(p.x, p.y + 20);
        l->dispose();
    }
}

// Keys at the ends of the tree list and Space on check-box rows: files tick, folders have no box.
TEST_F(ListTest, TreeKeysAtTheEdges) {
    library();
    auto l = fl::FileList::create(390, 290, fl::FileListDataSource::create(store, ""), fl::FileListViewType::LIST,
                                  std::nullopt, fl::ListType::CHECK_BOX);
    made.push_back(l);
    auto c = l->createCheck(fl::SelectMode::FILES_ONLY);
    show(l);
    l->init({});
    app->runFrames(3);
    // The steps build on each other: every key acts on the selection and ticks left by the one
    // before. Up on the first row and the second Down on the last row change nothing. The first
    // Space on Finishing.drl ticks it and the last one clears it again.
    struct Step {
        int key;
        const char* selected;
        int checked;
    } steps[] = {{SDLK_UP, "Set pieces", 0},      {SDLK_SPACE, "Set pieces", 0}, {SDLK_DOWN, "Warm-ups", 0},
                 {SDLK_DOWN, "A drill with a very long name that does not fit into one row of the list at all.drl", 0},
                 {SDLK_DOWN, "Finishing.drl", 0}, {SDLK_DOWN, "Finishing.drl", 0}, {SDLK_SPACE, "Finishing.drl", 1},
                 {SDLK_LEFT, "Finishing.drl", 1}, {SDLK_RIGHT, "Finishing.drl", 1}, {SDLK_SPACE, "Finishing.drl", 0}};
    int n = 0;
    for (const auto& s : steps) {
        input.keyDown(s.key);
        EXPECT_EQ(l->get_selectedItemPath(), s.selected) << "step " << n;
        EXPECT_EQ(c->getCheckedItemCount(), s.checked) << "step " << n;
        ++n;
    }
    // Four is the number of entries at the root, so no folder was opened on the way.
    EXPECT_EQ(shown(*l).size(), 4u) << "Left and Right on a file open nothing";
    EXPECT_FALSE(view(*l, "Warm-ups")->selectCheckbox) << "folder rows have no box";
}

// A search in the grid shows the matches of every folder in one flat grid, without the ".." tile, and nothing drags.
TEST_F(ListTest, GridSearchIsFlat) {
    library();
    auto l = list(fl::FileListViewType::GRID, 390, 290, "Warm-ups");
    // Starting inside a folder gives the grid an up tile, which makes its absence from the search
    // result meaningful.
    ASSERT_EQ(l->items()->front()->itemData->fileName, "..");
    search->set_search(std::string("ing"));
    for (int i = 0; i < 400 && store->isSearching(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app->runFrames(1);
    }
    app->runFrames(3);
    EXPECT_EQ(shown(*l), (std::vector<std::string>{"Warm-ups/Pressing", "Warm-ups/Passing square.drl", "Finishing.drl"}))
        << "pre-order, matches only";
    // The second match stands exactly one column step from the left, so no gap is left for an up
    // tile.
    EXPECT_EQ((*l->items())[1]->x(), 140);
    const auto p = at(*view(*l, "Finishing.drl"));
    input.mouseDown(p.x, p.y);
    input.mouseMove(p.x + 30, p.y);
    // The throw means that no drag began, although the pointer moved 30 px with the button down.
    EXPECT_THROW(view(*l, "Finishing.drl")->dragBounds(), platform::Error);
    input.mouseUp(p.x + 30, p.y);
}

// A drill only in the cloud shows the default icon; once its download is announced the tile gets its picture.
TEST_F(ListTest, CloudOnlyDrillGetsItsPicture) {
    library();
    // The cloud-enabled store replaces the fixture's only after library() has written the drills,
    // and the list is then built by hand over it.
    store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, false);
    auto l = fl::FileList::create(390, 290, fl::FileListDataSource::create(store, ""), fl::FileListViewType::GRID);
    made.push_back(l);
    show(l);
    l->init({});
    auto root = l->getItemDataByItemPath("");
    auto remote = FileSystemItemData::create(FileSystemItemDataType::CLOUD, "Remote", "Remote.drl");
    remote->parent = root;
    remote->cloudId = 7;
    // The record goes into a copy of the child list, which set_children then puts in place whole,
    // so a list someone else is reading does not change under them.
    auto children = std::make_shared<utils::FileSystemItemList>(*root->get_children());
    children->push_back(remote);
    root->set_children(children);
    // This rebuilds the views from the tree in memory. The invented record has no file on disk yet
    // and must survive it.
    l->reload();
    app->runFrames(3);
    auto tile = std::dynamic_pointer_cast<fl::FileListItemGrid>(view(*l, "Remote.drl"));
    ASSERT_TRUE(tile);
    // The tile has to have tried for its picture and failed before the download is announced.
    // Otherwise the final check could pass without the announcement having done anything.
    for (int i = 0; i < 100 && !tile->missThumbnail(); ++i) app->runFrames(1);
    ASSERT_TRUE(tile->missThumbnail());

    // The file must be on disk before the event goes out, because the event is what makes the tile
    // look for its picture again.
    pictureDrill("Remote.drl");
    utils::CloudDatabase::getInstance("Drills")->dispatchDownload("Remote.drl");
    for (int i = 0; i < 200 && tile->missThumbnail(); ++i) {
        app->runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The announcement also moves the record from cloud-only to present in both places.
    EXPECT_EQ(remote->type, FileSystemItemDataType::LOCAL_CLOUD);
    EXPECT_FALSE(tile->missThumbnail());
    EXPECT_EQ(view(*l, "Remote.drl"), tile) << "the tile was patched, not rebuilt";
}

// The box reports its size and fills unset styles; a view switch clears the ticks.
TEST_F(ListTest, BoxStyleAndViewSwitch) {
    library();
    fl::FileListStyle given;
    given.backgroundColor = 0x224466;
    // A false given on purpose differs from an empty optional: setDefaultStyles must keep it and
    // not put in its own default, which is true.
    given.borders = false;
    const auto style = fl::FileList::setDefaultStyles(given);
    EXPECT_EQ(*style.backgroundColor, 0x224466u);
    EXPECT_FALSE(*style.borders);
    EXPECT_EQ(*style.itemSelectionBackground, 0x03A9F4u);
    EXPECT_EQ(style.fileNameTextFormat->color, constants::Typography::getFileDialogFileName().color);
    const auto defaults = fl::FileList::setDefaultStyles(std::nullopt);
    EXPECT_TRUE(*defaults.borders);
    EXPECT_EQ(*defaults.backgroundColor, 0xFFFFFFu);

    auto l = list(fl::FileListViewType::LIST);
    EXPECT_EQ(l->width(), 390);
    EXPECT_EQ(l->height(), 290);
    // ALL mode is needed here because a file and a folder are both ticked.
    check->set_selectMode(fl::SelectMode::ALL);
    check->checkItem("Finishing.drl");
    check->checkItem("Warm-ups");
    l->set_viewType(fl::FileListViewType::GRID);
    EXPECT_TRUE(check->getCheckedItemDataList().empty());
    // The tick lives in two places, the checker's list and the record's own flag, and the switch
    // has to clear both.
    EXPECT_FALSE(l->getItemDataByItemPath("Finishing.drl")->checked);
    // A view switch also stores the choice as the default view type, so the test ends with LIST as
    // the stored one.
    l->set_viewType(fl::FileListViewType::LIST);
}

// Naming: focus leaving the input commits; a press elsewhere commits for the item being named; after the list moved
// and the window was resized the input still lies over the name.
TEST_F(ListTest, NamingCommitsAndFollows) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    app->runFrames(3);
    // Selects the item, starts the rename and gives it one frame to put the input on the stage and
    // focus it. The result is null if something other than a text field has the focus. The pointer
    // does not own the field, so it should not be used once the naming has ended.
    auto startNaming = [&](const std::string& path) -> platform::TextField* {
        l->set_selectedItemPath(path);
        operations->startRename();
        app->runFrames(1);
        return dynamic_cast<platform::TextField*>(stage.focus());
    };
    auto* field = startNaming("Finishing.drl");
    ASSERT_TRUE(field);
    field->setText("Shooting");
    stage.setFocus(static_cast<platform::InteractiveObject*>(nullptr));
    app->runFrames(1);
    EXPECT_TRUE(exists("Shooting.drl"));

    app->runFrames(3);
    field = startNaming("Shooting.drl");
    ASSERT_TRUE(field);
    field->setText("Crossing");
    // The press lands on another row while Crossing is still being typed. Both checks below
    // matter: the name must go to the item being named, and the row that was pressed must keep its
    // own.
    const auto other = at(*view(*l, "Set pieces"));
    input.click(other.x, other.y);
    app->runFrames(1);
    EXPECT_TRUE(exists("Crossing.drl"));
    EXPECT_TRUE(exists("Set pieces"));

    app->runFrames(3);
    field = startNaming("Crossing.drl");
    ASSERT_TRUE(field);
    l->setX(7);
    input.resize(420, 320);
    app->runFrames(1);
    // The label is measured in stage coordinates, after the move and the resize, because the
    // input's position is compared in that space.
    const auto label = view(*l, "Crossing.drl")->itemNameTextField->getBounds(&stage);
    EXPECT_NEAR(field->x(), label.x - 0.5, 1);
    EXPECT_NEAR(field->y(), label.y, 1);
    input.keyDown(SDLK_ESCAPE);
}

// The chooser closes on Escape with "cancel".
TEST_F(ListTest, ChooserEscape) {
    library();
    auto chooser = fl::FileMovePopup::create(std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", true, true));
    show(chooser);
    app->runFrames(3);
    // Collecting the actions in a vector also catches a second event: the comparison passes only
    // for exactly one "cancel".
    std::vector<std::string> actions;
    chooser->addEventListener(popups::PopupEvent::ACTION, [&](popups::PopupEvent& e) { actions.push_back(e.action); });
    input.keyDown(SDLK_ESCAPE);
    app->runFrames(2);
    EXPECT_EQ(actions, std::vector<std::string>{"cancel"});
    chooser->dispose();
}

// The drag image keeps the grab point at least 20 px inside itself, also when a row is pressed at its very edge.
TEST_F(FileListTest, DragImageKeepsTheGrabPointInside) {
    auto assets = makeAssets(390);
    // The presses lie 2 px from either edge of the 390 px row, nearer than the 20 px margin, so
    // the image has to be shifted.
    for (const double pressX : {2.0, 388.0}) {
        auto row = fl::FileListItemList::create(assets, store, 390, false,
                                                record(FileSystemItemDataType::LOCAL, "Rondo", "Rondo.drl", false), 0, true);
        show(row);
        row->init();
        // The pointer moves 10 px inward, to 12 or 378. With a 20 px margin the image then starts
        // near -8 on the left, or ends near 398 on the right, beyond the row itself.
        const double moveX = pressX < 100 ? pressX + 10 : pressX - 10;
        input.mouseDown(pressX, 20);
        input.mouseMove(moveX, 20);
        const auto image = row->dragBounds();
        if (pressX < 100) {
            EXPECT_NEAR(moveX - image.x, 20, 1);
        } else {
            EXPECT_NEAR(image.x + image.width - moveX, 20, 1);
        }
        // Both margins are checked for both presses, with 1 px of tolerance, so a shift that mends
        // one side cannot break the other.
        EXPECT_GE(moveX, image.x + 20 - 1);
        EXPECT_LE(moveX, image.x + image.width - 20 + 1);
        input.keyDown(SDLK_ESCAPE);
        input.mouseUp(moveX, 20);
        row->dispose();
        stage.removeChildren();
    }
    assets->dispose();
}
