/*
 * Checks how DrillValidator repairs drill and session XML, and how it reads and rewrites the files
 * that hold it. The rule tests pass text straight to validateDrill and validateSession. The file
 * tests go through getContent, which reads, repairs and, unless told not to, writes the repair
 * back with the old modification time, and which reports failures as CorruptFile. The rest covers
 * the pieces this leans on: repairs prepared ahead, renaming a session, file times and the file
 * lock that orders writers.
 */
#include "documents/CorruptFile.h"
#include "documents/DrillValidator.h"
#include "utils/FileLock.h"
#include "documents/FileSystemNativeExtensions.h"

#include "drill/TestFiles.h"
#include "drill/XmlText.h"
#include "platform/AtomicFile.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <sys/inotify.h>
#include <thread>
#include <unistd.h>

namespace {

using drill_test::TempDir;
using utils::DrillValidator;

// The root attributes are all present, so the training element is the part left to repair.
std::string withTraining(const std::string& attributes) {
    return R"(<dril fieldZoom="1" backType="b" grassType="g" showGoals="true" showLines="true"><notes><training )" +
           attributes + "/></notes></dril>";
}

std::string trainingAttribute(const std::string& repaired, const char* name) {
    const auto doc = drill::xml::parse(repaired);
    return doc.document_element().child("notes").child("training").attribute(name).value();
}

TEST(DrillValidatorRules, TrainingValuesOfADrill) {
    // Hour, min and duration fall back to "0", playersNo, measurement and level to "1". Counts
    // must be whole numbers, so "9.5" and "5-7" are replaced. Measurement is looser: "12 m" and
    // "20X30" stay, while the lower-case "20x30" and the range "5-10" do not.
    struct Case {
        const char* attribute;
        const char* value; // nullptr: absent
        const char* expected;
    } cases[] = {
        {"hour", "10am", "0"},        {"hour", "9.5", "0"},         {"hour", "14", "14"},
        {"hour", nullptr, "0"},       {"hour", "null", "0"},        {"min", "3pm", "0"},
        {"duration", "1:00 hour", "0"}, {"duration", "45", "45"},   {"playersNo", "10+", "1"},
        {"playersNo", "5-7", "1"},    {"playersNo", "12", "12"},    {"measurement", "20x30", "1"},
        {"measurement", "5-10", "1"}, {"measurement", "abc", "1"},  {"measurement", "null", "1"},
        {"measurement", "40", "40"},  {"measurement", "+5", "+5"},  {"measurement", "12 m", "12 m"},
        {"measurement", "20X30", "20X30"},
        // An empty level is this program's "no age group" and stays.
        {"level", "", ""},            {"level", nullptr, "1"},      {"level", "null", "1"},
        {"level", "2+", "1"},         {"level", "0, 4", "0, 4"},
    };
    for (const auto& c : cases) {
        const std::string attrs = c.value ? std::string(c.attribute) + "=\"" + c.value + "\"" : "";
        EXPECT_EQ(trainingAttribute(DrillValidator::validateDrill(withTraining(attrs)), c.attribute), c.expected)
            << c.attribute << "=" << (c.value ? c.value : "(absent)");
    }
}

TEST(DrillValidatorRules, RootAndToolsOfADrillAndNothingElse) {
    // The name of the root does not matter. Missing root attributes are added after the existing
    // ones, and a missing or NaN stroke becomes "0". The "nan" angle of the player stays as it is,
    // since players are not part of the repair.
    const auto repaired = DrillValidator::validateDrill(
        R"(<anything field="0"><tools><tool penArrowStroke="2.5"/><tool/><tool penArrowStroke="NaN"/></tools>)"
        R"(<players><player angle="nan"/></players></anything>)");
    EXPECT_EQ(repaired, R"(<anything field="0" fieldZoom="1" backType="blue_back" grassType="vertical" showGoals="true" )"
                        R"(showLines="true"><tools><tool penArrowStroke="2.5"/><tool penArrowStroke="0"/>)"
                        R"(<tool penArrowStroke="0"/></tools><players><player angle="nan"/></players></anything>)");
    // A drill without notes gains none.
    EXPECT_EQ(repaired.find("<notes"), std::string::npos);
    // A comment parses but gives no root element, so there is nothing to repair and the call
    // throws.
    EXPECT_THROW(DrillValidator::validateDrill("<!-- nothing -->"), std::runtime_error);
    try {
        DrillValidator::validateDrill("");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "First xml element not exists");
    }
}

