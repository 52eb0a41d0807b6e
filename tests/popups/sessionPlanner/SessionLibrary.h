#pragma once

#include "drill/DrillData.h"
#include "drill/TestFiles.h"
#include "drill/nodes/Today.h"
#include "editor/pitch/PitchArea.h"
#include "editor/pitch/StandardPitchObjects.h"
#include "platform/BitmapData.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/DrillVOModel.h"
#include "popups/sessionPlanner/SessionStores.h"
#include "settings/ApplicationSettings.h"
#include "support/ScopedHook.h"
#include "support/TempHome.h"
#include "utils/FakeJournal.h"
#include "utils/Error.h"
#include "utils/ErrorServices.h"
#include "documentstore/StandardFileSystem.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace session_test {

inline std::string sesFixture(const std::string& name) {
    return drill_test::readText(std::string(VELLORA_FIXTURES_DIR) + "/ses/" + name);
}

// The real store, except that loads of the chosen paths wait until answer() (or for ever).
struct DeferringStore : utils::StandardFileSystem {
    using StandardFileSystem::StandardFileSystem;
    void loadXML(const std::string& itemPath, bool silent, TextCallback callback) override {
        if (const auto reply = replies.find(itemPath); reply != replies.end()) {
            callback(reply->second);
            return;
        }
        if (deferred.contains(itemPath)) {
            held[itemPath] = std::move(callback);
            return;
        }
        StandardFileSystem::loadXML(itemPath, silent, std::move(callback));
    }
    void answer(const std::string& itemPath) {
        auto callback = std::move(held.at(itemPath));
        held.erase(itemPath);
        StandardFileSystem::loadXML(itemPath, false, std::move(callback));
    }
    std::set<std::string> deferred;
    // Texts handed out as they are, unchecked by the store.
    std::map<std::string, std::optional<std::string>> replies;
    std::map<std::string, TextCallback> held;
};

// The store's notices to the coach ("File Error" and the like).
struct Notices : utils::ErrorToasts {
    void addAlert(const std::string& caption, const std::string& message) override {
        std::lock_guard lock(mutex);
        shown.push_back(caption + ": " + message);
    }
    std::mutex mutex;
    std::vector<std::string> shown;
};

// Error reports kept here: a store's report of a corrupt file never reaches the web service.
struct QuietReports : utils::ErrorLogService {
    void submitCrash(const platform::Json&, Handler, Handler) override { ++submitted; }
    std::string getErrorMessages(const platform::Json&) override { return {}; }
    std::string getErrorMessages2(const platform::Json&) override { return {}; }
    std::string getErrorMessages3(const platform::Json&) override { return {}; }
    std::atomic<int> submitted = 0;
};

// A temporary library with the real drills and sessions stores (journals kept in memory), an empty picture cache,
// the Cache folder and the notes clock at 5 March 2024. Compose it into a fixture.
struct SessionLibrary {
    SessionLibrary() {
        storeHooks.push_back(testsupport::ScopedHook::viaSetter(&utils::Error::setLogService, reports));
        storeHooks.push_back(testsupport::ScopedHook::viaSetter(&utils::StoreJournal::setProvider,
                                                                [this](const std::string& root, const std::string&) {
                                                                    return root == "Sessions" ? sessionsJournal
                                                                                              : drillsJournal;
                                                                }));
        drills = std::make_shared<DeferringStore>(library + "/Drills", "Drills", ".DRL");
        sessions = std::make_shared<DeferringStore>(library + "/Sessions", "Sessions", ".SES");
        hooks.push_back(testsupport::ScopedHook::viaSetter(
            &popups::sessionPlanner::SessionStores::set,
            popups::sessionPlanner::SessionStores{[this] { return drills; }, [this] { return sessions; }}));
        std::filesystem::create_directories(cacheFolder());
        std::filesystem::create_directories(library + "/Drills");
        std::filesystem::create_directories(library + "/Sessions");
        hooks.push_back(testsupport::ScopedHook::viaSetter(&drill::DrillData::setCacheFolder, cacheFolder()));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&drill::nodes::setNotesClock, [] {
            std::tm day{};
            day.tm_year = 124;
            day.tm_mon = 2;
            day.tm_mday = 5;
            day.tm_hour = 12;
            return std::mktime(&day);
        }));
        cache = popups::sessionPlanner::DrillPitchImageCache::create();
        objects.emplace(testsupport::ScopedHook::viaSetter(&editor::pitch::PitchArea::setObjectFactory,
                                                           std::make_shared<editor::pitch::StandardPitchObjects>()));
    }
    ~SessionLibrary() {
        objects.reset();
        cache.reset();
        popups::sessionPlanner::DrillPitchImageCache::create();
        hooks.clear();
        drills.reset();
        sessions.reset();
        storeHooks.clear();
    }
    SessionLibrary(const SessionLibrary&) = delete;
    SessionLibrary& operator=(const SessionLibrary&) = delete;

    std::string cacheFolder() const { return library + "/Cache"; }
    // Writes a file under the library (folders made), `age` old.
    std::string put(const std::string& relative, const std::string& text,
                    std::chrono::hours age = std::chrono::hours(48)) const {
        const std::string full = library + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        drill_test::writeText(full, text);
        std::filesystem::last_write_time(full, std::filesystem::file_time_type::clock::now() - age);
        return full;
    }
    std::string putDrill(const std::string& path, std::chrono::hours age = std::chrono::hours(48)) const {
        return put("Drills/" + path, drill_test::fixture("full-b.drl"), age);
    }
    // A drill whose preview is already in Cache, newer than the drill: loading it reads the preview, draws nothing.
    std::string putDrillWithPreview(const std::string& path) const {
        const std::string drill = putDrill(path);
        const platform::BitmapData picture(8, 6, false, 0xFF2E7D32);
        const auto png = picture.encode(picture.rect(), platform::PngOptions{.fastCompression = true});
        const std::string preview = popups::sessionPlanner::DrillVOModel::getFullPath(path);
        put(preview.substr(library.size() + 1), std::string(png.begin(), png.end()), std::chrono::hours(1));
        return drill;
    }
    std::string putSession(const std::string& path, const std::string& text) const {
        return put("Sessions/" + path, text);
    }

    testsupport::TempHome home;
    std::string library = settings::ApplicationSettings::get_LIBRARY_PATH();
    std::shared_ptr<store_test::FakeJournal> drillsJournal =
        std::make_shared<store_test::FakeJournal>(library + "/Drills");
    std::shared_ptr<store_test::FakeJournal> sessionsJournal =
        std::make_shared<store_test::FakeJournal>(library + "/Sessions");
    std::shared_ptr<QuietReports> reports = std::make_shared<QuietReports>();
    std::shared_ptr<DeferringStore> drills;
    std::shared_ptr<DeferringStore> sessions;
    std::shared_ptr<popups::sessionPlanner::DrillPitchImageCache> cache;
    // The error reports and journals go last, after the stores; the stores, notes clock, cache folder and then
    // the pitch objects before them.
    std::vector<testsupport::ScopedHook> storeHooks, hooks;
    std::optional<testsupport::ScopedHook> objects;
};

} // namespace session_test
