#pragma once

#include "UiStage.h"
#include "common/ui/components/fileList/FileList.h"
#include "common/ui/components/fileList/FileListDataSource.h"
#include "common/ui/components/fileList/FileListItemGrid.h"
#include "platform/BitmapData.h"
#include "platform/Shape.h"
#include "utils/Base64.h"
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
        oldGetter = fl::FileListItemGrid::drillThumbnailGetter;
        fl::FileListItemGrid::drillThumbnailGetter = [this](const std::string& path, auto callback) {
            ++thumbnailRequests;
            store->loadThumbnail(path, true, std::move(callback));
        };
        std::filesystem::create_directories(base);
        utils::CloudStoreJournal::install();
        notifications::Notifications::setSink(alerts);
        utils::Error::setToasts(alerts);
        store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, true);
    }
    ~FileListTest() override {
        fl::FileListItemGrid::drillThumbnailGetter = oldGetter;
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
    // A drill whose embedded thumbnail is a small pitch picture.
    void pictureDrill(const std::string& itemPath) const {
        platform::BitmapData picture(200, 150, false, 0xFF2E8B3A);
        auto lines = platform::Shape::create();
        lines->graphics().lineStyle(3, 0xFFFFFF);
        lines->graphics().drawRect(10, 10, 180, 130);
        lines->graphics().moveTo(100, 10);
        lines->graphics().lineTo(100, 140);
        lines->graphics().drawCircle(100, 75, 20);
        picture.draw(*lines);
        const auto png = picture.encode(picture.rect(), platform::PngOptions{});
        std::string text = drill_test::fixture("blank-a.drl");
        const auto at = text.find("<thumbnail/>");
        text.replace(at, 12, "<thumbnail><![CDATA[" + utils::Base64::encodeByteArray(png) + "]]></thumbnail>");
        const std::string full = base + "/" + itemPath;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        drill_test::writeText(full, text);
    }
    // The list drawn on white, kept in /tmp when VELLORA_KEEP_IMAGES is set.
    std::shared_ptr<platform::BitmapData> render(platform::DisplayObject& object, const std::string& name, int w,
                                                 int h) const {
        auto image = std::make_shared<platform::BitmapData>(w, h, false, 0xFFFFFFFF);
        image->draw(object);
        if (std::getenv("VELLORA_KEEP_IMAGES")) {
            const auto png = image->encode(image->rect(), platform::PngOptions{});
            drill_test::writeText("/tmp/" + name + ".png", std::string(png.begin(), png.end()));
        }
        return image;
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

    fl::FileListItemGrid::Getter oldGetter;
    int thumbnailRequests = 0;
    int updates = 0;
    int initCalls = 0;
    Item reached;
};

} // namespace filelisttest
