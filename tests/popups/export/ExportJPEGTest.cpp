#include "ExportFixture.h"

#include "platform/Image.h"
#include "platform/SvgLayer.h"
#include "popups/alerts/StopAlert.h"
#include "common/Translations.h"
#include "support/ImageMatch.h"
#include "support/ScopedHook.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>

using namespace export_test;
using Step = ExportJPEGContainer::InitStep;

namespace {

struct ExportJPEGTest : ExportFixture {
    std::shared_ptr<ExportJPEGContainer> containerOf(const std::shared_ptr<ExportJPEGPopup>& popup) {
        return popup->container();
    }
    bool showing(const std::shared_ptr<popups::Popup>& popup) { return popups().currentPopup() == popup; }
    std::shared_ptr<popups::alerts::StopAlert> stopAlert() {
        return std::dynamic_pointer_cast<popups::alerts::StopAlert>(popups().currentPopup());
    }
};

// Frame by frame: the mask first, the file read at once in the next frame, the wait for the stage, the layout and
// last the keys; the mask goes only at the end.
TEST_F(ExportJPEGTest, AFileDrillIsBuiltOneStepPerFrame) {
    openEditor();
    lib.putDrill("Rondo.drl");
    const auto popup = open("Rondo.drl");
    const auto c = containerOf(popup);
    EXPECT_EQ(c->initStep(), Step::START);
    const std::vector<std::pair<Step, std::size_t>> expected{
        {Step::LOAD, 1}, {Step::WAIT, 1}, {Step::CONT, 1}, {Step::COMPLETE, 1}, {Step::ENDED, 2}};
    for (const auto& [step, maskEvents] : expected) {
        input.keyDown(27); // Escape does nothing before the build is complete
        input.keyUp(27);
        app->runUntilIdle();
        ASSERT_TRUE(showing(popup));
        if (c->initStep() == Step::ENDED) break;
        frames(1);
        EXPECT_EQ(c->initStep(), step);
        EXPECT_EQ(masks.size(), maskEvents) << int(step);
    }
    EXPECT_EQ(masks.front(), "shown: Please Wait...\n\nLoading Drill");
    EXPECT_EQ(masks.back(), "hidden");
    ASSERT_NE(c->offscreenCanvas(), nullptr) << "a drill of its own on its own canvas";

    // The layout in the dialog's numbers: the column 345 wide, two gaps, then the 432 × 324 page.
    const auto& preview = c->preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getSelectionRect(), (platform::Rectangle{0, 0, 432, 324}));
    const auto pageTopLeft = preview->localToGlobal({0, ExportJPEGPagePreview::STARTY});
    const auto optionsTopLeft = c->options()->localToGlobal({0, 0});
    EXPECT_NEAR(pageTopLeft.x - optionsTopLeft.x, c->options()->width() + 21 + 25, 1);
    const auto popupRight = popup->localToGlobal({double(ExportJPEGPopup::PANEL_WIDTH), 0}).x;
    EXPECT_LE(pageTopLeft.x + 432, popupRight) << "the page lies inside the dialog";
    EXPECT_EQ(preview->pageImage()->width(), 5184);
    EXPECT_EQ(preview->pageImage()->height(), 3888);
}

// The open drill: no file, the editor's canvas, no wait for the stage (LOAD goes straight to CONT).
TEST_F(ExportJPEGTest, TheOpenDrillSkipsTheWaitForTheStage) {
    openEditor();
    const auto popup = open(std::nullopt);
    const auto c = containerOf(popup);
    frames(2);
    EXPECT_EQ(c->initStep(), Step::CONT);
    build(c);
    EXPECT_EQ(c->offscreenCanvas(), nullptr);
    EXPECT_EQ(editor->canvas->bitmapData(), c->preview()->pageImage()) << "rendered on the editor's canvas";
}