// A session's duration is text with a unit, the reverse of a drill's: "45" is replaced here and
// kept there, while "1:00 hour" is kept here and replaced there. The whole value must match, so
// one trailing space is enough to give "N/A".
TEST(DrillValidatorRules, SessionDurationsAndTraining) {
    struct Case {
        const char* duration;
        const char* expected;
    } cases[] = {{"1:00 hour", "1:00 hour"}, {"00:45 min", "00:45 min"}, {"45", "N/A"}, {"null", "N/A"},
                 {"", "N/A"},                {"3:00 hour ", "N/A"},      {nullptr, "N/A"}};
    for (const auto& c : cases) {
        const std::string attr = c.duration ? std::string("duration=\"") + c.duration + "\"" : "";
        const auto out = DrillValidator::validateSession("<session name=\"x\"><notes><training " + attr +
                                                         " level=\"\"/></notes></session>");
        EXPECT_EQ(trainingAttribute(out, "duration"), c.expected);
        EXPECT_EQ(trainingAttribute(out, "level"), "");
    }
    // Unlike a drill, a session without notes gains them, along with training, its date and an
    // empty objective.
    EXPECT_EQ(DrillValidator::validateSession("<plan/>"),
              R"(<plan name="Undefined" layout="0"><notes><training hour="0" min="0" duration="N/A" level="1" )"
              R"(date="01/01/22"><objective/></training></notes></plan>)");
}

TEST(DrillValidatorPaths, Normalisation) {
    // The work is done on the text alone. Backslashes count as separators, relative paths stay
    // relative, and a ".." with nothing left to remove is dropped: in the third case two of them
    // use up a and b, and the last has no effect at the root.
    struct Case {
        const char* path;
        const char* normal;
    } cases[] = {{"/a/./b//c.drl", "/a/b/c.drl"}, {"C:\\x\\..\\y.drl", "C:/y.drl"}, {"/a/b/../../../c.drl", "/c.drl"},
                 {"rel/./x.ses", "rel/x.ses"},    {"//lib///d.drl", "/lib/d.drl"}};
    for (const auto& c : cases) EXPECT_EQ(DrillValidator::normalizePath(c.path), c.normal) << c.path;
}

TEST(DrillValidatorFiles, CorruptFileMessagesAndCauses) {
    TempDir dir;
    dir.put("e.drl", "");
    dir.put("e.ses", "  ");
    dir.put("bad.drl", "<dril><players></dril>");
    dir.put("x.txt", "<dril/>");
    // A wrong extension is refused before the file is read, so x.txt has no content although it
    // holds a valid drill. An empty file does have content, the empty text, which differs from
    // NO_CONTENT. The extension is matched without regard to case, as "missing.SES" shows. In the
    // last path "sub" does not exist, so the file opens only because the path is normalised first.
    struct Case {
        std::string path;
        const char* message;
        bool hasContent;
        const char* cause; // substring; nullptr for no cause
    } cases[] = {
        {dir.file("x.txt"), "Not supported file type", false, nullptr},
        {dir.file("missing.drl"), "Unable to load drill file", false, "No such file"},
        {dir.file("missing.SES"), "Unable to load session file", false, "No such file"},
        {dir.file("e.drl"), "Drill is corrupt", true, "First xml element not exists"},
        {dir.file("e.ses"), "Session is corrupt", true, "First xml element not exists"},
        {dir.file("bad.drl"), "Drill is corrupt", true, "at offset"},
        {dir.path() + "/./sub/../bad.drl", "Drill is corrupt", true, "at offset"},
    };
    for (const auto& c : cases) {
        try {
            DrillValidator::getContent(c.path);
            ADD_FAILURE() << c.path;
        } catch (const utils::CorruptFile& e) {
            EXPECT_STREQ(e.what(), c.message) << c.path;
            EXPECT_EQ(e.filePath, DrillValidator::normalizePath(c.path));
            EXPECT_EQ(e.fileContent == utils::CorruptFile::NO_CONTENT, !c.hasContent) << c.path;
            // The message tells the user what failed; the previous exception holds why, either
            // from the system or from the parser. An unsupported type has no deeper cause.
            if (c.cause) EXPECT_NE(e.previousMessage().find(c.cause), std::string::npos) << e.previousMessage();
            else EXPECT_FALSE(e.previous);
        }
    }
    // A file that cannot be parsed must keep its bytes, since there is no repair to put in their
    // place.
    EXPECT_EQ(drill_test::readText(dir.file("bad.drl")), "<dril><players></dril>");
}

