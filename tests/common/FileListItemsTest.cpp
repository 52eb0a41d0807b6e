/*
 * Checks the images drawn for the file list and the grid and list items that show them, by reading
 * pixels, child positions and raised events. Except in the mask test, a set of assets comes from
 * makeAssets; items are created against it, need init before their children are looked at, and are
 * disposed before the assets whose bitmaps they show. Child 1 of a grid tile is its picture, while
 * controls and labels are found by names starting with "//". Some state lives outside the
 * instances: the ready-made registries, the thumbnail getter and the focus lock count, so tests
 * reset it, hook it or check that it returns to zero. The fixture supplies the store, stage, input
 * and frame loop.
 */
#include "FileListFixture.h"
#include "Translations.h"

#include "common/ui/Label.h"
#include "common/ui/components/fileList/FileListAssets.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "common/ui/components/fileList/FileListItemGrid.h"
#include "common/ui/components/fileList/FileListItemList.h"
#include "platform/Bitmap.h"
#include "platform/MovieClip.h"
#include "platform/Error.h"
#include "platform/TextEvent.h"
#include "platform/TextField.h"
#include "support/ScopedHook.h"
#include "documentstore/StandardFileSystem.h"
#include "cloudclient/RemoteFileSystemCache.h"
#include "cloudclient/ReadyMadeFileSystem.h"

#include <SDL2/SDL_keycode.h>

#include <cstdlib>

using namespace filelisttest;
using utils::FileSystemItemData;
using utils::FileSystemItemDataType;

namespace {

// Only the width and the background vary between tests; the accent 0x03A9F4 is fixed, so the
// selected row can be checked against that literal. The caller disposes the result, which is what
// releases the bitmaps' surfaces.
std::shared_ptr<fl::FileListAssets> makeAssets(int width, std::uint32_t background = 0xFFFFFF) {
    return std::make_shared<fl::FileListAssets>(width, background, 0x03A9F4, platform::TextFormat(), platform::TextFormat(),
                                                platform::TextFormat(), platform::TextFormat());
}

} // namespace

