/*
 * Puts one figure on the pitch with its panel of size, action and lock controls, and keeps its
 * data record in step with what is shown. Setters write the record and the display together.
 * Holding a size button runs a timer that scales the figure directly, and the release reports the
 * whole change as one command; the action buttons only send a command with the next angle. Tool
 * objects get just the lock icon, so much of the code checks for parts they lack. A full object
 * registers its labels for language changes, and dispose undoes this.
 */
#include "components/editor/base/PitchObject.h"

#include "components/editor/base/Language.h"
#include "components/editor/base/PitchObjectEvent.h"
#include "constants/AssetLibrary.h"
#include "constants/PitchObjects.h"
#include "constants/Typography.h"
#include "editor/commands/SetPitchObjectAngleCommand.h"
#include "editor/commands/SetPitchObjectScaleCommand.h"
#include "editor/commands/events/CommandEvent.h"
#include "editor/editor/data/PlayerData.h"
#include "platform/Assets.h"
#include "platform/Error.h"
#include "platform/Filters.h"
#include "platform/MouseEvent.h"
#include "platform/TimerEvent.h"

#include <algorithm>
#include <cmath>

namespace components::editor::base {

using platform::MouseEvent;

namespace {

// The ways a press on a size button can end. Several may arrive for one press; the first stops the
// timer and stopPitchObjectSize ignores the rest.
constexpr const char* kSizeReleases[] = {MouseEvent::MOUSE_UP, MouseEvent::MOUSE_OUT, MouseEvent::RELEASE_OUTSIDE,
                                         MouseEvent::ROLL_OUT};

// A key frame from a record angle: whole numbers toward zero; what no frame can be shows the first one.
int keyFrameOf(double angle) { return std::isfinite(angle) ? int(std::trunc(std::clamp(angle, -1e9, 1e9))) : 0; }

} // namespace

// While this returns true, selectPitchObject lets the press go on to other listeners untouched.
std::function<bool()> PitchObject::drawingLineModeOn = [] { return false; };

// Construction and init are separate because drawControls calls sharedAs, which needs the object
// to be owned by a shared pointer already.
std::shared_ptr<PitchObject> PitchObject::create(std::shared_ptr<ObjectData> data,
                                                 std::shared_ptr<platform::MovieClip> component, bool interactive,
                                                 bool toolMode) {
    std::shared_ptr<PitchObject> o(new PitchObject());
    o->init(std::move(data), std::move(component), interactive, toolMode);
    return o;
}

PitchObject::~PitchObject() = default;

void PitchObject::init(std::shared_ptr<ObjectData> data, std::shared_ptr<platform::MovieClip> component,
                       bool interactive, bool toolMode) {
    pitchObjectData_ = std::move(data);
    component_ = std::move(component);
    isInteractive_ = interactive;
    isToolObject_ = toolMode;
    // A tool object has no figure, holder or timer; pitchObject stays null, which the setters
    // check for.
    if (toolMode) {
        drawControls(true);
    } else {
        pitchObjectHolder = platform::Sprite::create();
        sizeTimer = std::make_unique<platform::Timer>(100);
        sizeTimer->addEventListener(platform::TimerEvent::TIMER, platform::listener(this, &PitchObject::resizePitchObject));
        // Index 0 keeps the figure beneath the controls, which are added afterwards.
        addChildAt(pitchObjectHolder, 0);
        drawPitchObject(component_ ? component_ : platform::MovieClip::create(), interactive);
        drawControls(false);
        // Must follow drawPitchObject, which sets the figure whose frame is chosen. The
        // whole-number angle is also written back to the record: 37.9 becomes 37, and a value that
        // is not finite becomes 0.
        set_angle(keyFrameOf(pitchObjectData_->angle));
    }
    set_locked(false);
    calculateMinMaxScale();
}

void PitchObject::drawPitchObject(const std::shared_ptr<platform::MovieClip>& figure, bool interactive) {
    pitchObject = figure;
    pitchObject->setY(-40);
    pitchObject->setButtonMode(true);
    // The stored scale is applied as it stands; only scalePitchObject holds it to the limits.
    set_scale(pitchObjectData_->scale);
    pitchObjectHolder->addChild(pitchObject);
    if (interactive)
        pitchObjectHolder->addEventListener(MouseEvent::MOUSE_DOWN,
                                            platform::listener(this, &PitchObject::selectPitchObject));
}

void PitchObject::calculateMinMaxScale() {
    // Sets the upper limit only: 2 for player types and 4.05 for the others.
    maxScale_ = ::editor::editor::data::PlayerData::isPlayer(get_type()) ? 2 : 4.05;
}

// Keeps the field, the record and both axes of the figure equal. The record is written even when
// there is no figure.
void PitchObject::set_scale(double value) {
    scale_ = value;
    pitchObjectData_->scale = value;
    if (!pitchObject) return;
    pitchObject->setScaleX(value);
    pitchObject->setScaleY(value);
}

void PitchObject::set_transparency(double value) {
    // Not-a-number becomes fully opaque and other values are held to 0 to 1, so 1.7 gives 1. The
    // result is remembered even if there is no layer to apply it to.
    const double v = std::isnan(value) ? 1 : std::clamp(value, 0.0, 1.0);
    if (auto layer = transparencyLayer()) {
        layer->setAlpha(v);
        if (!layer->filterList().empty()) layer->setFilters(layer->filters());
    }
    transparency_ = v;
}

// The record and the field keep the exact value, while the figure shows a whole frame: 2.7 is
// stored and frame 2 is shown.
void PitchObject::set_angle(double value) {
    pitchObjectData_->angle = value;
    if (pitchObject) pitchObject->gotoAndStop(keyFrameOf(value));
    angle = value;
}

void PitchObject::set_position(const platform::Point& p) {
    pitchObjectData_->xPos = p.x;
    pitchObjectData_->yPos = p.y;
    // Reads the coordinates from the record, so it has to come after the two writes above.
    redraw();
    position_ = p;
}

void PitchObject::redraw() {
    setX(pitchObjectData_->xPos);
    setY(pitchObjectData_->yPos);
}

// Only stores the colour here; the figure is not repainted.
void PitchObject::set_color(std::int32_t value) {
    pitchObjectData_->color = value;
    color_ = value;
}

// Replaces the figure's whole filter list, so any other filter on it is lost both when the glow is
// set and when it is cleared.
void PitchObject::applySelectedGlow(bool selected) {
    if (!pitchObject) return;
    constexpr auto glow = constants::PitchObjects::SELECTED_ATTRIBUTES;
    if (selected)
        pitchObject->setFilters({std::make_shared<platform::GlowFilter>(glow.color, glow.alpha, glow.blur, glow.blur,
                                                                        glow.glow)});
    else
        pitchObject->setFilters({});
}

void PitchObject::set_isSelected(bool value) {
    applySelectedGlow(value);
    if (controlsHolder) controlsHolder->setVisible(value && controlsShowWhenSelected());
    // The icon needs both selection and lock here, while set_locked goes by the lock alone. It is
    // a child of controlsHolder, so it also disappears whenever the holder is hidden.
    if (iconLock) iconLock->setVisible(value && locked_);
    isSelected_ = value;
}

void PitchObject::set_locked(bool value) {
    if (iconLock) iconLock->setVisible(value);
    locked_ = value;
}

void PitchObject::selectPitchObject(MouseEvent& e) {
    if (drawingLineModeOn && drawingLineModeOn()) return;
    // Stopped before the check below, so a press on an object already selected does not reach
    // further listeners either.
    e.stopImmediatePropagation();
    if (isSelected_) return;
    // Set before the event goes out, so listeners find the object already selected.
    set_isSelected(true);
    dispatchEvent(PitchObjectEvent(PitchObjectEvent::SELECT, sharedAs<PitchObject>()));
}

void PitchObject::increasePitchObjectSize(MouseEvent& e) {
    e.stopImmediatePropagation();
    startSizing(true);
}

void PitchObject::reducePitchObjectSize(MouseEvent& e) {
    e.stopImmediatePropagation();
    startSizing(false);
}

void PitchObject::scalePitchObjectSize(bool grow) { startSizing(grow); }

// The starting scale is remembered for the whole press; stopPitchObjectSize uses it to detect a
// press without a tick and as the old value of the command.
void PitchObject::startSizing(bool grow) {
    if (isToolObject_) return;
    isZooming = grow;
    originalScale = pitchObject->scaleX();
    sizeTimer->start();
}

void PitchObject::resizePitchObject() { scalePitchObject(); }

// Takes one step, then pulls an overshoot back to the limit: with a maximum of 2, a step landing
// on 2.03 ends at 2. Called on each timer tick, and once more for a short click.
void PitchObject::scalePitchObject() {
    if (isZooming) {
        set_scale(get_scale() + SCALE_RATIO);
        if (get_scale() > maxScale_) set_scale(maxScale_);
    } else {
        set_scale(get_scale() - SCALE_RATIO);
        if (get_scale() < minScale_) set_scale(minScale_);
    }
}

// The event may be null, for a caller that ends the sizing without a mouse release. A stopped
// timer means that no press is open, so a ROLL_OUT after a MOUSE_UP sends no second command.
void PitchObject::stopPitchObjectSize(platform::Event* e) {
    if (e) e->stopImmediatePropagation();
    if (isToolObject_ || !sizeTimer->running()) return;
    sizeTimer->stop();
    // A click shorter than one tick still makes one step.
    if (originalScale == pitchObject->scaleX()) scalePitchObject();
    // The figure and the record already have the new scale by now; the command carries both ends
    // of the change.
    dispatchCommand(std::make_shared<::editor::commands::SetPitchObjectScaleCommand>(
        sharedAs<PitchObject>(), originalScale, pitchObject->scaleX()));
}

void PitchObject::prevAngle(platform::Event& e) {
    e.stopImmediatePropagation();
    if (isToolObject_) return;
    // Steps back and wraps from 0 to the last frame: with 8 frames, 3 gives 2 and 0 gives 8. The
    // angle is not changed here, only handed to the command.
    const double next = angle == 0 ? pitchObject->totalFrames() : angle - 1;
    dispatchCommand(std::make_shared<::editor::commands::SetPitchObjectAngleCommand>(sharedAs<PitchObject>(), next));
}

void PitchObject::nextAngle(platform::Event& e) {
    e.stopImmediatePropagation();
    if (isToolObject_) return;
    // Wraps from the last frame to 1: with 8 frames, 7 gives 8 and 8 gives 1.
    const double next = angle == pitchObject->totalFrames() ? 1 : angle + 1;
    dispatchCommand(std::make_shared<::editor::commands::SetPitchObjectAngleCommand>(sharedAs<PitchObject>(), next));
}

void PitchObject::dispatchCommand(std::shared_ptr<::editor::commands::Command> command) {
    dispatchEvent(::editor::commands::events::CommandEvent(std::move(command)));
}

// The new object receives the same record pointer, not a copy, so a scale, angle or position set
// through either one is written to the record of both.
std::shared_ptr<PitchObject> PitchObject::clone() const {
    return create(pitchObjectData_, component_, isInteractive_, isToolObject_);
}

std::optional<std::int32_t> PitchObject::childIndexInParent() const {
    // An object outside the display tree has no index, so the result is empty.
    if (!parent()) return std::nullopt;
    return parent()->getChildIndex(this);
}

// Has to mirror the registrations made in init, drawPitchObject and drawControls; a listener added
// there needs its removal here. The null checks cover tool objects, which have few of these parts.
void PitchObject::dispose() {
    if (sizeTimer) {
        sizeTimer->stop();
        sizeTimer->removeEventListener(platform::TimerEvent::TIMER,
                                       platform::listener(this, &PitchObject::resizePitchObject));
    }
    if (pitchObjectHolder)
        pitchObjectHolder->removeEventListener(MouseEvent::MOUSE_DOWN,
                                               platform::listener(this, &PitchObject::selectPitchObject));
    if (btnPrevAction)
        btnPrevAction->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PitchObject::prevAngle));
    if (btnNextAction)
        btnNextAction->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PitchObject::nextAngle));
    for (const auto& [button, start] :
         {std::pair{btnSizePlus, &PitchObject::increasePitchObjectSize}, {btnSizeMinus, &PitchObject::reducePitchObjectSize}}) {
        if (!button) continue;
        button->removeEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, start));
        for (const char* type : kSizeReleases)
            button->removeEventListener(type, platform::listener(this, &PitchObject::onSizeRelease));
    }
    // The id is empty for tool objects, which register no labels. The second id belongs to
    // addSwitchControl.
    if (!labelsId_.empty()) {
        Language::remove_ll(labelsId_);
        Language::remove_ll(labelsId_ + "/switch");
    }
}

