/*
 * Checks translation lookup, switching between languages and the callbacks that follow a switch,
 * all without a web service. Records go into the store, loadFallback puts them on offer and
 * loadMessages makes one of them current; from then on the static lookup t reads its texts. A
 * switch sets the font language first, then runs the loaded callbacks, the live-update callbacks
 * and the CHANGE listeners in that order. The manager's state, the stored list and
 * Typography::LANG outlive a single test, so the fixture resets them before and after each one.
 */
#include "language/LanguageManager.h"

#include "constants/Typography.h"
#include "events/LanguageEvent.h"
#include "platform/TextEvent.h"
#include "platform/Trace.h"
#include "store/Store.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <memory>

using language::LanguageManager;
using platform::Json;

namespace {

// Passing nullptr as translations leaves the field out, which makes a record that is on offer but
// has no texts. Ids are text here.
Json record(const std::string& code, Json translations, const std::string& id = "1") {
    Json r = {{"Id", id}, {"Code", code}, {"Name", code + " name"}};
    if (!translations.is_null()) r["Translations"] = std::move(translations);
    return r;
}

// An array keeps repeated keys and their order, which the duplicate "107" in GetTranslationCases
// relies on.
Json entries(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Json list = Json::array();
    for (const auto& [key, value] : pairs) list.push_back({{"Key", key}, {"Value", value}});
    return list;
}

class LanguageManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageManager::resetForTests();
        // A marker that is not a language code in these tests, so a check can tell "never set"
        // from "set by a switch".
        constants::Typography::LANG = "_";
        store::Store::get_instance()->remove(LanguageManager::LANGUAGES_KEY);
        // The sink writes into `traces` through this fixture, so the hook must not outlive it.
        hooks.push_back(testsupport::scopedTraceSink([this](const std::string& line) { traces.push_back(line); }));
    }
    void TearDown() override {
        // The hooks go first, so the cleanup below no longer traces into this fixture.
        hooks.clear();
        store::Store::get_instance()->remove(LanguageManager::LANGUAGES_KEY);
        LanguageManager::resetForTests();
        constants::Typography::LANG = "_";
    }

    // Offers the given records through the cache, as an offline start does.
    std::shared_ptr<LanguageManager> offer(const Json& records) {
        // The records must be stored before loadFallback runs, because that call takes its
        // languages from the store. Afterwards they are on offer, but none is current until
        // loadMessages is called.
        store::Store::get_instance()->put(LanguageManager::LANGUAGES_KEY, records);
        auto manager = LanguageManager::getInstance();
        manager->loadFallback();
        return manager;
    }

    // Loading may trace lines of its own, so the checks look at lines with this wording and ignore
    // the rest.
    std::vector<std::string> missingLines() const {
        std::vector<std::string> out;
        for (const auto& line : traces) {
            if (line.find("Missing translation") != std::string::npos) out.push_back(line);
        }
        return out;
    }

    testsupport::TempHome home;
    std::vector<std::string> traces;
    std::vector<testsupport::ScopedHook> hooks;
};