// The drawn images: row backgrounds with their edges, the disc, tile backgrounds, the tag's height, and very narrow
// lists that still get images of at least one pixel.
TEST_F(FileListTest, DrawnAssets) {
    // A background other than white is needed here: with the default 0xFFFFFF the white edges
    // could not be told from the fill.
    auto coloured = makeAssets(300, 0x336699);
    EXPECT_EQ(coloured->bdListBackgroundUnselected->getPixel(0, 20), 0xFFFFFFu) << "white left edge";
    EXPECT_EQ(coloured->bdListBackgroundUnselected->getPixel(10, 20), 0x336699u);
    EXPECT_EQ(coloured->bdListBackgroundUnselected->getPixel(298, 20), 0xFFFFFFu) << "white right edge";
    // The selected background is 19 narrower than the list, 281 for a list of 300.
    EXPECT_EQ(coloured->bdListBackgroundSelected->width(), 300 - 19);
    EXPECT_EQ(coloured->bdListBackgroundSelected->getPixel(5, 5), 0x03A9F4u);
    EXPECT_EQ(coloured->bdListListItemTypeIcon->getPixel32(40, 44) & 0xFFFFFF, 0x336699u) << "the disc's centre";
    // The top byte is alpha, so this says the image's corner, outside the disc, is fully
    // transparent.
    EXPECT_EQ(coloured->bdListListItemTypeIcon->getPixel32(2, 2) >> 24, 0u);
    EXPECT_EQ(coloured->bdGridBackgroundSelected->width(), 260);
    EXPECT_EQ(coloured->createGridNewTagBitmap()->height(), 16);
    using A = fl::FileListAssets;
    // Pointers to members let one table serve both loops: the first reads each image while it is
    // alive, the second reads the same member again after the dispose. A new image in the assets
    // has to be added here to be covered.
    const std::vector<std::pair<const char*, A::Image A::*>> images{
        {"ListFolderExpanded", &A::bdListFolderExpanded}, {"ListFolderCollapsed", &A::bdListFolderCollapsed},
        {"ListFolderIcon", &A::bdListFolderIcon}, {"ListTavescoFolderIcon", &A::bdListTavescoFolderIcon},
        {"ListFreeFolderIcon", &A::bdListFreeFolderIcon}, {"ListPurchasesFolderIcon", &A::bdListPurchasesFolderIcon},
        {"ListItemIcon", &A::bdListItemIcon}, {"CloudIconDownloaded", &A::bdCloudIconDownloaded},
        {"CloudIconDownloading", &A::bdCloudIconDownloading}, {"CloudIconUploaded", &A::bdCloudIconUploaded},
        {"CloudIconUploading", &A::bdCloudIconUploading}, {"CloudIconNotUploaded", &A::bdCloudIconNotUploaded},
        {"CloudIconNotDownloaded", &A::bdCloudIconNotDownloaded},
        {"GridBackgroundSelected", &A::bdGridBackgroundSelected}, {"GridFolder", &A::bdGridFolder},
        {"GridTavescoFolder", &A::bdGridTavescoFolder}, {"GridFreeFolder", &A::bdGridFreeFolder},
        {"GridPurchasesFolder", &A::bdGridPurchasesFolder}, {"GridPreload", &A::bdGridPreload},
        {"GridFile", &A::bdGridFile}, {"ListBackgroundUnselected", &A::bdListBackgroundUnselected},
        {"ListBackgroundSelected", &A::bdListBackgroundSelected}, {"ListListItemTypeIcon", &A::bdListListItemTypeIcon},
        {"GridBackgroundUnselected", &A::bdGridBackgroundUnselected}, {"GridNewTag", &A::bdGridNewTag}};
    // These extra references keep the bitmap objects alive past the dispose, so that their
    // surfaces can still be asked about.
    std::vector<A::Image> held;
    for (const auto& [name, member] : images) {
        held.push_back((*coloured).*member);
        ASSERT_TRUE(held.back()) << name;
        EXPECT_TRUE(held.back()->surface()) << name;
    }
    coloured->dispose();
    for (std::size_t i = 0; i < images.size(); ++i) {
        // Two separate promises: the assets drop their pointer, and the bitmap gives up its
        // surface even though somebody else still holds the object.
        EXPECT_FALSE((*coloured).*images[i].second) << images[i].first << " still held";
        EXPECT_FALSE(held[i]->surface()) << images[i].first << " not released";
    }
    coloured->dispose(); // a second dispose finds nothing to release

    // With a width of 5 the selected row would come to 5 - 19 = -14, so the width has to be held
    // at 1 or more.
    auto narrow = makeAssets(5);
    EXPECT_GE(narrow->bdListBackgroundSelected->width(), 1);
    narrow->dispose();
}

// The mask's corners measure 12.5 on screen at any scale.
TEST_F(FileListTest, ThumbnailMaskCorners) {
    for (const double scale : {0.5, 1.0}) {
        // The picture is fully opaque and the canvas below starts fully transparent, so any zero
        // alpha in the result comes from the mask.
        auto picture = std::make_shared<platform::BitmapData>(200, 150, false, 0xFF00FF00);
        auto masked = fl::FileListAssets::gridThumbnailMask(platform::Bitmap::create(picture), scale);
        platform::BitmapData out(200, 150, true, 0);
        out.draw(*masked);
        // A point halfway into the corner on both axes, in the picture's own pixels. The corner
        // measures 12.5 / scale there: at scale 0.5 that is 25 and the point is 12, at scale 1 it
        // is 12.5 and the point is 6. Such a point lies inside a rounded corner, while pixel (0,
        // 0) lies outside it.
        const int inside = int(25 / (2 * scale) / 2);
        EXPECT_EQ(out.getPixel32(0, 0) >> 24, 0u) << scale;
        EXPECT_EQ(out.getPixel32(inside, inside) >> 24, 255u) << scale;
        // The middle of the top edge stays opaque, so the mask cuts the corners and not the whole
        // border.
        EXPECT_EQ(out.getPixel32(100, 0) >> 24, 255u) << scale;
    }
}

