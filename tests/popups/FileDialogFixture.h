#pragma once

#include "PopupStage.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "drill/TestFiles.h"
#include "managers/ScreenFactory.h"
#include "notifications/Notifications.h"
#include "platform/Assets.h"
#include "popups/alerts/Alert.h"
#include "popups/alerts/OverwriteFileAlert.h"
#include "popups/fileDialog/FileDialogOperations.h"
#include "popups/fileDialog/FileDialogViewOptions.h"
#include "popups/fileDialog/OpenDialog.h"
#include "popups/fileDialog/SaveDialog.h"
#include "settings/ApplicationSettings.h"
#include "store/Store.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudStoreJournal.h"
#include "utils/Error.h"
#include "documentstore/StandardFileSystem.h"
#include "support/ScopedHook.h"

#include <any>
#include <chrono>
#include <thread>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dialogtest {

namespace fl = common::ui::components::fileList;
namespace fd = popups::fileDialog;

struct Toasts : notifications::NotificationSink, utils::ErrorToasts {
    void show(const std::string&, double, double, double) override {}
    void addAlert(const std::string& caption, const std::string& message) override {
        alerts.push_back(caption + ": " + message);
    }
    std::vector<std::string> alerts;
};

// A drills library in the temporary home with the real store and journal, the dialogs on the application's
// stack, and recording open, save and export callbacks.
struct DialogTest : popuptest::PopupStage {
    std::string base = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Drills";
    std::shared_ptr<Toasts> toasts = std::make_shared<Toasts>();
    std::shared_ptr<utils::StandardFileSystem> store;
    std::vector<std::string> opened, saved, exports;
    bool answer = true;
    // When set, answers the save callback instead of `answer`.
    std::function<bool(const std::string&)> onSave;
    int ready = 0;
    std::vector<testsupport::ScopedHook> hooks;
    std::optional<testsupport::ScopedHook> exportMakers;

