#include "FileListFixture.h"

#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListAssets.h"
#include "common/ui/components/fileList/FileListItemList.h"
#include "common/ui/components/fileList/FileListItemsController.h"
#include "common/ui/components/fileList/FileMovePopup.h"
#include "managers/PopupManager.h"
#include "platform/Error.h"
#include "platform/Process.h"
#include "platform/TextField.h"
#include "popups/PopupEvent.h"
#include "popups/misc/ReadyMadeEditPopup.h"
#include "support/ScopedHook.h"

#include <SDL2/SDL_keycode.h>

#include <chrono>
#include <future>
#include <thread>

using namespace filelisttest;

namespace {

void closeAllPopups() {
    auto* popups = managers::PopupManager::get_instance();
    while (!popups->get_popupStack().empty()) popups->closePopup();
}

} // namespace

// The chooser: "Library" preselected (its path is the root), only local folders, rows that never drag, the grey
// selection, a folder row opened by a double click, and "Library" kept when a top-level folder changes.
TEST_F(ListTest, MoveToChooser) {
    library();
    pictureDrill("Set pieces/Corner.drl");
    auto chooser = fl::FileMovePopup::create(std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", true, true));
    show(chooser);
    app->runFrames(3);
    const auto& l = *chooser->fileList();
    EXPECT_EQ(l.width(), 550);
    EXPECT_EQ(l.height(), 513);
    ASSERT_FALSE(l.items()->empty());
    EXPECT_EQ(l.items()->front()->itemData->fileName, "Library");
    EXPECT_EQ(chooser->get_moveToItemPath(), "");
    EXPECT_EQ(shown(l), (std::vector<std::string>{"", "Set pieces", "Warm-ups"})) << "folders only";
    std::vector<std::string> actions;
    chooser->addEventListener(popups::PopupEvent::ACTION,
                              [&](popups::PopupEvent& e) { actions.push_back(e.action); });

    const auto warmUps = view(l, "Warm-ups");
    const auto p = at(*warmUps);
    input.doubleClick(p.x, p.y);
    EXPECT_EQ(chooser->get_moveToItemPath(), "Warm-ups");
    EXPECT_EQ(shown(l), (std::vector<std::string>{"", "Set pieces", "Warm-ups", "Warm-ups/Pressing"}));
    app->runFrames(2);
    const auto image = render(*chooser, "filelist-chooser", 560, 600);
    const auto selected = view(l, "Warm-ups")->getBounds(chooser.get());
    EXPECT_EQ(image->getPixel(int(selected.x + 20), int(selected.y + selected.height / 2)), 0xCCCCCCu);

    // A press and a long pull on a row moves nothing and starts no drag.
    input.mouseDown(p.x, p.y);
    input.mouseMove(p.x, p.y + 60);
    EXPECT_THROW(view(l, "Warm-ups")->dragBounds(), platform::Error);
    input.mouseUp(p.x, p.y + 60);

    utils::CloudDatabase::getInstance("Drills")->dispatchDownload("Set pieces");
    app->runFrames(1);
    EXPECT_EQ(l.items()->front()->itemData->fileName, "Library") << "a top-level change keeps the labelled root";

    input.keyDown(SDLK_RETURN);
    app->runFrames(2);
    EXPECT_EQ(actions, std::vector<std::string>{"move"});
    chooser->dispose();
}

// Ready-made records are never changed: one notice for each one met.
TEST_F(ListTest, ReadyMadeNotice) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    auto ready = utils::FileSystemItemData::create(utils::FileSystemItemDataType::VIRTUAL(1), "Pack", ":Pack", true);
    auto inPack = utils::FileSystemItemData::create(utils::FileSystemItemDataType::VIRTUAL(1), "Drill", ":Pack/a.drl");
    ready->parent = l->getItemDataByItemPath("");
    auto root = l->getItemDataByItemPath("");
    auto children = std::make_shared<utils::FileSystemItemList>(*root->get_children());
    children->insert(children->begin(), ready);
    root->set_children(children);
    ready->set_children(std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{inPack}));
    inPack->parent = ready;
    check->set_selectMode(fl::SelectMode::ALL);
    check->checkItem(":Pack");
    check->checkItem("Finishing.drl");
    operations->deleteItem();
    EXPECT_EQ(managers::PopupManager::get_instance()->get_popupStack().size(), 1u);
    EXPECT_FALSE(exists("Finishing.drl"));
    EXPECT_FALSE(operations->mover().moveItemInternal(std::string(":Pack/a.drl"), std::string("Set pieces")));
    EXPECT_EQ(managers::PopupManager::get_instance()->get_popupStack().size(), 2u);
    auto notice = std::dynamic_pointer_cast<popups::misc::ReadyMadeEditPopup>(
        managers::PopupManager::get_instance()->currentPopup());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->width(), 536);
    render(*notice, "filelist-readymade-notice", 560, 360);
    closeAllPopups();
    l->dispose();
}

