#include "store/Store.h"

#include "store/StoreEvent.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <set>
#include <fstream>
#include <sstream>
#include <vector>

using platform::Json;
using store::Store;
using store::StoreEvent;

namespace {

namespace fs = std::filesystem;

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override { listen(); }
    void listen() {
        for (const char* type : {StoreEvent::MUTATION, StoreEvent::REFRESH}) {
            store->addEventListener(type, [this](platform::Event& e) {
                const auto& event = static_cast<StoreEvent&>(e);
                events.push_back(event.type() + " " + platform::writeJson(event.mutation));
            });
        }
    }
    std::string file() const { return home.library() + "/store.json"; }
    std::string fileOrNone() const { return fs::exists(file()) ? readFile(file()) : "(none)"; }

    testsupport::TempHome home;
    std::shared_ptr<Store> store = std::make_shared<Store>();
    std::vector<std::string> events;
};

struct PutCase {
    const char* name;
    Json first;  // put first (unless discarded), then the file is deleted
    Json second;
    const char* event;
    const char* file; // after the second put
};

TEST_F(StoreTest, PutWritesOnlyChangesAndRaisesTheMatchingEvent) {
    const std::vector<PutCase> cases = {
        {"int over float", 3.0, 3, "refresh", "(none)"},
        {"float over int", 3, 3.0, "refresh", "(none)"},
        {"other number", 3, 3.5, "mutation", R"({"k":3.5})"},
        {"text", "a", "a", "refresh", "(none)"},
        {"number vs text", 3, "3", "mutation", R"({"k":"3"})"},
        {"record, members reordered", Json::parse(R"({"a":1,"b":[1,{"c":true}]})"),
         Json::parse(R"({"b":[1.0,{"c":true}],"a":1})"), "refresh", "(none)"},
        {"record changed", Json::parse(R"({"a":1})"), Json::parse(R"({"a":2})"), "mutation", R"({"k":{"a":2}})"},
        {"list order matters", Json::array({1, 2}), Json::array({2, 1}), "mutation", R"({"k":[2,1]})"},
        {"null over value", true, nullptr, "mutation", R"({"k":null})"},
        {"null over null", nullptr, nullptr, "refresh", "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        store = std::make_shared<Store>();
        store->put("k", c.first);
        fs::remove(file());
        events.clear();
        listen();
        store->put("k", c.second);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0], std::string(c.event) + " " + platform::writeJson(Json{{"key", "k"}, {"data", c.second}}));
        EXPECT_EQ(fileOrNone(), c.file);
    }
}

TEST_F(StoreTest, NullAndRemove) {
    store->put("gone", nullptr);
    EXPECT_EQ(events, std::vector<std::string>{R"(refresh {"key":"gone","data":null})"});
    EXPECT_FALSE(fs::exists(file()));

    store->put("a", 1);
    store->put("a", nullptr);
    EXPECT_FALSE(store->has("a"));
    EXPECT_EQ(readFile(file()), R"({"a":null})");

    events.clear();
    fs::remove(file());
    store->remove("never");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(readFile(file()), R"({"a":null})");
    store->remove("a");
    EXPECT_EQ(readFile(file()), "{}");
}

TEST_F(StoreTest, TypedGetters) {
    store->put("two", 2.0);
    store->put("half", 2.5);
    store->put("big", std::int64_t{4102444800}); // a time after 2038
    store->put("text", "true");
    store->put("five", 5);
    store->put("flag", true);
    store->put("rec", Json{{"x", 1}});

    EXPECT_EQ(store->getInt("two"), 2);
    EXPECT_EQ(store->getInt("absent"), 0);
    EXPECT_EQ(store->getInt("absent", 7), 7);
    EXPECT_THROW(store->getInt("half"), store::InvalidCastError);
    EXPECT_THROW(store->getInt("big"), store::InvalidCastError);
    EXPECT_THROW(store->getInt("text"), store::InvalidCastError);
    EXPECT_EQ(store->getInt64("big"), 4102444800);

    EXPECT_TRUE(store->getBool("flag"));
    EXPECT_FALSE(store->getBool("absent"));
    EXPECT_TRUE(store->getBool("absent", true));
    EXPECT_THROW(store->getBool("text"), store::InvalidCastError);

    EXPECT_EQ(store->getString("five"), "5");
    EXPECT_EQ(store->getString("text"), "true");
    EXPECT_EQ(store->getString("rec"), R"({"x":1})");
    EXPECT_EQ(store->getString("absent"), std::nullopt);
    EXPECT_EQ(store->getDynamic("rec"), store->get("rec"));
    EXPECT_TRUE(store->get("absent").is_null());
}