TEST(DrillValidatorFiles, OversizedFilesAreUnreadable) {
    TempDir dir;
    const auto path = dir.file("big.drl");
    // The comma expression creates the file before resize_file needs it. Growing it to 64 MiB plus
    // one byte then takes no large write.
    std::filesystem::resize_file((drill_test::writeText(path, "<dril/>"), path), (64u << 20) + 1);
    try {
        DrillValidator::getContent(path);
        FAIL();
    } catch (const utils::CorruptFile& e) {
        // Reported as a file that could not be loaded, not as a corrupt one.
        EXPECT_STREQ(e.what(), "Unable to load drill file");
    }
}

TEST(CorruptFileReport, OnlyLengthHashAndABoundedPrefixLeave) {
    const std::string secret(300, 'a');
    // The first character takes two bytes in UTF-8, so the length is 2 + 300 + 11 = 313. The name
    // at the end starts at byte 302, beyond the prefix that may be shown.
    const utils::CorruptFile e("Drill is corrupt", "/p.drl", "é" + secret + "Player Name");
    const auto report = e.reportContent();
    EXPECT_EQ(report.find("Player Name"), std::string::npos);
    EXPECT_NE(report.find("313 bytes"), std::string::npos);
    EXPECT_NE(report.find("SHA-256 "), std::string::npos);
    // Up to 256 bytes of content, plus at most 120 for the length, the hash and the words around
    // them.
    EXPECT_LE(report.size(), 256u + 120u);
    // The cut never splits a character.
    const utils::CorruptFile cut("m", "/p", std::string(255, 'a') + "é");
    // The text has 257 bytes and its last character fills bytes 256 and 257. A cut at 256 would
    // leave half of it, so the prefix stops at 255.
    EXPECT_TRUE(cut.reportContent().ends_with(": " + std::string(255, 'a')));
    EXPECT_EQ(utils::CorruptFile("m", "/p", utils::CorruptFile::NO_CONTENT).reportContent(), "(null)");
}

TEST(DrillValidatorFiles, RepairsAreWrittenWithTheTimeKept) {
    TempDir dir;
    const auto path = dir.copyFixture("repair-root.drl");
    // Taken before the read, because getContent rewrites the file and the kept time can be checked
    // only against this one.
    const auto before = drill_test::mtimeOf(path);
    const auto text = DrillValidator::getContent(path);
    EXPECT_EQ(text, drill_test::fixture("repair-root.drl.expected"));
    EXPECT_EQ(drill_test::readText(path), text);
    EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(path), before));
    // The save flag off leaves the file alone.
    const auto other = dir.copyFixture("repair-declaration.drl");
    // The caller still gets the repaired text; the flag decides only about the write.
    EXPECT_EQ(DrillValidator::getContent(other, false), drill_test::fixture("repair-declaration.drl.expected"));
    EXPECT_EQ(drill_test::readText(other), drill_test::fixture("repair-declaration.drl"));
}

