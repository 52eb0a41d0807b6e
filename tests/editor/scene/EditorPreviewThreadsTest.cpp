#include "EditorStage.h"

#include "../../../bench/DrillGenerator.h"
#include "drill/DrillData.h"
#include "drill/PreviewWriter.h"
#include "editor/editor/data/ObjectData.h"
#include "editor/pitch/PicturesOverFrames.h"
#include "editor/pitch/PitchArea.h"
#include "platform/SvgLayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

namespace {

using editor::pitch::PicturesOverFrames;

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct EditorPreviewTest : editor_test::EditorStage {
    // Frames until no picture is owed. The bound is time, not frames: a piece whose rasters the workers are still
    // making waits for a later frame, and on a loaded machine they take seconds.
    void drawOwedPictures() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (PicturesOverFrames::pending() > 0 && std::chrono::steady_clock::now() < end) {
            app->runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
};

// The save's colour preview is drawn over the frames after the save, from the drill as saved: an edit made
// meanwhile does not show in it, the current drill stays the editor's, and the file holds byte for byte what the
// picture drawn at once makes of the drill as saved. Its rasters are made on workers and it is reduced and encoded on
// the preview writer's thread.
TEST_F(EditorPreviewTest, ThePreviewDrawnOverFramesIsThePictureDrawnAtOnce) {
    const std::string cache = home.library() + "/Cache";
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> placed;
        // Compared with the saved drill opened again instead of the pitch before the save: a text written
        // elsewhere is rewritten by its first save (angles and points kept as this program keeps them), and an
        // object placed here stands where its place in percent reads back, which may be a 1e-13 pixel off.
        bool reopen;
    } cases[] = {
        {"generated, 100 objects", bench_support::generatedDrill(0), {}, true},
        {"generated, other angles and places", bench_support::generatedDrill(5), {}, true},
        {"full-a", fixture("full-a.drl"), {}, false},
        {"full-b", fixture("full-b.drl"), {}, false},
        {"legacy tools", fixture("legacy-tools.drl"), {}, false},
        {"legacy tools and objects placed here", fixture("legacy-tools.drl"), {"player", "goal_3d", "ladder", "text"},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor->setDrillData(*parse(c.text));
        for (const auto& type : c.placed) {
            auto record = std::make_shared<editor::editor::data::ObjectData>();
            record->type = type;
            editor->whichPitchObject(record);
        }
        app->runFrames(2);
        const auto expect = [&] {
            const auto expected = editor->renderPNGColor();
            drill::DrillData::savePNGToFile(*expected, "_Color.png", cache + "/expected.drl");
            expected->dispose();
        };
        if (!c.reopen) expect();

        const std::string preview = cache + "/" + Editor::previewFileName("p.drl");
        std::filesystem::remove(preview);
        store::Store::get_instance()->put(Editor::KEY_NOTES_REMINDER, false);
        ASSERT_TRUE(editor->save(store, std::string("p.drl")));
        const auto current = drill::DrillData::current();
        auto record = std::make_shared<editor::editor::data::ObjectData>();
        record->type = "cone";
        editor->whichPitchObject(record);
        app->runFrames(1);
        EXPECT_EQ(PicturesOverFrames::pending(), 1u) << "still being drawn after the save's frame";
        drawOwedPictures();
        ASSERT_EQ(PicturesOverFrames::pending(), 0u);
        drill::PreviewWriter::waitIdle();
        EXPECT_EQ(drill::DrillData::current(), current) << "the canvas left the editor's drill current";
        if (c.reopen) {
            editor->setDrillData(*parse(readDrillFile("p.drl")));
            app->runFrames(2);
            expect();
        }
        const std::string wanted = fileBytes(cache + "/expected_Color.png");
        ASSERT_GT(wanted.size(), 1000u);
        EXPECT_TRUE(fileBytes(preview) == wanted);
    }
}

// A view the coach left gives back its field's full size, also when a save had drawn it; back on it, a save at once
// gets a preview drawn over frames that holds byte for byte the picture drawn at once, the field composed again on
// a worker meanwhile.
TEST_F(EditorPreviewTest, APreviewOfAFieldLetGoIsThePictureDrawnAtOnce) {
    const std::string cache = home.library() + "/Cache";
    const std::string preview = cache + "/" + Editor::previewFileName("f.drl");
    store::Store::get_instance()->put(Editor::KEY_NOTES_REMINDER, false);
    editor->setDrillData(*parse(fixture("full-a.drl")));
    app->runFrames(2);
    auto& pitch = *editor->get_pitchArea();
    const auto expected = editor->renderPNGColor();
    drill::DrillData::savePNGToFile(*expected, "_Color.png", cache + "/expected.drl");
    expected->dispose();
    const std::string wanted = fileBytes(cache + "/expected_Color.png");
    ASSERT_GT(wanted.size(), 1000u);

    const auto* const field = pitch.pitchAreaField()->composedImage().get();
    const int view = pitch.get_fieldId();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "saved at once" : "saved a few frames later");
        pitch.set_fieldId(view == 1 ? 2 : 1);
        app->runFrames(2);
        ASSERT_FALSE(field->pixelsMade()) << "the view left keeps its full size";
        pitch.set_fieldId(view);
        if (pass == 1) app->runFrames(3);
        ASSERT_EQ(pitch.pitchAreaField()->composedImage().get(), field);
        std::filesystem::remove(preview);
        ASSERT_TRUE(editor->save(store, std::string("f.drl")));
        drawOwedPictures();
        ASSERT_EQ(PicturesOverFrames::pending(), 0u);
        drill::PreviewWriter::waitIdle();
        EXPECT_TRUE(fileBytes(preview) == wanted);
    }
}

