#include "FileListFixture.h"

#include "Translations.h"
#include "common/ui/components/fileList/FileMovePopup.h"
#include "common/ui/components/fileList/FileListItemList.h"
#include "platform/TextField.h"
#include "support/ImageMatch.h"

#include <SDL2/SDL_keycode.h>

using namespace filelisttest;

// The smallest lists, as a coach sees them: a tree with a folder open and the grid's first row.
TEST_F(ListTest, SmallListsMatchTheirPictures) {
    library();
    // The pictures show dates: pinned, so that they match on any day (drills at noon, two days apart).
    using namespace std::chrono;
    const auto day = [](int d) { return file_clock::from_sys(sys_seconds{sys_days{year{2026} / 12 / d} + hours(12)}); };
    for (const auto& entry : std::filesystem::recursive_directory_iterator(base)) {
        const bool older = entry.is_regular_file() && std::filesystem::last_write_time(entry) <
                                                          file_clock::now() - hours(24);
        std::filesystem::last_write_time(entry.path(), day(older ? 16 : 18));
    }
    auto l = list(fl::FileListViewType::LIST, 390, 290);
    input.keyDown(SDLK_DOWN);
    input.keyDown(SDLK_RIGHT);
    app->runFrames(4);
    testing_support::expectImageMatches(frame("filelist-list-small"), "tests/golden/filelist_list_small.png");
    l->dispose();
    stage.removeChildren();
    auto g = list(fl::FileListViewType::GRID, 390, 290);
    app->runFrames(4);
    testing_support::expectImageMatches(frame("filelist-grid-small"), "tests/golden/filelist_grid_small.png");
    g->dispose();
}

// In German the chooser's title and buttons and the new folder's name follow the catalogue; the list still fits.
TEST_F(ListTest, GermanTexts) {
    uitest::Translations german("DE", {{"10084", "Verschieben nach"}, {"73", "Abbrechen"},
                                       {"9945", "Hierher verschieben"}, {"172", "Neuer Ordner"}});
    library();
    auto chooser = fl::FileMovePopup::create(std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", true, true));
    show(chooser);
    app->runFrames(3);
    EXPECT_EQ(chooser->getFooterButtonFromAction(fl::FileMovePopup::MOVE)->get_label(), "Hierher verschieben");
    render(*chooser, "filelist-chooser-de", 560, 600);
    chooser->dispose();
    stage.removeChildren();

    auto l = list(fl::FileListViewType::LIST, 390, 290);
    l->set_selectedItemPath(std::string("Finishing.drl"));
    operations->startCreateFolder();
    app->runFrames(1);
    EXPECT_EQ(l->get_selectedItemPath(), "Neuer Ordner");
    app->runFrames(2);
    render(*l, "filelist-list-de-small", 390, 290);
    input.keyDown(SDLK_ESCAPE);
    l->dispose();
}

// German at the largest and the smallest size, tree and grid, with a new folder being named: the name is whole.
TEST_F(ListTest, GermanListsAtBothSizes) {
    uitest::Translations german("DE", {{"172", "Neuer Ordner"}});
    library();
    struct Case {
        fl::FileListViewType type;
        int w, h;
        const char* name;
    } cases[] = {{fl::FileListViewType::LIST, 860, 520, "filelist-list-de-large"},
                 {fl::FileListViewType::GRID, 860, 520, "filelist-grid-de-large"},
                 {fl::FileListViewType::GRID, 390, 290, "filelist-grid-de-small"}};
    for (const auto& c : cases) {
        stage.removeChildren();
        auto l = list(c.type, c.w, c.h);
        if (c.type == fl::FileListViewType::LIST) {
            l->set_selectedItemPath(std::string("Warm-ups"));
            input.keyDown(SDLK_RIGHT);
        }
        l->set_selectedItemPath(std::string("Finishing.drl"));
        operations->startCreateFolder();
        app->runFrames(4);
        auto* field = dynamic_cast<platform::TextField*>(stage.focus());
        ASSERT_TRUE(field) << c.name;
        EXPECT_EQ(field->text(), "Neuer Ordner") << c.name;
        EXPECT_LE(field->textWidth(), field->width()) << c.name;
        render(stage, c.name, c.w, c.h);  // the input lies on the stage, over the list
        input.keyDown(SDLK_ESCAPE);
        l->dispose();
    }
}