// Each cloud-state image holds its whole symbol: drawn on a roomy canvas the symbol covers no more pixels.
TEST_F(FileListTest, CloudIconsHoldTheirWholeSymbol) {
    auto assets = makeAssets(390);
    // Counts each pixel with any alpha at all, so the soft edges of a symbol count as fully as its
    // middle.
    const auto opaque = [](const platform::BitmapData& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) count += (image.getPixel32(x, y) >> 24) > 0;
        return count;
    };
    const std::pair<const char*, std::shared_ptr<platform::BitmapData> fl::FileListAssets::*> icons[] = {
        {"filelist:filedialog_cloud_downloaded.svg", &fl::FileListAssets::bdCloudIconDownloaded},
        {"filelist:filedialog_cloud_uploaded.svg", &fl::FileListAssets::bdCloudIconUploaded},
        {"filelist:filedialog_cloud_not_uploaded.svg", &fl::FileListAssets::bdCloudIconNotUploaded},
        {"filelist:filedialog_cloud_not_downloaded.svg", &fl::FileListAssets::bdCloudIconNotDownloaded}};
    for (const auto& [id, member] : icons) {
        const auto clip = constants::AssetLibrary::getMovieClip(id);
        ASSERT_TRUE(clip) << id;
        // The symbol is drawn at the assets' own scale; at another scale the two pixel counts
        // could not be compared.
        const double sx = assets->totalScaleX, sy = assets->totalScaleY;
        // The offset of 100 leaves room on the left and above as well, so a symbol that reaches
        // past its own origin is still counted whole.
        platform::BitmapData roomy(400, 400, true, 0);
        roomy.draw(*clip, platform::Matrix{sx, 0, 0, sy, 100, 100}, nullptr, "normal", nullptr, false);
        const auto& image = *((*assets).*member);
        // The 3 % slack allows for edge pixels that fall differently at another position: if the
        // roomy drawing covers 1000 pixels, the image must cover at least 970.
        EXPECT_GE(opaque(image), opaque(roomy) * 0.97) << id << ": the image cuts its symbol";
    }
    assets->dispose();
}