TEST_F(LanguageManagerTest, TranslationCallCases) {
    // The helper can only build text keys with text values, so the numeric key 73 and the entry
    // without a value are added by hand. An empty text, as for key 7, is a valid translation and
    // not a missing one.
    Json german = entries({{"107", "Hallo"}, {"218", "Datum:"}, {"7", ""}});
    german.push_back({{"Key", 73}, {"Value", "Abbrechen"}});
    german.push_back({{"Key", "300"}});  // no value: counts as missing
    // The expected trace line starts with "Alert.cpp:12", so the directories are dropped from the
    // file name and the class and method do not appear.
    const utils::PositionRecord pos{"src/popups/Alert.cpp", 12, "popups.Alert", "new"};
    struct Case {
        const char* name;
        bool current;
        // `key` is the textual key and `number` the key object. When both are given the object
        // decides: "107" together with 218 gives "Datum:", not "Hallo".
        std::optional<std::string_view> key;
        std::optional<std::int64_t> number;
        bool withPos;
        std::string expected;
        std::string missing;  // the trace line, "" for none
    };
    const std::vector<Case> cases = {
        {"no language yet", false, "107", std::nullopt, true, "Hello", ""},
        {"no key", true, std::nullopt, std::nullopt, true, "Hello", ""},
        {"key text", true, "107", std::nullopt, true, "Hallo", ""},
        {"numeric key in the record", true, "73", std::nullopt, false, "Abbrechen", ""},
        {"key object alone", true, std::nullopt, 218, false, "Datum:", ""},
        {"key object wins", true, "107", 218, false, "Datum:", ""},
        {"empty value", true, "7", std::nullopt, false, "", ""},
        {"missing with position", true, "999", std::nullopt, true, "Hello",
         "Alert.cpp:12: Missing translation: 999 : Hello"},
        {"missing without position", true, "999", std::nullopt, false, "Hello",
         "[no pos info]: Missing translation: 999 : Hello"},
        {"entry without value", true, "300", std::nullopt, false, "Hello",
         "[no pos info]: Missing translation: 300 : Hello"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts without a language. Those with `current` false keep it that way and
        // must get the English text back with no trace line, even though a key is given.
        LanguageManager::resetForTests();
        if (c.current) offer(Json::array({record("DE", german)}))->loadMessages("DE");
        // Cleared after the load, so that what remains comes from the one lookup under test.
        traces.clear();
        const auto where = c.withPos ? std::optional(pos) : std::nullopt;
        EXPECT_EQ(LanguageManager::t("Hello", c.key, c.number, where), c.expected);
        const auto lines = missingLines();
        if (c.missing.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            // Comparing the whole vector also catches a line that is reported twice.
            EXPECT_EQ(lines, std::vector<std::string>{c.missing});
        }
    }
}

// The prefix needs both a key and a current language. The first call has no language yet and the
// last has no key, so both return plain "Hello". A missing key is still prefixed: "5" gives "5
// Hello".
TEST_F(LanguageManagerTest, ShowKeysPrefixesKeyedResultsOnceALanguageIsCurrent) {
    LanguageManager::set_showKeys(true);
    EXPECT_EQ(LanguageManager::t("Hello", "107"), "Hello");
    offer(Json::array({record("DE", entries({{"107", "Hallo"}}))}))->loadMessages("DE");
    EXPECT_EQ(LanguageManager::t("Hello", "107"), "107 Hallo");
    EXPECT_EQ(LanguageManager::t("Hello", "5"), "5 Hello");
    EXPECT_EQ(LanguageManager::t("Hello", std::nullopt, 107), "107 Hallo");
    EXPECT_EQ(LanguageManager::t("Hello"), "Hello");
}

TEST_F(LanguageManagerTest, LiveUpdateRegistrations) {
    std::vector<std::string> calls;
    // The default id is built from the place of the call, so the registration must stay on the
    // line directly below this one.
    const auto line = __LINE__ + 1;
    const std::string defaultId = LanguageManager::ll([&] { calls.push_back("a"); });
    EXPECT_EQ(defaultId, std::string(__FILE__) + ":" + std::to_string(line));
    EXPECT_EQ(calls, std::vector<std::string>{"a"});  // called at once

    LanguageManager::ll([&] { calls.push_back("first"); }, false, "screen");
    // The same id replaces the earlier registration instead of adding to it, so "first" is never
    // called.
    LanguageManager::ll([&] { calls.push_back("second"); }, false, "screen");
    EXPECT_EQ(calls.size(), 1u);  // call-now false

    calls.clear();
    LanguageManager::getInstance()->runLoadedCallbacks();
    // Sorted because the order among live-update callbacks is not part of what is checked.
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "second"}));

    LanguageManager::remove_ll(defaultId);
    // Removing an id that was never registered has no effect, so callers need not check first.
    LanguageManager::remove_ll("never held");
    calls.clear();
    LanguageManager::getInstance()->runLoadedCallbacks();
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