TEST(DrillValidatorFiles, ARepairMadeAheadServesOnlyTheBytesItWasMadeOf) {
    TempDir dir;
    const auto path = dir.copyFixture("repair-root.drl");
    const std::string damaged = drill_test::fixture("repair-root.drl");
    const std::string repaired = drill_test::fixture("repair-root.drl.expected");
    // Made ahead: the repair, nothing written.
    EXPECT_EQ(DrillValidator::prepare(path), repaired);
    EXPECT_EQ(drill_test::readText(path), damaged);
    // The read of the same bytes takes it, and still writes the repair back with the time kept.
    const auto before = drill_test::mtimeOf(path);
    EXPECT_EQ(DrillValidator::getContent(path), repaired);
    EXPECT_EQ(drill_test::readText(path), repaired);
    EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(path), before));
    // A save after it was made, at the same time: the read repairs what it finds.
    const auto other = dir.copyFixture("repair-declaration.drl");
    // The repair kept for this path is now that of the declaration fixture.
    ASSERT_TRUE(DrillValidator::prepare(other));
    const auto time = drill_test::mtimeOf(other);
    // Puts other damaged bytes under the same path with the same modification time. Matching on
    // path and time would return the earlier repair; the read has to compare the content to see
    // that it no longer fits.
    platform::writeFileAtomic(other, damaged,
                              {.mtime = std::chrono::system_clock::time_point(std::chrono::duration_cast<
                                            std::chrono::system_clock::duration>(
                                   std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)))});
    EXPECT_EQ(DrillValidator::getContent(other, false), repaired);
    // A file that does not parse gets nothing ahead and fails its read as before.
    const auto broken = dir.path() + "/broken.drl";
    platform::writeFileAtomic(broken, "<dril", {});
    // A parse error yields an empty result here and is not thrown; the exception is left to the
    // actual read.
    EXPECT_FALSE(DrillValidator::prepare(broken));
    EXPECT_THROW(DrillValidator::getContent(broken), utils::CorruptFile);
}

TEST(DrillValidatorFiles, AFailedWriteLeavesTheFileAndReturnsTheRepair) {
    TempDir dir;
    const auto path = dir.copyFixture("repair-root.drl");
    // Without write permission on the directory no replacement file can be put there, while the
    // drill can still be opened and read.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::vector<std::string> lines;
    std::string text;
    {
        // The sink lives just for this block, so lines holds what getContent traces and nothing
        // from the steps after it.
        const auto sink = testsupport::scopedTraceSink([&](const std::string& line) { lines.push_back(line); });
        text = DrillValidator::getContent(path);
    }
    // Given back before the checks, so that the temporary directory can be emptied even if one of
    // them ends the test.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    EXPECT_EQ(text, drill_test::fixture("repair-root.drl.expected"));
    if (geteuid() != 0) { // root writes anyway
        EXPECT_EQ(drill_test::readText(path), drill_test::fixture("repair-root.drl"));
        ASSERT_EQ(lines.size(), 1u);
        // The spelling in the message is matched letter for letter, so changing the trace text
        // means changing this line too.
        EXPECT_NE(lines[0].find("DrillValidatior::getContent - unable to save " + path), std::string::npos);
    }
}

// Blocks until some reader closes the file it opened.
void waitForReadClose(const std::string& path, const std::function<void()>& start) {
    const int fd = inotify_init1(IN_CLOEXEC);
    ASSERT_GE(fd, 0);
    // This event comes when a file that was not opened for writing is closed, which marks the end
    // of the validator's read.
    ASSERT_GE(inotify_add_watch(fd, path.c_str(), IN_CLOSE_NOWRITE), 0);
    // Called once the watch is in place. A close that happens before the read below is queued by
    // the kernel and not lost.
    start();
    // The kernel fills the buffer with inotify_event records, hence the alignment.
    alignas(inotify_event) char buffer[4096];
    ASSERT_GT(read(fd, buffer, sizeof buffer), 0);
    close(fd);
}

TEST(DrillValidatorFiles, AFileChangedAfterTheReadIsNotOverwritten) {
    // Saves that land between the read and the replace: a longer text, and a same-size text within the same time
    // tick written the way the stores write (a replace).
    for (const bool sameSize : {false, true}) {
        TempDir dir;
        const auto path = dir.copyFixture("repair-root.drl");
        const std::string original = drill_test::fixture("repair-root.drl");
        // Two kinds of save: one byte longer, which the size gives away, or equally long with one
        // letter changed, which neither size nor time gives away.
        std::string saved = sameSize ? original : original + " ";
        if (sameSize) saved[saved.size() - 2] = 'L';
        // Held in an optional so that it can be released in the middle of the scope, once the save
        // has landed.
        std::optional<utils::FileLock> saving(std::in_place, path); // the replace waits behind a save
        std::thread reader;
        // Returns when the reader has closed the file. It then has the old bytes in hand and
        // cannot write its repair while this thread holds the lock.
        waitForReadClose(path, [&] { reader = std::thread([&] { DrillValidator::getContent(path); }); });
        const auto time = drill_test::mtimeOf(path);
        // The save carries the time the reader saw, so an unchanged modification time must not be
        // taken as proof of an unchanged file.
        platform::writeFileAtomic(path, saved,
                                  {.mtime = std::chrono::system_clock::time_point(std::chrono::duration_cast<
                                                std::chrono::system_clock::duration>(
                                       std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec)))});
        EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(path), time));
        // Lets the reader go on to its write, where it has to notice the save and drop its repair.
        saving.reset();
        reader.join();
        EXPECT_EQ(drill_test::readText(path), saved) << sameSize;
    }
}