// A ready-made folder's name, printed in its pack's colour over the middle of the folder icon, stands on artwork of
// another colour: most of the icon behind the name's box differs from the name's colour.
TEST_F(FileListTest, ReadyMadeFolderNamesStandOutFromTheirIcons) {
    // The registries are reset through the class, not an instance, so entries from an earlier test
    // could otherwise still be there.
    utils::ReadyMadeFileSystem::resetRegistries();
    utils::ReadyMadeFileSystem readyMade(std::make_shared<utils::RemoteFileSystemCache>("Drills"), ".drl", false);
    // The reply is read before any tile is made. The tiles are not given this file system, so
    // whatever they take from it has to come through shared state. The FolderType values 1 to 3
    // are the kinds the loop below goes through.
    readyMade.buildFromReply(utils::RemoteFileSystemCache::createItem(FileSystemItemDataType::ROOT),
                             nlohmann::json::parse(R"({"Success":true,"Folders":[
        {"Name":"Passing Pack","Id":1,"FolderType":1,"Data":[]}, {"Name":"Free","Id":2,"FolderType":2,"Data":[]},
        {"Name":"Bought Set","Id":3,"FolderType":3,"Data":[]}]})"));
    auto assets = makeAssets(800);
    for (const int kind : {1, 2, 3}) {
        auto tile = fl::FileListItemGrid::create(
            assets, store, 800, FileSystemItemData::create(FileSystemItemDataType::VIRTUAL(kind), "Pack", ":Pack", true),
            true, true);
        tile->init();
        const auto label = std::dynamic_pointer_cast<common::ui::Label>(tile->getChildByName("//folder-label"));
        ASSERT_TRUE(label) << kind;
        const auto icon = std::dynamic_pointer_cast<platform::Bitmap>(tile->getChildAt(1));
        ASSERT_TRUE(icon) << kind;
        // A format without a colour counts as black.
        const std::uint32_t colour = label->textField->defaultTextFormat().color.value_or(0);
        const auto& image = *icon->bitmapData();
        // Measured in the tile's coordinates, the same ones that the icon's x and y use, so the
        // two can be subtracted below.
        const auto lines = label->textField->getBounds(tile.get());
        int behind = 0, alike = 0;
        // The box is inset by 2 and 4 to keep its margins out of the sample. Steps of half a unit
        // may hit one image pixel several times, which does little harm because only the ratio of
        // the two counts matters.
        for (double y = lines.y + 2; y < lines.y + lines.height - 2; y += 0.5)
            for (double x = lines.x + 4; x < lines.x + lines.width - 4; x += 0.5) {
                // Turns a tile position into a pixel of the unscaled image: with the icon at x 15
                // and a scale of 0.5, tile x 40 is image pixel (40 - 15) / 0.5 = 50.
                const int px = int((x - icon->x()) / icon->scaleX()), py = int((y - icon->y()) / icon->scaleY());
                if (px < 0 || py < 0 || px >= image.width() || py >= image.height()) continue;
                const std::uint32_t p = image.getPixel32(px, py);
                // Where the icon is less than half opaque, the name stands mainly on what lies
                // beneath it, so the pixel says nothing about the artwork.
                if ((p >> 24) < 128) continue;
                ++behind;
                // The distance is the sum of the differences in red, green and blue, from 0 to
                // 765. For a name in 0x651BD4, a pixel of 0x7030E0 differs by 11 + 21 + 12 = 44
                // and counts as alike; white differs by 154 + 228 + 43 = 425 and does not.
                const int d = std::abs(int((p >> 16) & 0xFF) - int((colour >> 16) & 0xFF)) +
                              std::abs(int((p >> 8) & 0xFF) - int((colour >> 8) & 0xFF)) +
                              std::abs(int(p & 0xFF) - int(colour & 0xFF));
                alike += d < 120;
            }
        // Without any sample the comparison below would be 0 < 0 and fail with a misleading
        // message, so this case is caught first.
        ASSERT_GT(behind, 0) << kind << ": the name is not over its icon";
        // Fewer than a fifth may be alike: of 1000 samples, at most 199.
        EXPECT_LT(alike, behind / 5) << kind << ": the name is drawn in the icon's own colour";
        tile->dispose();
    }
    assets->dispose();
}

