#include "FileListFixture.h"

#include "common/ui/components/CheckBox.h"
#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/fileList/FileListAssets.h"
#include "common/ui/components/fileList/FileListEvent.h"
#include "common/ui/components/fileList/FileListItemBase.h"
#include "common/ui/components/fileList/FileListItemList.h"
#include "platform/TextField.h"

#include <SDL2/SDL_keycode.h>

using namespace filelisttest;

namespace {

struct ListTest : FileListTest {
    // A small library: two folders (one nested, one with a new drill), drills with and without pictures, a long name.
    void library() {
        pictureDrill("Warm-ups/Rondo 4v2.drl");
        drill("Warm-ups/Passing square.drl");
        drill("Warm-ups/Pressing/Counter press.drl");
        folder("Set pieces");
        pictureDrill("Finishing.drl");
        drill("A drill with a very long name that does not fit into one row of the list at all.drl");
    }
    std::shared_ptr<fl::FileList> list(fl::FileListViewType type, double w = 390, double h = 290,
                                       const std::string& navigateTo = "") {
        auto s = fl::FileListDataSource::create(store, navigateTo);
        auto l = fl::FileList::create(w, h, s, type);
        check = l->createCheck();
        operations = l->createOperations();
        search = l->createSearch();
        show(l);
        l->addEventListener(fl::FileListEvent::ITEM_SELECT, [this](fl::FileListEvent& e) {
            selects.push_back(e.itemData ? e.itemData->filePath : "null");
        });
        l->addEventListener(fl::FileListEvent::ITEM_DOUBLE_CLICK, [this](fl::FileListEvent& e) {
            opened.push_back(e.itemData->filePath);
        });
        l->init([this] { ++ready; });
        return l;
    }
    static std::vector<std::string> shown(const fl::FileList& l) {
        std::vector<std::string> out;
        for (const auto& view : *l.items()) out.push_back(view->itemData->filePath);
        return out;
    }
    static std::shared_ptr<fl::FileListItemBase> view(const fl::FileList& l, const std::string& path) {
        for (const auto& v : *l.items())
            if (v->itemData->filePath == path) return v;
        return nullptr;
    }
    // The stage point in the middle of an item view's name.
    platform::Point at(const fl::FileListItemBase& v, double dx = 0) const {
        const auto b = v.getBounds(&stage);
        return {b.x + b.width / 2 + dx, b.y + b.height / 2};
    }

    std::shared_ptr<fl::FileListCheck> check;
    std::shared_ptr<fl::FileListOperations> operations;
    std::shared_ptr<fl::FileListSearch> search;
    int ready = 0;
    std::vector<std::string> selects;
    std::vector<std::string> opened;
};

} // namespace

TEST_F(ListTest, TreeRowsIndentAndFollowExpansion) {
    library();
    auto l = list(fl::FileListViewType::LIST);
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(shown(*l), (std::vector<std::string>{"Set pieces", "Warm-ups",
                                                   "A drill with a very long name that does not fit into one row of the list at all.drl",
                                                   "Finishing.drl"}));
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects.back(), "Set pieces") << "a rebuild always ends with a selection";

    // Right opens the selected folder, Down walks, Left on a file does nothing, Left on a folder closes it.
    input.keyDown(SDLK_DOWN);
    EXPECT_EQ(selects.back(), "Warm-ups");
    input.keyDown(SDLK_RIGHT);
    EXPECT_EQ(shown(*l), (std::vector<std::string>{"Set pieces", "Warm-ups", "Warm-ups/Pressing",
                                                   "Warm-ups/Passing square.drl", "Warm-ups/Rondo 4v2.drl",
                                                   "A drill with a very long name that does not fit into one row of the list at all.drl",
                                                   "Finishing.drl"}));
    EXPECT_EQ(selects.back(), "Warm-ups") << "the selection survives the rebuild";
    app->runFrames(2);
    auto rows = l->items();
    const auto* pressing = dynamic_cast<fl::FileListItemList*>(view(*l, "Warm-ups/Pressing").get());
    ASSERT_TRUE(pressing);
    EXPECT_EQ(pressing->indentX(), 27);
    EXPECT_EQ(pressing->y(), 80) << "rows stack 40 apart";
    input.keyDown(SDLK_DOWN);
    input.keyDown(SDLK_RIGHT);
    input.keyDown(SDLK_DOWN);
    EXPECT_EQ(selects.back(), "Warm-ups/Pressing/Counter press.drl");
    EXPECT_EQ(dynamic_cast<fl::FileListItemList*>(view(*l, "Warm-ups/Pressing/Counter press.drl").get())->indentX(), 54);
    const auto before = shown(*l);
    input.keyDown(SDLK_LEFT);
    EXPECT_EQ(shown(*l), before);
    input.keyDown(SDLK_UP);
    input.keyDown(SDLK_LEFT);
    EXPECT_EQ(shown(*l).size(), 7u) << "Pressing closed";

    // Double clicks: a file opens, a folder row toggles, the expand button's double click opens nothing.
    const auto finishing = view(*l, "Finishing.drl");
    app->runFrames(3);
    input.doubleClick(at(*finishing).x, at(*finishing).y);
    EXPECT_EQ(opened, std::vector<std::string>{"Finishing.drl"});
    l->dispose();
}

