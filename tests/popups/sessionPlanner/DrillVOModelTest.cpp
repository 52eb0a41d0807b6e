/*
 * Follows a drill entry from its file to its picture: the drill is read, its preview is decoded if
 * it is newer than the drill, and otherwise the picture is drawn and saved over several frames
 * before the load callback runs. Entries meet in the shared cache under the preview path, which is
 * derived from the drill path. The session tests add the level above, where a session loads its
 * drills through one draw queue and marks pictures it doesn't use. Since drawing advances by
 * frames and files by workers, most tests have to wait for an outcome.
 */
#include "SessionLibrary.h"
#include "common/UiStage.h"
#include "drill/DrillData.h"
#include "drill/PreviewName.h"
#include "platform/BitmapData.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/DrillVOModel.h"
#include "popups/sessionPlanner/PitchDrawQueue.h"
#include "popups/sessionPlanner/SessionModel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <span>
#include <set>
#include <thread>

namespace {

using popups::sessionPlanner::DrillPitchImageCache;
using popups::sessionPlanner::DrillVOModel;
using popups::sessionPlanner::LayoutType;
using popups::sessionPlanner::SelectedNotes;

class DrillVOModelTest : public uitest::UiStage {
protected:
    session_test::SessionLibrary lib;
    ~DrillVOModelTest() override {
        // The collected traces are printed only for a failed test, which keeps passing runs quiet.
        if (HasFailure())
            for (const auto& t : traces) std::printf("%s\n", t.c_str());
    }

