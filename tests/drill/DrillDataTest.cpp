/*
 * Exercises the current drill that DrillData keeps in static state: making, loading and saving it,
 * reading and replacing thumbnails in stored texts, and writing previews. The fixture puts a test
 * store, a cache folder, a fixed clock and a trace sink in place, and counts the change events.
 * Loads report through a callback, so many tests check how often it ran and what it was given. The
 * last test works on ThumbnailNode alone.
 */
#include "drill/DrillData.h"
#include "drill/TestFiles.h"
#include "drill/TestStore.h"
#include "drill/events/DrillEvent.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/Today.h"
#include "platform/BitmapData.h"
#include "platform/EventDispatcher.h"
#include "platform/Trace.h"
#include "utils/Base64.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <regex>

namespace {

using drill::DrillData;
using drill_test::fixture;
using drill_test::TempDir;
using drill_test::TestStore;

// 5 January 2025, noon, in the fixed zone of these tests.
constexpr std::time_t kFifthOfJanuary = 1736078400;

// The store, the cache folder, the listeners and the current drill are shared by the whole
// process. Whatever SetUp installs must therefore be taken out again, or it would reach into the
// next test.
class DrillDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In UTC the fixed time is noon on 5 January 2025; a zone left over from the machine could
        // shift the date.
        setenv("TZ", "UTC", 1);
        tzset();
        // Fixes the time that notes see, so that a blank drill prints the same text on every run
        // and can be compared with a fixture.
        hooks.push_back(
            testsupport::ScopedHook::viaSetter(&drill::nodes::setNotesClock, [] { return kFifthOfJanuary; }));
        // The test keeps its own pointer to the store that DrillData uses, so it can make saves
        // fail or read the counters in the middle of a test.
        store = std::make_shared<TestStore>(dir.path());
        hooks.push_back(testsupport::ScopedHook::viaSetter(&DrillData::setDrillsStore, store));
        hooks.push_back(testsupport::ScopedHook::viaSetter(&DrillData::setCacheFolder, dir.path() + "/Cache"));
        listener = DrillData::get_events().addEventListener(drill::events::DrillEvent::DRILL_CHANGED,
                                                             [this](platform::Event&) { ++events; });
        hooks.push_back(testsupport::scopedTraceSink([this](const std::string& line) { traces.push_back(line); }));
    }
    // The listener goes first, because it captures this fixture while the dispatcher lives on.
    // Once the hooks are released, blank() replaces the current drill, so the next test does not
    // start with this one's.
    void TearDown() override {
        DrillData::get_events().removeEventListener(drill::events::DrillEvent::DRILL_CHANGED, listener);
        hooks.clear();
        DrillData::blank();
    }
    bool traced(const std::string& text) const {
        for (const auto& line : traces)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    // Members are destroyed in reverse order: the hooks at the end go first, and the folder, which
    // the store and cache path point into, goes last.
    TempDir dir;
    std::shared_ptr<TestStore> store;
    platform::ListenerId listener;
    int events = 0;
    std::vector<std::string> traces;
    std::vector<testsupport::ScopedHook> hooks;
};

// An opaque picture in one colour, so whichever pixel a test reads back must have that colour.
std::shared_ptr<platform::BitmapData> picture(int w, int h, std::uint32_t argb = 0xFF3366CC) {
    return std::make_shared<platform::BitmapData>(w, h, false, argb);
}

// Making a blank drill replaces the current one without sending the change event.
TEST_F(DrillDataTest, ABlankDrillPrintsTheBlankText) {
    DrillData::blank();
    EXPECT_EQ(events, 0);
    EXPECT_EQ(DrillData::current()->name, "untitled");
    EXPECT_EQ(DrillData::getDrillXML(), fixture("blank-a.drl"));
}

// The new drill takes over the notes by pointer and the name by value, while the pitch objects
// start empty. A title set through the first drill after the split therefore shows in the second.
TEST_F(DrillDataTest, BlankPitchObjectsKeepsTheNotesObjectAndTheName) {
    auto first = DrillData::blank();
    first->name = "Kept";
    first->players->addItem(drill::nodes::PlayerNode::create());
    auto second = DrillData::blankPitchObjects();
    EXPECT_EQ(second->notes, first->notes);
    first->notes->training->title->text = "shared";
    EXPECT_EQ(second->notes->training->title->text, "shared");
    EXPECT_EQ(second->name, "Kept");
    EXPECT_TRUE(second->players->items.empty());
    EXPECT_EQ(DrillData::current(), second);
}