// A ready-made drill answered frames later: the build waits in LOAD, reading once.
TEST_F(ExportJPEGTest, ADrillAnsweredLaterKeepsTheBuildWaiting) {
    openEditor();
    lib.putDrill("Later.drl");
    lib.drills->deferred.insert("Later.drl");
    const auto popup = open("Later.drl");
    const auto c = containerOf(popup);
    frames(6);
    EXPECT_EQ(c->initStep(), Step::LOAD);
    EXPECT_EQ(lib.drills->held.size(), 1u);
    lib.drills->answer("Later.drl");
    build(c);
    EXPECT_EQ(c->initStep(), Step::ENDED);
    EXPECT_TRUE(showing(popup));
    EXPECT_FALSE(maskUp());
    popups().closePopup(popup);

    // Closed from outside while waiting (a sign-out closes the top dialog): the mask goes, the late answer is dropped.
    const auto waiting = open("Later.drl");
    frames(3);
    ASSERT_TRUE(maskUp());
    popups().closePopup(waiting);
    frames(1);
    EXPECT_FALSE(maskUp());
    lib.drills->answer("Later.drl");
    frames(3);
    EXPECT_EQ(waiting->container()->offscreenCanvas(), nullptr);
    EXPECT_TRUE(requests().empty());
}

TEST_F(ExportJPEGTest, CancelAndEscapeCloseWithoutExporting) {
    openEditor();
    lib.putDrill("Rondo.drl");
    for (const bool byKey : {false, true}) {
        const auto popup = open("Rondo.drl");
        build(popup->container());
        if (byKey)
            key(27);
        else
            click(*popup->container()->options()->cancelButton, 10, 10);
        frames(1);
        EXPECT_FALSE(showing(popup)) << byKey;
        EXPECT_TRUE(requests().empty());
        EXPECT_EQ(traced("onPopupButtonAction: ," + ExportJPEGOptions::cancelAction), 1u + byKey) << byKey;
    }
}

// Save and Enter hand the bytes to the save dialog and close the export while the dialog is still open; whatever
// the dialog answers afterwards, the mask goes, and a failed write is told, naming the file and its folder.
TEST_F(ExportJPEGTest, SaveOffersTheImageAndTheMaskGoesOnEveryAnswer) {
    openEditor();
    lib.putDrill("Rondo.drl");
    const std::string target = lib.library + "/out.jpg";
    std::shared_ptr<ExportJPEGPopup> popup;
    std::vector<bool> exportShownAtHide;
    const testsupport::ScopedHook hideMask(common::ui::Shell::hideAsyncMask, [&] {
        masks.push_back("hidden");
        exportShownAtHide.push_back(popup && showing(popup));
    });
    struct Case {
        bool byKey;
        platform::dialog::Answer answer;
        bool written;
        bool alert;
        std::string folder = {};
        std::string reason = {};
        std::string file = "out.jpg";
    };
    const std::string missing = lib.library + "/gone";
    const std::vector<Case> cases{
        {false, platform::dialog::Accept{target}, true, false},
        {true, platform::dialog::Cancel{}, false, false},
        {true, platform::dialog::Fail{"No space left on device", target}, false, true, lib.library, "No space left"},
        {false, platform::dialog::Accept{missing + "/out.jpg"}, false, true, missing, "No such file"},
        // The chooser failed before a file was chosen: the file named is the one offered.
        {true, platform::dialog::Fail{"The chooser could not be shown"}, false, true, "", "could not be shown",
         "untitled.jpg"}};
    for (const auto& c : cases) {
        std::filesystem::remove(target);
        platform::ScriptedDialogs::reset();
        popup = open("Rondo.drl");
        build(popup->container());
        // Medium keeps the encode quick; the sizes are checked by the output tests.
        click(*popup->container()->options()->mediumRes, 5, 20);
        masks.clear();
        exportShownAtHide.clear();
        platform::ScriptedDialogs::push(c.answer);
        if (c.byKey) {
            input.keyDown(13);
            input.keyUp(13);
        } else {
            click(*popup->container()->options()->saveButton, 10, 10);
        }
        for (int i = 0; i < 10 && masks.size() < 2; ++i) frames(1);
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0].suggestedName, "untitled.jpg");
        EXPECT_TRUE(requests()[0].bytes.starts_with("\xFF\xD8"));
        EXPECT_FALSE(showing(popup));
        EXPECT_EQ(masks, (std::vector<std::string>{"shown: File Dialog Open...\n\nPlease close it to continue", "hidden"}));
        EXPECT_EQ(exportShownAtHide, std::vector<bool>{false}) << "the export closed before the dialog answered";
        EXPECT_EQ(std::filesystem::exists(target), c.written);
        const auto alert = stopAlert();
        EXPECT_EQ(alert != nullptr, c.alert);
        if (alert) {
            const std::string text = captionsIn(*alert);
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
            EXPECT_NE(text.find("File: " + c.file), std::string::npos) << text;
            EXPECT_EQ(text.find("Folder: " + c.folder) != std::string::npos, !c.folder.empty()) << text;
            popups().closePopup(alert);
        }
    }
    popup.reset();
}