TEST_F(StoreTest, ValuesSurviveAReload) {
    const Json account = Json::parse(R"({"UserInfo":{"email":"a@b.c"},"tags":[1,"x",null]})");
    auto reloaded = std::make_shared<Store>();
    reloaded->put("stale", 1);
    store->put("profile.cache.userAccount", account);
    store->put("language", "EN");
    reloaded->loadFromFile();
    EXPECT_EQ(reloaded->get("profile.cache.userAccount"), account);
    EXPECT_EQ(reloaded->getString("language"), "EN");
    EXPECT_FALSE(reloaded->has("stale"));
}

TEST_F(StoreTest, AfterStopWritingNoChangeReachesTheFile) {
    store->put("language", "DE");
    fs::remove(file());
    store->stopWriting();
    store->put("isLoggedIn", false);
    store->remove("language");
    store->saveToFile();
    EXPECT_FALSE(fs::exists(file()));
    EXPECT_EQ(store->get("isLoggedIn"), false);  // the map still follows
    EXPECT_TRUE(store->get_writingStopped());
}

TEST_F(StoreTest, TheTemporaryOfAWriteCutShortGoesAtTheNextLoad) {
    store->put("language", "DE");
    const std::string folder = home.library();
    for (const char* name : {".store.json.aB3xY9.tmp", ".store.json.Q1w2E3.tmp", ".uid.aB3xY9.tmp", "store.json.tmp"})
        writeFile(folder + "/" + name, "{\"language\":");
    auto restarted = std::make_shared<Store>();
    restarted->loadFromFile();
    EXPECT_EQ(restarted->getString("language"), "DE");
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(folder)) left.insert(e.path().filename().string());
    EXPECT_FALSE(left.contains(".store.json.aB3xY9.tmp"));
    EXPECT_FALSE(left.contains(".store.json.Q1w2E3.tmp"));
    EXPECT_TRUE(left.contains(".uid.aB3xY9.tmp"));   // not the settings file's
    EXPECT_TRUE(left.contains("store.json.tmp"));    // not a temporary's name
}

TEST_F(StoreTest, NoFileKeepsTheMapAndCreatesNothing) {
    store->loadFromFile();
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(StoreTest, AnUnreadableFileIsKeptAsideAndTheStoreStartsEmpty) {
    fs::create_directories(home.library());
    for (const std::string bad : {"[1,2]", "5", "{\"a\":", ""}) {
        SCOPED_TRACE(bad);
        for (const auto& entry : fs::directory_iterator(home.library())) {
            if (entry.path().filename().string().starts_with("store.json")) fs::remove(entry.path());
        }
        store = std::make_shared<Store>();
        store->put("before", 1);
        writeFile(file(), bad);
        store->loadFromFile();
        EXPECT_FALSE(store->has("before"));
        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(home.library())) {
            if (entry.path().filename().string().starts_with("store.json.bad-")) aside.push_back(entry.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), bad);
        store->put("k", 1);
        EXPECT_EQ(readFile(file()), R"({"k":1})");
    }
}

TEST_F(StoreTest, AFailedWriteLeavesTheOldFileWholeAndRaisesNothing) {
    store->put("k", "old");
    events.clear();
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THROW(store->put("k", std::string(1000, 'x')), platform::Error);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(readFile(file()), R"({"k":"old"})");
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store->getString("k"), std::string(1000, 'x'));
}

} // namespace
