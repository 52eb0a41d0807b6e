#pragma once

#include "platform/BitmapData.h"
#include "platform/DisplayObject.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

namespace platform {

// Shows a BitmapData; never a mouse target. Scaled, smoothed bitmaps are drawn from a mip pyramid, and a size
// that holds still is resampled once and kept.
class Bitmap : public DisplayObject {
    PLATFORM_CLASS(Bitmap)

    static std::shared_ptr<Bitmap> create(std::shared_ptr<BitmapData> data = nullptr,
                                          std::string pixelSnapping = "auto", bool smoothing = false);
    ~Bitmap() override;

    const std::shared_ptr<BitmapData>& bitmapData() const { return data_; }
    void setBitmapData(std::shared_ptr<BitmapData> data);
    bool smoothing() const { return smoothing_; }
    void setSmoothing(bool v);
    const std::string& pixelSnapping() const { return pixelSnapping_; }
    void setPixelSnapping(std::string v);
    // The mip levels are kept with the data and used by every sharing bitmap that shows the same, unchanged data
    // (a large image shown by many short-lived bitmaps); otherwise each bitmap makes its own.
    bool sharesMipLevels() const { return sharesLevels_; }
    void setSharesMipLevels(bool v);

    // The frame loop: bitmaps whose data changed since they were drawn redraw.
    static void checkDataVersions();
    // Frees the full-size pixels of remakeable data (BitmapData::remakeable) that bitmaps sharing mip levels have
    // drawn from smaller levels: those levels stay and are drawn from as before, and a draw at full size makes
    // the pixels again, kept from then on. False when nothing was freed.
    static bool releaseFullSize(BitmapData& data);
    // Whether a bitmap sharing the data's levels drew it at full size (before a release too).
    static bool drawnAtFullSize(const BitmapData& data);

protected:
    Bitmap();
    void renderContent(RenderContext& ctx) override;
    Rectangle contentBounds(bool withStrokes) const override;
    // The data can be disposed of elsewhere (the bitmap hears of it at the next frame): measured bounds hold until
    // any bitmap data is.
    BoundsHold contentBoundsHold() const override { return BoundsHold::Disposals; }
    bool hitTestContent(double x, double y) const override;

private:
    struct Levels;

    // Deferred pixels are made only once drawn.
    bool hasPixels() const { return data_ && !data_->disposed() && data_->width() > 0; }
    void dropCaches();
    void buildPyramid();
    // The data itself, noted as drawn at full size.
    cairo_surface_t* fullSize();
    cairo_surface_t* levelFor(double scaleX, double scaleY, double& levelScale);
    // Whether it made the copy resampled for a size held still.
    bool drawScaled(cairo_t* cr, const cairo_matrix_t& m);
    cairo_surface_t* resample(int width, int height);

    std::shared_ptr<BitmapData> data_;
    std::string pixelSnapping_ = "auto";
    bool smoothing_ = false;
    bool sharesLevels_ = false;
    uint64_t drawnVersion_ = 0;
    // Halvings of the data, level 1 first (level 0 is the data itself); null until needed.
    std::shared_ptr<const Levels> pyramid_;
    // The last smoothed device size asked for, and the resampled copy once it held still.
    int askedWidth_ = 0, askedHeight_ = 0;
    cairo_surface_t* resampled_ = nullptr;
    // Every bitmap of the thread in creation order, for checkDataVersions.
    Bitmap* prevLive_ = nullptr;
    Bitmap* nextLive_ = nullptr;
};

} // namespace platform