    DialogTest() {
        hooks.push_back(testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot,
                                                              VELLORA_BUILD_DIR));
        std::filesystem::create_directories(base);
        utils::CloudStoreJournal::install();
        hooks.push_back(testsupport::ScopedHook::restoring([] { utils::StoreJournal::setProvider({}); }));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&notifications::Notifications::setSink, toasts));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&utils::Error::setToasts, toasts));
        store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, true);
        // The settings store outlives a test: start from no remembered folder and no view.
        store::Store::get_instance()->remove("last_file_path");
        store::Store::get_instance()->remove("filelist.defaultViewType");
        for (const char* id : {managers::ScreenFactory::EXPORT_PDF_POPUP, managers::ScreenFactory::EXPORT_JPEG_POPUP})
            managers::ScreenFactory::registerMaker(id, [this, id = std::string(id)](const std::any& args) {
                exports.push_back(id + " " + std::any_cast<std::string>(args));
                return std::shared_ptr<platform::DisplayObject>();
            });
        exportMakers.emplace(testsupport::ScopedHook::restoring([] {
            managers::ScreenFactory::unregisterMaker(managers::ScreenFactory::EXPORT_PDF_POPUP);
            managers::ScreenFactory::unregisterMaker(managers::ScreenFactory::EXPORT_JPEG_POPUP);
        }));
    }
    ~DialogTest() override {
        auto* manager = managers::PopupManager::get_instance();
        while (manager->currentPopup()) manager->closePopup();
        frames(6, 50);
        exportMakers.reset();
        store.reset();
        // The journals are process-wide and the dialogs may open both: the next test opens its own library's.
        for (const char* root : {"Drills", "Sessions"}) utils::CloudDatabase::getInstance(root)->close();
        hooks.clear();
    }

    void drill(const std::string& itemPath) const {
        const std::string full = base + "/" + itemPath;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        drill_test::writeText(full, drill_test::fixture("blank-a.drl"));
    }
    void folder(const std::string& itemPath) const { std::filesystem::create_directories(base + "/" + itemPath); }
    bool exists(const std::string& itemPath) const { return std::filesystem::exists(base + "/" + itemPath); }
    // Names in a folder on disk.
    std::vector<std::string> onDisk(const std::string& folderPath = "") const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(base + "/" + folderPath))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static void viewType(const std::string& type) { store::Store::get_instance()->put("filelist.defaultViewType", type); }
    static std::string lastFilePath() {
        const auto v = store::Store::get_instance()->get("last_file_path");
        return v.is_string() ? v.get<std::string>() : "<none>";
    }

    template <class D> std::shared_ptr<D> shown(std::shared_ptr<D> dialog) {
        popups().showPopup(dialog);
        for (int i = 0; i < 100 && !ready; ++i) frames(1);
        frames(3);
        return dialog;
    }
    std::shared_ptr<fd::OpenDialog> openDialog() {
        return shown(fd::OpenDialog::create(store, [this](const auto& s, const std::string& path) {
            opened.push_back(path + (s == store ? "" : " (another store)"));
            return answer;
        }, [this] { ++ready; }));
    }
    std::shared_ptr<fd::SaveDialog> saveDialog() {
        return shown(fd::SaveDialog::create(store, [this](const auto& s, const std::string& path) {
            saved.push_back(path + (s == store ? "" : " (another store)"));
            return onSave ? onSave(path) : answer;
        }, [this] { ++ready; }));
    }

    static std::shared_ptr<fl::FileListItemBase> view(const fd::FileDialog& d, const std::string& path) {
        for (const auto& v : *d.fileList()->items())
            if (v->itemData->filePath == path) return v;
        return nullptr;
    }
    static std::vector<std::string> paths(const fd::FileDialog& d) {
        std::vector<std::string> out;
        for (const auto& v : *d.fileList()->items()) out.push_back(v->itemData->filePath);
        return out;
    }
    platform::Point centre(const platform::DisplayObject& o) const {
        const auto b = o.getBounds(&stage);
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
    // Waits for the search worker until the list shows `path`.
    void searchFor(const fd::FileDialog& d, const std::string& text, const std::string& path) {
        clickOn(*d.viewOptions()->searchTextInput()->textField());
        input.typeText(text);
        for (int i = 0; i < 500 && !view(d, path); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    void clickOn(const platform::DisplayObject& o) {
        const auto p = centre(o);
        input.click(p.x, p.y);
        frames(2);
    }
    void clickItem(const fd::FileDialog& d, const std::string& path) {
        const auto v = view(d, path);
        ASSERT_TRUE(v) << path << " not shown";
        clickOn(*v);
    }
    void doubleClickOn(const platform::DisplayObject& o) {
        const auto p = centre(o);
        input.doubleClick(p.x, p.y);
        frames(3);
    }
    void doubleClickItem(const fd::FileDialog& d, const std::string& path) {
        const auto v = view(d, path);
        ASSERT_TRUE(v) << path << " not shown";
        doubleClickOn(*v);
    }
    // Nothing selected: the list shows its first item selected after a build.
    static void unselect(const fd::FileDialog& d) {
        auto& select = d.fileList()->select();
        if (select.selectedItemSprite) select.selectedItemSprite->unselect();
        select.selectedItemSprite = nullptr;
    }
    void press(const popups::Popup& d, const std::string& action) {
        const auto button = d.getFooterButtonFromAction(action);
        ASSERT_TRUE(button) << action;
        clickOn(*button);
    }
    // A fresh name: the field emptied first, as a coach would select what a chosen file put there.
    void typeName(const fd::SaveDialog& d, const std::string& text) {
        d.fileNameTextInput()->textField()->setText("");
        d.fileNameTextInput()->dispatchEvent(platform::Event(platform::Event::CHANGE));
        clickOn(*d.fileNameTextInput()->textField());
        input.typeText(text);
        frames(2);
    }
    // The captions of the top popup when it is not `below`, "" otherwise.
    std::string topNotice(const popups::Popup& below) {
        const auto& top = popups().currentPopup();
        if (!top || top.get() == &below) return "";
        return captionsIn(*top);
    }
    // The top popup's captions; it is closed afterwards when it is not `below`.
    std::string takeNotice(const popups::Popup& below) {
        const auto text = topNotice(below);
        if (!text.empty()) popups().closePopup(popups().currentPopup());
        frames(2);
        return text;
    }
};

} // namespace dialogtest
