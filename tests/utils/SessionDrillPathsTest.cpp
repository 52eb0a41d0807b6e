/*
 * Checks how the drill paths inside a session text follow a rename or move, first on plain strings
 * and then through a store on disk. The session builder makes both the input and the expected
 * text, so results are compared as whole strings. The text tests call moved, which answers nullopt
 * when nothing changes. The fixture test adds a second store with its own journal, lets follow
 * rewrite the files, and reads files and rows back.
 */
#include "StoreFixture.h"

#include "documentstore/SessionDrillPaths.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <optional>
#include <string>
#include <vector>

namespace {

using store_test::DocumentStoreTest;
using store_test::FakeJournal;

// Paths go in as given, so a caller that needs XML escapes writes them itself. The CDATA tail
// holds a bare ampersand and angle bracket, so the string comparison also notices a change to the
// text behind the drills.
std::string session(const std::vector<std::string>& drills) {
    std::string text = "<session name=\"Monday\" layout=\"2\" version=\"4.4.1\">";
    for (const auto& path : drills)
        text += "<drill path=\"" + path +
                "\" objectiveSelected=\"true\" descriptionSelected=\"false\" coachingSelected=\"true\" "
                "progressionSelected=\"false\"/>";
    return text + "<notes><training date=\"5/Mar/2024\" hour=\"18\" min=\"30\" duration=\"1:00 hour\" level=\"0, 2\">"
                  "<objective><![CDATA[Press & keep <shape>]]></objective></training></notes></session>";
}

// The drills a session names follow a drill or a folder renamed or moved; the rest of the text stays as it was.
TEST(SessionDrillPaths, TheDrillsThatMovedTakeTheirNewPaths) {
    // Week 20 starts with the same letters as Week 2: replacing a bare prefix would turn it into
    // Week 30. The first path comes twice, so both places must change.
    const std::vector<std::string> drills = {"Week 2/Rondo 1.drl", "Week 2/Sub/Rondo 2.drl", "Week 20/Rondo 3.drl",
                                             "Rondo 1.drl", "Week 2/Rondo 1.drl"};
    const struct {
        const char* name;
        const char* from;
        const char* to;
        std::vector<std::string> after;  // empty: the text is left as it is
    } cases[] = {
        {"folder renamed", "Week 2", "Week 3",
         {"Week 3/Rondo 1.drl", "Week 3/Sub/Rondo 2.drl", "Week 20/Rondo 3.drl", "Rondo 1.drl", "Week 3/Rondo 1.drl"}},
        {"folder moved", "Week 2", "Plans/Week 2",
         {"Plans/Week 2/Rondo 1.drl", "Plans/Week 2/Sub/Rondo 2.drl", "Week 20/Rondo 3.drl", "Rondo 1.drl",
          "Plans/Week 2/Rondo 1.drl"}},
        {"inner folder moved up", "Week 2/Sub", "Sub",
         {"Week 2/Rondo 1.drl", "Sub/Rondo 2.drl", "Week 20/Rondo 3.drl", "Rondo 1.drl", "Week 2/Rondo 1.drl"}},
        {"drill renamed", "Week 2/Rondo 1.drl", "Week 2/Warm-up.drl",
         {"Week 2/Warm-up.drl", "Week 2/Sub/Rondo 2.drl", "Week 20/Rondo 3.drl", "Rondo 1.drl", "Week 2/Warm-up.drl"}},
        {"a name that only starts alike", "Week", "Month", {}},
        {"a drill named by no session", "Week 2/Rondo 9.drl", "Rondo 9.drl", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto moved = utils::SessionDrillPaths::moved(session(drills), c.from, c.to);
        if (c.after.empty()) {
            EXPECT_EQ(moved, std::nullopt);
            continue;
        }
        ASSERT_TRUE(moved);
        EXPECT_EQ(*moved, session(c.after));
    }
    EXPECT_EQ(utils::SessionDrillPaths::moved("not a session", "Week 2", "Week 3"), std::nullopt);
    // The stored path holds the escaped ampersand while the caller passes a plain one, so the
    // match has to be made on the unescaped value.
    EXPECT_EQ(utils::SessionDrillPaths::moved(session({"A &amp; B/x.drl"}), "A & B", "C"), session({"C/x.drl"}))
        << "names with characters XML escapes";
}

class SessionsFollow : public DocumentStoreTest {
protected:
    void SetUp() override {
        DocumentStoreTest::SetUp();
        // The Sessions root gets the journal declared here, other roots the one of the base
        // fixture. The provider is in place before the store is built.
        hooks.push_back(testsupport::ScopedHook::viaSetter(
            &utils::StoreJournal::setProvider,
            [this](const std::string& root, const std::string&) { return root == "Sessions" ? sessionsJournal : journal; }));
        sessions = std::make_unique<utils::StandardFileSystem>(library + "/Sessions", "Sessions", ".ses");
    }
    void TearDown() override {
        // The store goes before the base fixture takes down what it set up.
        sessions.reset();
        DocumentStoreTest::TearDown();
    }
    void putSession(const std::string& itemPath, const std::string& text) const {
        const std::string full = library + "/Sessions/" + itemPath;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        drill_test::writeText(full, text);
    }
    std::string readSession(const std::string& itemPath) const {
        return drill_test::readText(library + "/Sessions/" + itemPath);
    }

    // Built with the fixture object, before SetUp runs, so the library path is read at that
    // moment.
    std::shared_ptr<FakeJournal> sessionsJournal = std::make_shared<FakeJournal>(
        settings::ApplicationSettings::get_LIBRARY_PATH() + "/Sessions");
    std::unique_ptr<utils::StandardFileSystem> sessions;
};

// Every session of the library that names a moved drill is saved through the sessions store, so its journal row
// says it changed here and it goes up; the others are not touched.
TEST_F(SessionsFollow, EverySessionNamingAMovedDrillIsSavedThroughItsStore) {
    putSession("Monday.ses", session({"Week 2/Rondo 1.drl", "Finishing.drl"}));
    putSession("Plans/Tuesday.ses", session({"Week 2/Rondo 2.drl"}));
    putSession("Friday.ses", session({"Finishing.drl"}));
    // It names a moved drill but ends in .tmp; leaving it alone shows that the file name counts,
    // not just the text.
    putSession(".Monday.ses.tmp", session({"Week 2/Rondo 1.drl"}));
    // Friday gets a row beforehand; finding its action unchanged at the end shows that follow did
    // not save it.
    sessionsJournal->put("Friday.ses", false, 7);
    auto written = utils::SessionDrillPaths::follow(*sessions, "Week 2", "Week 3");
    // Sorted, so the test does not depend on the order in which follow visits the folders.
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Monday.ses", "Plans/Tuesday.ses"}));
    EXPECT_EQ(readSession("Monday.ses"), session({"Week 3/Rondo 1.drl", "Finishing.drl"}));
    EXPECT_EQ(readSession("Plans/Tuesday.ses"), session({"Week 3/Rondo 2.drl"}));
    EXPECT_EQ(readSession("Friday.ses"), session({"Finishing.drl"}));
    EXPECT_EQ(readSession(".Monday.ses.tmp"), session({"Week 2/Rondo 1.drl"})) << "not a session of the store";
    for (const char* path : {"Monday.ses", "Plans/Tuesday.ses"}) {
        // Checked before the subscript below, which would insert an empty row for an absent path.
        ASSERT_TRUE(sessionsJournal->rows.count(path)) << path;
        EXPECT_EQ(sessionsJournal->rows[path].action, utils::StoreJournal::LOCAL_UPDATED);
    }
    EXPECT_EQ(sessionsJournal->rows["Friday.ses"].action, "cloud_updated_client_synced_uploaded");
    EXPECT_TRUE(sessions->get_needsSync());
}

} // namespace