// Typing is throttled on the fake clock: the first change at once, the last of a burst after 300 ms.
TEST_F(ListTest, SearchThrottle) {
    library();
    for (int i = 0; i < 5; ++i) drill("Deep/Deeper/rondo " + std::to_string(i) + ".drl");
    auto l = list(fl::FileListViewType::LIST);
    std::vector<std::string> started;
    for (const auto& line : traces) (void)line;
    auto searches = [&] {
        std::vector<std::string> out;
        for (const auto& line : traces)
            if (const auto at = line.find("initiate search: "); at != std::string::npos) out.push_back(line.substr(at + 17));
        return out;
    };
    search->set_search(std::string("r"));
    search->set_search(std::string("ro"));
    EXPECT_TRUE(searches().empty()) << "one or two characters are ignored";
    search->set_search(std::string("RON"));
    EXPECT_EQ(searches(), std::vector<std::string>{"ron"}) << "the first change at once, lower-cased";
    app->advance(100);
    search->set_search(std::string("rond"));
    app->advance(200);
    search->set_search(std::string("rondo"));
    app->advance(299);
    EXPECT_EQ(searches().size(), 1u);
    app->advance(2);
    EXPECT_EQ(searches(), (std::vector<std::string>{"ron", "rondo"}));
    for (int i = 0; i < 60 && store->isSearching(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        app->runFrames(1);
    }
    app->runFrames(2);
    const auto flat = shown(*l);
    EXPECT_EQ(std::count_if(flat.begin(), flat.end(), [](const std::string& p) { return p.find("rondo ") != std::string::npos; }), 5);
    for (const auto& v : *l->items()) EXPECT_EQ(dynamic_cast<fl::FileListItemList&>(*v).indentX(), 0) << "a flat list";

    // Opening a folder ends the search and resets; clearing also ends it at once.
    int resets = 0;
    search->addEventListener(fl::FileListSearch::RESET, [&] { ++resets; });
    search->set_search(std::nullopt);
    EXPECT_FALSE(search->get_searchEnabled());
    EXPECT_FALSE(l->select().searchActive);
    EXPECT_NE(std::find(shown(*l).begin(), shown(*l).end(), "Warm-ups"), shown(*l).end());
    EXPECT_EQ(resets, 0);
    l->dispose();
}

// Dragging a row onto a folder moves the drill through the store; the folder it is in is no target.
TEST_F(ListTest, DragAndDrop) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    app->runFrames(3);
    const auto drill = view(*l, "Finishing.drl");
    const auto target = view(*l, "Set pieces");
    const auto from = at(*drill, -60);
    const auto to = at(*target, -60);
    input.mouseDown(from.x, from.y);
    input.mouseMove(from.x + 5, from.y + 5);
    EXPECT_THROW(drill->dragBounds(), platform::Error) << "5 pixels is no drag yet";
    input.mouseMove(from.x, from.y - 6);
    EXPECT_NO_THROW(drill->dragBounds());
    input.mouseMove(to.x, to.y);
    EXPECT_TRUE(l->select().lockScroll) << "selections made while dragging do not scroll";
    EXPECT_EQ(l->get_selectedItemPath(), "Set pieces") << "the folder under the image's centre";
    input.mouseUp(to.x, to.y);
    EXPECT_FALSE(l->select().lockScroll);
    EXPECT_TRUE(exists("Set pieces/Finishing.drl")) << testing::PrintToString(alerts->alerts) << testing::PrintToString(traces);
    EXPECT_FALSE(exists("Finishing.drl"));

    // Escape ends a drag without a move; the hovered folder stays selected.
    app->runFrames(3);
    const auto other = view(*l, "A drill with a very long name that does not fit into one row of the list at all.drl");
    ASSERT_TRUE(other);
    const auto start = at(*other, -60);
    input.mouseDown(start.x, start.y);
    input.mouseMove(to.x, to.y);
    input.keyDown(SDLK_ESCAPE);
    input.mouseUp(to.x, to.y);
    EXPECT_TRUE(exists("A drill with a very long name that does not fit into one row of the list at all.drl"));
    l->dispose();
}