// Ready-made folder tiles and cloud icons as a signed-in coach sees the grid; one tile per ready-made kind and
// cloud state, at the scene's scale and at 1920 × 1080.
TEST_F(FileListTest, ReadyMadeTilesAndCloudIconsLook) {
    // Runs only when the environment variable is set, whatever its value; the skip leaves the test
    // before anything is built.
    if (!std::getenv("VELLORA_KEEP_IMAGES")) GTEST_SKIP() << "only for looking at";
    utils::ReadyMadeFileSystem::resetRegistries();
    utils::ReadyMadeFileSystem readyMade(std::make_shared<utils::RemoteFileSystemCache>("Drills"), ".drl", false);
    readyMade.buildFromReply(utils::RemoteFileSystemCache::createItem(FileSystemItemDataType::ROOT),
                             nlohmann::json::parse(R"({"Success":true,"Folders":[
        {"Name":"Vellora Coaching Drills","Id":1,"FolderType":1,"Data":[]},
        {"Name":"Free Drills","Id":2,"FolderType":2,"Data":[]},
        {"Name":"Pressing Pack","Id":3,"FolderType":3,"Data":[]}]})"));
    // These tiles get a store of their own instead of the fixture's, and the check after it makes
    // sure that the cloud is on, since the strip is meant to show cloud states.
    auto cloudStore = std::make_shared<utils::StandardFileSystem>(base, "Drills", ".drl", false, false);
    ASSERT_TRUE(cloudStore->get_cloudEnabled());
    auto assets = makeAssets(800);
    auto strip = platform::Sprite::create();
    struct Tile {
        FileSystemItemDataType type;
        const char* name;
        bool folder;
    } tiles[] = {{FileSystemItemDataType::VIRTUAL(1), "Vellora Coaching Drills", true},
                 {FileSystemItemDataType::VIRTUAL(2), "Free Drills", true},
                 {FileSystemItemDataType::VIRTUAL(3), "My Purchases", true},
                 {FileSystemItemDataType::LOCAL, "Warm-ups", true},
                 {FileSystemItemDataType::LOCAL_CLOUD, "Rondo.drl", false},
                 {FileSystemItemDataType::CLOUD, "Remote.drl", false}};
    std::vector<std::shared_ptr<fl::FileListItemGrid>> made;
    for (const auto& t : tiles) {
        // The path of a virtual folder begins with a colon: "Free Drills" becomes ":Free Drills",
        // while the local "Warm-ups" keeps its plain name.
        auto record = FileSystemItemData::create(t.type, t.name, std::string(t.folder && t.type.isVirtual() ? ":" : "") + t.name,
                                                 t.folder);
        auto tile = fl::FileListItemGrid::create(assets, cloudStore, 800, record, true, true);
        tile->init();
        // The count is read before the tile is added, so the six tiles stand at 0, 130 and so on
        // up to 650, and the strip ends at 780, the width rendered below.
        tile->setX(double(made.size()) * 130);
        strip->addChild(tile);
        made.push_back(tile);
    }
    auto holder = platform::Sprite::create();
    holder->addChild(strip);
    // The scale is set on the strip, inside the holder that gets rendered, so it takes part in the
    // picture as a child's transform. At 1920 / 1080 the size is int(1386.67) + 1 = 1387 by 267;
    // the extra 1 makes room for the cut-off fraction. The file names end in 100 and 177.
    for (const double scale : {1.0, 1920.0 / 1080}) {
        strip->setScaleX(scale);
        strip->setScaleY(scale);
        render(*holder, "filelist-readymade-tiles-" + std::to_string(int(scale * 100)), int(780 * scale) + 1,
               int(150 * scale) + 1);
    }
    for (const auto& tile : made) tile->dispose();
    assets->dispose();
}

