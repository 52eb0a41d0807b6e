/*
 * Shows the page with its caption and crop overlay, and produces the final image of the chosen
 * area. Call setup once after create; it stacks the overlay above the page and starts listening
 * for its changes. Each change, and each switch of cropping, goes back through drawDrill, which
 * keeps the large page render while height, smoothing and colour stay the same and replaces the
 * bitmap and caption around it. The final image comes from separate renders, either whole or in
 * bands, and shares just the caption builder with the preview. Container and options are held
 * weakly, so rendering throws once the container is gone.
 */
#include "popups/export/exportjpeg/ExportJPEGPagePreview.h"

#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Listener.h"
#include "popups/export/exportjpeg/ExportJPEGContainer.h"
#include "popups/export/exportjpeg/ExportJPEGOptions.h"
#include "utils/TextUtil.h"
#include "utils/Trace.h"

#include <cmath>
#include <stdexcept>

namespace popups::export_::exportjpeg {

using platform::listener;

namespace {
constexpr std::uint32_t kCaptionWhite = 0xFFFFFF;
constexpr std::uint32_t kCaptionBlack = 0x000000;
// The caption's extra lift in the page render, in render pixels.
constexpr double kPreviewCaptionLift = 32;
} // namespace

std::shared_ptr<ExportJPEGPagePreview> ExportJPEGPagePreview::create(
    const std::shared_ptr<ExportJPEGContainer>& container, double pageWidth, double pageHeight,
    const std::shared_ptr<ExportJPEGOptions>& options) {
    // The constructor is protected, so std::make_shared could not reach it.
    auto preview = std::shared_ptr<ExportJPEGPagePreview>(new ExportJPEGPagePreview(pageWidth, pageHeight));
    preview->init(container, options);
    return preview;
}

void ExportJPEGPagePreview::init(const std::shared_ptr<ExportJPEGContainer>& container,
                                 const std::shared_ptr<ExportJPEGOptions>& options) {
    _drillContainer = platform::Sprite::create();
    _container = container;
    _exportJPEGOptions = options;
    _selectionArea = SelectionArea::create(_pageWidth, _pageHeight);
    // The overlay takes the same origin as the page bitmap, so a point in its coordinates times
    // RENDER_SCALE is a point in the page render.
    _selectionArea->setX(0);
    _selectionArea->setY(STARTY);
    setMouseEnabled(true);
    setMouseChildren(true);
}

void ExportJPEGPagePreview::setup() {
    // Child order matters: the overlay is added after the page so that it lies on top.
    addChild(_drillContainer);
    drawDrill(0, STARTY, _pageWidth, _pageHeight);
    addChild(_selectionArea);
    _selectionArea->addEventListener(platform::Event::CHANGE,
                                     listener(this, &ExportJPEGPagePreview::onSelectionAreaChanged));
    // The overlay has drawn nothing so far; without this call it would appear empty when cropping
    // is first shown.
    _selectionArea->update();
}

// Lays out the caption wrapped and centred in the given width and measures it. Callers work in
// different pixel scales, so width and fontSize must both be in the pixels of the image the
// caption is meant for.
ExportJPEGPagePreview::Caption ExportJPEGPagePreview::buildCaption(double width, int fontSize, bool black) {
    Caption caption;
    auto field = platform::TextField::create();
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setWidth(width);
    field->setHeight(100);
    field->setAutoSize("center");
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setDefaultTextFormat(
        constants::Typography::getFormatExportPDFPreview(platform::TextFormatAlign::CENTER, fontSize, black ? kCaptionBlack : kCaptionWhite));
    field->setText(language::LanguageManager::t("Created with Quenlin Vellora", "192"));
    // Measured after format and text are set, since both decide how many lines the caption wraps
    // to.
    caption.textHeight = utils::TextUtil::calculateHeight(*field);
    // Read back from the field rather than taken from width, so that callers centre what was
    // really laid out. It has to come before the move below, which empties the local pointer.
    caption.fieldWidth = field->width();
    caption.field = std::move(field);
    return caption;
}

// Replaces the kept page render. The width follows from the height at 4:3, so a height of 3888
// gives 5184 × 3888, whatever _pageWidth is.
void ExportJPEGPagePreview::renderPage(double renderHeight, bool smoothing, bool black) {
    auto container = _container.lock();
    if (!container) throw std::logic_error("The page preview has no export to render");
    _pageImage = container->renderPitchBitmap(std::trunc(renderHeight / 0.75), std::trunc(renderHeight), smoothing,
                                              black);
    // These two flags, with the image's height, are what drawDrill compares to decide whether the
    // render can be reused.
    _pageSmoothing = smoothing;
    _pageBlack = black;
}

double ExportJPEGPagePreview::drawDrill(double x, double y, double width, double height, int fontSize,
                                        bool smoothing, bool black) {
    const double renderHeight = RENDER_SCALE * height;
    // The height is truncated just as renderPage does it; otherwise a fractional height would
    // never match and each redraw would render the page again. The width needs no check, as it
    // depends on the height alone.
    const bool sameRender = _pageImage && _pageImage->height() == static_cast<int>(std::trunc(renderHeight)) &&
                            _pageSmoothing == smoothing && _pageBlack == black;
    if (!sameRender) {
        // The old render is released before the new one is made, so that two images of this size
        // need not be held together.
        if (_pageImage) _pageImage->dispose();
        renderPage(renderHeight, smoothing, black);
    }
    // Drops the previous bitmap and caption, which would otherwise pile up with every redraw.
    _drillContainer->removeChildren();
    _drillBitmap = platform::Bitmap::create(_pageImage, "auto", true);
    _drillContainer->addChild(_drillBitmap);
    // Centres a narrower page in the full page width: 400 in 432 moves it 16 to the right. At full
    // width the shift is 0.
    _drillBitmap->setX((_pageWidth - width) * 0.5 + x);
    _drillBitmap->setY(y);
    _drillBitmap->setScaleX(DISPLAY_SCALE);
    _drillBitmap->setScaleY(DISPLAY_SCALE);

    // The caption's rectangle in render pixels: the crop while shown, else the page (its top not scaled).
    platform::Rectangle r{0, STARTY, renderHeight / 0.75, renderHeight};
    // Visibility decides which rectangle carries the caption, so it must be set before this method
    // is called.
    if (_selectionArea->visible()) {
        const auto& s = _selectionArea->selectionRect;
        r = {s.x * RENDER_SCALE, s.y * RENDER_SCALE, s.width * RENDER_SCALE, s.height * RENDER_SCALE};
    }
    utils::trace(utils::here("ExportJPEGPagePreview", "renderPitchBitmapPreview"), ": selectionArea: ", r.x, r.y,
                 r.width, r.height);
    // The caption is laid out at render scale, 9 × 12 = 108 pixels by default, and shrunk along
    // with the page, so its line breaks follow the width of the crop in render pixels.
    auto caption = buildCaption(r.width, static_cast<int>(fontSize * RENDER_SCALE), black);
    const double cx = r.x + (r.width - caption.fieldWidth) * 0.5;
    // For an uncropped page 324 high the text ends at 20 + 3888 - 32 - 48 = 3828, which is 60
    // render pixels or 5 page units above the foot. For a crop it ends 80 render pixels above the
    // crop's bottom.
    const double cy = r.y + r.height - caption.textHeight - kPreviewCaptionLift - CREATED_USING_PADDING * RENDER_SCALE;
    _caption = caption.field;
    _caption->setX(_drillBitmap->x() + cx * DISPLAY_SCALE);
    _caption->setY(_drillBitmap->y() + cy * DISPLAY_SCALE);
    _caption->setScaleX(DISPLAY_SCALE);
    _caption->setScaleY(DISPLAY_SCALE);
    _drillContainer->addChild(_caption);
    return height + 10;
}

void ExportJPEGPagePreview::redrawDrill(int fontSize, bool smoothing, bool black) {
    drawDrill(0, STARTY, _pageWidth, _pageHeight, fontSize, smoothing, black);
}

void ExportJPEGPagePreview::hideCropping() {
    // Set first, because drawDrill reads the visibility to choose between the crop and the whole
    // page.
    _selectionArea->setVisible(false);
    drawDrill(0, STARTY, _pageWidth, _pageHeight);
}

void ExportJPEGPagePreview::showCropping() {
    _selectionArea->setVisible(true);
    drawDrill(0, STARTY, _pageWidth, _pageHeight);
}

// Both results have their origin at the page's top-left corner; the STARTY offset on screen is not
// part of them.
platform::Rectangle ExportJPEGPagePreview::getSelectionRect() const {
    if (_selectionArea->visible()) return _selectionArea->selectionRect;
    return {0, 0, _pageWidth, _pageHeight};
}

// Runs after each mouse release the overlay reports, even if the crop did not move, so it relies
// on drawDrill reusing the page render. If the options are gone the page is drawn in colour.
void ExportJPEGPagePreview::onSelectionAreaChanged(platform::Event&) {
    utils::trace(utils::here("ExportJPEGPagePreview", "onSelectionAreaChanged"), ": selectionAreaChanged: ");
    const auto options = _exportJPEGOptions.lock();
    drawDrill(0, STARTY, _pageWidth, _pageHeight, FONT_SIZE, true, options && !options->isFullColour());
}

// pixelRect is in pixels of the renderWidth × renderHeight page, not in page units. The kept
// preview render is neither used nor changed here.
std::shared_ptr<platform::BitmapData> ExportJPEGPagePreview::renderPitchBitmap(const platform::Rectangle& pixelRect,
                                                                               int renderWidth, int renderHeight,
                                                                               double factor, int fontSize,
                                                                               bool smoothing, bool black) {
    auto container = _container.lock();
    if (!container) throw std::logic_error("The page preview has no export to render");
    const auto image = container->renderPitchBitmap(renderWidth, renderHeight, smoothing, black);
    auto out = std::make_shared<platform::BitmapData>(static_cast<int>(pixelRect.width),
                                                      static_cast<int>(pixelRect.height), false, 0xFFFFFFFF);
    out->copyPixels(*image, pixelRect, {0, 0});
    // The whole-page render is not needed once its area is copied; the canvas keeps only an empty husk.
    image->dispose();
    auto caption = buildCaption(pixelRect.width, fontSize, black);
    platform::Matrix at;
    // Relative to the area's own corner, not the page's. With a factor of 10 the text ends 40
    // pixels above the bottom; the preview's extra lift is not applied.
    at.translate((pixelRect.width - caption.fieldWidth) * 0.5,
                 pixelRect.height - caption.textHeight - CREATED_USING_PADDING * factor);
    out->draw(*caption.field, at, nullptr, "normal", nullptr, false);
    return out;
}

// Works down out in bands: draw a padded strip, cut the area's part from it, add the caption,
// halve it, and copy the middle rows. For the second band (row 256) of a tall area at the page's
// top, rows 448 to 1088 are drawn, 480 to 1056 kept and halved to 288 rows, of which 256 are
// copied starting at row 16.
void ExportJPEGPagePreview::renderHalved(const platform::Rectangle& pixelRect, int renderWidth, int renderHeight,
                                         double factor, int fontSize, platform::BitmapData& out, bool smoothing,
                                         bool black) {
    auto container = _container.lock();
    if (!container) throw std::logic_error("The page preview has no export to render");
    // Output rows per band; the render pixels each band draws beyond its own on every side, so that a glow or
    // shadow reaching in from outside and the halving filter find what the whole render has there.
    constexpr int kBandRows = 256, kMargin = 32;
    const int width = static_cast<int>(pixelRect.width), height = static_cast<int>(pixelRect.height);
    const int left = static_cast<int>(pixelRect.x), top = static_cast<int>(pixelRect.y);
    // The side margins shrink at the page's edges: an area starting at column 10 gets 10 pixels on
    // the left, not 32.
    const int padLeft = std::min(kMargin, left), padRight = std::min(kMargin, std::max(0, renderWidth - left - width));
    auto caption = buildCaption(pixelRect.width, fontSize, black);
    const double captionX = (pixelRect.width - caption.fieldWidth) * 0.5;
    const double captionY = pixelRect.height - caption.textHeight - CREATED_USING_PADDING * factor;
    platform::Matrix half;
    half.scale(0.5, 0.5);
    for (int row = 0; row < out.height(); row += kBandRows) {
        const int rows = std::min(kBandRows, out.height() - row);
        // Band rows within the area (the halving filter sees the area's own edges, as over the whole area), and
        // the render rows beyond them that are drawn for what reaches in.
        const int from = std::max(0, 2 * row - kMargin), to = std::min(height, 2 * (row + rows) + kMargin);
        const int drawFrom = std::max(0, top + from - kMargin), drawTo = std::min(renderHeight, top + to + kMargin);
        platform::BitmapData rendered(padLeft + width + padRight, drawTo - drawFrom);
        container->renderPitchStrip(rendered, renderWidth, renderHeight, left - padLeft, drawFrom, smoothing, black);
        platform::BitmapData band(width, to - from, false, 0xFFFFFFFF);
        band.copyPixels(rendered, {double(padLeft), double(top + from - drawFrom), double(width), double(to - from)},
                        {0, 0});
        rendered.dispose();
        platform::Matrix at;
        // The caption is drawn into every band, moved up by the band's start, so that one lying
        // across a band boundary joins up without a seam.
        at.translate(captionX, captionY - from);
        band.draw(*caption.field, at, nullptr, "normal", nullptr, false);
        platform::BitmapData halved(out.width(), (to - from) / 2, false, 0xFFFFFFFF);
        halved.draw(band, half, nullptr, "normal", nullptr, true, "high");
        // Skips the halved margin rows above the band: none for the first band, 16 for later ones.
        out.copyPixels(halved, {0, double(row - from / 2), double(out.width()), double(rows)}, {0, double(row)});
    }
    container->endPitchStrips();
}

// The bitmap leaves the display before its pixels are disposed. Since _pageImage ends up null, a
// later drawDrill would render the page afresh.
void ExportJPEGPagePreview::releasePageImage() {
    _drillContainer->removeChildren();
    _drillBitmap.reset();
    _caption.reset();
    if (_pageImage) _pageImage->dispose();
    _pageImage.reset();
}

} // namespace popups::export_::exportjpeg
