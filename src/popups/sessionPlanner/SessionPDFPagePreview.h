#pragma once

#include "common/ui/components/pdf/CoachDetails.h"
#include "popups/sessionPlanner/DrillPitchImageCache.h"
#include "popups/sessionPlanner/DrillVODrop.h"
#include "popups/sessionPlanner/LogoData.h"
#include "popups/sessionPlanner/PagePreviewDrillButtons.h"

#include "platform/Bitmap.h"
#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace popups::sessionPlanner {

class DrillVOModel;
class SessionModel;

// One printable page of a session as the PDF prints it: header, name bar, one to four drill blocks with their
// pitch pictures and chosen notes, logo, coach block, footer and page number. A page is drawn once; a move or a
// closed note chooser makes it raise "change" and its column draws new pages. Only the logo and the coach block
// are replaced in place.
class SessionPDFPagePreview : public platform::Sprite {
    PLATFORM_CLASS(SessionPDFPagePreview)

    static constexpr double MARGIN = 8;
    static constexpr double BOX_MARGIN = 8;
    static constexpr double BOX_HEIGHT = 25;
    static constexpr std::uint32_t BOX_COLOR = 0xCCCCCC;
    static constexpr double YSPACING = 8;
    static constexpr double LABEL_HEIGHT = 20;
    static constexpr double HEADER_HEIGHT = 20;
    static constexpr double ROW_HEIGHT = 6;
    static constexpr double DRILLVO_LABEL_WIDTH_PERCENT = 0.15;
    static constexpr double BUTTON_SIZE = 37.5;

    using Drills = std::vector<std::shared_ptr<platform::DisplayObject>>;

    static std::shared_ptr<SessionPDFPagePreview> create(double pageWidth, double pageHeight, int pageNum,
                                                         int totalPages, int layoutNum, int numDrills,
                                                         std::shared_ptr<SessionModel> sessionModel);
    ~SessionPDFPagePreview() override;

    void setup();
    void createLogo(const LogoData& logoData);
    void createCoachDetails(const std::optional<CoachDetailsRecord>& data);
    std::shared_ptr<platform::Sprite> createBox(double width, double height, int fillColor = -1,
                                                std::uint32_t lineColor = BOX_COLOR);
    std::shared_ptr<platform::Sprite> drawLeftInfo(double y);
    std::shared_ptr<platform::Sprite> drawRightInfo(double y);
    double drawSessionName(double y);
    void drawCreatedUsing();
    void drawPageNum();
    platform::TextFormat getHeaderTextFormat() const;
    platform::TextFormat getHeaderTextFormat2() const;
    static std::string formatTime(const std::string& hour, const std::string& min);

    void drawDrills(double y, Drills& drills);
    double drawDrillName(double y, int index);
    double drawDrill(double x, double y, double w, double h, int index, Drills& drills);
    void drawDrillVO(double x, double y, int index);
    double drawDrillObjectives(const DrillVOModel& drill, double x, double y);
    double drawDrillDescription(const DrillVOModel& drill, double x, double y);
    double drawDrillCoachingPoints(const DrillVOModel& drill, double x, double y);
    double drawDrillProgression(const DrillVOModel& drill, double x, double y);
    void moveDrillIndex(int index, int delta);

    void onRemovedFromStage(platform::Event& event);
    void dispose() {}

    int layoutNum;
    std::shared_ptr<SessionModel> sessionModel;
    double pageWidth, pageHeight;
    int pageNum, totalPages, numDrills, drillIndex;
    double drillVOWidth = 0;
    double DRILLVO_MARGIN = 0;
    std::shared_ptr<DrillVODrop> drillVODrop;
    std::shared_ptr<platform::DisplayObject> logo;
    // The foot line, cut before the page number once that is placed.
    std::shared_ptr<platform::TextField> createdUsing_;
    std::shared_ptr<common::ui::components::pdf::CoachDetails> coachDetails;

    // One drawn drill: the entry it was drawn for and its picture area.
    struct DrawnDrill {
        std::weak_ptr<DrillVOModel> entry;
        int index = 0;
        double x = 0, y = 0, w = 0, h = 0;
        std::shared_ptr<platform::Sprite> box;
        std::shared_ptr<platform::Bitmap> picture;
        std::shared_ptr<PagePreviewDrillButtons> buttons;
        DrillPitchImageCache::Poll poll;
    };
    const std::vector<DrawnDrill>& drawnDrills() const { return drawn_; }

protected:
    SessionPDFPagePreview(double w, double h, int num, int total, int layout, int drills,
                          std::shared_ptr<SessionModel> model);

private:
    std::shared_ptr<DrillVOModel> drillAt(int index) const;
    void onPicture(std::size_t slot, bool ok, const DrillPitchImageCache::Bitmap& bitmap);
    void onMouseMove(platform::Event& event);
    void openChooser(std::size_t slot);
    // Moves the entry from where it now stands; nothing once it has left the session.
    void moveDrill(const std::weak_ptr<DrillVOModel>& entry, int delta);
    void cancelPolls();
    void raiseChange();
    double drawNote(const std::string& label, const std::string& text, bool sizesItself, double x, double y);

    std::vector<DrawnDrill> drawn_;
    // The button columns made so far, in the order their pictures arrived.
    Drills buttonColumns_;
};

} // namespace popups::sessionPlanner