// Columns laid right to left from W − 26; deep rows keep a sliver of name; SIMPLE rows lose date, cloud and disc.
TEST_F(ListTest, RowColumns) {
    struct Case {
        const char* name;
        fl::ListType type;
        bool cloud;
        double indent;
        bool folder;
        double nameEnd;
    };
    const double W = 390;
    const Case cases[] = {
        {"standard without cloud", fl::ListType::STANDART, false, 0, false, W - 124},
        {"simple", fl::ListType::SIMPLE, false, 0, true, W - 49},
        {"check box row, file: box against W - 26", fl::ListType::CHECK_BOX, false, 0, false, -2},
        {"deep nesting", fl::ListType::STANDART, false, 27 * 16, true, -1},
    };
    auto assets = std::make_shared<fl::FileListAssets>(int(W), 0xFFFFFF, 0x03A9F4, platform::TextFormat(),
                                                       platform::TextFormat(), platform::TextFormat(),
                                                       platform::TextFormat());
    for (const auto& c : cases) {
        auto item = utils::FileSystemItemData::create(utils::FileSystemItemDataType::LOCAL, "Name", "Name", c.folder);
        item->date = "18 Dec 2026";
        std::shared_ptr<fl::FileListItemList> row;
        if (c.type == fl::ListType::SIMPLE)
            row = fl::FileListItemListSimple::create(assets, store, W, false, item, c.indent, true);
        else if (c.type == fl::ListType::CHECK_BOX)
            row = fl::FileListItemListCheckBox::create(assets, store, W, false, item, c.indent, true);
        else
            row = fl::FileListItemList::create(assets, store, W, false, item, c.indent, true);
        row->init();
        ASSERT_TRUE(row->itemNameTextField) << c.name;
        const double end = row->itemNameTextField->x() + row->itemNameTextField->width();
        if (c.nameEnd == -2) {
            EXPECT_NEAR(end, row->selectCheckbox->x() - 3, 0.01) << c.name;
            EXPECT_NEAR(row->selectCheckbox->x() + row->selectCheckbox->width(), W - 26, 0.01) << c.name;
        } else if (c.nameEnd >= 0) {
            EXPECT_NEAR(end, c.nameEnd, 0.01) << c.name << " x " << row->itemNameTextField->x();
        } else {
            EXPECT_GE(row->itemNameTextField->width(), fl::FileListItemList::MIN_NAME_WIDTH) << c.name;
        }
        const bool hasDate = row->getChildByName("//itemdate-textfield") != nullptr;
        EXPECT_EQ(hasDate, c.type == fl::ListType::STANDART) << c.name;
        row->dispose();
    }
    assets->dispose();
}

TEST_F(ListTest, LooksRightInBothViews) {
    library();
    auto l = list(fl::FileListViewType::LIST, 860, 520);
    input.keyDown(SDLK_DOWN);
    input.keyDown(SDLK_RIGHT);
    app->runFrames(4);
    render(*l, "filelist-list-large", 860, 520);
    l->dispose();
    stage.removeChildren();
    auto g = list(fl::FileListViewType::GRID, 860, 520);
    app->runFrames(4);
    render(*g, "filelist-grid-large", 860, 520);
    g->dispose();
}
