// Language-list loading against the fake web service over TLS.
#include "language/LanguageManager.h"

#include "events/LanguageEvent.h"
#include "language/FallbackLanguage2.h"
#include "platform/Json.h"
#include "store/Store.h"
#include "store/StoreEvent.h"
#include "support/ApiFixture.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

using language::LanguageManager;
using platform::Json;

namespace {

// The load compares these as cached date against listed date: a cached kApril record under a
// listed kMay one is outdated and is fetched, while kMay against kMay is current.
const std::string kMay = "2024-05-01T10:00:00";
const std::string kApril = "2024-04-01T10:00:00";

// A listed record (no texts) or a full one (with one text naming its origin).
Json lang(const std::string& code, Json id, std::optional<std::string> updated, std::optional<std::string> text = {}) {
    // Ids are Json numbers here, while the request path and the keys of Scenario::languages carry
    // the same Id as text: record 3 is asked for as "3".
    Json r = {{"Id", id}, {"Code", code}, {"Name", code + " name"}, {"IsDeleted", false}};
    // Without a date the field is left out rather than stored as null, which gives the undated
    // records that some rows need.
    if (updated) r["LastUpdatedOn"] = *updated;
    // The nested braces make an array holding one object. A cached record without this field has
    // no texts to show, so the load fetches it again even when its date is current.
    if (text) r["Translations"] = Json::array({{{"Key", "107"}, {"Value", *text}, {"Description", ""}}});
    return r;
}

// The body passes through writeJson before it is sent, so "busy" goes out as a quoted JSON string
// and a failing status still carries valid JSON.
struct Reply {
    int status;
    Json body;
};

// A row holds the starting cache and the server's replies, followed by what the load must leave
// behind. Rows that expect no fetch leave `languages` empty, so no reply is set up for a single
// language.
struct Scenario {
    const char* name;
    Json cache;                              // null: nothing stored
    Reply list;
    std::map<std::string, Reply> languages;  // by Id
    std::vector<std::string> fetched;        // the Ids asked for, sorted
    std::vector<std::string> offered;        // codes of `languages`, in order
    // Because empty stands for "no write at all", a row cannot express that an empty list was
    // written.
    std::vector<std::string> stored;         // codes of the written cache in order; empty: not written
    std::map<std::string, std::string> texts;  // code -> the text of key 107 on offer
};

class LanguageLoad : public testsupport::ApiFixture {
protected:
    // The temporary home is in place before the first store access, and the cached list is removed
    // last, so a test begins with neither a manager state nor stored languages.
    void SetUp() override {
        ApiFixture::SetUp();
        home_ = std::make_unique<testsupport::TempHome>();
        LanguageManager::resetForTests();
        store::Store::get_instance()->remove(LanguageManager::LANGUAGES_KEY);
    }
    // Undoes SetUp in reverse order: the store entry has to go while the temporary home still
    // exists.
    void TearDown() override {
        store::Store::get_instance()->remove(LanguageManager::LANGUAGES_KEY);
        LanguageManager::resetForTests();
        home_.reset();
        ApiFixture::TearDown();
    }