TEST_F(DrillDataTest, LoadXmlMakesAFreshDrillCurrentOnlyAfterASuccessfulRead) {
    const auto before = DrillData::current();
    // A document with only a comment has no root element: nothing is loaded, and the current drill
    // is returned.
    EXPECT_EQ(DrillData::loadXml(drill::xml::parse("<!-- none -->")), before);
    // The text is well-formed XML, but the reader rejects <b/> inside a text tool. The error comes
    // before the swap, so the current drill stays and no event is sent.
    const auto broken = drill::xml::parse(R"(<dril field="2"><tools><tool type="text"><b/></tool></tools></dril>)");
    EXPECT_THROW(DrillData::loadXml(broken, "x"), std::runtime_error);
    EXPECT_EQ(DrillData::current(), before);
    EXPECT_EQ(events, 0);
    // The name of the root element is not checked on reading. It is printed as "dril" again, and
    // the missing gender is written as 0.
    const auto loaded = DrillData::loadXml(drill::xml::parse(R"(<other field="2"/>)"), "Named");
    EXPECT_EQ(DrillData::current(), loaded);
    EXPECT_EQ(loaded->name, "Named");
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(DrillData::getDrillXML().starts_with("<dril field=\"2\" gender=\"0\""));
}

// The name is what follows the last slash or backslash, without the final ".drl" and trimmed: "x/
// c .drl" gives " c " and then "c". Earlier dots stay, as in "My drill.final".
TEST_F(DrillDataTest, LoadFromFileNamesTheDrillAndCallsBackOnce) {
    struct Case {
        const char* path;
        const char* name;
    } cases[] = {{"Folder/My drill.final.drl", "My drill.final"}, {"a\\b\\c.drl", "c"}, {"x/ c .drl", "c"}};
    for (const auto& c : cases) {
        // The file is put at /a/b/c.drl, while the load below asks for it with the backslashes
        // still in the path.
        dir.put(std::string("/") + std::regex_replace(c.path, std::regex("\\\\"), "/"), fixture("blank-b.drl"));
        int calls = 0;
        // Starts at -1, a count that cannot occur, so a callback that never ran cannot pass the
        // comparison below.
        int eventsAtCallback = -1;
        DrillData::loadFromFile(c.path, [&](std::shared_ptr<DrillData> drill) {
            ++calls;
            // Samples the event count inside the callback. If it equals the count after the load,
            // the event had already been sent by then and none followed.
            eventsAtCallback = events;
            ASSERT_TRUE(drill);
            EXPECT_EQ(drill->name, c.name);
            EXPECT_EQ(DrillData::current(), drill);
        });
        EXPECT_EQ(calls, 1) << c.path;
        EXPECT_EQ(eventsAtCallback, events) << "the event comes before the callback";
        // The path is kept exactly as it was given, backslashes included.
        EXPECT_EQ(DrillData::get_filePath(), c.path);
    }
}

