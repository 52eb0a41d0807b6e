/*
 * Takes pictures of the open and save dialogs in their main states, named after language, window
 * size, view type and state. The single test skips itself unless an environment variable asks for
 * the pictures, then runs look for two window sizes, in English before German each time. It checks
 * nothing itself; the pictures are there to be judged by eye.
 */
#include "FileDialogFixture.h"

#include "common/Translations.h"
#include "popups/fileDialog/FileDialogDeleteAlert.h"
#include "popups/fileDialog/FileDialogExportDrop.h"
#include "popups/fileDialog/FileDialogViewOptions.h"

using namespace dialogtest;

namespace {

struct FileDialogGallery : DialogTest {
    void library() {
        drill("Rondo 4v2.drl");
        drill("Finishing with a very long name that does not fit into one row of the list at all.drl");
        drill("U12/Passing square.drl");
        drill("U12/Week 1/Counter press.drl");
        folder("Set pieces");
    }
    void look(const std::string& prefix) {
        for (const char* type : {"list", "grid"}) {
            viewType(type);
            // The counter of ready callbacks starts again from zero for the next dialog.
            ready = 0;
            auto d = openDialog();
            clickItem(*d, "U12");
            frames(10);
            frame(prefix + "_open_" + type);
            if (std::string(type) == "grid") {
                doubleClickItem(*d, "U12");
                frames(10);
                frame(prefix + "_open_grid_folder");
            }
            clickOn(*d->operations()->exportButton());
            frame(prefix + "_open_" + type + "_export");
            popups().closePopup(d);
            frames(5);
        }
        viewType("list");
        ready = 0;
        auto s = saveDialog();
        clickItem(*s, "Rondo 4v2.drl");
        frame(prefix + "_save");
        press(*s, "save");
        frames(5);
        frame(prefix + "_save_overwrite");
        // Only the popup on top is closed here, because s itself is still needed for the search
        // picture.
        popups().closePopup(popups().currentPopup());
        clickOn(*s->viewOptions()->searchTextInput()->textField());
        input.typeText("pass");
        frames(15, 50);
        frame(prefix + "_save_search");
        popups().closePopup(s);
        frames(5);
        auto del = fd::FileDialogDeleteAlert::create("'Rondo 4v2.drl'");
        popups().showPopup(del);
        frames(5);
        frame(prefix + "_delete");
        popups().closePopup(del);
        frames(5);
    }
};

} // namespace

// For looking at: VELLORA_KEEP_IMAGES=1 writes /tmp/filedialog_*.png.
TEST_F(FileDialogGallery, LargeSmallEnglishGerman) {
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    library();
    for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1080}, {"small", 1280, 800}}) {
        input.resize(w, h);
        app->runUntilIdle();
        look("filedialog_en_" + size);
        // The German catalogue lives until the end of the loop body. That is why the English
        // pictures come first, and why the next size starts in English again.
        uitest::Translations german("DE", uitest::germanCatalogue());
        look("filedialog_de_" + size);
    }
}
