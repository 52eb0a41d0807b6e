#pragma once

#include "popups/export/exportjpeg/SelectionArea.h"

#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Geometry.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"

#include <memory>

namespace popups::export_::exportjpeg {

class ExportJPEGContainer;
class ExportJPEGOptions;

// The right side of the JPEG export: the drill's page with the caption near its foot and the crop overlay over it,
// and the final image of the chosen area. The page is rendered once at 12 times its size and shown scaled down;
// later redraws (crop changes, cropping on or off) only place the caption again, since the drill cannot change
// while the export is open.
class ExportJPEGPagePreview : public platform::Sprite {
    PLATFORM_CLASS(ExportJPEGPagePreview)

    static constexpr double STARTY = 20;
    // Page units between the bottom of the caption's text and the bottom of the image.
    static constexpr double CREATED_USING_PADDING = 4;
    static constexpr double RENDER_SCALE = 12;
    static constexpr double DISPLAY_SCALE = 0.08333;
    static constexpr int FONT_SIZE = 9;

    static std::shared_ptr<ExportJPEGPagePreview> create(const std::shared_ptr<ExportJPEGContainer>& container,
                                                         double pageWidth, double pageHeight,
                                                         const std::shared_ptr<ExportJPEGOptions>& options);

    void setup();
    // Shows the page at (x, y) and w × h; returns h + 10.
    double drawDrill(double x, double y, double width, double height, int fontSize = FONT_SIZE,
                     bool smoothing = true, bool black = false);
    void redrawDrill(int fontSize = FONT_SIZE, bool smoothing = true, bool black = false);
    void hideCropping();
    void showCropping();
    bool croppingShown() const { return _selectionArea->visible(); }
    // The crop in page units while shown (the overlay's own rectangle), else the whole page.
    platform::Rectangle getSelectionRect() const;
    void updateSelectionArea() { _selectionArea->update(); }

    // The final image: the area pixelRect of the page rendered renderWidth × renderHeight, with the caption of
    // fontSize pixels whose text bottom stands CREATED_USING_PADDING × factor pixels above the image's bottom.
    std::shared_ptr<platform::BitmapData> renderPitchBitmap(const platform::Rectangle& pixelRect, int renderWidth,
                                                            int renderHeight, double factor, int fontSize,
                                                            bool smoothing = true, bool black = false);

    // The same image halved into out (pixelRect's half size), drawn and halved a band of rows at a time so that
    // neither the page render nor the area is ever held whole: each pixel as renderPitchBitmap and a halving draw
    // of its result make it.
    void renderHalved(const platform::Rectangle& pixelRect, int renderWidth, int renderHeight, double factor,
                      int fontSize, platform::BitmapData& out, bool smoothing = true, bool black = false);

    const std::shared_ptr<SelectionArea>& selectionArea() const { return _selectionArea; }
    // The kept 12-times page render (shared with the canvas as its last render until one side lets go).
    const std::shared_ptr<platform::BitmapData>& pageImage() const { return _pageImage; }
    const std::shared_ptr<platform::TextField>& caption() const { return _caption; }
    // Frees the kept page render; the preview shows nothing afterwards.
    void releasePageImage();

protected:
    ExportJPEGPagePreview(double pageWidth, double pageHeight) : _pageWidth(pageWidth), _pageHeight(pageHeight) {}
    void init(const std::shared_ptr<ExportJPEGContainer>& container,
              const std::shared_ptr<ExportJPEGOptions>& options);

private:
    struct Caption {
        std::shared_ptr<platform::TextField> field;
        double textHeight = 0;
        double fieldWidth = 0;
    };
    static Caption buildCaption(double width, int fontSize, bool black);
    void onSelectionAreaChanged(platform::Event& event);
    void renderPage(double renderHeight, bool smoothing, bool black);

    double _pageWidth, _pageHeight;
    std::shared_ptr<SelectionArea> _selectionArea;
    std::weak_ptr<ExportJPEGOptions> _exportJPEGOptions;
    std::weak_ptr<ExportJPEGContainer> _container;
    std::shared_ptr<platform::Sprite> _drillContainer;
    std::shared_ptr<platform::Bitmap> _drillBitmap;
    std::shared_ptr<platform::TextField> _caption;
    std::shared_ptr<platform::BitmapData> _pageImage;
    bool _pageSmoothing = true, _pageBlack = false;
};

} // namespace popups::export_::exportjpeg
