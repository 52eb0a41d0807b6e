/*
 * Compares each stored pitch thumbnail with a fresh composition of the view it stands for. An id
 * from 1 to 49 gives a file name; the file's field area is cut out and measured against the
 * composed view, shrunk to the same size. Where the number in a 3D name is also the id of another
 * view, the picture must differ clearly from that one. A separate test checks the size of the
 * pitch option buttons.
 */
#include "AssetFiles.h"

#include <gtest/gtest.h>

using namespace assetfiles;

namespace {

// The picker's three lists: a view's thumbnail is named by its position in its tab's list.
std::string thumbnailOf(int id) {
    // Entry id - 1 is the number in the file name: id 3 shows 3DBtn18.png, while the file
    // 3DBtn3.png belongs to id 5. Ids 23 to 36 keep their own number, and id 37 starts again at
    // 2DBtn1.
    static const int numbers3d[] = {1, 2, 18, 19, 3, 4, 20, 21, 22, 5, 8, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    if (id <= 22) return "img/pitch/3d/3DBtn" + std::to_string(numbers3d[id - 1]) + ".png";
    if (id <= 36) return "img/pitch/3deye/3DBtn" + std::to_string(id) + ".png";
    return "img/pitch/2d/2DBtn" + std::to_string(id - 36) + ".png";
}

// The view of a 3D name's number, when that is another view; 0 otherwise.
int viewOfNameNumber(int id) {
    if (id > 22) return 0;
    const std::string name = thumbnailOf(id);
    const int number = std::stoi(name.substr(name.find("Btn") + 3));
    return number == id ? 0 : number;
}

// The field part of a thumbnail: 172 high, 4:3, centred (the spare width shows backdrop).
constexpr int THUMB_W = 244, THUMB_H = 172, FIELD_W = 229, FIELD_X = (THUMB_W - FIELD_W) / 2;

// Two pixels are trimmed from each side after shrinking, leaving 225 × 168, so edge pixels do not
// count in the comparison.
CairoSurface fieldPart(cairo_surface_t* composed) {
    CairoSurface small = shrink(composed, FIELD_W, THUMB_H);
    return crop(small.get(), 2, 2, FIELD_W - 4, THUMB_H - 4);
}

} // namespace

class Thumbnail : public ::testing::TestWithParam<int> {};

TEST_P(Thumbnail, ShowsItsOwnViewComposedWithTheDefaults) {
    const int id = GetParam();
    const std::string file = path(thumbnailOf(id));
    ASSERT_TRUE(isPng(file)) << file;
    const CairoSurface thumb = loadPng(file);
    ASSERT_TRUE(thumb);
    ASSERT_EQ(width(thumb.get()), THUMB_W);
    ASSERT_EQ(height(thumb.get()), THUMB_H);
    // FIELD_X is 15 / 2 = 7 in whole numbers, so the cut starts at x = 9 and has the same size as
    // fieldPart's result.
    const CairoSurface shown = crop(thumb.get(), FIELD_X + 2, 2, FIELD_W - 4, THUMB_H - 4);

    const CairoSurface own = fieldPart(composeView(id).get());
    EXPECT_LT(meanDifference(shown.get(), own.get()), 3.0) << file;
    if (const int other = viewOfNameNumber(id)) {
        const CairoSurface wrong = fieldPart(composeView(other).get());
        EXPECT_GT(meanDifference(shown.get(), wrong.get()), 6.0) << file << " must not show view " << other;
    }
}

// Range leaves out its end, so the ids run from 1 to 49.
INSTANTIATE_TEST_SUITE_P(AllViews, Thumbnail, ::testing::Range(1, 50));

TEST(PitchOptionButtons, AllEightExistAtTheSizeOfTheDrop) {
    for (const char* name : {"btn_vertical_pitch_lines", "btn_horizontal_pitch_lines", "btn_both_pitch_lines",
                             "btn_no_pitch_lines_light", "btn_no_pitch_lines_dark", "btn_no_pitch_lines_blue",
                             "btn_blue_background", "btn_grey_background"}) {
        const std::string file = path(std::string("img/") + name + ".png");
        ASSERT_TRUE(isPng(file)) << file;
        const CairoSurface s = loadPng(file);
        ASSERT_TRUE(s);
        EXPECT_EQ(width(s.get()), 40) << name;
        EXPECT_EQ(height(s.get()), 30) << name;
    }
}
