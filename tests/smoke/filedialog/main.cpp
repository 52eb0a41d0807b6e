// Shows the Open and Save dialogs over a small library in a real window, one scene at a time, for the smoke test:
// the scene's number is written to <work>/shown-<n> once it is drawn, and the next scene follows when <work>/next
// appears. Scenes: Open in the grid, Open in the tree list, a search, the export drop-down, Save with the overwrite
// question. Usage: filedialog_smoke <work folder>
#include "Main.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "constants/ManifestResources.h"
#include "managers/PopupManager.h"
#include "platform/Application.h"
#include "platform/Assets.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "platform/TextField.h"
#include "popups/fileDialog/FileDialogOperations.h"
#include "popups/fileDialog/FileDialogViewOptions.h"
#include "popups/fileDialog/OpenDialog.h"
#include "popups/fileDialog/SaveDialog.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "support/BuildFonts.h"
#include "journal/CloudStoreJournal.h"
#include "documentstore/StandardFileSystem.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace fd = popups::fileDialog;

namespace {

void writeDrill(const std::string& base, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(base + "/" + path).parent_path());
    std::ofstream(base + "/" + path) << "<dril><thumbnail/></dril>";
}

void typeInto(common::ui::components::form::RoundedTextInput& input, const std::string& text) {
    input.textField()->setText(text);
    input.textInputChange();
    input.dispatchEvent(platform::Event(platform::Event::CHANGE));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: filedialog_smoke <work folder>\n");
        return 2;
    }
    const std::string work = argv[1];
    testsupport::useBuildFonts();
    constants::ManifestResources::init({{"rootPath", VELLORA_BUILD_DIR}});
    auto app = platform::Application::create(platform::WindowAttributes{});
    auto main = Main::create();
    app->stage().addChild(main);
    platform::Assets::setRoot(VELLORA_BUILD_DIR);

    const std::string base = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Drills";
    for (const char* path : {"Rondo 4v2.drl", "Finishing.drl", "U12/Passing square.drl", "U12/Week 1/Counter press.drl",
                             "Set pieces/Corner.drl", "Warm-ups/Pass and move.drl"})
        writeDrill(base, path);
    utils::CloudStoreJournal::install();
    auto store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, true);
    auto* popups = managers::PopupManager::get_instance();
    auto noOpen = [](const auto&, const auto&) { return false; };

    std::shared_ptr<fd::FileDialog> dialog;
    auto show = [&](std::shared_ptr<fd::FileDialog> d) {
        while (popups->currentPopup()) popups->closePopup();
        dialog = std::move(d);
        popups->showPopup(dialog);
    };
    const std::vector<std::function<void()>> scenes = {
        [&] {
            store::Store::get_instance()->put("filelist.defaultViewType", "grid");
            show(fd::OpenDialog::create(store, noOpen));
        },
        [&] {
            store::Store::get_instance()->put("filelist.defaultViewType", "list");
            show(fd::OpenDialog::create(store, noOpen));
        },
        [&] { typeInto(*dialog->viewOptions()->searchTextInput(), "pass"); },
        [&] {
            dialog->operations()->exportButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
        },
        [&] {
            auto save = fd::SaveDialog::create(store, noOpen);
            show(save);
        },
        [&] {
            // Choosing the drill fills in its name: saving asks before overwriting it.
            auto save = std::static_pointer_cast<fd::SaveDialog>(dialog);
            save->fileList()->set_selectedItemPath(std::string("Rondo 4v2.drl"));
            save->getFooterButtonFromAction(fd::SaveDialog::SAVE)->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
        },
    };
    std::size_t next = 0;
    int settle = -1;
    app->stage().addEventListener(platform::Event::ENTER_FRAME, [&] {
        if (settle > 0 && --settle == 0) std::ofstream(work + "/shown-" + std::to_string(next - 1));
        if (settle > 0) return;
        const bool first = next == 0;
        if (!first && !std::filesystem::remove(work + "/next")) return;
        if (next == scenes.size()) return app->exit(0);
        scenes[next++]();
        // A few frames for the list to fill and the search to answer.
        settle = 20;
    });
    const int code = app->run();
    while (popups->currentPopup()) popups->closePopup();
    dialog.reset();
    return code;
}
