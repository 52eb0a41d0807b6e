/*
 * Builds the pitch canvas and keeps its objects. A masked group holds the field, the substitutes'
 * bench and the objects, and a selection layer lies above it. The layers are built once in init,
 * while the listeners for keys, selection and frames come with the arrival on the stage and go
 * when it is left. An object is both a display child of pitchObjectsHolder_ and an entry of
 * pitchObjects_, and adding, placing and deleting change the two together. Player numbers and
 * bench seats are worked out from that list.
 */
#include "editor/pitch/PitchArea.h"

#include "components/editor/base/PitchObject.h"
#include "platform/Assets.h"
#include "platform/Cursor.h"
#include "platform/Event.h"
#include "platform/Stage.h"

#include <algorithm>

namespace editor::pitch {

namespace {

constexpr const char* PLAYER = "player";
constexpr const char* GOALKEEPER = "goalkeeper";
constexpr const char* SUBSTITUTE = "subPlayer";
constexpr const char* DESELECT = "pitch_object_deselect";
constexpr const char* SELECT = "pitch_object_select";
// The distance of the bench from the left and bottom edges of the editor.
constexpr double BENCH_MARGIN = 7;

bool isPlayerType(const std::string& type) { return type == PLAYER || type == GOALKEEPER || type == SUBSTITUTE; }

} // namespace

const PitchSettings PitchArea::PITCH_DEFAULTS{};

std::shared_ptr<PitchArea> PitchArea::create(std::shared_ptr<PitchSettings> settings) {
    std::shared_ptr<PitchArea> canvas(new PitchArea());
    canvas->init(std::move(settings));
    return canvas;
}

PitchArea::~PitchArea() {
    // The flag is shared by the canvases, so one destroyed while its pen shows has to switch it
    // off for the others.
    if (penShown_) drawingLineModeOn = false;
}

void PitchArea::init(std::shared_ptr<PitchSettings> settings) {
    // Set again by each new canvas, which changes nothing: the function captures no canvas and
    // reads the shared flag.
    components::editor::base::PitchObject::drawingLineModeOn = [] { return drawingLineModeOn; };
    // Without settings the canvas gets a copy of the defaults, so a change to it does not reach
    // the constant. Settings passed in stay shared with the caller.
    settings_ = settings ? std::move(settings) : std::make_shared<PitchSettings>(PITCH_DEFAULTS);
    graphics().beginFill(BACKGROUND_COLOR);
    graphics().drawRect(0, 0, PITCH_EDITOR_WIDTH, PITCH_EDITOR_HEIGHT);
    graphics().endFill();
    buildLayers();
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &PitchArea::onAddedToStage));
}

void PitchArea::buildLayers() {
    using platform::MouseEvent;
    pitchAreaGroup_ = platform::Sprite::create();
    addChild(pitchAreaGroup_);
    addEventListener(MouseEvent::MOUSE_OVER, platform::listener(this, &PitchArea::onMouseOver));
    addEventListener(MouseEvent::MOUSE_OUT, platform::listener(this, &PitchArea::onMouseOut));
    addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PitchArea::startPanning));
    addEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &PitchArea::doPanning));
    addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &PitchArea::stopPanning));

    // Given the same settings object, so the field and the canvas work from the same values.
    pitchAreaField_ = PitchAreaField::create(settings_);
    pitchAreaGroup_->addChildAt(pitchAreaField_, 0);
    pitchObjectsHolder_ = platform::Sprite::create();
    pitchAreaGroup_->addChildAt(pitchObjectsHolder_, 1);

    pitchMask_ = platform::Sprite::create();
    pitchMask_->graphics().beginFill(0xFFFF00);
    pitchMask_->graphics().drawRect(0, 0, PITCH_EDITOR_WIDTH, PITCH_EDITOR_HEIGHT);
    pitchMask_->graphics().endFill();
    addChild(pitchMask_);
    // Clips the group to the editor's area. The selection layer is a child of the canvas itself
    // and is not clipped.
    pitchAreaGroup_->setMask(pitchMask_);
    // While it stays the same (a selection rectangle drawn over it) the field and objects are blitted, not redrawn.
    pitchAreaGroup_->setCacheAsBitmap(true);

    selectionArea_ = platform::Sprite::create();
    addChild(selectionArea_);

    pen_ = platform::Assets::getMovieClip("tools:Pen");
    if (pen_) {
        // With the mouse off, the pen does not catch presses meant for the pitch under it.
        pen_->setMouseEnabled(false);
        pen_->setMouseChildren(false);
    }

    subsBench_ = SubsBench::create();
    // Inserting at 1 moves the objects' holder up to 2: the bench covers the field, and the
    // objects cover the bench.
    pitchAreaGroup_->addChildAt(subsBench_, 1);
    subsBench_->setX(BENCH_MARGIN);
    // The field always spans 592 units, so the group's height is known before the first composition.
    subsBench_->setY(PITCH_EDITOR_HEIGHT - subsBench_->height() - BENCH_MARGIN);
    // Stays hidden until a substitute is added.
    subsBench_->setVisible(false);
}

