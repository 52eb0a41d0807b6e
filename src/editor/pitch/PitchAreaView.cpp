// The canvas's pitch views and coordinates, pan and zoom.
#include "editor/pitch/PitchArea.h"

#include "editor/pitch/PitchMapping.h"
#include "platform/Tween.h"

#include <cmath>
#include <stdexcept>

namespace editor::pitch {

namespace {

constexpr int TABLE_SIZE = 50;
constexpr double W0 = PitchArea::PITCH_EDITOR_WIDTH;
constexpr double H0 = PitchArea::PITCH_EDITOR_HEIGHT;

bool isToolType(const std::string& type) { return type.find("tools.") != std::string::npos; }

// Zero, negative, infinite and NaN zooms become 1. updatePanCentre divides by the zoom, and a bad
// value would spread into the stored corner.
double saneZoom(double zoom) { return std::isfinite(zoom) && zoom > 0 ? zoom : 1; }
double sanePan(double value) { return std::isfinite(value) ? value : 0; }

// A decimal pitch id; anything that holds no number counts as 0.
int parsePitchId(const std::string& value) {
    try {
        // stoi reads leading digits, so "12abc" gives 12. Text without a number, or with one too
        // large for int, throws and ends up as 0.
        return std::stoi(value);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

// Positions count from 1 and the search begins at 2. There is no early exit, so if several entries
// share the frame the last one wins; 0 stands for not found and leads to the exception.
int PitchArea::getFieldIdByFrame(int frame) const {
    int found = 0;
    const auto& table = pitchViewTable();
    for (int position = 2; position <= TABLE_SIZE; ++position)
        if (table[position - 1].frame == frame) found = position;
    if (found == 0) throw std::runtime_error(UNKNOWN_FIELD_ID);
    return found;
}

int PitchArea::getFrameByFieldId(int pitchId) const { return pitchViewEntry(calculatePitchId(pitchId)).frame; }

// Wraps around at both ends, so the result lies between 1 and 49: 50 gives 1, and 0 gives 49.
int PitchArea::calculatePitchId(int pitchId) {
    if (pitchId >= TABLE_SIZE) return 1;
    if (pitchId <= 0) return TABLE_SIZE - 1;
    return pitchId;
}

void PitchArea::changePitchId(const std::string& value) {
    int id;
    // The wrap makes the views a ring: "next" from 49 leads to 1 and "prev" from 1 leads to 49.
    // Text that holds no number is read as 0 and so selects 49.
    if (value == "next") id = calculatePitchId(get_fieldId() + 1);
    else if (value == "prev") id = calculatePitchId(get_fieldId() - 1);
    else id = calculatePitchId(parsePitchId(value));
    set_fieldId(id);
    rePositionBenchPlayers();
}

// The field first, so that the objects are placed with the new view's markers.
int PitchArea::set_fieldId(int pitchId) {
    const int id = calculatePitchId(pitchId);
    pitchAreaField_->set_fieldId(id);
    settings_->fieldId = id;
    repositionObjects(id);
    // Returns the number as passed in, not the wrapped one: 50 sets view 1 and returns 50.
    return pitchId;
}

void PitchArea::repositionObjects(int pitchId) {
    const int id = calculatePitchId(pitchId);
    for (const auto& o : pitchObjects_) {
        const std::string type = o->get_type();
        // Tools keep their place on the canvas; the other objects are placed anew from their pitch
        // position.
        if (isToolType(type)) continue;
        if (type == "player" || type == "goalkeeper" || type == "subPlayer") o->setPerspective(id, &pitchViewEntry(id));
        o->set_position(setPosition(*o));
    }
}

// Works out where the object belongs and moves nothing. getCurrPosition is the opposite direction,
// from the display's place to a pitch position, with the same markers and face.
platform::Point PitchArea::setPosition(const PitchItem& object) const {
    const PitchMapping mapping(pitchAreaField_->markers(), pitchViewEntry(calculatePitchId(get_fieldId())).face);
    return mapping.toCanvas(object.get_currPos());
}

platform::Point PitchArea::getCurrPosition(PitchItem& object) const {
    const PitchMapping mapping(pitchAreaField_->markers(), pitchViewEntry(calculatePitchId(get_fieldId())).face);
    const auto display = object.displayObject();
    return mapping.toPitch({display->x(), display->y()});
}

double PitchArea::get_panZoomCompXPos() const { return pitchAreaGroup_->x(); }
double PitchArea::get_panZoomCompYPos() const { return pitchAreaGroup_->y(); }
double PitchArea::get_pitchAreaGroupWidth() const { return W0 * get_fieldZoom(); }
double PitchArea::get_pitchAreaGroupHeight() const { return H0 * get_fieldZoom(); }

void PitchArea::updatePanCentre() {
    const double z = get_fieldZoom();
    // This is 1 / z, the factor from canvas to field units; it serves both axes because the scale
    // is uniform.
    const double k = (W0 / z) / W0;
    const double w = width(), h = height();
    // A field that fits has its middle at the centre. Otherwise, with a width of 400, a corner at
    // -100 and zoom 2, the centre is 200 * 0.5 + 100 * 0.5 = 150.
    viewCenter_.x = w >= W0 * z ? W0 / 2 : 0.5 * w * k - contentTopLeft_.x * k;
    viewCenter_.y = h >= H0 * z ? H0 / 2 : 0.5 * h * k - contentTopLeft_.y * k;
}

// An axis passed as nullopt is not tested, which lets the caller ask about one edge at a time. A
// point exactly on the border counts as in view.
bool PitchArea::contentPointInView(std::optional<double> x, std::optional<double> y, double zoom) const {
    if (x) {
        const double p = contentTopLeft_.x + *x * zoom;
        if (p < 0 || p > width()) return false;
    }
    if (y) {
        const double p = contentTopLeft_.y + *y * zoom;
        if (p < 0 || p > height()) return false;
    }
    return true;
}

// Leaves no gap beside a field larger than the view, and centres one that fits. With a view 400
// wide and a field 1000 wide, a corner at 30 goes to 0, and one at -700, whose right edge is at
// 300, goes to -600. Only contentTopLeft_ changes; placing the group is up to the caller.
void PitchArea::enforcePlacementRules(double zoom) {
    const double w = width(), h = height();
    bool moved = false;
    if (w >= W0 * zoom) {
        contentTopLeft_.x = (w - W0 * zoom) * 0.5;
        moved = true;
    } else if (contentPointInView(0.0, std::nullopt, zoom)) {
        contentTopLeft_.x = 0;
        moved = true;
    } else if (contentPointInView(W0, std::nullopt, zoom)) {
        contentTopLeft_.x = w - W0 * zoom;
        moved = true;
    }
    if (h >= H0 * zoom) {
        contentTopLeft_.y = (h - H0 * zoom) * 0.5;
        moved = true;
    } else if (contentPointInView(std::nullopt, 0.0, zoom)) {
        contentTopLeft_.y = 0;
        moved = true;
    } else if (contentPointInView(std::nullopt, H0, zoom)) {
        contentTopLeft_.y = h - H0 * zoom;
        moved = true;
    }
    if (moved) updatePanCentre();
}

// The field point at the view centre stays there.
platform::Point PitchArea::zoomTopLeft(double zoom) const {
    // The reverse of updatePanCentre: centre 150, zoom 2 and width 400 give 200 - 300 = -100.
    return {0.5 * width() - viewCenter_.x * zoom, 0.5 * height() - viewCenter_.y * zoom};
}

void PitchArea::applyGroupTransform(double zoom) {
    pitchAreaGroup_->setScaleX(zoom);
    pitchAreaGroup_->setScaleY(zoom);
    pitchAreaGroup_->setX(contentTopLeft_.x);
    pitchAreaGroup_->setY(contentTopLeft_.y);
}

platform::TweenHandle PitchArea::tweenGroup(double zoom) {
    return platform::Tween::to(pitchAreaGroup_, ZOOM_SECONDS,
                        {{"x", contentTopLeft_.x}, {"y", contentTopLeft_.y}, {"scaleX", zoom}, {"scaleY", zoom}});
}

double PitchArea::set_fieldZoom(double zoom) {
    const double z = saneZoom(zoom);
    settings_->fieldZoom = z;
    // The corner comes from the centre kept so far, and the placement rules must correct it before
    // it is applied to the group.
    contentTopLeft_ = zoomTopLeft(z);
    enforcePlacementRules(z);
    applyGroupTransform(z);
    fieldZoom_ = z;
    return z;
}

// The tween's start values are read at the next frame, after set_fieldZoom applied the end values, so the
// change shows at once; the tween's lasting effect is to replace one still running on the group.
double PitchArea::set_fieldZoomAnimated(double zoom) {
    const double z = saneZoom(zoom);
    settings_->fieldZoom = z;
    contentTopLeft_ = zoomTopLeft(z);
    enforcePlacementRules(z);
    tweenGroup(z);
    return set_fieldZoom(z);
}

void PitchArea::setPanning(double x, double y, double zoom) {
    panZoomCompXPos_ = sanePan(x);
    panZoomCompYPos_ = sanePan(y);
    contentTopLeft_ = {panZoomCompXPos_, panZoomCompYPos_};
    pitchAreaGroup_->setX(contentTopLeft_.x);
    pitchAreaGroup_->setY(contentTopLeft_.y);
    // set_fieldZoom derives the corner from the centre, so the centre has to follow the new corner
    // first or the pan would be lost.
    updatePanCentre();
    enforcePlacementRules(saneZoom(zoom));
    set_fieldZoom(zoom);
    // The zoom finds the corner again through the view centre, with rounding noise in the last digits: the stored
    // corner is kept exactly, so a drill opened and saved again is written as it was read.
    const auto kept = [](double found, double stored) { return std::abs(found - stored) < 1e-6 ? stored : found; };
    // A stored -120 found again as -119.9999999999 stays -120. A corner that the placement rules
    // really moved differs by more than the tolerance and is kept as found.
    contentTopLeft_ = {kept(contentTopLeft_.x, panZoomCompXPos_), kept(contentTopLeft_.y, panZoomCompYPos_)};
    pitchAreaGroup_->setX(contentTopLeft_.x);
    pitchAreaGroup_->setY(contentTopLeft_.y);
}

void PitchArea::storeBeforeZoomAction() {
    beforeZoomStore_ = ZoomStore{get_fieldZoom(), pitchAreaGroup_->x(), pitchAreaGroup_->y()};
}

void PitchArea::resetZoomAndPan(std::function<void()> settled) {
    if (!beforeZoomStore_) {
        // With nothing stored the callback runs at once, before this method returns; otherwise it
        // waits for the tween to complete.
        if (settled) settled();
        return;
    }
    const double z = beforeZoomStore_->fieldZoom;
    settings_->fieldZoom = z;
    fieldZoom_ = z;
    contentTopLeft_ = {beforeZoomStore_->x, beforeZoomStore_->y};
    enforcePlacementRules(z);
    updatePanCentre();
    // The group is not set directly here, so the change is seen as a movement from where it stands
    // now.
    auto tween = tweenGroup(z);
    if (settled) tween.onComplete(std::move(settled));
    // A stored view serves one reset; the next needs a new storeBeforeZoomAction.
    beforeZoomStore_.reset();
}

void PitchArea::panTo(const platform::Point& pointer) {
    // Measured from the press, so the group keeps its distance to the pointer.
    double x = startPitchPosition_.x - (startMousePosition_.x - pointer.x);
    double y = startPitchPosition_.y - (startMousePosition_.y - pointer.y);
    const double w = get_pitchAreaGroupWidth(), h = get_pitchAreaGroupHeight();
    // Keeps x between W0 - w and 0: at zoom 2 the lowest value is -W0. endPointerGesture later
    // applies the rules that use the canvas's actual size.
    if (x >= 0) x = 0;
    else if (x <= W0 - w) x = W0 - w;
    if (y > 0) y = 0;
    else if (y < H0 - h) y = H0 - h;
    pitchAreaGroup_->setX(x);
    pitchAreaGroup_->setY(y);
}

} // namespace editor::pitch
