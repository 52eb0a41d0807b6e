/*
 * Gives the file list tests a drills library in a temporary home, served by the real store and
 * journal on a headless stage. FileListTest swaps process-wide hooks for its own while it lives,
 * writes drills to disk and counts what a data source announces. ListTest builds on it with
 * complete lists and their check, operations and search parts, and keeps the selected and opened
 * paths for comparison. Both tear down in a set order: lists first, then the store, its journal
 * and the hooks.
 */
#pragma once

#include "UiStage.h"
#include "common/ui/components/fileList/FileList.h"
#include "common/ui/components/fileList/FileListDataSource.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "common/ui/components/fileList/FileListItemGrid.h"
#include "platform/BitmapData.h"
#include "platform/Shape.h"
#include "utils/Base64.h"
#include "drill/TestFiles.h"
#include "notifications/Notifications.h"
#include "platform/Assets.h"
#include "settings/ApplicationSettings.h"
#include "support/TempHome.h"
#include "journal/CloudDatabase.h"
#include "journal/CloudStoreJournal.h"
#include "utils/Error.h"
#include "documentstore/StandardFileSystem.h"
#include "support/ScopedHook.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace filelisttest {

namespace fl = common::ui::components::fileList;
using Item = utils::FileSystemItemDataPtr;

// One object serves as both the notification sink and the error toasts, so alerts from either
// route end up in the same vector as "caption: message". Messages that come through show are
// dropped.
struct AlertLog : notifications::NotificationSink, utils::ErrorToasts {
    void show(const std::string&, double, double, double) override {}
    void addAlert(const std::string& caption, const std::string& message) override {
        alerts.push_back(caption + ": " + message);
    }
    std::vector<std::string> alerts;
};

// A drills library in a temporary home, the real store over the real journal, on the headless stage.
struct FileListTest : uitest::UiStage {
    // Has to stay ahead of `base`: members are initialised in the order they are declared, and
    // `base` reads the library path, which must already lie in the temporary home.
    testsupport::TempHome home;
    std::string base = settings::ApplicationSettings::get_LIBRARY_PATH() + "/Drills";
    std::shared_ptr<AlertLog> alerts = std::make_shared<AlertLog>();
    std::shared_ptr<utils::StandardFileSystem> store;
    std::vector<testsupport::ScopedHook> hooks;

    FileListTest() {
        hooks.push_back(testsupport::ScopedHook::viaAccessors(&platform::Assets::root, &platform::Assets::setRoot,
                                                              VELLORA_BUILD_DIR));
        // Counts the requests and passes them on to the store. The lambda reads `store` when it is
        // called, so it can be set here although the store is made further down.
        hooks.emplace_back(fl::FileListItemGrid::drillThumbnailGetter, [this](const std::string& path, auto callback) {
            ++thumbnailRequests;
            store->loadThumbnail(path, true, std::move(callback));
        });
        std::filesystem::create_directories(base);
        // The journal provider goes in before the store is made, so that the store works with the
        // real journal from the start. The hook after it puts back an empty provider at the end.
        utils::CloudStoreJournal::install();
        hooks.push_back(testsupport::ScopedHook::restoring([] { utils::StoreJournal::setProvider({}); }));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&notifications::Notifications::setSink, alerts));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&utils::Error::setToasts, alerts));
        store = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, true);
    }
    ~FileListTest() override {
        // The fixture lets go of its store before closing the journal database that the store
        // uses. All this happens in the destructor's body, while `home` and the other members
        // still exist.
        store.reset();
        utils::CloudDatabase::getInstance("Drills")->close();
        hooks.clear();
    }

    // A drill (folders made) whose file is `ageHours` old.
    void drill(const std::string& itemPath, int ageHours = 48) const {
        const std::string full = base + "/" + itemPath;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        drill_test::writeText(full, drill_test::fixture("blank-a.drl"));
        // The age is set after the writing, which would otherwise renew the time. The default of
        // 48 makes a drill two days old.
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
        // The text must contain "<thumbnail/>", which is the 12 characters replaced next. Without
        // it, find returns npos and replace throws.
        const auto at = text.find("<thumbnail/>");
        text.replace(at, 12, "<thumbnail><![CDATA[" + utils::Base64::encodeByteArray(png) + "]]></thumbnail>");
        const std::string full = base + "/" + itemPath;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        // Unlike drill(), this leaves the file's time as it is, so a picture drill counts as just
        // written.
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
        // Callers dispose of the source themselves. The counters belong to the fixture, so a
        // second source in the same test adds to the same totals.
        auto s = fl::FileListDataSource::create(store, navigateTo, true, std::move(label));
        // Attached before init, or the update sent during the first listing would be missed.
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
        // A folder that was never listed has null children and gives an empty result, the same as
        // a folder listed and found empty. Tests that need to tell them apart look at
        // get_children().
        if (const auto children = folder->get_children())
            for (const auto& c : *children) out.push_back(c->filePath);
        return out;
    }

    int thumbnailRequests = 0;
    int updates = 0;
    int initCalls = 0;
    Item reached;
};

