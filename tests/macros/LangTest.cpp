/*
 * Checks two sides of Lang: its t functions, which pass a lookup on to the language manager, and
 * loadLang, which reads language.json from the working directory and indexes the English texts.
 * The fixture moves into a temporary directory and clears the static tables, because loadLang
 * leaves its results there for the next test to find.
 */
#include "macros/Lang.h"

#include "language/LanguageManager.h"
#include "platform/Trace.h"
#include "store/Store.h"
#include "support/TempHome.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using macros::Lang;
using platform::Json;

namespace {

class LangTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the child process starts the test binary again and runs the test from its
        // beginning, instead of continuing from a fork of a process that may have other threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(home_.path());
        Lang::languages.reset();
        Lang::strings.clear();
        Lang::keys.clear();
    }
    // Leaves the temporary directory before the member that owns it is destroyed.
    void TearDown() override { std::filesystem::current_path(old_); }

    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // complete when loadLang opens it.
    void write(const std::string& text) { std::ofstream(home_.path() + "/language.json") << text; }

    testsupport::TempHome home_;
    std::filesystem::path old_;
};

TEST_F(LangTest, CallsNameTheModulePositionAndTheirOwnKey) {
    language::LanguageManager::resetForTests();
    std::vector<std::string> traces;
    {
        const auto sink = testsupport::scopedTraceSink([&](const std::string& line) { traces.push_back(line); });
        EXPECT_EQ(Lang::t("Back", "10183", {"popups.help.Questions", "new"}), "Back");  // no language yet
        store::Store::get_instance()->put(
            language::LanguageManager::LANGUAGES_KEY,
            Json::array({{{"Id", 1}, {"Code", "EN"}, {"Translations", {{{"Key", "617"}, {"Value", "Hide Pitch Lines"}}}}}}));
        auto manager = language::LanguageManager::getInstance();
        manager->loadFallback();
        manager->loadMessages("EN");
        // Drops whatever loading traced, so the final check sees just the three calls that follow.
        traces.clear();
        EXPECT_EQ(Lang::t("Hide Lines", "617", {"editor.BottomBar", "new"}), "Hide Pitch Lines");
        EXPECT_EQ(Lang::t("Back", "10183", {"popups.help.Questions", "new"}), "Back");
        EXPECT_EQ(Lang::t("Cloud: Finished sync with success", {"sync.Engine", "finish"}),
                  "Cloud: Finished sync with success");
    }
    // One line for three calls: key 617 is found, and the call without a key has nothing to miss.
    // The position is that of Lang.cpp, not of the caller, and is compared literally.
    EXPECT_EQ(traces, std::vector<std::string>{"Lang.cpp:205: Missing translation: 10183 : Back"});
    store::Store::get_instance()->remove(language::LanguageManager::LANGUAGES_KEY);
    language::LanguageManager::resetForTests();
}

TEST_F(LangTest, LoadLangIndexesTheEnglishRecord) {
    // "Cancel" stands under two keys, so its entry lists 73 and 260 in file order. Key 5 appears
    // twice: both texts point back to it, but the lookup by key keeps the later one, "New".
    // Numbers become text, both as a key (73) and as a value (12).
    write(R"([{"Code": "DE", "Translations": [{"Key": "1", "Value": "Eins"}]},
              {"Code": "EN", "Name": "English", "Translations": [
                  {"Key": 73, "Value": "Cancel"}, {"Key": "260", "Value": "Cancel"},
                  {"Key": "5", "Value": "Old"}, {"Key": "5", "Value": "New"}, {"Key": "6", "Value": 12}]}])");
    Lang::loadLang();
    ASSERT_TRUE(Lang::languages);
    EXPECT_EQ(Lang::languages->size(), 2u);
    EXPECT_EQ(Lang::strings["Cancel"], (std::vector<std::string>{"73", "260"}));
    EXPECT_EQ(Lang::strings["Old"], std::vector<std::string>{"5"});
    EXPECT_EQ(Lang::strings["New"], std::vector<std::string>{"5"});
    EXPECT_EQ(Lang::keys["5"], "New");
    EXPECT_EQ(Lang::keys["73"], "Cancel");
    EXPECT_EQ(Lang::keys["6"], "12");
    EXPECT_FALSE(Lang::strings.contains("Eins"));
    EXPECT_TRUE(Lang::found.empty());
}

// The code is matched with its case, so "en" does not count as English. Both records are kept, yet
// nothing is indexed and the process goes on.
TEST_F(LangTest, LoadLangWithoutEnglishKeepsTheRecordsOnly) {
    write(R"([{"Code": "DE", "Translations": [{"Key": "1", "Value": "Eins"}]}, {"Code": "en"}])");
    Lang::loadLang();
    ASSERT_TRUE(Lang::languages);
    EXPECT_EQ(Lang::languages->size(), 2u);
    EXPECT_TRUE(Lang::strings.empty());
    EXPECT_TRUE(Lang::keys.empty());
}

TEST_F(LangTest, LoadLangEndsTheProcessOnABadFile) {
    const std::vector<std::pair<const char*, std::optional<std::string>>> cases = {
        {"missing file", std::nullopt},
        {"not JSON", "[{"},
        {"object at the top", R"({"Code": "EN"})"},
        {"null before English", R"([null, {"Code": "EN", "Translations": []}])"},
        {"English without Translations", R"([{"Code": "EN"}])"},
        {"null entry", R"([{"Code": "EN", "Translations": [null]}])"},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Removes the file of the previous case; otherwise "missing file" would depend on its
        // place in the list.
        std::filesystem::remove(home_.path() + "/language.json");
        if (text) write(*text);
        // The body runs in the child process, where the trace sink is pointed at stderr because
        // that is the output the pattern is matched against. The parent's sink and tables stay
        // untouched.
        EXPECT_EXIT(
            {
                platform::setTraceSink([](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
                Lang::loadLang();
            },
            ::testing::ExitedWithCode(1), "Lang.cpp:100: ");
    }
}

} // namespace