// Fixes the order of one run: loaded callbacks as they were registered, then live updates, then
// the CHANGE event carrying the current code.
TEST_F(LanguageManagerTest, RunLoadedCallbacksOrderAndCopyRules) {
    auto manager = offer(Json::array({record("DE", entries({}))}));
    std::vector<std::string> calls;
    manager->addEventListener(LanguageManager::CHANGE, [&](platform::TextEvent& e) {
        calls.push_back("change " + e.text);
    });
    LanguageManager::LoadedHandle second = 0;
    manager->onLoaded([&] { calls.push_back("loaded 1"); });
    second = manager->onLoaded([&] { calls.push_back("loaded 2"); });
    manager->onLoaded([&] { calls.push_back("loaded 3"); });
    // This callback removes its own registration while it is running, so the run has to work on a
    // copy; otherwise the function would be destroyed in the middle of its own call. "late" is
    // added during the first run and is first called in the second.
    LanguageManager::ll([&] {
        calls.push_back("live");
        // Changes made while the live-update callbacks run take effect from the next run.
        LanguageManager::remove_ll("live");
        LanguageManager::ll([&] { calls.push_back("late"); }, false, "late");
    }, false, "live");
    // The handle identifies one registration, so 1 and 3 keep their places around the gap.
    manager->onLoadedRemove(second);

    manager->loadMessages("DE");
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded 1", "loaded 3", "live", "change DE"}));
    calls.clear();
    // Called directly, the run announces "change DE" again although the language has not changed.
    manager->runLoadedCallbacks();
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded 1", "loaded 3", "late", "change DE"}));
}

// What a screen does: a per-object id, re-translated on every switch, removed in dispose.
class Screen {
public:
    explicit Screen(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {
        // The callback holds a bare pointer to this object, so dispose must be called before the
        // object is destroyed. The id comes from instanceId because the default id is the call
        // site: every Screen would share it, and each new one would replace the one before.
        id_ = LanguageManager::ll([this] { log_.push_back(name_ + ": " + LanguageManager::t("Hello", "107")); },
                                  false, LanguageManager::instanceId());
    }
    void dispose() { LanguageManager::remove_ll(id_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
    std::string id_;
};

TEST_F(LanguageManagerTest, ObjectsFromOneCallSiteAllFollowASwitch) {
    auto manager = offer(Json::array({record("DE", entries({{"107", "Hallo"}})),
                                      record("FR", entries({{"107", "Bonjour"}}), "2")}));
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Screen>> screens;
    // The screens are held by pointer so that their addresses stay fixed when the vector grows;
    // the registered callbacks depend on that address.
    for (const char* name : {"one", "two", "three"}) screens.push_back(std::make_unique<Screen>(log, name));
    // Dispose comes before the object is freed. In the other order, the next switch would call
    // into freed memory.
    screens[2]->dispose();
    screens[2].reset();  // a disposed screen is never called again

    manager->loadMessages("DE");
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"one: Hallo", "two: Hallo"}));
    log.clear();
    manager->loadMessages("FR");
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"one: Bonjour", "two: Bonjour"}));
    // The registrations do not end with the objects, so the two remaining screens are removed
    // before the vector frees them.
    for (std::size_t i = 0; i < 2; ++i) screens[i]->dispose();
}

TEST_F(LanguageManagerTest, LoadMessagesSwitches) {
    auto manager = offer(Json::array({record("DE", entries({{"107", "Hallo"}})),
                                      record("FR", entries({{"107", "Bonjour"}}), "2")}));
    int changes = 0, liveCalls = 0;
    manager->addEventListener(LanguageManager::CHANGE, [&](platform::Event&) { ++changes; });
    LanguageManager::ll([&] { ++liveCalls; }, false, "screen");

    // The event fires just once in this test, for the switch to DE. The later switch to FR runs
    // silently, so this listener never sees another code.
    manager->addEventListener(LanguageManager::CHANGE, [&](platform::Event&) {
        EXPECT_EQ(constants::Typography::LANG, "DE");  // set before the callbacks run
    });
    manager->loadMessages("DE");
    EXPECT_EQ(manager->get_currentLanguageCode(), "DE");
    EXPECT_EQ(LanguageManager::t("Hello", "107"), "Hallo");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(liveCalls, 1);

    manager->loadMessages("DE");  // already current: nothing runs
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(liveCalls, 1);

    manager->loadMessages("FR", false);  // texts change, nothing on screen is told
    EXPECT_EQ(manager->get_currentLanguageCode(), "FR");
    EXPECT_EQ(LanguageManager::t("Hello", "107"), "Bonjour");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(liveCalls, 1);
}