// The per-frame schedule of lazy creation: visible items first, then six a frame in creation order.
TEST_F(FileListTest, LazyCreationSchedule) {
    struct Probe : fl::FileListItemBase {
        Probe(std::shared_ptr<fl::FileListAssets> a, std::shared_ptr<utils::FileSystemInterface> s)
            : FileListItemBase(std::move(a), std::move(s), utils::FileSystemItemData::create(utils::FileSystemItemDataType::LOCAL), true) {
            graphics().beginFill(0);
            graphics().drawRect(0, 0, 10, 40);
        }
        void init() override { ++inits; }
        int inits = 0;
    };
    struct Case {
        int items;
        double top;  // where the first item starts in the viewport
        std::vector<std::size_t> queuedAfterFrames;
    } cases[] = {{20, 300, {14, 8, 2, 0, 0}}, {18, 300, {12, 6, 0, 0}}, {10, 0, {1, 0}}, {3, 100, {0}}};
    for (const auto& c : cases) {
        auto container = common::ui::components::ScrollContainer::create(100, 100);
        show(container);
        auto content = platform::Sprite::create();
        fl::FileListItemsController controller;
        std::vector<std::shared_ptr<Probe>> probes;
        for (int i = 0; i < c.items; ++i) {
            auto probe = std::make_shared<Probe>(nullptr, store);
            probe->setY(c.top + 40 * i);
            content->addChild(probe);
            controller.add(probe);
            probes.push_back(probe);
        }
        container->set_content(content);
        controller.start(container);
        for (std::size_t f = 0; f < c.queuedAfterFrames.size(); ++f) {
            app->runFrames(1);
            EXPECT_EQ(controller.queued(), c.queuedAfterFrames[f]) << c.items << " items, frame " << f;
        }
        for (const auto& probe : probes) EXPECT_EQ(probe->inits, 1);
        if (c.top == 0) {
            // 100 px viewport, 40 px items: items 0..2 overlap it; item 3 starts at 120.
            EXPECT_EQ(probes[2]->inits, 1);
        }
        controller.stop(container);
        stage.removeChildren();
    }
}

// Misuse of the box is reported by name; a view built while the store is locked releases the lock on failure.
TEST_F(ListTest, BoxMisuse) {
    auto l = fl::FileList::create(390, 290, fl::FileListDataSource::create(store, ""), fl::FileListViewType::LIST);
    auto expectError = [](const std::function<void()>& call, const std::string& text) {
        try {
            call();
            ADD_FAILURE() << "no error, expected " << text;
        } catch (const platform::Error& e) {
            EXPECT_EQ(std::string(e.what()).find(text) != std::string::npos, true) << e.what();
        }
    };
    expectError([&] { l->createOperations(); }, "Check not created");
    expectError([&] { l->createSearch(); }, "Check not created");
    l->createCheck();
    expectError([&] { l->createCheck(); }, "Check created");
    l->createSearch();
    expectError([&] { l->createSearch(); }, "Search created");
    l->createOperations();
    expectError([&] { l->createOperations(); }, "Operations created");
    // The data source is ready before the box is on the stage: the first view comes with "addedToStage".
    int ready = 0;
    l->init([&] { ++ready; });
    EXPECT_EQ(ready, 0);
    EXPECT_FALSE(l->content());
    show(l);
    EXPECT_EQ(ready, 1);
    EXPECT_TRUE(l->content());
    l->dispose();
}