// ---- controls ----

std::shared_ptr<platform::MovieClip> PitchObject::symbol(const std::string& id) {
    // Missing artwork becomes an empty clip, so callers can place and scale the result without a
    // null check.
    auto clip = platform::Assets::getMovieClip(id);
    return clip ? clip : platform::MovieClip::create();
}

// Walks down the children by name: "a/b" looks up a in root, then b in a. The result is null when
// the root is null, a name is not found, or a step before the end is not a container.
std::shared_ptr<platform::DisplayObject> PitchObject::partOf(const std::shared_ptr<platform::DisplayObject>& root,
                                                            const std::string& path) {
    std::shared_ptr<platform::DisplayObject> found = root;
    for (std::size_t start = 0; found;) {
        auto container = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(found);
        const auto slash = path.find('/', start);
        found = container ? container->getChildByName(path.substr(start, slash - start)) : nullptr;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return found;
}

// Takes the first sprite of the first collection. A null sprite or a platform error yields an
// empty clip; other exceptions pass through.
std::shared_ptr<platform::MovieClip> PitchObject::firstSprite(const std::string& id) {
    try {
        if (auto clip = constants::AssetLibrary::getSpriteCollectionFor(id)->getCollection(0)->getSprite(0)) return clip;
    } catch (const platform::Error&) {
        // Traced by the asset system; the part shows nothing.
    }
    return platform::MovieClip::create();
}

std::shared_ptr<platform::TextField> PitchObject::makeLabel() {
    auto label = platform::TextField::create();
    label->setSelectable(false);
    // Set before any text, because a default format applies to text assigned later.
    label->setDefaultTextFormat(constants::Typography::getFormatForTextLabels());
    label->setHeight(16);
    label->setAutoSize("left");
    label->setFilters({std::make_shared<platform::GlowFilter>(0x000000, 0.7, 9, 9, 5)});
    return label;
}

// Only creates the icon; drawControls adds it to the holder after the other controls, so it lies
// on top of them.
void PitchObject::drawLockIcon() {
    iconLock = symbol("assets:icon_locked");
    iconLock->setX(0);
    iconLock->setY(0);
    iconLock->setWidth(15);
    iconLock->setHeight(15);
}

void PitchObject::drawControls(bool lockOnly) {
    controlsHolder = platform::Sprite::create();
    if (lockOnly) {
        drawLockIcon();
    } else {
        btnSizePlus = symbol("assets:icon_sizeplus");
        btnSizeMinus = symbol("assets:icon_sizeminus");
        btnPrevAction = symbol("assets:icon_prevaction");
        btnNextAction = symbol("assets:icon_nextaction");
        for (const auto& b : {btnSizePlus, btnSizeMinus, btnPrevAction, btnNextAction}) {
            b->setButtonMode(true);
            b->setScaleX(BUTTONS_SCALE);
            b->setScaleY(BUTTONS_SCALE);
        }
        textSize = makeLabel();
        textAction = makeLabel();
        // Per object, so a language switch relabels every panel and never reaches a disposed one.
        labelsId_ = Language::instanceId("PitchObject");
        // A strong pointer in the stored callback would keep the object alive for as long as the
        // registration lasts.
        std::weak_ptr<PitchObject> weak = sharedAs<PitchObject>();
        // The callback runs at once, so both labels must exist by now, and they have their text
        // before the placement below measures them.
        Language::ll(labelsId_, [weak] {
            if (auto self = weak.lock()) {
                self->textSize->setText(Language::t("Size", "10072"));
                self->textAction->setText(Language::t("Action", "9951"));
            }
        });
        drawLockIcon();
        const double row = ROW_OFFSET * BUTTONS_SCALE;
        // Shifts the column left by half of what scaling adds: a button 20 wide at scale 1.5 gives
        // 5 - 0.5 × 20 × 0.5 = 0.
        const double left = 5 - 0.5 * btnSizeMinus->width() * (btnSizeMinus->scaleX() - 1);
        // A first height for the buttons to copy; the label is then centred on the plus button.
        // With a button 24 high and a label of 16 it moves down by 4. The action row repeats this,
        // starting from the centred size label.
        textSize->setY(iconLock->y() + 10);
        btnSizeMinus->setX(left);
        btnSizePlus->setX(left + row);
        btnSizePlus->setY(textSize->y());
        btnSizeMinus->setY(textSize->y());
        textSize->setX(btnSizePlus->x() + btnSizePlus->width());
        textSize->setY(btnSizePlus->y() + (btnSizePlus->height() - textSize->height()) * 0.5);
        textAction->setY(textSize->y() + row);
        btnPrevAction->setX(left);
        btnNextAction->setX(left + row);
        btnNextAction->setY(textAction->y());
        btnPrevAction->setY(textAction->y());
        textAction->setX(btnNextAction->x() + btnNextAction->width());
        textAction->setY(btnNextAction->y() + (btnNextAction->height() - textAction->height()) * 0.5);
        btnPrevAction->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PitchObject::prevAngle));
        btnNextAction->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PitchObject::nextAngle));
        btnSizePlus->addEventListener(MouseEvent::MOUSE_DOWN,
                                      platform::listener(this, &PitchObject::increasePitchObjectSize));
        // The release listeners sit on the button itself, and dispose removes them using the same
        // list.
        for (const char* type : kSizeReleases)
            btnSizePlus->addEventListener(type, platform::listener(this, &PitchObject::onSizeRelease));
        btnSizeMinus->addEventListener(MouseEvent::MOUSE_DOWN,
                                       platform::listener(this, &PitchObject::reducePitchObjectSize));
        for (const char* type : kSizeReleases)
            btnSizeMinus->addEventListener(type, platform::listener(this, &PitchObject::onSizeRelease));
        for (const auto& c : std::initializer_list<std::shared_ptr<platform::DisplayObject>>{
                 btnPrevAction, btnNextAction, btnSizeMinus, btnSizePlus, textSize, textAction})
            controlsHolder->addChild(c);
    }
    // Both modes reach this point, each having created the icon through drawLockIcon.
    controlsHolder->addChild(iconLock);
    addChild(controlsHolder);
    controlsHolder->setX(-22);
}

// Needs the full panel from drawControls: it reads textAction and labelsId_, which a tool object
// does not have.
void PitchObject::addSwitchControl() {
    switchLabel_ = makeLabel();
    auto switcher = firstSprite("assets:icon_switcher");
    switchControl = switcher;
    switcher->setX(15);
    switcher->setY(textAction->y() + ROW_OFFSET);
    switchLabel_->setX(textAction->x());
    // The word stays "Switch" in every language.
    std::weak_ptr<platform::TextField> label = switchLabel_;
    // The suffix keeps this registration apart from the panel's own; under the same id it would
    // replace the Size and Action callback.
    Language::ll(labelsId_ + "/switch", [label] {
        if (auto l = label.lock()) l->setText("Switch");
    });
    switchLabel_->setY(switcher->y());
    switcher->setButtonMode(true);
    controlsHolder->addChild(switcher);
    controlsHolder->addChild(switchLabel_);
}

} // namespace components::editor::base