TEST_F(DrillDataTest, AFailedLoadCallsBackWithNothingAndKeepsTheDrill) {
    dir.copyFixture("empty.drl");
    const auto before = DrillData::current();
    int calls = 0;
    // Starts as a real drill, so the null checked below can only have come from the callback.
    std::shared_ptr<DrillData> got = before;
    DrillData::loadFromFile("empty.drl", [&](std::shared_ptr<DrillData> drill) { ++calls, got = drill; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(DrillData::current(), before);
    EXPECT_EQ(store->corruptNotices, 1);
    // The path is recorded even though the load failed, so after a failure it no longer belongs to
    // the current drill.
    EXPECT_EQ(DrillData::get_filePath(), "empty.drl");
}

// The callback's exception does not leave loadFromFile; the store counts it as a handler error. It
// must not be mistaken for a failed load, which would call the callback again with nothing.
TEST_F(DrillDataTest, ACallbackThatThrowsRunsOnce) {
    dir.copyFixture("blank-b.drl");
    int calls = 0;
    DrillData::loadFromFile("blank-b.drl", [&](std::shared_ptr<DrillData>) {
        ++calls;
        throw std::runtime_error("editor failed");
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store->handlerErrors, 1);
}

// Here the file is readable XML and the failure comes from building the nodes. The caller gets a
// single null, no event is sent, and the reason goes to the trace.
TEST_F(DrillDataTest, AReadErrorIsAnsweredWithNothingOnce) {
    dir.put("/bad.drl", R"(<dril><tools><tool type="text"><b/></tool></tools></dril>)");
    int calls = 0;
    std::shared_ptr<DrillData> got = DrillData::current();
    DrillData::loadFromFile("bad.drl", [&](std::shared_ptr<DrillData> drill) { ++calls, got = drill; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, nullptr);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(traced("Bad node type"));
}

TEST_F(DrillDataTest, ReadyMadeDrillsArriveLater) {
    store->readyMade[":Ready/one.drl"] = fixture("blank-b.drl");
    std::shared_ptr<DrillData> got;
    DrillData::loadFromFile(":Ready/one.drl", [&](std::shared_ptr<DrillData> drill) { got = drill; });
    // A path with a leading colon is answered from the store's own texts, and only when
    // runPending() runs. Callers must not expect the drill as soon as loadFromFile returns.
    EXPECT_FALSE(got);
    store->runPending();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->name, "one");
}

TEST_F(DrillDataTest, SaveReportsTheStoresAnswer) {
    DrillData::blank();
    EXPECT_TRUE(DrillData::saveToFile("Saved/new.drl"));
    // The saved file has layout A, the one getDrillXML prints, and not the layout the validator
    // stores.
    EXPECT_EQ(drill_test::readText(dir.file("Saved/new.drl")), fixture("blank-a.drl"));
    store->refuseSaves = true;
    EXPECT_FALSE(DrillData::saveToFile("Saved/new.drl"));
    try {
        DrillData::loadFromUrl("http://x");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Not implemented");
    }
}

// An answer needs exactly one piece of text in the element, either CDATA or plain. White space
// around a CDATA section is ignored; an empty element, two sections or a child element give no
// answer.
TEST_F(DrillDataTest, ThumbnailTextOfADrillText) {
    const std::regex thumbnail("<thumbnail><!\\[CDATA\\[([^\\]]*)\\]\\]></thumbnail>");
    std::smatch m;
    const auto full = fixture("full-b.drl");
    // The match keeps iterators into the text it searched, so the text needs a variable that
    // outlives the use of m[1] below.
    ASSERT_TRUE(std::regex_search(full, m, thumbnail));
    struct Case {
        std::optional<std::string> text;
        std::optional<std::string> expected;
    } cases[] = {
        {full, m[1].str()},
        {"<dril><thumbnail>\n\t<![CDATA[abc]]>\n</thumbnail></dril>", "abc"},
        {"<x><thumbnail>plain</thumbnail></x>", "plain"},
        {"<dril><thumbnail/></dril>", std::nullopt},
        {"<dril><players/></dril>", std::nullopt},
        {"<dril><thumbnail><![CDATA[a]]><![CDATA[b]]></thumbnail></dril>", std::nullopt},
        {"<dril><thumbnail><x/></thumbnail></dril>", std::nullopt},
        {"not xml <", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(DrillData::getFileThumbnailBase64(c.text), c.expected) << c.text.value_or("(none)");
    // Text that is not XML gives no answer instead of an exception, and leaves a line in the
    // trace.
    EXPECT_TRUE(traced("getFileThumbnailBase64(): "));
}

TEST_F(DrillDataTest, SetFileThumbnailFillsAddsOrReplacesAndKeepsTheLayout) {
    const auto bitmap = picture(8, 6);
    for (const char* name : {"full-a.drl", "blank-b.drl", "unknown-kinds.drl"}) {
        dir.copyFixture(name);
        std::string text = fixture(name);
        if (std::string(name) == "unknown-kinds.drl") { // no thumbnail element at all
            // Takes the element out completely, so the call has to add one and not just fill it.
            // The check after the loop shows that it goes in right before the closing root tag.
            text = std::regex_replace(text, std::regex("\t<thumbnail/>\n"), "");
            dir.put(std::string("/") + name, text);
        }
        DrillData::setFileThumbnail(name, *bitmap);
        const auto stored = drill_test::readText(dir.file(name));
        const auto base64 = DrillData::getFileThumbnailBase64(stored);
        ASSERT_TRUE(base64) << name;
        const auto decoded = drill::nodes::ThumbnailNode::decode(*base64);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->getPixel(3, 3), 0x3366CCu);
        // Everything but the thumbnail element stays as the stored text had it.
        const auto withoutThumbnail = [](const std::string& t) {
            // Removes the element in either form, empty or filled, with its tab and line break, so
            // the two texts can be compared even though only one has a picture.
            return std::regex_replace(t, std::regex("\t?<thumbnail(/>|>[^<]*<!\\[CDATA\\[[^\\]]*\\]\\]></thumbnail>)\n?"), "");
        };
        // The stored text is compared with the validated input rather than the raw one, since
        // layout A is changed by the validator on its way through.
        const auto expected = utils::DrillValidator::validateDrill(text);
        EXPECT_EQ(withoutThumbnail(stored), withoutThumbnail(expected)) << name;
        // Both searches give the same position only if the first CDATA section in the file is the
        // new thumbnail.
        EXPECT_EQ(stored.find("<![CDATA["), stored.find("<![CDATA[" + *base64 + "]]>"));
    }
    EXPECT_TRUE(DrillData::getFileThumbnailBase64(drill_test::readText(dir.file("unknown-kinds.drl"))));
    EXPECT_TRUE(drill_test::readText(dir.file("unknown-kinds.drl")).ends_with("</thumbnail></dril>"));
    store->refuseSaves = true;
    DrillData::setFileThumbnail("blank-b.drl", *bitmap);
    // The call returns nothing, so a refused save can be seen only in the trace.
    EXPECT_TRUE(traced("setFileThumbnail(): could not save blank-b.drl"));
    DrillData::setFileThumbnail("missing.drl", *bitmap); // the store answers nothing: nothing happens
}

TEST_F(DrillDataTest, FileThumbnailsThroughTheStore) {
    dir.copyFixture("full-b.drl");
    std::shared_ptr<platform::BitmapData> got;
    DrillData::getFileThumbnail("full-b.drl", [&](std::shared_ptr<platform::BitmapData> p) { got = p; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->width(), 8);
    // A thumbnail read is passed to the store as a quiet one.
    EXPECT_TRUE(store->lastQuiet);
    store->throwOnThumbnail = true;
    // Set to a picture first, so the empty result below proves that the callback ran and was given
    // nothing. The store's exception stays inside the call and is traced.
    got = picture(1, 1);
    DrillData::getFileThumbnail("full-b.drl", [&](std::shared_ptr<platform::BitmapData> p) { got = p; });
    EXPECT_FALSE(got);
    EXPECT_TRUE(traced("getFileThumbnail(): full-b.drl: store failure"));
}

TEST_F(DrillDataTest, ColourPreviewPathsStayInTheCacheFolder) {
    const auto cache = dir.path() + "/Cache";
    // The folder has to be there beforehand: savePNGToFile makes none, and the last check of this
    // test expects it to throw for a missing one.
    std::filesystem::create_directories(cache + "/x.drl");
    const auto small = picture(40, 30);
    // Only a final ".drl" goes: a folder named with ".drl" keeps its name.
    DrillData::savePNGToFile(*small, "_Color.png", cache + "/x.drl/y.drl");
    const auto written = drill_test::readText(cache + "/x.drl/y_Color.png");
    const auto decoded = platform::decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(written.data()),
                                                         written.size()));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 40); // the preview region is clipped to the bitmap
    EXPECT_EQ(decoded->height(), 30);
    EXPECT_FALSE(std::filesystem::exists(cache + "/x/y_Color.png"));
    // As text this path starts with the cache folder, yet it leads out of it, so comparing the
    // beginning of the string would not be enough.
    EXPECT_THROW(DrillData::savePNGToFile(*small, "_Color.png", cache + "/../outside.drl"), std::runtime_error);
    EXPECT_THROW(DrillData::savePNGToFile(*small, "_Color.png", dir.path() + "/elsewhere.drl"), std::runtime_error);
    EXPECT_THROW(DrillData::savePNGToFile(*small, "_Color.png", cache + "/no-folder/a.drl"), std::runtime_error);
}

TEST(ThumbnailNode, PicturesAreBoundedBeforeDecoding) {
    // A PNG header claiming 100000 x 100000 pixels: refused from the header, nothing large allocated.
    const std::uint8_t header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0,    1,   0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 6, 0, 0, 0, 0, 0, 0, 0};
    const auto huge = utils::Base64::encodeByteArray(header);
    auto node = drill::nodes::ThumbnailNode::create();
    node->parse(drill::xml::parse("<thumbnail><![CDATA[" + huge + "]]></thumbnail>").document_element());
    EXPECT_FALSE(node->bitmapData);
    // The refused text is dropped together with the picture, so the node does not carry along data
    // it could not show.
    EXPECT_EQ(node->text, "");
    // One character more than 16 * 1048576 = 16777216, which is refused.
    EXPECT_FALSE(drill::nodes::ThumbnailNode::decode(std::string(16u << 20, 'A') + "A"));
    // A valid picture in the wrong format: the same colours pass as PNG further down, but JPEG is
    // not accepted.
    const auto jpeg = picture(4, 4)->encode({0, 0, 4, 4}, platform::JpegOptions{});
    EXPECT_FALSE(drill::nodes::ThumbnailNode::decode(utils::Base64::encodeByteArray(jpeg)));
    EXPECT_FALSE(drill::nodes::ThumbnailNode::decode("not base64 at all"));
    // A good picture is decoded and encoded again.
    const auto png = utils::Base64::encodeByteArray(picture(8, 6)->encode({0, 0, 8, 6}, platform::PngOptions{}));
    // The node that refused a picture is used again, so a failed parse must not stop a later one
    // from working.
    node->parse(drill::xml::parse("<thumbnail><![CDATA[" + png + "]]></thumbnail>").document_element());
    ASSERT_TRUE(node->bitmapData);
    EXPECT_EQ(node->bitmapData->width(), 8);
    EXPECT_FALSE(node->text.empty());
    // Clearing the picture clears the text with it. The two must stay in step, or an old thumbnail
    // could still be written out.
    node->set_bitmapData(nullptr);
    EXPECT_EQ(node->text, "");
}

} // namespace