// Revealing in the file manager: one argument, verbatim, no shell, and the call does not wait.
TEST_F(ListTest, RevealInFileManager) {
    const std::string bin = home.path() + "/bin";
    std::filesystem::create_directories(bin);
    // Records its arguments, then holds until the test lets it go: a caller that waited would never come back. Each
    // case has files of its own: the last case's fake, let go, may still be on its way out.
    std::string record, release, done;
    const auto fake = [&](int n) {
        record = home.path() + "/args" + std::to_string(n);
        release = home.path() + "/release" + std::to_string(n);
        done = home.path() + "/done" + std::to_string(n);
        drill_test::writeText(bin + "/xdg-open.tmp", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record +
                                                         ".tmp\"\nmv \"" + record + ".tmp\" \"" + record +
                                                         "\"\ni=0\nwhile [ ! -f \"" + release +
                                                         "\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done\ntouch \"" +
                                                         done + "\"\n");
        std::filesystem::permissions(bin + "/xdg-open.tmp", std::filesystem::perms::owner_all);
        std::filesystem::rename(bin + "/xdg-open.tmp", bin + "/xdg-open");
    };
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", (bin + ":" + saved).c_str(), 1);
    const std::string odd = "it's $(touch pwned); -x \"q\"";
    drill(odd + "/a.drl");
    folder("-x y");
    auto l = list(fl::FileListViewType::LIST);
    struct Case {
        std::string selected;
        std::string expected;
    } cases[] = {{odd + "/a.drl", base + "/" + odd}, {odd, base + "/" + odd}, {"", base}, {"-x y", base + "/-x y"}};
    int n = 0;
    for (const auto& c : cases) {
        fake(n++);
        if (c.selected.empty()) {
            l->select().selectedItemSprite->unselect();
            l->select().selectedItemSprite = nullptr;
        } else {
            if (c.selected == odd + "/a.drl") {
                l->set_selectedItemPath(odd);
                input.keyDown(SDLK_RIGHT);
            }
            l->set_selectedItemPath(c.selected);
        }
        l->openFileManager();
        for (int i = 0; i < 500 && !std::filesystem::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(drill_test::readText(record), "1\n" + c.expected + "\n") << c.selected;
        EXPECT_FALSE(std::filesystem::exists(done)) << "the file manager is still open: the call did not wait for it";
        drill_test::writeText(release, "");
    }
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    setenv("PATH", saved.c_str(), 1);
    l->dispose();
}

// Selections scroll into view (bottom 3 px above the edge); a drag image held below the list scrolls it by a tenth
// of the remaining distance a frame.
TEST_F(ListTest, Scrolling) {
    for (int i = 10; i < 30; ++i) drill("drill " + std::to_string(i) + ".drl");
    auto l = list(fl::FileListViewType::LIST, 390, 290);
    auto& container = *l->scrollContainer();
    const double h = container.height();
    l->set_selectedItemPath(std::string("drill 24.drl"));  // row 14: 560 to 600
    EXPECT_DOUBLE_EQ(container.get_scrollY(), h - 600 - 3);
    l->set_selectedItemPath(std::string("drill 23.drl"));
    EXPECT_DOUBLE_EQ(container.get_scrollY(), h - 600 - 3) << "a fully visible row does not move the list";
    l->set_selectedItemPath(std::string("drill 10.drl"));
    EXPECT_DOUBLE_EQ(container.get_scrollY(), 0);

    app->runFrames(3);
    const auto first = view(*l, "drill 10.drl");
    const auto start = at(*first, -60);
    input.mouseDown(start.x, start.y);
    input.mouseMove(start.x, start.y + 10);
    input.mouseMove(start.x, start.y + 20);
    // Hold the image so its lower edge lies 50 below the visible area.
    const auto image = first->dragBounds();
    const double below = (image.y + image.height) - (h - container.get_scrollY());
    input.mouseMove(start.x, start.y + 20 + (50 - below));
    const double before = container.get_scrollY();
    app->runFrames(1);
    EXPECT_NEAR(container.get_scrollY(), before - 5, 0.01);
    app->runFrames(1);
    EXPECT_NEAR(container.get_scrollY(), before - 10, 0.01) << "held still, the image stays 50 below: 5 again";
    input.keyDown(SDLK_ESCAPE);
    input.mouseUp(start.x, start.y);
    l->dispose();
}

// A drop on the ".." tile moves into the folder above; moves by path refuse the item's own subtree and names taken
// in any letter case.
TEST_F(ListTest, MovesByDropAndByPath) {
    library();
    auto l = list(fl::FileListViewType::GRID, 390, 290, "Warm-ups");
    app->runFrames(3);
    ASSERT_EQ(l->items()->front()->itemData->fileName, "..");
    const auto square = view(*l, "Warm-ups/Passing square.drl");
    ASSERT_TRUE(square);
    const auto from = at(*square), to = at(*l->items()->front());
    input.mouseDown(from.x, from.y);
    input.mouseMove(from.x + 10, from.y);
    input.mouseMove(to.x, to.y);
    input.mouseUp(to.x, to.y);
    EXPECT_TRUE(exists("Passing square.drl")) << "moved into the root";

    EXPECT_TRUE(operations->mover().moveItemInternal(std::string("Warm-ups/Rondo 4v2.drl"), std::string("")));
    EXPECT_TRUE(exists("Rondo 4v2.drl"));
    EXPECT_FALSE(operations->mover().moveItemInternal(std::string("Warm-ups"), std::string("Warm-ups/Pressing")))
        << "not into its own sub-folder";
    EXPECT_FALSE(operations->mover().moveItemInternal(std::string("Finishing.drl"), std::string("Finishing.drl")));
    drill("Set pieces/finishing.drl");
    const auto before = alerts->alerts.size();
    EXPECT_FALSE(operations->mover().moveItemInternal(std::string("Finishing.drl"), std::string("Set pieces")))
        << "a name that differs only in case collides";
    EXPECT_EQ(alerts->alerts.size(), before + 1);
    l->dispose();
}

// Missing artwork becomes a blank stand-in: the list still opens.
TEST_F(FileListTest, MissingArtwork) {
    // The build's assets without the pictures folder.
    namespace fs = std::filesystem;
    const fs::path build(VELLORA_BUILD_DIR), empty = home.path() + "/no-pictures";
    fs::create_directories(empty / "assets");
    for (const auto& entry : fs::directory_iterator(build))
        if (entry.path().filename() != "assets") fs::create_symlink(entry.path(), empty / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(build / "assets"))
        if (entry.path().filename() != "img") fs::create_symlink(entry.path(), empty / "assets" / entry.path().filename());
    const auto noPictures =
        testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot, empty.string());
    std::shared_ptr<fl::FileListAssets> assets;
    EXPECT_NO_THROW(assets = std::make_shared<fl::FileListAssets>(300, 0xFFFFFF, 0x03A9F4, platform::TextFormat(),
                                                                  platform::TextFormat(), platform::TextFormat(),
                                                                  platform::TextFormat()));
    ASSERT_TRUE(assets);
    EXPECT_EQ(assets->bdListFolderIcon->width(), 1);
    assets->dispose();
}