// Keys, selection and presses on the pitch are heard only while on the stage, counted from the first arrival.
void PitchArea::onAddedToStage(platform::Event&) {
    using platform::KeyboardEvent;
    stage()->addEventListener(KeyboardEvent::KEY_DOWN, platform::listener(this, &PitchArea::onStageKeyDown));
    stage()->addEventListener(KeyboardEvent::KEY_UP, platform::listener(this, &PitchArea::onStageKeyUp));
    addEventListener(SELECT, platform::listener(this, &PitchArea::onIndividualObjectSelection));
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &PitchArea::onRemovedFromStage));
    addEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &PitchArea::onEnterFrame));
    pitchAreaGroup_->addEventListener(platform::MouseEvent::MOUSE_DOWN,
                                      platform::listener(this, &PitchArea::onGroupMouseDown));
}

void PitchArea::onRemovedFromStage(platform::Event&) {
    using platform::KeyboardEvent;
    removeEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &PitchArea::onRemovedFromStage));
    // The arrival listener goes too, so putting the canvas back on a stage does not register the
    // others again.
    removeEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &PitchArea::onAddedToStage));
    removeEventListener(platform::Event::ENTER_FRAME, platform::listener(this, &PitchArea::onEnterFrame));
    stage()->removeEventListener(KeyboardEvent::KEY_DOWN, platform::listener(this, &PitchArea::onStageKeyDown));
    stage()->removeEventListener(KeyboardEvent::KEY_UP, platform::listener(this, &PitchArea::onStageKeyUp));
    removeEventListener(SELECT, platform::listener(this, &PitchArea::onIndividualObjectSelection));
    pitchAreaGroup_->removeEventListener(platform::MouseEvent::MOUSE_DOWN,
                                         platform::listener(this, &PitchArea::onGroupMouseDown));
    removeStageEvents();
}

void PitchArea::onGroupMouseDown(platform::MouseEvent&) { onPitchMouseDown(); }

// Only notes the size; a missing measure counts as 0.
void PitchArea::resize(std::optional<double> width, std::optional<double> height) {
    resizedWidth_ = width.value_or(0);
    resizedHeight_ = height.value_or(0);
}

bool PitchArea::holds(const Item& object) const {
    return std::find(pitchObjects_.begin(), pitchObjects_.end(), object) != pitchObjects_.end();
}

// Adds the list's players and substitutes to the counts passed in, then names the object by its
// type. addPitchObject starts both at 1 and calls this before the object joins the list. With two
// substitutes present the new one is therefore "sub 3". The first player becomes "2", because "1"
// is the goalkeeper's.
void PitchArea::numberPlayer(PitchItem& object, const std::string& type, int& players, int& substitutes) const {
    for (const auto& o : pitchObjects_) {
        const std::string t = o->get_type();
        if (t == PLAYER) ++players;
        else if (t == SUBSTITUTE) ++substitutes;
    }
    if (type == PLAYER) object.set_playerName(std::to_string(players + 1));
    else if (type == SUBSTITUTE) object.set_playerName("sub " + std::to_string(substitutes));
    else if (type == GOALKEEPER) object.set_playerName("1");
}

// False for a null object or a substitute too many; neither enters the list.
bool PitchArea::addPitchObject(const Item& object, std::optional<platform::Point> pitchPosition,
                               bool dropSelectionFirst) {
    if (!object) return false;
    if (dropSelectionFirst) onPitchMouseDown();
    const auto display = object->displayObject();
    pitchObjectsHolder_->addChild(display);
    // A given pitch position leads, and the canvas position is computed from it. Without one the
    // object goes near the centre of the view, and its pitch position is computed from there. Each
    // conversion is handed the object itself, so the leading value has to be set first.
    if (pitchPosition) {
        object->set_currPos(*pitchPosition);
        object->set_position(setPosition(*object));
    } else {
        object->set_position({viewCenter_.x + PITCH_OBJ_OFFSET_X, viewCenter_.y + PITCH_OBJ_OFFSET_Y});
        object->set_currPos(getCurrPosition(*object));
    }
    const std::string type = object->get_type();
    int players = 1, substitutes = 1;
    if (type == SUBSTITUTE) subsBench_->setVisible(true);
    numberPlayer(*object, type, players, substitutes);
    if (isPlayerType(type)) {
        const int id = calculatePitchId(get_fieldId());
        object->setPerspective(id, &pitchViewEntry(id));
    }
    // The count already includes the new substitute, so exactly MAX_SUBSTITUTES get in. Its
    // display was added above and has to come off again.
    if (type == SUBSTITUTE && substitutes > MAX_SUBSTITUTES) {
        pitchObjectsHolder_->removeChild(display);
        return false;
    }
    pitchObjects_.push_back(object);
    if (type == SUBSTITUTE) {
        // Done after the object has joined the list, since the seats are given out by walking it.
        object->set_placedOnBench(true);
        rePositionBenchPlayers();
    }
    return true;
}