// Tiles fit the drill's picture into 100 × 75; late pictures replace the preload image, and a picture that comes
// after the tile was disposed is dropped (clean under AddressSanitizer).
TEST_F(FileListTest, TileThumbnails) {
    auto assets = makeAssets(800);
    // The expected scale is the smaller of 100 / w and 75 / h. For 300 × 100 that is 1/3, set by
    // the width; 80 × 60 gives 1.25, so small pictures are enlarged too.
    struct Case {
        int w, h;
        double scale;
    } fits[] = {{200, 150, 0.5}, {300, 100, 1.0 / 3}, {80, 60, 1.25}};
    for (const auto& c : fits) {
        // This getter answers at once, inside the request, so the picture is already in place when
        // init returns.
        const testsupport::ScopedHook fitted(fl::FileListItemGrid::drillThumbnailGetter,
                                             [&](const std::string&, auto callback) {
                                                 callback(std::make_shared<platform::BitmapData>(c.w, c.h, false, 0xFF2E8B3A));
                                             });
        auto tile = fl::FileListItemGrid::create(assets, store, 800,
                                                 FileSystemItemData::create(FileSystemItemDataType::LOCAL, "a", "a.drl"),
                                                 true, true);
        tile->init();
        const auto thumbnail = tile->getChildAt(1);
        EXPECT_NEAR(thumbnail->scaleX(), c.scale, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(thumbnail->width(), c.w * c.scale, 0.01);
        // Centred in a tile 130 wide: all three cases come out 100 wide, which puts them at x 15.
        // The top stays at 15 whatever the height, even for the picture only 33 high.
        EXPECT_NEAR(thumbnail->x(), (130 - c.w * c.scale) / 2, 0.01);
        EXPECT_EQ(thumbnail->y(), 15);
        tile->dispose();
    }

    // Nothing is answered until the test calls a stored callback, which lets it choose the moment.
    // The last entry belongs to the tile initialised most recently.
    std::vector<std::function<void(fl::FileListItemGrid::Picture)>> pending;
    const testsupport::ScopedHook held(fl::FileListItemGrid::drillThumbnailGetter,
                                       [&](const std::string&, auto callback) { pending.push_back(callback); });
    auto late = fl::FileListItemGrid::create(assets, store, 800,
                                             FileSystemItemData::create(FileSystemItemDataType::LOCAL, "b", ":Pack/b.drl"),
                                             true, true);
    late->init();
    auto preload = std::dynamic_pointer_cast<platform::Bitmap>(late->getChildAt(1));
    ASSERT_TRUE(preload);
    EXPECT_EQ(preload->bitmapData(), assets->bdGridPreload);
    pending.back()(std::make_shared<platform::BitmapData>(200, 150, false, 0xFF2E8B3A));
    // Child 1 is fetched anew, since the tile may swap the child itself instead of giving the old
    // one another bitmap.
    EXPECT_NE(std::dynamic_pointer_cast<platform::Bitmap>(late->getChildAt(1))->bitmapData(), assets->bdGridPreload);

    auto failed = fl::FileListItemGrid::create(assets, store, 800,
                                               FileSystemItemData::create(FileSystemItemDataType::LOCAL, "c", ":Pack/c.drl"),
                                               true, true);
    failed->init();
    // A null picture means that there is none to be had: the tile then shows the plain file image
    // and reports the miss.
    pending.back()(nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<platform::Bitmap>(failed->getChildAt(1))->bitmapData(), assets->bdGridFile);
    EXPECT_TRUE(failed->missThumbnail());

    // Rebuilt many times before the pictures come.
    pending.clear();
    // Two ways for a tile to go before its picture comes: odd ones are disposed, even ones merely
    // lose the test's reference at the end of the turn. The stored callbacks outlive both.
    for (int i = 0; i < 20; ++i) {
        auto tile = fl::FileListItemGrid::create(assets, store, 800,
                                                 FileSystemItemData::create(FileSystemItemDataType::LOCAL, "d", ":Pack/d.drl"),
                                                 true, true);
        tile->init();
        if (i % 2) tile->dispose();
    }
    // Each callback must cope with a tile that is disposed or already gone. The assets are still
    // alive at this point.
    for (auto& callback : pending) callback(std::make_shared<platform::BitmapData>(200, 150, false, 0xFF2E8B3A));
    late->dispose();
    failed->dispose();
    assets->dispose();
}

// Presses are told apart by the pressed child's name; the drag needs more than 5 pixels; naming commits the trimmed
// text, cancels a blank one or Escape, and a dispose while naming raises nothing and frees the focus.
TEST_F(FileListTest, ItemBase) {
    auto assets = makeAssets(390);
    auto folder = FileSystemItemData::create(FileSystemItemDataType::LOCAL, "Rondos", "Rondos", true);
    auto row = fl::FileListItemList::create(assets, store, 390, false, folder, 0, true);
    row->setSelectMode(fl::SelectMode::ALL);
    // The row has to be on the stage, because the presses below are aimed at stage coordinates.
    show(row);
    row->init();
    // Events are logged as plain strings in the order they arrive, so each check covers what was
    // raised, in which order, and that nothing else came. The log is cleared after each check.
    std::vector<std::string> log;
    for (const char* type : {fl::FileListItemBase::SELECT, fl::FileListItemBase::EXPAND, fl::FileListItemBase::CHECK,
                             fl::FileListItemBase::UNCHECK, fl::FileListItemBase::DRAG, fl::FileListItemBase::END_DRAG,
                             fl::FileListItemBase::CANCEL_DRAG, fl::FileListItemBase::CANCEL_RENAME})
        row->addEventListener(type, [&log, type] { log.push_back(type); });
    // The rename event carries the new name, so it has its own listener, which logs the text along
    // with it.
    row->addEventListener(fl::FileListItemBase::RENAME,
                          [&](platform::TextEvent& e) { log.push_back("rename " + e.text); });
    // Gives stage coordinates. The two points are worked out while the row is alive and used again
    // after its dispose.
    auto centre = [&](const char* name) {
        const auto b = row->getChildByName(name)->getBounds(&stage);
        return platform::Point{b.x + b.width / 2, b.y + b.height / 2};
    };
    const auto expand = centre("//expandbutton");
    input.click(expand.x, expand.y);
    // A press on the expand button also selects the row, and the selection comes first. A press on
    // the checkbox only checks it.
    EXPECT_EQ(log, (std::vector<std::string>{"select", "expand"}));
    log.clear();
    const auto box = centre("//select-checkbox");
    input.click(box.x, box.y);
    EXPECT_EQ(log, std::vector<std::string>{"check"});
    log.clear();

    // Threshold: exactly 5 does not start, 6 does; Escape cancels.
    input.mouseDown(100, 20);
    // The move is 5 on both axes, about 7 in a straight line, and still starts nothing: the
    // threshold is taken per axis, not from the distance. The next move, to 106, is 6 across and
    // starts the drag. Asking for the drag bounds throws as long as no drag is on, which makes it
    // a probe for the state.
    input.mouseMove(105, 25);
    EXPECT_THROW(row->dragBounds(), platform::Error);
    input.mouseMove(106, 20);
    EXPECT_NO_THROW(row->dragBounds());
    input.mouseMove(120, 20);
    input.keyDown(SDLK_ESCAPE);
    // The button is released after Escape has ended the drag, and this must not add an end-of-drag
    // event to the log.
    input.mouseUp(120, 20);
    EXPECT_EQ(log, (std::vector<std::string>{"drag", "cancelDrag"}));
    EXPECT_EQ(row->alpha(), 1);
    // The lock count is shared by the whole program, so a lock left behind here would outlive the
    // row.
    EXPECT_EQ(common::keyboard::XFocusManager::lockFocusCount, 0);
    log.clear();

    struct Naming {
        const char* typed;
        int key;
        std::vector<std::string> events;
    } namings[] = {{"  Boxes  ", SDLK_RETURN, {"rename Boxes"}},
                   {"   ", SDLK_RETURN, {"cancelRename"}},
                   {"Other", SDLK_ESCAPE, {"cancelRename"}}};
    for (const auto& n : namings) {
        row->selectForRename();
        // The naming field is looked for only after a frame has run; the request alone is not
        // relied on to have moved the focus.
        app->runFrames(1);
        auto* field = dynamic_cast<platform::TextField*>(stage.focus());
        ASSERT_TRUE(field);
        // Naming starts from the present file name, so the typed text replaces it as a whole.
        EXPECT_EQ(field->text(), folder->fileName);
        field->setText(n.typed);
        input.keyDown(n.key);
        EXPECT_EQ(log, n.events) << n.typed;
        EXPECT_EQ(common::keyboard::XFocusManager::lockFocusCount, 0);
        log.clear();
    }
    row->selectForRename();
    app->runFrames(1);
    // Disposed in the middle of naming: neither a rename nor a cancel may reach the listeners, and
    // the focus lock must still be given back.
    row->dispose();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(common::keyboard::XFocusManager::lockFocusCount, 0);
    EXPECT_EQ(stage.numChildren(), 1) << "the input left the stage";
    // Disposed: presses on the row and its controls do nothing.
    input.click(expand.x, expand.y);
    input.click(box.x, box.y);
    input.mouseDown(100, 20);
    input.mouseMove(120, 20);
    input.mouseUp(120, 20);
    EXPECT_TRUE(log.empty());
    assets->dispose();
}

// New files are counted through nested folders and the count stops at 99, so 150 new files give
// 99; a null list gives 0. The row's badge shows the same capped number.
TEST_F(FileListTest, NewItemCountsAndColours) {
    auto root = FileSystemItemData::create(FileSystemItemDataType::LOCAL, "F", "F", true);
    auto children = std::make_shared<utils::FileSystemItemList>();
    for (int i = 0; i < 150; ++i) {
        // The items share a name but each has its own path, F/x0 to F/x149, so they stand for 150
        // different files.
        auto item = FileSystemItemData::create(FileSystemItemDataType::LOCAL, "x", "F/x" + std::to_string(i));
        item->isNew = true;
        children->push_back(item);
    }
    root->set_children(children);
    EXPECT_EQ(fl::FileListItemBase::countNewFiles(std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{root})), 99);
    EXPECT_EQ(fl::FileListItemBase::countNewFiles(nullptr), 0);
    auto assets = makeAssets(390);
    auto parent = FileSystemItemData::create(FileSystemItemDataType::LOCAL, "P", "P", true);
    // One level more: the new files are grandchildren of the row's folder, so the badge is right
    // only if the count goes down through F, which is not marked new itself.
    parent->set_children(std::make_shared<utils::FileSystemItemList>(utils::FileSystemItemList{root}));
    auto row = fl::FileListItemList::create(assets, store, 390, false, parent, 0, true);
    row->init();
    const auto badge = std::dynamic_pointer_cast<platform::TextField>(row->getChildByName("//notification-count"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), "99");
    row->dispose();
    assets->dispose();
    // Kind 0 is no ready-made kind here and gives 0; kind 3 has its own colour.
    EXPECT_EQ(fl::FileListItemBase::virtualFolderColour(0), 0u);
    EXPECT_EQ(fl::FileListItemBase::virtualFolderColour(3), 0x651BD4u);
}