    void run(const Scenario& s) {
        SCOPED_TRACE(s.name);
        // All rows run inside one test, so SetUp does not run between them. Without these resets,
        // the faults and recorded requests of one row would leak into the next, and so would its
        // loaded languages.
        fake().reset();
        LanguageManager::resetForTests();
        auto store = store::Store::get_instance();
        if (s.cache.is_null()) store->remove(LanguageManager::LANGUAGES_KEY);
        else store->put(LanguageManager::LANGUAGES_KEY, s.cache);
        // The path is a regular expression, hence the escaped question mark. The closing $ ties
        // this reply to the exact list request, so fetches of single languages never match it.
        fake().addFault({{"action", "reply"}, {"path", "^/api/languages\\?includeTranslations=false$"},
                         {"status", s.list.status}, {"body", platform::writeJson(s.list.body)},
                         {"contentType", "application/json"}});
        int delay = 0;
        // The map is walked in key order and `delay` grows with each entry, so with Ids "1" and
        // "3" the replies come after 20 and 40 milliseconds.
        for (const auto& [id, reply] : s.languages) {
            // Staggered, so that replies arrive while others are still in flight.
            fake().addFault({{"action", "reply"}, {"path", "^/api/languages/" + id + "$"}, {"status", reply.status},
                             {"body", platform::writeJson(reply.body)}, {"contentType", "application/json"},
                             {"ms", delay += 20}});
        }
        // Listening starts after the cache has been seeded above; otherwise the test's own put
        // would be counted as a write by the load.
        std::vector<Json> writes;
        const auto storeListener = store->addEventListener(store::StoreEvent::MUTATION, [&](store::StoreEvent& e) {
            if (e.mutation["key"] == LanguageManager::LANGUAGES_KEY) writes.push_back(e.mutation["data"]);
        });
        // Taken after the reset, so that the listener is attached to the same instance that
        // performs the load.
        auto manager = LanguageManager::getInstance();
        int loaded = 0;
        manager->addEventListener(events::LanguageEvent::LANGUAGES_LOADED, [&](platform::Event&) { ++loaded; });

        manager->loadLanguageList();
        ASSERT_TRUE(pumpUntil([&] { return loaded > 0; }));
        // The wait above ends at the first event. Pumping on gives a second event or a late cache
        // write the chance to show up in the checks below.
        pump(20);
        // The listener refers to the local `writes`, so it must be gone before this function
        // returns.
        store->removeEventListener(store::StoreEvent::MUTATION, storeListener);
        EXPECT_EQ(loaded, 1);

        std::vector<std::string> fetched;
        for (const Json& request : fake().requests()) {
            const std::string target = request["target"];
            // The prefix is 15 characters long, so "/api/languages/3" yields "3". The list request
            // has a question mark where the last slash would be and is therefore not counted.
            if (target.starts_with("/api/languages/")) fetched.push_back(target.substr(15));
            for (const Json& header : request["headers"]) EXPECT_NE(header[0], "Authorization") << target;
        }
        // Sorting makes the check independent of the order in which the requests were sent. Ids
        // are compared as text.
        std::sort(fetched.begin(), fetched.end());
        EXPECT_EQ(fetched, s.fetched);

        std::vector<std::string> offered;
        for (const Json& r : manager->get_languages().value()) offered.push_back(r["Code"]);
        EXPECT_EQ(offered, s.offered);
        // The list and the map by code must agree: a language offered in one has to be found
        // through the other.
        for (const auto& code : offered) EXPECT_TRUE(manager->get_languagesByCode().contains(code)) << code;

        if (s.stored.empty()) {
            EXPECT_TRUE(writes.empty());
        } else {
            // However many languages were fetched, the cache is written once. The check has to
            // stop the row on failure, because writes[0] is read next.
            ASSERT_EQ(writes.size(), 1u);
            std::vector<std::string> stored;
            for (const Json& r : writes[0]) {
                stored.push_back(r["Code"]);
                EXPECT_FALSE(r.contains("Unauthoirsed"));
            }
            EXPECT_EQ(stored, s.stored);
        }
        // "none" is the default that comes back when no text is found, and no row expects it, so a
        // missing language or key cannot pass unnoticed.
        for (const auto& [code, text] : s.texts) {
            EXPECT_EQ(manager->getTranslation("none", code, 107), text) << code;
        }
    }

