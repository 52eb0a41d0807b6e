#pragma once

#include "UiStage.h"
#include "common/ui/components/fileList/FileListDataSource.h"
#include "drill/TestFiles.h"
#include "notifications/Notifications.h"
#include "platform/Assets.h"
#include "settings/ApplicationSettings.h"
#include "support/TempHome.h"
#include "utils/CloudDatabase.h"
#include "utils/CloudStoreJournal.h"
#include "utils/Error.h"
#include "utils/StandardFileSystem.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace filelisttest {

namespace fl = common::ui::components::fileList;
using Item = utils::FileSystemItemDataPtr;

struct AlertLog : notifications::NotificationSink, utils::ErrorToasts {
    void show(const std::string&, double, double, double) override {}
    void addAlert(const std::string& caption, const std::string& message) override {
        alerts.push_back(caption + ": " + message);
    }
    std::vector<std::string> alerts;
};

// A drills library in a temporary home, the real store over the real journal, on the headless stage.
struct FileListTest : uitest::UiStage {
    testsupport::TempHome home;
    std::string base = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Drills";
    std::shared_ptr<AlertLog> alerts = std::make_shared<AlertLog>();
    std::shared_ptr<utils::StandardFileSystem> store;
    std::string oldAssets = platform::Assets::root();

    FileListTest() {
        platform::Assets::setRoot(VELLORA_BUILD_DIR);
        std::filesystem::create_directories(base);
        utils::CloudStoreJournal::install();
        notifications::Notifications::setSink(alerts);
        utils::Error::setToasts(alerts);
        store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, true);
    }
    ~FileListTest() override {
        store.reset();
        utils::CloudDatabase::getInstance("Drills")->close();
        utils::StoreJournal::setProvider({});
        notifications::Notifications::setSink(nullptr);
        utils::Error::setToasts(nullptr);
        platform::Assets::setRoot(oldAssets);
    }

    // A drill (folders made) whose file is `ageHours` old.
    void drill(const std::string& itemPath, int ageHours = 48) const {
        const std::string full = base + "/" + itemPath;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        drill_test::writeText(full, drill_test::fixture("blank-a.drl"));
        std::filesystem::last_write_time(full, std::filesystem::file_time_type::clock::now() - std::chrono::hours(ageHours));
    }
    void folder(const std::string& itemPath) const { std::filesystem::create_directories(base + "/" + itemPath); }
    bool exists(const std::string& itemPath) const { return std::filesystem::exists(base + "/" + itemPath); }

    // The data source, initialised; `reached` gets what the init callback received.
    std::shared_ptr<fl::FileListDataSource> source(const std::string& navigateTo = "",
                                                   std::optional<std::string> label = std::nullopt) {
        auto s = fl::FileListDataSource::create(store, navigateTo, true, std::move(label));
        s->addEventListener(fl::FileListDataSourceEvent::UPDATE, [this] { ++updates; });
        s->init([this](const Item& item) {
            ++initCalls;
            reached = item;
        });
        return s;
    }
    // Paths of a folder's children in list order.
    static std::vector<std::string> paths(const Item& folder) {
        std::vector<std::string> out;
        if (const auto children = folder->get_children())
            for (const auto& c : *children) out.push_back(c->filePath);
        return out;
    }

    int updates = 0;
    int initCalls = 0;
    Item reached;
};

} // namespace filelisttest