// The "NEW" tag is as wide as its text plus its margins, 16 high, and stays in English under a long-text language.
TEST_F(FileListTest, NewTagFollowsItsText) {
    // A yardstick: the same word in the same format, with a field that sizes itself to the text.
    // The expected width thus follows the font and is not a fixed number.
    auto text = platform::TextField::create();
    text->setDefaultTextFormat(constants::Typography::getFileDialogNewTag());
    text->setText("NEW");
    text->setAutoSize("left");
    auto english = makeAssets(390);
    const auto tag = english->createGridNewTagBitmap();
    // The margins add 8 in total. The tolerance of 1 is there because a bitmap's width is a whole
    // number while the text's may not be.
    EXPECT_NEAR(tag->width(), text->width() + 8, 1);
    EXPECT_EQ(tag->height(), 16);
    {
        // The translations are held by an object in this block, and the second assets are made
        // inside it, so their tag is drawn while German is in force.
        uitest::Translations german("DE", {{"73", "Abbrechen"}, {"172", "Neuer Ordner"}});
        auto translated = makeAssets(390);
        EXPECT_EQ(translated->createGridNewTagBitmap()->width(), tag->width());
        translated->dispose();
    }
    // On a new tile with a long name: in the thumbnail's top right corner, inside the tile; the name keeps its box.
    auto item = FileSystemItemData::create(FileSystemItemDataType::LOCAL,
                                           "A folder with a very long name that needs more than two lines", "F", true);
    // The mark is set before the tile is built from the item.
    item->isNew = true;
    auto tile = fl::FileListItemGrid::create(english, store, 390, item, true, true);
    tile->init();
    std::shared_ptr<platform::Bitmap> shownTag;
    // The tag is recognised by its bitmap, which is the assets' shared image, and not by its place
    // among the children.
    for (int i = 0; i < tile->numChildren(); ++i)
        if (auto b = std::dynamic_pointer_cast<platform::Bitmap>(tile->getChildAt(i)); b && b->bitmapData() == english->bdGridNewTag)
            shownTag = b;
    ASSERT_TRUE(shownTag);
    const auto thumbnail = tile->getChildAt(1);
    // Compares the right edges, so the check holds for any tag width; the left edge is checked on
    // its own below and must not leave the tile.
    EXPECT_NEAR(shownTag->x() + shownTag->width(), thumbnail->x() + thumbnail->width(), 0.01);
    EXPECT_EQ(shownTag->y(), thumbnail->y());
    EXPECT_GE(shownTag->x(), 0);
    EXPECT_EQ(tile->itemNameTextField->width(), 110);
    EXPECT_EQ(tile->itemNameTextField->height(), 35);
    tile->dispose();
    english->dispose();
}