// Every failed read ends the export: the mask goes, the dialog closes, the coach is told (by the store or by a
// stop alert), and nothing of the open drill is previewed or exported.
TEST_F(ExportJPEGTest, AFailedReadClosesTheExportAndTellsTheCoach) {
    struct Case {
        std::string name;
        std::string path;
        std::optional<std::optional<std::string>> reply; // given by the store unchecked
        bool editorOpen;
        bool storeNotice;
        bool stopAlert;
    };
    lib.put("Drills/Folder.drl/inside.txt", "a folder in the file's place");
    lib.put("Drills/Empty.drl", "");
    const std::vector<Case> cases{
        {"unreadable", "Folder.drl", std::nullopt, true, true, false},
        {"empty", "Empty.drl", std::nullopt, true, true, false},
        {"no element", "Comment.drl", std::optional<std::string>("<?xml version=\"1.0\"?><!-- none -->"), true, false, true},
        {"bad XML", "Bad.drl", std::optional<std::string>("<dril><notes></dril"), true, false, true},
        {"ready-made fetch failing", ":Pack/Gone.drl", std::optional<std::string>(), true, false, false},
        {"no editor", "", std::nullopt, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        notices->shown.clear();
        masks.clear();
        popups::EditorAccess::registerEditor({});
        if (c.editorOpen) openEditor();
        if (c.reply) lib.drills->replies[c.path] = *c.reply;
        const auto popup = open(c.path.empty() ? std::nullopt : std::optional(c.path));
        const auto container = popup->container();
        frames(4);
        EXPECT_FALSE(showing(popup));
        EXPECT_FALSE(maskUp());
        EXPECT_EQ(container->initStep(), Step::ENDED);
        EXPECT_EQ(container->preview(), nullptr);
        EXPECT_EQ(container->offscreenCanvas(), nullptr);
        EXPECT_EQ(!notices->shown.empty(), c.storeNotice) << (notices->shown.empty() ? "" : notices->shown[0]);
        const auto alert = stopAlert();
        EXPECT_EQ(alert != nullptr, c.stopAlert);
        if (alert && !c.path.empty()) {
            EXPECT_NE(captionsIn(*alert).find(c.path), std::string::npos);
        }
        if (alert) popups().closePopup(alert);
        EXPECT_TRUE(requests().empty());
        if (editor) {
            EXPECT_EQ(editor->canvas->bitmapData(), nullptr) << "the open drill was not rendered";
        }
    }
}

// A file's drill never becomes the program's drill: no "drill_changed", and the current drill keeps the editor's
// name and notes (the canvas load swaps in a copy with both).
TEST_F(ExportJPEGTest, AFileDrillLeavesTheEditorsDrillAlone) {
    openEditor();
    lib.putDrill("Rondo.drl");
    const auto before = drill::DrillData::current();
    int changes = 0;
    auto& events = drill::DrillData::get_events();
    events.addEventListener("drill_changed", platform::listener(this, "count", [&] { ++changes; }));
    const auto popup = open("Rondo.drl");
    build(popup->container());
    platform::ScriptedDialogs::push(platform::dialog::Cancel{});
    click(*popup->container()->options()->lowRes, 5, 20);
    click(*popup->container()->options()->saveButton, 10, 10);
    frames(3);
    events.removeEventListener("drill_changed", platform::listener(this, "count", [] {}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(drill::DrillData::current()->name, before->name);
    EXPECT_EQ(drill::DrillData::current()->notes, before->notes);
    EXPECT_EQ(requests().size(), 1u);
}

// The off-screen canvas is cleaned up once, when the export leaves the stage; the page render it shares with the
// preview can go on either side first.
TEST_F(ExportJPEGTest, TheCanvasIsCleanedOnceAndTheSharedRenderGoesEitherWay) {
    openEditor();
    lib.putDrill("Rondo.drl");
    for (const bool previewFirst : {true, false}) {
        auto popup = open("Rondo.drl");
        build(popup->container());
        std::weak_ptr<editor::pitch::PitchArea> canvas = popup->container()->offscreenCanvas();
        std::weak_ptr<platform::BitmapData> page = popup->container()->preview()->pageImage();
        ASSERT_FALSE(canvas.expired());
        EXPECT_EQ(canvas.lock()->bitmapData(), page.lock());
        auto keptCanvas = previewFirst ? canvas.lock() : nullptr;
        auto keptPreview = previewFirst ? nullptr : popup->container()->preview();
        EXPECT_GT(platform::SvgLayer::cachedRasterBytes(), 0u) << "the page render drew the pieces' layers";
        popups().closePopup(popup);
        EXPECT_EQ(platform::SvgLayer::cachedRasterBytes(), 0u) << "the export's large rasters stay with no layer";
        popup.reset();
        frames(2);
        EXPECT_EQ(popups().currentPopup(), nullptr);
        if (keptCanvas) {
            EXPECT_EQ(keptCanvas->bitmapData(), nullptr) << "cleaned up";
            keptCanvas.reset();
        }
        keptPreview.reset();
        EXPECT_TRUE(canvas.expired());
        EXPECT_TRUE(page.expired());
    }
}

// The coach's export, from the editor's menu (no path) and from the Open dialog (a drill file): Medium, cropping
// on, a handle and then the rectangle dragged with the pointer, Enter. The file written is the crop at Medium's
// size to the pixel, and above its caption it shows the framed area of the page.
TEST_F(ExportJPEGTest, TheCoachCropsAtMediumAndSavesWithEnter) {
    openEditor();
    lib.putDrill("Rondo.drl");
    const std::string target = lib.library + "/crop.jpg";
    const auto drag = [&](platform::Point from, double dx, double dy) {
        input.mouseMove(from.x, from.y);
        input.mouseDown(from.x, from.y);
        app->runUntilIdle();
        input.mouseMove(from.x + dx / 2, from.y + dy / 2);
        input.mouseMove(from.x + dx, from.y + dy);
        input.mouseUp(from.x + dx, from.y + dy);
        app->runUntilIdle();
    };
    const auto barCentre = [](const platform::DisplayObject& handle) {
        const auto b = handle.getBounds(nullptr);
        return handle.localToGlobal({b.x + b.width / 2, b.y + b.height / 2});
    };
    for (const auto& path : {std::optional<std::string>(), std::optional<std::string>("Rondo.drl")}) {
        SCOPED_TRACE(path.value_or("the open drill"));
        std::filesystem::remove(target);
        platform::ScriptedDialogs::reset();
        const auto popup = open(path);
        const auto c = popup->container();
        build(c);
        click(*c->options()->mediumRes, 5, 20);
        click(*c->options()->croppingButton, 5, 20);
        const auto area = c->preview()->selectionArea();
        drag(barCentre(*area->rightHandle()), -150, 0);
        drag(barCentre(*area->bottomHandle()), 0, -100);
        drag(area->localToGlobal({100, 100}), 60, 45);
        ASSERT_EQ(area->selectionRect, (platform::Rectangle{60, 45, 281, 223}));
        // The same page drawn straight from the canvas at Medium's size.
        const auto reference = c->renderPitchBitmap(1576, 1182, true, false)->clone();

        platform::ScriptedDialogs::push(platform::dialog::Accept{target});
        key(13);
        for (int i = 0; i < 5 && !std::filesystem::exists(target); ++i) frames(1);
        ASSERT_EQ(requests().size(), 1u);
        EXPECT_EQ(requests()[0].suggestedName, "untitled.jpg");
        EXPECT_FALSE(showing(popup));
        std::ifstream in(target, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto image = platform::decodeImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        ASSERT_NE(image, nullptr) << "a JPEG on disk";
        // 281 × 1576 / 432 and 223 × 1182 / 324, rounded.
        EXPECT_EQ(image->width(), 1025);
        EXPECT_EQ(image->height(), 814);
        const int left = int(std::lround(60 * 1576.0 / 432)), top = int(std::lround(45 * 1182.0 / 324));
        int matching = 0, probes = 0;
        for (int y = 3; y < image->height() * 2 / 3; y += 11)
            for (int x = 3; x < image->width() - 3; x += 11, ++probes) {
                const auto a = image->getPixel(x, y), b = reference->getPixel(left + x, top + y);
                bool near = true;
                for (int shift : {0, 8, 16}) near &= std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) <= 40;
                matching += near;
            }
        EXPECT_GT(matching, probes * 97 / 100) << matching << " of " << probes;
    }
}

// One golden pins the dialog; VELLORA_KEEP_IMAGES=1 writes /tmp/export_jpeg_*.png of it at a large and the smallest
// window, in English and German, with cropping off and with a moved, resized crop.
TEST_F(ExportJPEGTest, TheDialogAsTheCoachSeesIt) {
    openEditor();
    lib.putDrill("Rondo.drl");
    {
        const auto popup = open("Rondo.drl");
        build(popup->container());
        frames(1);
        platform::BitmapData half(400, 225, false, 0xFF000000);
        platform::Matrix m;
        m.scale(0.5, 0.5);
        half.draw(*popup, m, nullptr, "normal", nullptr, true);
        testing_support::expectImageMatches(platform::Image::fromSurface(half.surface()),
                                            "tests/golden/export_jpeg_popup.png", {.channelTolerance = 6});
        popups().closePopup(popup);
    }
    if (!std::getenv("VELLORA_KEEP_IMAGES")) return;
    for (const char* language : {"en", "de"}) {
        std::unique_ptr<uitest::Translations> german;
        if (std::string(language) == "de")
            german = std::make_unique<uitest::Translations>(
                "DE", std::vector<std::pair<std::string, std::string>>{
                          {"276", "Als JPEG speichern"}, {"9998", "Hohe Auflösung"}, {"9999", "Mittlere Auflösung"},
                          {"10000", "Niedrige Auflösung"}, {"10042", "Zuschneiden"}, {"80", "Nein"}, {"79", "Ja"},
                          {"73", "Abbrechen"}, {"192", "Erstellt mit Quenlin Vellora"}});
        for (const auto& [size, w, h] : std::vector<std::tuple<std::string, int, int>>{{"large", 1920, 1190},
                                                                                      {"small", 800, 500}}) {
            input.resize(w, h);
            frames(1);
            const auto popup = open("Rondo.drl");
            build(popup->container());
            frames(1);
            frame("export_jpeg_" + std::string(language) + "_" + size + "_off");
            click(*popup->container()->options()->croppingButton, 5, 20);
            const auto area = popup->container()->preview()->selectionArea();
            const auto bar = area->rightHandle()->localToGlobal({4, 0});
            input.mouseMove(bar.x, bar.y);
            input.mouseDown(bar.x, bar.y);
            input.mouseMove(bar.x - 120, bar.y);
            input.mouseUp(bar.x - 120, bar.y);
            const auto inside = area->localToGlobal({100, 100});
            input.mouseMove(inside.x, inside.y);
            input.mouseDown(inside.x, inside.y);
            input.mouseMove(inside.x + 40, inside.y + 30);
            input.mouseUp(inside.x + 40, inside.y + 30);
            frames(2);
            frame("export_jpeg_" + std::string(language) + "_" + size + "_crop");
            popups().closePopup(popup);
            frames(1);
        }
    }
}

} // namespace
