#pragma once

#include "../PopupStage.h"
#include "../sessionPlanner/SessionLibrary.h"
#include "StandInEditor.h"

#include "common/ui/Shell.h"
#include "drill/DrillData.h"
#include "drill/TestFiles.h"
#include "editor/pitch/PitchArea.h"
#include "platform/BitmapData.h"
#include "platform/DialogBackend.h"
#include "platform/Xml.h"
#include "popups/EditorAccess.h"
#include "popups/export/exportjpeg/ExportJPEGContainer.h"
#include "popups/export/exportjpeg/ExportJPEGOptions.h"
#include "popups/export/exportjpeg/ExportJPEGPagePreview.h"
#include "popups/export/exportjpeg/ExportJPEGPopup.h"
#include "utils/Error.h"
#include "utils/ErrorServices.h"
#include "support/ScopedHook.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace export_test {

using popups::export_::exportjpeg::ExportJPEGContainer;
using popups::export_::exportjpeg::ExportJPEGOptions;
using popups::export_::exportjpeg::ExportJPEGPagePreview;
using popups::export_::exportjpeg::ExportJPEGPopup;

using session_test::Notices;

// The program's root on a headless stage, a library with the real drills store and pitch objects, a stand-in
// editor showing full-a.drl as the current drill, scripted save dialogs and the wait mask recorded.
struct ExportFixture : popuptest::PopupStage {
    session_test::SessionLibrary lib;
    std::shared_ptr<Notices> notices = std::make_shared<Notices>();
    std::shared_ptr<StandInEditor> editor;
    std::vector<std::string> masks; // "shown: <text>" and "hidden"
    std::vector<testsupport::ScopedHook> hooks;

    ExportFixture() {
        hooks.push_back(testsupport::ScopedHook::viaSetter(&utils::Error::setToasts, notices));
        platform::ScriptedDialogs::reset();
        hooks.emplace_back(common::ui::Shell::showAsyncMask, [this](bool, const std::optional<std::string>& text) {
            masks.push_back("shown: " + text.value_or(""));
        });
        hooks.emplace_back(common::ui::Shell::hideAsyncMask, [this] { masks.push_back("hidden"); });
    }
    ~ExportFixture() override {
        while (popups().currentPopup()) popups().closePopup();
        frames(2);
        popups::EditorAccess::registerEditor({});
        if (editor) editor->canvas->cleanup();
        platform::ScriptedDialogs::reset();
        hooks.clear();
    }

    // The editor with the drill of a fixture current and on its canvas.
    void openEditor(const std::string& fixture = "full-a.drl") {
        editor = std::make_shared<StandInEditor>();
        const auto doc = platform::parseXml(drill_test::fixture(fixture));
        const auto drill = drill::DrillData::loadXml(doc, "Editor drill");
        editor->canvas->resize(789, 592);
        main->sceneLayer->addChild(editor->canvas);
        editor->canvas->setDrillDataX(*drill);
        popups::EditorAccess::registerEditor(editor);
    }
    bool maskUp() const { return !masks.empty() && masks.back() != "hidden"; }

    std::shared_ptr<ExportJPEGPopup> open(const std::optional<std::string>& path) {
        auto popup = ExportJPEGPopup::create(path);
        popups().showPopup(popup);
        return popup;
    }
    // Frames until the build has ended (or a bound passes).
    void build(const std::shared_ptr<ExportJPEGContainer>& container) {
        for (int i = 0; i < 20 && container->initStep() != ExportJPEGContainer::InitStep::ENDED; ++i) frames(1);
    }
    static const std::vector<platform::dialog::Request>& requests() { return platform::ScriptedDialogs::requests(); }
};

} // namespace export_test