struct ListTest : FileListTest {
    // A small library: two folders (one nested, one with a new drill), drills with and without pictures, a long name.
    void library() {
        // The picture drills are new and the others two days old, so the library has both ages as
        // well as both kinds of thumbnail. Parent folders come with the drills; "Set pieces" holds
        // none and has to be made on its own.
        pictureDrill("Warm-ups/Rondo 4v2.drl");
        drill("Warm-ups/Passing square.drl");
        drill("Warm-ups/Pressing/Counter press.drl");
        folder("Set pieces");
        pictureDrill("Finishing.drl");
        drill("A drill with a very long name that does not fit into one row of the list at all.drl");
    }
    std::shared_ptr<fl::FileList> list(fl::FileListViewType type, double w = 390, double h = 290,
                                       const std::string& navigateTo = "") {
        // The source is made directly and not with source(), so `updates`, `initCalls` and
        // `reached` do not follow a list's source.
        auto s = fl::FileListDataSource::create(store, navigateTo);
        auto l = fl::FileList::create(w, h, s, type);
        // The three parts are made before init and kept in the fixture. A second call to list()
        // replaces them, so they belong to the list made last.
        check = l->createCheck();
        operations = l->createOperations();
        search = l->createSearch();
        show(l);
        l->addEventListener(fl::FileListEvent::ITEM_SELECT, [this](fl::FileListEvent& e) {
            // A selection event may come without a record, which is logged as "null". A double
            // click is taken to have one.
            selects.push_back(e.itemData ? e.itemData->filePath : "null");
        });
        l->addEventListener(fl::FileListEvent::ITEM_DOUBLE_CLICK, [this](fl::FileListEvent& e) {
            opened.push_back(e.itemData->filePath);
        });
        l->init([this] { ++ready; });
        // Kept so that the destructor can dispose of the list even when a failed assertion ends
        // the test early.
        made.push_back(l);
        return l;
    }
    // Ticks, unticks and "change" of the list, and the check part's mode switches, as "+ path", "- path", "change",
    // "activate", "deactivate".
    void logChecks(fl::FileList& l, std::vector<std::string>& log) const {
        // Makes a handler for one label. It holds `log` by reference, so the caller's vector has
        // to outlive the listeners. Ticking Finishing.drl, for example, adds "+ Finishing.drl".
        auto record = [&log](const char* what) {
            return [&log, what](platform::Event& e) {
                // Change and the mode switches may arrive as plain events. The cast then gives
                // null and only the label is logged.
                auto* f = dynamic_cast<fl::FileListEvent*>(&e);
                log.push_back(std::string(what) + (f && f->itemData ? " " + f->itemData->filePath : ""));
            };
        };
        l.addEventListener(fl::FileListEvent::CHECKED, record("+"));
        l.addEventListener(fl::FileListEvent::UNCHECKED, record("-"));
        l.addEventListener(platform::Event::CHANGE, record("change"));
        // `check` is the part of the newest list, so the list passed in should be that one for the
        // log to describe a single list.
        check->addEventListener(platform::Event::ACTIVATE, record("activate"));
        check->addEventListener(platform::Event::DEACTIVATE, record("deactivate"));
    }
    // A failed assertion leaves no list undisposed.
    ~ListTest() override {
        // Runs before the base destructor, so the lists are disposed of while the store and the
        // hooks are still in place.
        for (const auto& l : made) l->dispose();
    }
    std::vector<std::shared_ptr<fl::FileList>> made;
    static std::vector<std::string> shown(const fl::FileList& l) {
        std::vector<std::string> out;
        for (const auto& view : *l.items()) out.push_back(view->itemData->filePath);
        return out;
    }
    static std::shared_ptr<fl::FileListItemBase> view(const fl::FileList& l, const std::string& path) {
        // Searches only the views the list holds at the moment. A path without a view gives null,
        // even if its file exists.
        for (const auto& v : *l.items())
            if (v->itemData->filePath == path) return v;
        return nullptr;
    }
    // The stage point in the middle of an item view's name.
    platform::Point at(const fl::FileListItemBase& v, double dx = 0) const {
        // The bounds are taken in stage coordinates, where pointer input is given. `dx` moves the
        // point sideways from the middle: with x 10, width 100 and dx 20 it lies at 80.
        const auto b = v.getBounds(&stage);
        return {b.x + b.width / 2 + dx, b.y + b.height / 2};
    }

    std::shared_ptr<fl::FileListCheck> check;
    std::shared_ptr<fl::FileListOperations> operations;
    std::shared_ptr<fl::FileListSearch> search;
    // Goes up by one for each init callback, added up over all lists of the test.
    int ready = 0;
    std::vector<std::string> selects;
    std::vector<std::string> opened;
};


} // namespace filelisttest