    std::unique_ptr<testsupport::TempHome> home_;
};

TEST_F(LanguageLoad, Scenarios) {
    const Json listed = Json::array({lang("EN", 1, kMay), lang("FR", 2, kMay), lang("DE", 3, kMay)});
    // Three ways of being current against `listed`: DE has no cached date, EN has an equal one and
    // FR a later one. The stored order DE, EN, FR also differs from the listed order, which shows
    // that the offer follows the list.
    const Json currentCache = Json::array({lang("DE", 3, std::nullopt, "cached DE"), lang("EN", 1, kMay, "cached EN"),
                                           lang("FR", 2, "2024-06-01T00:00:00", "cached FR")});
    const Json listedNoDate = Json::array({lang("EN", 1, std::nullopt), lang("DE", 3, kMay)});
    const Json enDe = Json::array({lang("EN", 1, kMay), lang("DE", 3, kMay)});
    // The built-in English record with a date far later than the listed kMay. The last row still
    // expects Id 1 to be fetched, so a later date alone must not keep this record in place.
    auto standIn = language::FallbackLanguage2::getEN().front();
    standIn["LastUpdatedOn"] = "2099-01-01 00:00:00";

    // The order of `offered` tells where the records came from. With DE outdated, the result is
    // sorted by Id: EN 1, FR 2, DE 3. When FR fails with status 500, its cached copy is added
    // behind the others, giving EN, DE, FR, and nothing is written. When the list itself fails,
    // the stored order stays as it was.
    const std::vector<Scenario> scenarios = {
        {"all current: equal, later, cached and listed without a date",
         currentCache, {200, Json::array({lang("EN", 1, kMay), lang("FR", 2, kMay), lang("DE", 3, kMay)})}, {},
         {}, {"EN", "FR", "DE"}, {}, {{"DE", "cached DE"}}},
        {"a listed record without a date keeps an old cached copy",
         Json::array({lang("EN", 1, kApril, "cached EN"), lang("DE", 3, kMay, "cached DE")}), {200, listedNoDate},
         {}, {}, {"EN", "DE"}, {}, {{"EN", "cached EN"}}},
        {"one outdated: fetched, then all cached sorted by Id",
         Json::array({lang("DE", 3, kApril, "old DE"), lang("EN", 1, kMay, "cached EN"),
                      lang("FR", 2, kMay, "cached FR")}),
         {200, listed}, {{"3", {200, lang("DE", 3, kMay, "new DE")}}}, {"3"}, {"EN", "FR", "DE"},
         {"EN", "FR", "DE"}, {{"DE", "new DE"}}},
        {"a cached copy without texts is fetched; a failed fetch falls back to it",
         Json::array({lang("EN", 1, kMay, "cached EN"), lang("FR", 2, kMay), lang("DE", 3, kMay, "cached DE")}),
         {200, listed}, {{"2", {500, {{"Message", "down"}}}}}, {"2"}, {"EN", "DE", "FR"}, {}, {}},
        {"list failure with a cache: stored languages in stored order",
         Json::array({lang("FR", 2, kMay, "cached FR"), lang("EN", 1, kMay, "cached EN"), lang("IT", 9, kMay, "x")}),
         {500, {{"Message", "down"}}}, {}, {}, {"FR", "EN", "IT"}, {}, {{"FR", "cached FR"}}},
        {"list failure without a cache: built-in English", nullptr, {503, "busy"}, {}, {}, {"EN"}, {},
         {{"EN", "Select Language"}}},
        {"a list reply that is not a list counts as failed", nullptr, {200, {{"Languages", listed}}}, {}, {},
         {"EN"}, {}, {}},
        {"English fails without a cache: built-in English stands in",
         nullptr, {200, enDe},
         {{"1", {500, {{"Message", "down"}}}}, {"3", {200, lang("DE", 3, kMay, "new DE")}}}, {"1", "3"},
         {"EN", "DE"}, {"EN", "DE"}, {{"DE", "new DE"}}},
        {"another language fails without a cache: left out, the load still ends",
         Json::array({lang("EN", 1, kMay, "cached EN")}), {200, enDe}, {{"3", {404, {{"Message", "gone"}}}}},
         {"3"}, {"EN"}, {}, {{"EN", "cached EN"}}},
        {"nothing ready at the end: what the fallback offers", nullptr, {200, Json::array({lang("DE", 3, kMay)})},
         {{"3", {200, lang("DE", 3, kMay)}}}, {"3"}, {"EN"}, {}, {}},
        {"an empty list: the cached languages", Json::array({lang("EN", 1, kMay, "cached EN")}),
         {200, Json::array()}, {}, {}, {"EN"}, {}, {{"EN", "cached EN"}}},
        {"the stand-in is replaced at the next successful load", Json::array({standIn}),
         {200, Json::array({lang("EN", 1, kMay)})}, {{"1", {200, lang("EN", 1, kMay, "real EN")}}}, {"1"}, {"EN"},
         {"EN"}, {{"EN", "real EN"}}},
    };
    for (const auto& s : scenarios) run(s);
}

// Two records share the code EN, so the map keeps one entry, and the record with Id 4 wins because
// it comes later. After the removal the map is empty, which shows that the call reads the store
// afresh instead of remembering its last result.
TEST_F(LanguageLoad, CachedListReadsLaterRecordsOverEarlierOnes) {
    store::Store::get_instance()->put(LanguageManager::LANGUAGES_KEY,
                                      Json::array({lang("EN", 1, kMay, "first"), lang("EN", 4, kMay, "second")}));
    const auto byCode = LanguageManager::getCachedLanguagesMap();
    ASSERT_EQ(byCode.size(), 1u);
    EXPECT_EQ(byCode.at("EN")["Id"], 4);
    store::Store::get_instance()->remove(LanguageManager::LANGUAGES_KEY);
    EXPECT_TRUE(LanguageManager::getCachedLanguagesMap().empty());
}

} // namespace