    // Runs frames (pictures are drawn a step per frame, previews decoded on a worker) until done.
    bool waitFor(const std::function<bool()>& done, int frames = 2000) {
        // One frame per round, because each frame moves drawing on by one step. With the default
        // of 2000 rounds it gives up after at least ten seconds. A smaller count serves to show
        // that something does not happen.
        for (int i = 0; i < frames; ++i) {
            app->runFrames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The age sets how far back the file's time lies, which decides whether a preview counts as
    // newer or older than its drill.
    void writePreview(const std::string& path, std::chrono::hours age) const {
        platform::BitmapData picture(DrillPitchImageCache::PICTURE_WIDTH, DrillPitchImageCache::PICTURE_HEIGHT, false,
                                     0xFF0000FF);
        const auto bytes = picture.encode(picture.rect(), platform::PngOptions{.fastCompression = true});
        lib.put(path.substr(lib.library.size() + 1), std::string(bytes.begin(), bytes.end()), age);
    }
};

TEST_F(DrillVOModelTest, PreviewNamesAreOneToOneAndReadable) {
    // Chosen to collide: a/b.drl, a_b.drl and a\b.drl all flatten to a_b.drl, and the last two
    // paths differ only in the case of the extension. Each must still get a file name of its own,
    // or two drills would overwrite each other's preview.
    const std::vector<std::string> paths{"a/b.drl", "a_b.drl", "a\\b.drl", "Old.drl/Rondo.drl", "Old_Rondo.drl",
                                         "/a/b.drl", "Warm-ups/Rondo 4v2.drl", "Warm-ups/Rondo 4v2.DRL"};
    std::set<std::string> names;
    for (const auto& path : paths) {
        const std::string full = DrillVOModel::getFullPath(path);
        EXPECT_EQ(full.rfind(lib.cacheFolder() + "/", 0), 0u) << path;
        EXPECT_TRUE(full.ends_with("_Color.png")) << path;
        EXPECT_EQ(full, DrillVOModel::getFullPath(path)) << "stable";
        names.insert(full);
    }
    // The set drops duplicates, so equal sizes mean no two paths share a name.
    EXPECT_EQ(names.size(), paths.size());
    // The readable flattened path comes first and the part after the dash keeps the names apart.
    EXPECT_TRUE(drill::PreviewName::colorFileName("Warm-ups/Rondo 4v2.drl").starts_with("Warm-ups_Rondo 4v2-"));
    // Flattening alone turns both kinds of slash into underscores, a leading one too, so its
    // result is not unique.
    EXPECT_EQ(DrillVOModel::generateFlattenedPathName("/a\\b/c.drl"), "_a_b_c.drl");
}

TEST_F(DrillVOModelTest, NewEntryChoosesNotesPerLayoutTypeIndependently) {
    auto entry = DrillVOModel::create("a.drl");
    EXPECT_EQ(entry->selectedNotes.at(LayoutType::Notes2), (SelectedNotes{false, true, true, false}));
    EXPECT_EQ(entry->selectedNotes.at(LayoutType::Notes4), (SelectedNotes{true, true, true, true}));
    // Changes one layout's choice to check that the other layout holds its own copy.
    entry->selectedNotes[LayoutType::Notes2].progression = true;
    EXPECT_EQ(entry->selectedNotes.at(LayoutType::Notes4), (SelectedNotes{true, true, true, true}));
    EXPECT_FALSE(entry->allLoaded()); // no picture key yet
}

TEST_F(DrillVOModelTest, ASecondLoadWhilePendingIsRefused) {
    lib.putDrill("a.drl");
    // Holds back the answer for this path until answer() is called, which keeps the first load
    // pending while the second is tried.
    lib.drills->deferred.insert("a.drl");
    auto entry = DrillVOModel::create("a.drl");
    int calls = 0;
    entry->loadDrillData([&](const auto& drill) { calls += drill != nullptr; });
    try {
        // Adds 100 where the first callback adds 1, so a refused load whose callback ran anyway
        // could not go unnoticed.
        entry->loadDrillData([&](const auto&) { calls += 100; });
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Load in progress");
    }
    // The drill is delivered here, but the callback waits further, until the picture has been
    // drawn and its preview saved.
    lib.drills->answer("a.drl");
    ASSERT_TRUE(waitFor([&] { return calls == 1; })); // after the picture is drawn and saved
    EXPECT_TRUE(entry->allLoaded());
    // From here on the drill is answered within the call, so the count can be checked right after
    // it.
    lib.drills->deferred.clear();
    entry->loadDrillData([&](const auto&) { ++calls; }); // accepted once the first has called back
    EXPECT_EQ(calls, 2); // the preview exists now: nothing to draw
}

TEST_F(DrillVOModelTest, AnUnreadableDrillCallsBackWithNullAndDrawsNothing) {
    // The path exists but can't be read as a file, which is a different failure from a missing
    // drill.
    std::filesystem::create_directories(lib.library + "/Drills/Broken.drl"); // a folder in the file's place
    auto entry = DrillVOModel::create("Broken.drl");
    std::vector<bool> results;
    entry->loadDrillData([&](const auto& drill) { results.push_back(drill != nullptr); });
    // The null answer arrives within the call, without a frame being run: with no drill there is
    // no picture to wait for.
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_TRUE(lib.cache->getCachedImages().empty());
    EXPECT_FALSE(std::filesystem::exists(DrillVOModel::getFullPath("Broken.drl")));
}

// Whether a preview may be used depends on its age against the 48 h of the drill: 1 h is newer and
// gets read, 72 h is older and gets drawn again.
TEST_F(DrillVOModelTest, PreviewsExistingMissingAndOutOfDate) {
    struct Case {
        const char* what;
        std::optional<std::chrono::hours> previewAge; // the drill file is 48 h old
        bool drawn;
    };
    const std::vector<Case> cases{{"newer preview: read, not drawn", std::chrono::hours(1), false},
                                  {"no preview: drawn and written", std::nullopt, true},
                                  {"preview older than its drill: drawn again", std::chrono::hours(72), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lib.putDrill("a.drl");
        const std::string preview = DrillVOModel::getFullPath("a.drl");
        // The cases share one path, so the file and the cached picture of the previous case must
        // both go. Either would otherwise answer for the drawing this case expects.
        std::filesystem::remove(preview);
        lib.cache->removeAll();
        if (c.previewAge) writePreview(preview, *c.previewAge);

        auto entry = DrillVOModel::create("a.drl");
        std::shared_ptr<drill::DrillData> loaded;
        entry->loadDrillData([&](const auto& drill) { loaded = drill; });
        // Directly after the call, without a frame, loaded is set only if the preview could be
        // used. A drawn picture reports later.
        EXPECT_EQ(loaded == nullptr, c.drawn) << "a drawn picture calls back once saved";
        ASSERT_TRUE(waitFor([&] { return loaded != nullptr; }));
        EXPECT_EQ(loaded->name, "a");
        EXPECT_EQ(entry->imagePNGColorPath, preview);
        ASSERT_TRUE(waitFor([&] { return entry->allLoaded(); }));
        const auto picture = lib.cache->getBitmapData(preview);
        // writePreview fills with blue, so a blue pixel proves the picture came from the file and
        // any other colour that it was drawn.
        EXPECT_EQ(picture->getPixel(700, 500) == 0x0000FFu, !c.drawn);
        ASSERT_TRUE(std::filesystem::exists(preview));
        const auto previewTime = std::filesystem::last_write_time(preview);
        const auto drillTime = std::filesystem::last_write_time(lib.library + "/Drills/a.drl");
        // Holds in each case, after a redraw too: a preview that stayed older than its drill would
        // be drawn again at the next load.
        EXPECT_GT(previewTime, drillTime);
    }
}

TEST_F(DrillVOModelTest, TwoEntriesOfOneDrillShareOnePicture) {
    lib.putDrill("a.drl");
    auto first = DrillVOModel::create("a.drl");
    auto second = DrillVOModel::create("a.drl");
    // An empty callback is allowed, and the picture is prepared all the same.
    first->loadDrillData({});
    ASSERT_TRUE(waitFor([&] { return first->allLoaded(); }));
    const auto picture = lib.cache->getBitmapData(DrillVOModel::getFullPath("a.drl"));
    ASSERT_NE(picture, nullptr);
    second->loadDrillData({});
    // Compares pointers: the second entry must find the very same picture, not an equal one drawn
    // or decoded anew.
    EXPECT_EQ(lib.cache->getBitmapData(DrillVOModel::getFullPath("a.drl")), picture);
}

TEST_F(DrillVOModelTest, ASessionIsReadyOnceEveryDrillHasItsPictureAndCullsTheRest) {
    lib.putDrill("a.drl");
    lib.putDrill("b.drl");
    auto model = popups::sessionPlanner::SessionModel::create();
    EXPECT_TRUE(model->allDrillVOLoaded()); // no drills
    const std::string other = lib.cacheFolder() + "/other_Color.png";
    // Stands for a picture left by another session: it has a life count but belongs to neither
    // drill below.
    lib.cache->markImageAsAlive(other);
    model->deserialize(R"(<session name="S" layout="2" version="2"><drill path="a.drl"/><drill path="b.drl"/>)"
                       R"(<notes><training/></notes></session>)");
    EXPECT_FALSE(model->allDrillVOLoaded()); // drawn over the next frames
    // Reading the session has already marked the foreign picture, before its own drills are drawn.
    // A later heartbeat can then drop it.
    EXPECT_EQ(lib.cache->getCachedImages().at(other), DrillPitchImageCache::MARKED);
    // Waits for the load callbacks, which come after the previews are saved, so the pictures are
    // in the cache by then.
    ASSERT_TRUE(waitFor([&] { return model->loadsReported(); }));
    EXPECT_TRUE(model->allDrillVOLoaded());
    // Still marked, or dropped already when writing the previews took longer than a heartbeat.
    const auto& images = lib.cache->getCachedImages();
    EXPECT_TRUE(!images.contains(other) || images.at(other) == DrillPitchImageCache::MARKED);
    for (const auto& entry : model->drillVOModels)
        EXPECT_EQ(lib.cache->getCachedImages().at(*entry->imagePNGColorPath), DrillPitchImageCache::ALIVE);
}

// A session without previews opens without a long frame: nothing is drawn while it is read, each frame runs one step
// of one drill (picture, then preview), every preview is written once and holds the picture shown.
TEST_F(DrillVOModelTest, PicturesAreDrawnAStepPerFrameAndEachPreviewWrittenOnce) {
    const std::vector<std::string> paths{"a.drl", "b.drl", "c.drl"};
    std::string text = R"(<session name="S" layout="2" version="2">)";
    for (const auto& path : paths) {
        lib.putDrill(path);
        text += "<drill path=\"" + path + "\"/>";
    }
    auto model = popups::sessionPlanner::SessionModel::create();
    model->deserialize(text + "<notes><training/></notes></session>");
    EXPECT_TRUE(lib.cache->getBitmapDataMap().empty());
    // Reading only queues the work: three drills, three entries waiting, and no picture yet.
    EXPECT_EQ(popups::sessionPlanner::PitchDrawQueue::pending(), paths.size());
    EXPECT_FALSE(model->loadsReported());

    std::vector<std::size_t> picturesPerFrame;
    // The bound of 2000 frames ends the loop if a load never reports, and the assertion after it
    // then fails.
    while (!model->loadsReported() && picturesPerFrame.size() < 2000) {
        app->runFrames(1);
        picturesPerFrame.push_back(lib.cache->getBitmapDataMap().size());
        std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the previews are written by a worker
    }
    ASSERT_TRUE(model->loadsReported());
    EXPECT_EQ(popups::sessionPlanner::PitchDrawQueue::pending(), 0u);
    // The number of pictures may grow by one per frame at most. Before frame 0 it counts as zero,
    // so the first frame may show one.
    for (std::size_t i = 0; i < picturesPerFrame.size(); ++i)
        EXPECT_LE(picturesPerFrame[i], (i ? picturesPerFrame[i - 1] : 0) + 1) << "frame " << i;
    // Two steps for each drill, picture and preview, make at least 6 frames for three drills.
    EXPECT_GE(picturesPerFrame.size(), 2 * paths.size()) << "drawing and writing share no frame";
    // Counts the write traces: a preview saved twice would give more than three.
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [](const std::string& t) { return t.find(": savePNGToFile: ") != std::string::npos; }),
              std::ptrdiff_t(paths.size()));

    // The file holds the picture the cache shows, which stays the drawn one: decoding the file gives every pixel of
    // it, so it is not decoded again.
    const std::string preview = DrillVOModel::getFullPath("a.drl");
    const auto drawn = lib.cache->getBitmapDataMap().at(preview);
    // The same pixels encoded with the same options give the same bytes, so the file can be
    // compared whole with a fresh encoding of the cached picture.
    const auto expected = drawn->encode(drawn->rect(), platform::PngOptions{.fastCompression = true});
    const std::string written = drill_test::readText(preview);
    EXPECT_TRUE(written == std::string(expected.begin(), expected.end()));
    // The span only views the bytes of written, which must outlive the decode.
    const auto decoded = platform::decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    ASSERT_NE(decoded, nullptr);
    // Stride times height covers whole rows as they lie in memory, padding included, so one memcmp
    // compares the complete pictures.
    const std::size_t bytes = std::size_t(cairo_image_surface_get_stride(drawn->surface())) * drawn->height();
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(decoded->surface()),
                          cairo_image_surface_get_data(drawn->surface()), bytes),
              0);
    EXPECT_TRUE(model->allDrillVOLoaded()); // would start the decode
    // Here false is the wanted outcome: for 100 frames the cache must go on serving the drawn
    // picture and not swap in a decoded one.
    EXPECT_FALSE(waitFor([&] { return lib.cache->getBitmapData(preview) != drawn; }, 100));
    for (const auto& path : paths) EXPECT_TRUE(std::filesystem::exists(DrillVOModel::getFullPath(path))) << path;
}

} // namespace