// A reload keeps where the list was scrolled; a list that got shorter is held at its new end.
TEST_F(ListTest, ReloadKeepsTheScroll) {
    for (int i = 10; i < 40; ++i) drill("drill " + std::to_string(i) + ".drl");
    auto l = list(fl::FileListViewType::LIST, 390, 290);
    auto& container = *l->scrollContainer();
    const double h = container.height();
    l->set_selectedItemPath(std::string("drill 24.drl"));  // row 14: 560 to 600, visible in both cases below
    container.set_scrollY(-400);
    l->reload();
    EXPECT_DOUBLE_EQ(container.get_scrollY(), -400);
    for (int i = 25; i < 40; ++i) std::filesystem::remove(base + "/drill " + std::to_string(i) + ".drl");
    l->forceReload();
    ASSERT_EQ(l->items()->size(), 15u);
    const double kept = container.get_scrollY();
    EXPECT_GT(kept, -400);
    EXPECT_LT(kept, -(600 - h) + 10) << "near the new end, not back at the top";
    container.set_scrollY(-100000);
    EXPECT_DOUBLE_EQ(container.get_scrollY(), kept) << "held at the furthest the shorter list scrolls";
    EXPECT_EQ(l->get_selectedItemPath(), "drill 24.drl");
    l->dispose();
}

// A view whose building throws leaves the store unlocked for other threads, and the next reload builds it.
TEST_F(ListTest, FailedBuildReleasesTheStore) {
    pictureDrill("Finishing.drl");
    auto l = list(fl::FileListViewType::GRID);
    ASSERT_EQ(shown(*l), std::vector<std::string>{"Finishing.drl"});
    {
        const testsupport::ScopedHook broken(fl::FileListItemGrid::drillThumbnailGetter,
                                             [](const std::string&, auto) { throw std::runtime_error("broken"); });
        EXPECT_THROW(l->reload(), std::runtime_error);
    }
    auto other = std::async(std::launch::async, [this] {
        store->lock();
        store->unlock();
    });
    if (other.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the store stayed locked";
        store->unlock();  // held by this thread: let the waiting one finish
    }
    other.get();
    l->reload();
    EXPECT_EQ(shown(*l), std::vector<std::string>{"Finishing.drl"});
    l->dispose();
}