// An unknown code changes nothing by itself: loadMessages shows the alert, and the fallback
// happens only when its button is pressed.
TEST_F(LanguageManagerTest, CodeNotOnOfferShowsTheAlertWhoseButtonFallsBack) {
    struct Case {
        const char* name;
        Json offered;
        std::optional<std::string> codeAfterButton;
        int changesAfterButton;
    };
    // The fallback takes the first offered record that has texts, so PT is passed over and EN
    // becomes current. If no record has texts, pressing the button leaves the language unset and
    // sends no event.
    const std::vector<Case> cases = {
        {"first record with texts", Json::array({record("PT", nullptr), record("EN", entries({{"107", "Hi"}}))}),
         "EN", 1},
        {"none has texts", Json::array({record("PT", nullptr)}), std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LanguageManager::resetForTests();
        // Reset for each case, because the first one leaves "JA" behind.
        constants::Typography::LANG = "_";
        auto manager = offer(c.offered);
        std::vector<std::string> shown;
        std::function<void()> button;
        // The presenter keeps the button's action instead of calling it, so the state can be
        // checked while the alert is still open.
        manager->setAlertPresenter([&](const std::string& title, const std::string& message,
                                       std::function<void()> onButton) {
            shown = {title, message};
            button = std::move(onButton);
        });
        int changes = 0;
        std::string changeText;
        manager->addEventListener(LanguageManager::CHANGE, [&](platform::TextEvent& e) {
            ++changes;
            changeText = e.text;
        });
        manager->loadMessages("JA");
        EXPECT_EQ(shown, (std::vector<std::string>{
                             "No Internet Connection Established",
                             "You may select your preferred language from settings once you're connected to the "
                             "Internet."}));
        EXPECT_FALSE(manager->get_currentLanguageCode());  // nothing changes while the alert is open
        EXPECT_EQ(constants::Typography::LANG, "_");
        // Calling an empty function would throw, so the case stops here if the alert never handed
        // one over.
        ASSERT_TRUE(button);
        button();
        EXPECT_EQ(manager->get_currentLanguageCode(), c.codeAfterButton);
        // The fonts follow the requested language on the fallback path.
        EXPECT_EQ(constants::Typography::LANG, c.codeAfterButton ? "JA" : "_");
        EXPECT_EQ(changes, c.changesAfterButton);
        if (c.changesAfterButton) {
            // The event names the language that is now in use, not the "JA" that was asked for.
            EXPECT_EQ(changeText, "EN");
        }
    }
}

// Looks up texts in languages by code, independent of the current one. The default is returned
// when the code, the Translations field or the key is missing, but not for an empty text.
TEST_F(LanguageManagerTest, GetTranslationCases) {
    auto manager = offer(Json::array({record("DE", entries({{"107", "Hallo"}, {"7", ""}, {"107", "Zweiter"}})),
                                      record("PT", nullptr, "2")}));
    struct Case {
        std::string code;
        std::int64_t key;
        std::string expected;
    };
    for (const auto& c : std::vector<Case>{{"DE", 107, "Hallo"},   // the first matching entry
                                           {"DE", 7, ""},          // an empty text is a text
                                           {"DE", 999, "default"}, // key missing
                                           {"PT", 107, "default"}, // no Translations
                                           {"XX", 107, "default"}}) {  // not on offer
        EXPECT_EQ(manager->getTranslation("default", c.code, c.key), c.expected) << c.code << " " << c.key;
    }
    EXPECT_FALSE(manager->get_currentLanguageCode());  // the language need not be current
}

} // namespace
