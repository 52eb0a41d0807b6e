#pragma once

#include "platform/BitmapData.h"
#include "platform/Geometry.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace popups::account {

// The arithmetic of the two crop dialogs, apart from any display object so that it can be checked by itself.

// The square photo crop: a picture behind a fixed square in a 460 × 350 preview, zoomed between the scale that
// fits the whole picture and 1:1 (or the fit, when larger). The pivot P is "inverted": the image pixel
// (width − P.x, height − P.y) stands at the preview's centre.
class SquareCrop {
public:
    static constexpr double PREVIEW_WIDTH = 460;
    static constexpr double PREVIEW_HEIGHT = 350;
    static constexpr double OUTPUT_SIDE = 1024;

    SquareCrop(int width, int height);

    double minScale() const { return _minScale; }
    double maxScale() const { return _maxScale; }
    double scale() const { return _scale; }
    // The slider has nothing to do when both ends meet.
    bool zoomFixed() const;
    // The crop square's side in preview pixels, fixed at construction.
    double side() const { return _side; }
    const platform::Rectangle& square() const { return _square; }
    const platform::Point& pivot() const { return _pivot; }

    // v in [0, 1] from the slider; keeps the same picture point at the centre unless the clamp moves it.
    void zoom(double v);
    // The read-out the slider shows: the scale truncated to two decimals.
    double readOut() const;
    // Moves the pivot by an offset in image pixels, then clamps.
    void moveBy(double dx, double dy);
    // Where the picture's top-left corner stands in the preview.
    platform::Point bitmapPosition() const;
    // The picture area inside the square, in image pixels.
    platform::Rectangle sourceRect() const;
    // int(c × 1024 / c) on both sides.
    int outputSide() const;

private:
    void clamp();

    double _width, _height;
    double _minScale = 1, _maxScale = 1, _scale = 1;
    double _side = 0;
    platform::Rectangle _square;
    platform::Point _pivot;
};

// The free logo crop: the picture fitted into 400 × 400 with a selection rectangle (initially the whole picture)
// that is moved by its inside and resized by eight handles. A handle dragged past the opposite edge leaves a
// negative width or height; the source rectangle is put in order.
class FreeCrop {
public:
    static constexpr double AREA = 400;
    static constexpr double OUTPUT_LONG_SIDE = 1024;
    // Narrower or lower selections (on screen) have no move area.
    static constexpr double MOVE_AREA_MIN = 5;

    enum class Handle { LeftTop, MiddleTop, RightTop, LeftBottom, MiddleBottom, RightBottom, LeftMiddle, RightMiddle };
    static constexpr std::array<Handle, 8> HANDLES = {Handle::LeftTop,      Handle::MiddleTop,   Handle::RightTop,
                                                      Handle::LeftBottom,   Handle::MiddleBottom, Handle::RightBottom,
                                                      Handle::LeftMiddle,   Handle::RightMiddle};
    // "crosshair" on the corners, "resize_ns" on the top and bottom midpoints, "resize_we" on the sides.
    static const char* cursorFor(Handle handle);

    FreeCrop(int width, int height);

    double scale() const { return _scale; }
    double shownWidth() const { return _shownWidth; }
    double shownHeight() const { return _shownHeight; }
    const platform::Rectangle& selection() const { return _selection; }
    platform::Point handlePosition(Handle handle) const;
    bool hasMoveArea() const { return _selection.width > MOVE_AREA_MIN && _selection.height > MOVE_AREA_MIN; }

    // The selection as it was at the start of the move, moved by an offset in preview pixels, kept on the picture.
    void moveFrom(const platform::Rectangle& start, double dx, double dy);
    // The handle follows the pointer (preview pixels, clamped to the picture), setting its edges.
    void dragHandle(Handle handle, platform::Point pointer);
    // The selection in image pixels, edges in order; none when under one pixel wide or high.
    std::optional<platform::Rectangle> sourceRect() const;
    // int(S × 1024 / the longer side) on each side.
    static std::pair<int, int> outputSize(const platform::Rectangle& source);

private:
    double _scale = 1;
    double _shownWidth = 0, _shownHeight = 0;
    platform::Rectangle _selection;
};

// The part `source` (image pixels, inside the picture) drawn smoothed across the whole of a new width × height
// bitmap that starts filled with `background`: every output pixel is covered, whatever the fractions of the edges.
std::shared_ptr<platform::BitmapData> renderCrop(const platform::BitmapData& picture, const platform::Rectangle& source,
                                                 int width, int height, std::uint32_t background);

} // namespace popups::account