// The first thumbnail after a drill is shown takes the figure rasters workers made meanwhile: what it writes is byte
// for byte the thumbnail drawn in place, also when figures moved after the drill was shown.
TEST_F(EditorPreviewTest, TheFirstThumbnailAfterADrillIsShownIsTheOneDrawnInPlace) {
    for (const bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "figures moved after it was shown" : "as shown");
        platform::SvgLayer::dropCachedRasters();
        editor->setDrillData(*parse(bench_support::generatedDrill(moved ? 5 : 0)));
        for (int frame = 0; frame < 6; ++frame) {
            app->runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (moved) {
            const auto& objects = editor->get_pitchArea()->pitchObjects();
            ASSERT_GT(objects.size(), 10u);
            for (std::size_t i = 0; i < objects.size(); i += 3) {
                const auto figure = objects[i]->displayObject();
                figure->setX(figure->x() + 7.3);
                figure->setY(figure->y() - 2.6);
            }
            app->runFrames(1);
        }
        const std::string first = drill::DrillData::thumbnailText(*editor->renderThumbnail());
        platform::SvgLayer::dropCachedRasters();
        const std::string inPlace = drill::DrillData::thumbnailText(*editor->renderThumbnail());
        ASSERT_GT(inPlace.size(), 1000u);
        EXPECT_TRUE(first == inPlace);
    }
}

// A wait for the preview writer on the main thread takes the pictures still owed to it first: nothing drawn later
// lands over a file written meanwhile, and a drill that cannot be read gives no preview and keeps the queue going.
TEST_F(EditorPreviewTest, AWaitOnTheMainThreadTakesTheOwedPicturesFirst) {
    const std::string cache = home.library() + "/Cache";
    const std::string preview = cache + "/" + Editor::previewFileName("w.drl");
    editor->setDrillData(*parse(fixture("full-a.drl")));
    app->runFrames(2);
    store::Store::get_instance()->put(Editor::KEY_NOTES_REMINDER, false);
    ASSERT_TRUE(editor->save(store, std::string("w.drl")));
    ASSERT_EQ(PicturesOverFrames::pending(), 1u);
    drill::PreviewWriter::waitFor(preview);
    EXPECT_EQ(PicturesOverFrames::pending(), 0u);
    EXPECT_TRUE(std::filesystem::exists(preview));

    bool told = false, drawn = false;
    PicturesOverFrames::add("broken", "<dril><players>", 64, 48, [&](auto picture) { told = !picture; });
    PicturesOverFrames::add("fine", fixture("full-b.drl"), 64, 48, [&](auto picture) { drawn = picture != nullptr; });
    drawOwedPictures();
    EXPECT_TRUE(told) << "told with no picture";
    EXPECT_TRUE(drawn) << "the next one drawn";
}

} // namespace
