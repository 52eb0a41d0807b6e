/*
 * Gives store tests a temporary library, a file store over an in-memory journal, and recorders
 * standing in for the alert and error report services. SetUp routes the global journal provider,
 * toasts and log service to objects the fixture owns, then creates the store. Tests arrange files
 * on disk through the path helpers, act on the store, and read the outcome back from disk, the
 * journal or the recorders. TearDown undoes this in reverse: the store goes before the hooks.
 */
#pragma once

#include "FakeJournal.h"
#include "drill/TestFiles.h"
#include "settings/ApplicationSettings.h"
#include "support/TempHome.h"
#include "utils/Error.h"
#include "documentstore/StandardFileSystem.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <vector>

namespace store_test {

struct AlertRecorder : utils::ErrorToasts {
    void addAlert(const std::string& caption, const std::string& message) override {
        // Alerts may come from a thread other than the test's, so adding and counting both take
        // this mutex.
        std::lock_guard lock(mutex);
        alerts.push_back(caption + ": " + message);
    }
    std::mutex mutex;
    std::vector<std::string> alerts;
};

struct ReportRecorder : utils::ErrorLogService {
    // Neither handler is called, so a submission gets no answer. A record without LogMessage is
    // stored as an empty string and still raises reportCount.
    void submitCrash(const platform::Json& record, Handler, Handler) override {
        std::lock_guard lock(mutex);
        reports.push_back(record.value("LogMessage", std::string()));
    }
    std::string getErrorMessages(const platform::Json&) override { return {}; }
    std::string getErrorMessages2(const platform::Json&) override { return {}; }
    std::string getErrorMessages3(const platform::Json&) override { return {}; }
    std::mutex mutex;
    std::vector<std::string> reports;
};

// A temporary library with a drills store over a journal kept in memory; alerts and error reports recorded.
class DocumentStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        library = settings::ApplicationSettings::get_LIBRARY_PATH();
        base = library + "/Drills";
        // The provider ignores both arguments and hands out the fixture's one journal for every
        // request, so tests can inspect what the store wrote. It captures this, so it must not
        // outlive the fixture.
        hooks.push_back(testsupport::ScopedHook::viaSetter(&utils::StoreJournal::setProvider,
                                                           [this](const std::string&, const std::string&) {
                                                               return journal;
                                                           }));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&utils::Error::setToasts, alerts));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&utils::Error::setLogService, reports));
        // Created after the hooks, so that whatever the store asks for while it is constructed
        // already comes from the fixture.
        store = std::make_unique<utils::StandardFileSystem>(base, "Drills", ".DRL");
    }
    void TearDown() override {
        // The store is destroyed while the hooks are still in place, so its last calls also reach
        // the fixture's journal and recorders.
        store.reset();
        hooks.clear();
    }

    // Writes a file (folders made) with an old time.
    std::string put(const std::string& itemPath, const std::string& text = "x") const {
        const std::string full = base + "/" + itemPath;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        drill_test::writeText(full, text);
        // Set after the write, since writing stamps the file with the current time. The result is
        // a file 48 hours old.
        std::filesystem::last_write_time(full, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
        return full;
    }
    void folder(const std::string& itemPath) const { std::filesystem::create_directories(base + "/" + itemPath); }
    bool exists(const std::string& itemPath) const { return std::filesystem::exists(base + "/" + itemPath); }
    std::string read(const std::string& itemPath) const { return drill_test::readText(base + "/" + itemPath); }
    std::string sfsLog() const { return drill_test::readText(library + "/sfs.log"); }
    std::size_t alertCount() {
        std::lock_guard lock(alerts->mutex);
        return alerts->alerts.size();
    }
    std::size_t reportCount() {
        std::lock_guard lock(reports->mutex);
        return reports->reports.size();
    }
    // Both store locks can be taken by another thread.
    bool locksFree() {
        // Set only once the other thread has taken and released the batch lock. The join orders
        // that write before the read below, so a plain bool is enough.
        bool free = false;
        std::thread([&] {
            store->batchLock();
            store->batchUnlock();
            free = true;
        }).join();
        return free && journal->batchFree();
    }
    utils::FileSystemItemDataPtr root() const {
        return utils::FileSystemItemData::create(utils::FileSystemItemDataType::ROOT, "", "", true);
    }

    // Declared first, so it is constructed before the journal's initializer asks for the library
    // path and destroyed after the other members.
    testsupport::TempHome home;
    std::string library;
    std::string base;
    std::shared_ptr<FakeJournal> journal = std::make_shared<FakeJournal>(
        settings::ApplicationSettings::get_LIBRARY_PATH() + "/Drills");
    std::shared_ptr<AlertRecorder> alerts = std::make_shared<AlertRecorder>();
    std::shared_ptr<ReportRecorder> reports = std::make_shared<ReportRecorder>();
    std::unique_ptr<utils::StandardFileSystem> store;
    std::vector<testsupport::ScopedHook> hooks;
};

} // namespace store_test
