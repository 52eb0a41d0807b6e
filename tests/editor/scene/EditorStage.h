#pragma once

#include "../bars/BarsStage.h"
#include "support/ScopedHook.h"

#include "Editor.h"
#include "Main.h"
#include "drill/DrillData.h"
#include "documentstore/FileSystemDrillStore.h"
#include "drill/PreviewWriter.h"
#include "drill/Printer.h"
#include "drill/XmlText.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "managers/PopupManager.h"
#include "popups/Popup.h"
#include "store/Store.h"
#include "support/TempHome.h"
#include "sync/FileSystem.h"
#include "documentstore/StandardFileSystem.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace editor_test {

// The editor on a headless stage at the scene's size, with the application object off the stage for its layers,
// the real pitch objects and a drills store in a fresh library folder.
struct EditorStage : bars_test::BarsStage {
    testsupport::TempHome home;
    std::string drills = home.library() + "/Drills";
    std::shared_ptr<utils::StandardFileSystem> store;
    std::shared_ptr<Main> main;
    std::shared_ptr<Editor> editor;
    std::vector<std::shared_ptr<popups::Popup>> saveDialogs;
    int openDialogs = 0;
    // The pitch objects, the drills store and its cache, and the editor's dialogs and exits, until the stage goes.
    std::vector<testsupport::ScopedHook> hooks;

    EditorStage() {
        std::filesystem::create_directories(drills);
        std::filesystem::create_directories(home.library() + "/Cache");
        hooks.push_back(testsupport::ScopedHook::viaSetter(&editor::pitch::PitchArea::setObjectFactory,
                                                           std::make_shared<editor::pitch::StandardPitchObjects>()));
        store = std::make_shared<utils::StandardFileSystem>(drills, "Drills", ".drl", false, true);
        hooks.push_back(testsupport::ScopedHook::viaSetter(
            &drill::DrillData::setDrillsStore,
            std::make_shared<drill::FileSystemDrillStore>([s = store] { return std::static_pointer_cast<utils::FileSystemInterface>(s); })));
        hooks.push_back(
            testsupport::ScopedHook::viaSetter(&drill::DrillData::setCacheFolder, home.library() + "/Cache"));
        drill::DrillData::blank();
        main = Main::create();
        // On the stage for its layers and the loading view's frames, without the start-up.
        main->removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(main.get(), &Main::onAddedToStage));
        stage.addChildAt(main, 0);
        hooks.emplace_back(Editor::Services::saveDialog,
                           [this](Editor::Store, Editor::Services::SaveAction, Editor::Services::Hide hide) {
                               hide();
                               saveDialogs.push_back(popups::Popup::create(300, 200));
                               return saveDialogs.back();
                           });
        hooks.emplace_back(Editor::Services::openDialog,
                           [this](Editor::Store, Editor::Services::OpenAction, Editor::Services::Hide hide) {
                               hide();
                               ++openDialogs;
                               return std::shared_ptr<popups::Popup>();
                           });
        hooks.emplace_back(Editor::Services::exit, [this](int code) { exitCodes.push_back(code); });
        hooks.emplace_back(Editor::Services::shutdownStores, [this] { ++shutdowns; });
        editor = Editor::create();
        show(editor);
        editor->resize(kSceneWidth, kSceneHeight);
        app->runFrames(30);
    }
    ~EditorStage() override {
        closeAllPopups();
        if (editor) editor->dispose();
        // A preview still on its way would land in the next test's library.
        drill::PreviewWriter::waitIdle();
        hooks.clear();
        // The open dialog's folder read starts the drills store on this library, which goes with the test.
        utils::FileSystem::closeFileSystems();
    }

    static void closeAllPopups() {
        auto* manager = managers::PopupManager::get_instance();
        while (!manager->get_popupStack().empty()) manager->closePopup();
    }
    static std::shared_ptr<popups::Popup> topPopup() { return managers::PopupManager::get_instance()->currentPopup(); }
    static std::string fixture(const std::string& name) {
        std::ifstream in(std::string(VELLORA_FIXTURES_DIR) + "/drl/" + name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static std::shared_ptr<drill::DrillData> parse(const std::string& text) {
        auto drill = drill::DrillData::create("fixture");
        drill->parse(drill::xml::parse(text).document_element());
        return drill;
    }
    std::string readDrillFile(const std::string& path) const {
        std::ifstream in(drills + "/" + path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // What Save would write for the pitch as it stands.
    std::string pitchText() {
        auto scratch = drill::DrillData::create();
        editor->populateDrillData(*scratch);
        return drill::Printer::print(scratch->serialize(), true);
    }

    std::vector<int> exitCodes;
    int shutdowns = 0;
};

} // namespace editor_test