TEST(DrillValidatorFiles, RenameSessionWritesOnlyTheName) {
    TempDir dir;
    const auto path = dir.copyFixture("monday.ses");
    const auto before = drill_test::mtimeOf(path);
    // The new name comes with its file extension, which is not stored in the session.
    DrillValidator::renameSession(path, "Tuesday.ses");
    const auto text = drill_test::readText(path);
    std::string expected = drill_test::fixture("monday.ses");
    // Six is the length of "Monday". The rest of the text must match byte for byte, so a rewrite
    // that reformats the XML fails as well.
    expected.replace(expected.find("Monday"), 6, "Tuesday");
    // Every drill entry stays, whether or not its drill is in the store yet.
    EXPECT_EQ(text, expected);
    EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(path), before));
    // The same name again writes nothing.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto stamped = drill_test::mtimeOf(path);
    const auto inode = std::filesystem::hard_link_count(path);
    DrillValidator::renameSession(path, "Tuesday.ses");
    EXPECT_TRUE(drill_test::sameTime(drill_test::mtimeOf(path), stamped));
    EXPECT_EQ(std::filesystem::hard_link_count(path), inode);
    // A bare "ses" has nothing in front of the extension and leaves an empty name.
    DrillValidator::renameSession(path, "ses");
    EXPECT_NE(drill_test::readText(path).find("name=\"\""), std::string::npos);
    // A missing file is reported with the same exception type as a failed getContent.
    EXPECT_THROW(DrillValidator::renameSession(dir.file("none.ses"), "x.ses"), utils::CorruptFile);
}

TEST(FileTimes, ModificationTimeSetAccessTimeKept) {
    TempDir dir;
    const auto path = dir.put("t.drl", "x");
    struct stat before {};
    stat(path.c_str(), &before);
    // Times are whole seconds since the epoch, and the same number must come back.
    EXPECT_TRUE(utils::FileSystemNativeExtensions::setTimestamp(path, 1000000000));
    EXPECT_EQ(utils::FileSystemNativeExtensions::getTimestamp(path), 1000000000);
    struct stat after {};
    stat(path.c_str(), &after);
    // The system call that sets file times handles both at once, so the access time has to be
    // preserved on purpose, down to the nanosecond.
    EXPECT_EQ(after.st_atim.tv_sec, before.st_atim.tv_sec);
    EXPECT_EQ(after.st_atim.tv_nsec, before.st_atim.tv_nsec);
    // Swallows what is traced while the next two calls fail on a missing file.
    const auto quiet = testsupport::scopedTraceSink([](const std::string&) {});
    // A missing file gives -1 when reading the time and false when setting it; neither call
    // throws.
    EXPECT_EQ(utils::FileSystemNativeExtensions::getTimestamp(dir.file("none")), -1);
    EXPECT_FALSE(utils::FileSystemNativeExtensions::setTimestamp(dir.file("none"), 5));
}

TEST(FileLockKeys, NormalisedAbsolutePaths) {
    const auto cwd = std::filesystem::current_path().string();
    // Relative paths are resolved against the working directory, so a relative and an absolute
    // spelling of one file share a lock.
    EXPECT_EQ(utils::FileLock::key("a/./b/../c.drl"), cwd + "/a/c.drl");
    EXPECT_EQ(utils::FileLock::key("/x//y/"), "/x/y");
    utils::FileLock both({"/x/y", "/x//y", "/a"}); // duplicates collapse, re-entrant
    // Taken while the first lock still holds the same path on this thread. A lock that did not
    // recognise its holder would hang the test here.
    utils::FileLock again("/x/y");
}

} // namespace
