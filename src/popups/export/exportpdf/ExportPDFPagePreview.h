#pragma once

#include "common/ui/components/pdf/CoachDetails.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Shape.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "platform/Timer.h"

#include <memory>
#include <optional>
#include <string>

namespace utils {
struct CoachDetailsData;
}

namespace popups::export_ {
class DrillDataSource;
}

namespace popups::export_::exportpdf {

// A drill's PDF page as it will print: the white page with its rule, the account's logo and coach block, the
// drill's name box, its pitch picture (rendered once at 12 times its size, caption included) and the footer. A page
// kind adds its notes area in `setup` and lays it out again in `updateDrillVO`, which a 128 ms timer calls; after
// each layout pass the page dispatches "update". The page disposes itself when it leaves the stage.
class ExportPDFPagePreview : public platform::Sprite {
    PLATFORM_CLASS(ExportPDFPagePreview)

    static constexpr const char* UPDATE = "update";
    static constexpr double PICTURE_SCALE = 12;
    static constexpr double PICTURE_WIDTH = 1100.0 / 3;
    static constexpr double PICTURE_HEIGHT = 275;
    static constexpr double PICTURE_Y = 75;
    static constexpr int CAPTION_SIZE = 9;
    static constexpr double REFRESH_MS = 128;
    static constexpr double LOGO_HEIGHT = 32;
    static constexpr std::uint32_t BOX_FILL = 0xF3F3F3;
    static constexpr std::uint32_t BOX_LINE = 0xD8D8D8;

    ~ExportPDFPagePreview() override;

    virtual void dispose();
    virtual void setup(double /*y*/) {}
    virtual void updateDrillForm() {}
    // Lays the notes out again; the page kind says what `reload` re-reads. True while a note overflows.
    virtual bool updateDrillVO(int /*reload*/) { return false; }
    virtual bool get_overflowFlag() const { return false; }
    virtual std::string get_drillName() const { return ""; }

    // A rectangle from (0, 0) into the sprite's graphics; -1 leaves out the fill or the border.
    static std::shared_ptr<platform::Sprite> drawBox(const std::shared_ptr<platform::Sprite>& sprite, double width,
                                                     double height, int fillColor = -1, int lineColor = BOX_LINE);
    static std::shared_ptr<platform::Sprite> createBox(double width, double height, int fillColor = -1,
                                                       int lineColor = BOX_LINE);
    // Shows the picture with its caption drawn in; returns `height` + 10.
    double drawDrill(double x, double y, double width, double height, int fontSize, bool blackCaption);
    // Places the footer under content ending at `y`, growing the page when needed, then dispatches "update".
    void drawCreatedUsing(double y);
    void updateDrillName();
    double getNotesTextFieldWidth() const { return _pageWidth * 0.75 - 40; }
    // Profile-cache callbacks: each call replaces what was shown.
    void onLogoLoaded(std::shared_ptr<const platform::BitmapData> logo);
    void onProfileDataLoaded(const std::optional<utils::CoachDetailsData>& data);

    static platform::TextFormat getHeaderTextFormat();
    static platform::TextFormat getTextFormat();
    static platform::TextFormat getTextFormatError();
    static platform::TextFormat getTextFormatBold();
    static platform::TextFormat getTextFormatVO();
    static platform::TextFormat getTextFormatVOLabel();

    double pageWidth() const { return _pageWidth; }
    double pageHeight() const { return _pageHeight; }
    double drillFormY() const { return _drillFormY; }
    double backgroundHeight() const { return _backgroundHeight; }
    const std::shared_ptr<platform::TextField>& createdUsingText() const { return _createdUsingText; }
    const std::shared_ptr<platform::TextField>& drillNameText() const { return _drillNameText; }
    const std::shared_ptr<platform::DisplayObject>& logo() const { return _logo; }
    const std::shared_ptr<common::ui::components::pdf::CoachDetails>& coachDetails() const { return _coachDetails; }
    const std::shared_ptr<platform::Bitmap>& drillBitmap() const { return _drillBitmap; }
    const std::shared_ptr<platform::BitmapData>& drillBitmapData() const { return _drillBitmapData; }
    bool timerRunning() const { return _script && _script->running(); }

protected:
    ExportPDFPagePreview() = default;
    // Builds the page and calls the page kind's `get_drillName` and `setup`: a page kind sets what they read
    // before calling this.
    void init(std::shared_ptr<DrillDataSource> drillDataSource, int noteInputMode, double pageWidth,
              double pageHeight);
    // The white page's height; the page kinds grow it under long notes.
    void setBackgroundHeight(double height);
    static void place(const std::shared_ptr<platform::TextField>& field, double x, double y) {
        field->setX(x);
        field->setY(y);
    }
    static double textHeight(const platform::TextField& field);
    // Page fit after a layout pass whose content ends at `bottom`.
    void fitPage(double bottom) { drawCreatedUsing(bottom); }

    double _pageWidth = 0;
    double _pageHeight = 0;
    double _doublePageHeight = 0;
    std::shared_ptr<platform::Sprite> _drillContainer;
    double _drillFormY = 0;
    std::shared_ptr<platform::Shape> _background;
    std::shared_ptr<platform::TextField> _drillNameText;
    std::shared_ptr<platform::TextField> _createdUsingText;
    std::shared_ptr<DrillDataSource> _drillDataSource;
    int _noteInputMode = 0;

private:
    void scriptHandler();
    void onRemovedFromStage();
    void removeCoachDetails();
    void buildFooter();
    void buildNameBox();

    std::shared_ptr<platform::Timer> _script;
    std::shared_ptr<platform::BitmapData> _drillBitmapData;
    std::shared_ptr<platform::Bitmap> _drillBitmap;
    std::shared_ptr<platform::DisplayObject> _logo;
    // The profile cache's or the asset library's: never disposed here.
    std::shared_ptr<const platform::BitmapData> _logoBitmapData;
    std::shared_ptr<common::ui::components::pdf::CoachDetails> _coachDetails;
    double _backgroundHeight = 0;
    bool _backgroundDrawn = false;
    bool _disposed = false;
};

} // namespace popups::export_::exportpdf