// Adds the object as it is: no numbering, no limit on substitutes, no seat on the bench, and its
// name and position stay untouched.
void PitchArea::placePitchObject(const Item& object) {
    pitchObjectsHolder_->addChild(object->displayObject());
    pitchObjects_.push_back(object);
}

void PitchArea::deletePitchObject(const Item& object) {
    if (object) {
        const auto display = object->displayObject();
        // The display may already have left the holder, so it is removed only while it is still a
        // child there.
        if (display->parent() == pitchObjectsHolder_.get()) pitchObjectsHolder_->removeChild(display);
        const auto it = std::find(pitchObjects_.begin(), pitchObjects_.end(), object);
        if (it != pitchObjects_.end()) pitchObjects_.erase(it);
    }
    // Closes the gap a deleted substitute leaves and hides the bench after the last one. A null
    // object gets this step alone.
    rePositionBenchPlayers();
}

void PitchArea::deselectPitchObject(const Item& object) {
    object->set_isSelected(false);
    object->get_baseMc()->removeEventListener(platform::MouseEvent::MOUSE_DOWN,
                                              platform::listener(this, &PitchArea::onFigureMouseDown));
}

void PitchArea::setPitchObjectPosition(const Item& object, const platform::Point& position) {
    // A locked object keeps both positions, so the two never drift apart here.
    if (object->get_locked()) return;
    object->set_position(position);
    object->set_currPos(getCurrPosition(*object));
}

// Also the first step of a rendering: one deselect event and one callback when a selection list exists.
void PitchArea::onPitchMouseDown() {
    if (!selectedPitchObjects_) return;
    // A copy, so the loop does not depend on the list staying unchanged while objects are
    // deselected.
    const ItemList selected = *selectedPitchObjects_;
    for (const auto& o : selected)
        if (o) deselectPitchObject(o);
    // The event goes out while the selection list still exists; the callback runs after it has
    // been dropped. Without a list neither happens.
    platform::Event deselect(DESELECT, true, true);
    dispatchEvent(deselect);
    resetSelectedObjectList();
    if (pitchSelectedCallback_) pitchSelectedCallback_();
}

void PitchArea::resetSelectedObjectList() {
    selectedPitchObjects_.reset();
    changeBottomNavToggleButton();
}

void PitchArea::updateChildIndeces() {
    // Sorted in a copy, because the order of pitchObjects_ decides the seats on the bench.
    ItemList sorted = pitchObjects_;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Item& a, const Item& b) { return a->savedChildIndex() < b->savedChildIndex(); });
    // Lowest index first, so that a later move does not shift objects already placed. With A, B, C
    // saved as 2, 0, 1 the steps give B A C, then B C A, which the last move leaves as it is.
    for (const auto& o : sorted) pitchObjectsHolder_->setChildIndex(o->displayObject(), o->savedChildIndex());
}

void PitchArea::rePositionBenchPlayers() {
    int n = 0;
    for (const auto& o : pitchObjects_) {
        if (o->get_type() != SUBSTITUTE) continue;
        const auto display = o->displayObject();
        display->setY(subsBench_->y() + subsBench_->height() - 30);
        // Seats follow the list order, 80 units apart: the third substitute has n = 2 and sits 200
        // units right of the bench's edge. Only the display moves; the object's own position
        // values are not set.
        display->setX(subsBench_->x() + 40 + 80 * n);
        ++n;
    }
    subsBench_->setVisible(n > 0);
}

// An object of another type is not marked, but the bench is still laid out again.
void PitchArea::placeSubPlayer(const Item& player) {
    if (player->get_type() == SUBSTITUTE) player->set_placedOnBench(true);
    rePositionBenchPlayers();
}

void PitchArea::onMouseOver(platform::MouseEvent&) {
    // Outside panning the cursor is left as it is.
    if (allowPanning_) platform::Cursor::set("hand");
}

void PitchArea::onMouseOut(platform::MouseEvent&) {
    if (allowPanning_) platform::Cursor::set("auto");
}

} // namespace editor::pitch
