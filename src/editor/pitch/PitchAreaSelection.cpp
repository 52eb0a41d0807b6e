// The canvas's selection, dragging, keys and the operations on the selection.
#include "editor/pitch/PitchArea.h"

#include "editor/commands/MultiplexCommand.h"
#include "editor/commands/ObjectCommands.h"
#include "editor/commands/events/CommandEvent.h"
#include "platform/Stage.h"
#include "platform/TextField.h"

#include <algorithm>

namespace editor::pitch {

namespace {

constexpr const char* SELECT = "pitch_object_select";
constexpr double KEY_STEP = 10;

bool isPlayerType(const std::string& type) { return type == "player" || type == "goalkeeper" || type == "subPlayer"; }
bool isToolType(const std::string& type) { return type.find("tools.") != std::string::npos; }

using CommandList = std::vector<std::shared_ptr<commands::Command>>;

} // namespace

// Compares addresses and does not look inside the target, so a target that is no item's display
// object, or a null one, simply gives null.
PitchArea::Item PitchArea::itemOf(const platform::EventDispatcher* target) const {
    for (const auto& o : pitchObjects_)
        if (o->displayObject().get() == target) return o;
    return nullptr;
}

platform::Point PitchArea::groupPointer() const { return {pitchAreaGroup_->mouseX(), pitchAreaGroup_->mouseY()}; }

// The canvas does not run the command itself: it wraps it in an event and leaves it to the
// listeners. The event lives only for the length of the dispatch.
void PitchArea::dispatchCommand(std::shared_ptr<commands::Command> command) {
    commands::events::CommandEvent event(std::move(command));
    dispatchEvent(event);
}

void PitchArea::onIndividualObjectSelection(platform::Event& event) {
    const Item object = itemOf(event.target());
    // This comes before the next test on purpose: it clears allowMultiGroup_, so a press that hits
    // no item can also clear the selection when Ctrl is up.
    if (!object && allowMultiGroup_) setMultiGroupState(false);
    // Pressing the current object again keeps the selection, so a group can be dragged by it. Ctrl
    // or the multi-group state lets a press add to the selection instead of replacing it.
    if (currentPitchObject_ && currentPitchObject_ != object && !isCtrlKeyDown_ && !allowMultiGroup_) clearSelection();
    // Ends what is left of an earlier drag before a new one starts. The object must then be in the
    // list and be the current one before startMovingIndividualObject runs, because that method
    // reads both.
    removeStageEvents();
    addToSelectedObjectsList(object);
    currentPitchObject_ = object;
    startMovingIndividualObject();
    if (playerSelectedCallback_) playerSelectedCallback_(allPitchObjectsPlayers(), pitchObjectsContainTools());
}

void PitchArea::selectObject(const Item& object) {
    addToSelectedObjectsList(object);
    object->set_isSelected(true);
    currentPitchObject_ = object;
}

void PitchArea::clearSelection() { onPitchMouseDown(); }

void PitchArea::addToSelectedObjectsList(const Item& object) {
    if (!object) return;
    // The list comes into being with the first object. No list and an empty list are different
    // states: several methods return early only when there is no list.
    if (!selectedPitchObjects_) selectedPitchObjects_.emplace();
    selectedPitchObjects_->push_back(object);
    // Lets a later press on an already selected figure start a drag again.
    object->get_baseMc()->addEventListener(platform::MouseEvent::MOUSE_DOWN,
                                           platform::listener(this, &PitchArea::onFigureMouseDown));
}

// The pressed figure is not looked at. The drag is anchored on currentPitchObject_, and the others
// follow by the same distance, so the group can be pulled by whichever figure was pressed.
void PitchArea::onFigureMouseDown(platform::MouseEvent&) { startMovingIndividualObject(); }

bool PitchArea::checkObjectCollision(const Item& object) const {
    return object && object->get_baseMc()->hitTestObject(*selectionArea_);
}

// No list and an empty list are both reported as no selection.
void PitchArea::changeBottomNavToggleButton() {
    if (const auto owner = owner_.lock())
        owner->onMultiSelectByDrag(selectedPitchObjects_ && !selectedPitchObjects_->empty());
}

void PitchArea::setMultiGroupState(bool on) {
    allowMultiGroup_ = on;
    if (const auto owner = owner_.lock()) owner->onMultiGroupState(on);
}

bool PitchArea::allPitchObjectsPlayers() const {
    // The current object is tested apart from the list, since nothing here ensures that it is in
    // it. With an empty list all_of gives true, so the answer then rests on this test alone; with
    // no list at all the answer is false.
    if (currentPitchObject_ && !isPlayerType(currentPitchObject_->get_type())) return false;
    if (!selectedPitchObjects_) return false;
    return std::all_of(selectedPitchObjects_->begin(), selectedPitchObjects_->end(),
                       [](const Item& o) { return isPlayerType(o->get_type()); });
}

bool PitchArea::pitchObjectsContainTools() const {
    if (!selectedPitchObjects_) return false;
    return std::any_of(selectedPitchObjects_->begin(), selectedPitchObjects_->end(),
                       [](const Item& o) { return isToolType(o->get_type()); });
}

// The drag is live from the press: no movement threshold.
void PitchArea::startMovingIndividualObject() {
    if (!currentPitchObject_ || currentPitchObject_->get_type() == "subPlayer") return;
    const auto current = currentPitchObject_->displayObject();
    // The grab offset and the start position are the base for the whole drag. If the offset is 8
    // and the start is 100, a group pointer at 150 gives x = 142 and dx = 42, and another object
    // that began at 200 goes to 242.
    selectedObjectMousePos_ = {current->mouseX(), current->mouseY()};
    selectedObjectPos_ = {current->x(), current->y()};
    if (selectedPitchObjects_)
        for (const auto& o : *selectedPitchObjects_) {
            // A locked object gets no entry in dragStates_, and the later drag steps pass over
            // selected objects without one.
            if (o->get_locked()) continue;
            const auto d = o->displayObject();
            // The key is the item's bare address, so an entry must not outlive its item;
            // stopMovingSelectedObjects and clearPitchObjectsX empty the map. The first value is
            // the position the undo step returns to, the second is where the display stood at the
            // press.
            dragStates_[o.get()] = {o->recordPosition(), platform::Point{d->x(), d->y()}};
        }
    if (auto* s = stage()) {
        // The listeners sit on the stage, so the drag goes on when the pointer runs ahead of the
        // object. Without a stage no drag takes place.
        s->addEventListener(platform::MouseEvent::MOUSE_MOVE,
                            platform::listener(this, &PitchArea::startMovingSelectedObjects));
        s->addEventListener(platform::MouseEvent::MOUSE_UP,
                            platform::listener(this, &PitchArea::stopMovingSelectedObjects));
    }
}

void PitchArea::startMovingSelectedObjects(platform::MouseEvent&) {
    // Marking waits for the first move, so a plain click does not flag the displays as dragged.
    if (draggedDisplays_.empty()) markDragged();
    const platform::Point pointer = groupPointer();
    const double x = pointer.x - selectedObjectMousePos_.x, y = pointer.y - selectedObjectMousePos_.y;
    setPitchObjectPosition(currentPitchObject_, {x, y});
    if (!selectedPitchObjects_) return;
    // The distance is taken from the start of the drag, not from the last event, so rounding does
    // not build up over many moves.
    const double dx = x - selectedObjectPos_.x, dy = y - selectedObjectPos_.y;
    for (const auto& o : *selectedPitchObjects_) {
        if (o == currentPitchObject_) continue;
        const auto it = dragStates_.find(o.get());
        if (it == dragStates_.end() || !it->second.initialPointForDrag) continue;
        if (!it->second.originalPosition) it->second.originalPosition = o->recordPosition();
        const platform::Point start = *it->second.initialPointForDrag;
        setPitchObjectPosition(o, {start.x + dx, start.y + dy});
    }
}

// The objects the drag moves: the one pressed and the unlocked selected ones.
void PitchArea::markDragged() {
    const auto mark = [this](const Item& o) {
        if (!o || o->get_locked()) return;
        const auto d = o->displayObject();
        d->setDragged(true);
        draggedDisplays_.push_back(d);
    };
    mark(currentPitchObject_);
    if (!selectedPitchObjects_) return;
    for (const auto& o : *selectedPitchObjects_) {
        const auto it = dragStates_.find(o.get());
        // The current object has been marked above; leaving it out here keeps it from being listed
        // twice.
        if (o != currentPitchObject_ && it != dragStates_.end() && it->second.initialPointForDrag) mark(o);
    }
}

// Only objects that moved make a step: a click without movement changes nothing, so it neither makes an undo step
// nor marks the drill changed.
void PitchArea::stopMovingSelectedObjects(platform::MouseEvent&) {
    CommandList moves;
    if (selectedPitchObjects_)
        for (const auto& o : *selectedPitchObjects_) {
            const auto it = dragStates_.find(o.get());
            if (o->get_locked() || it == dragStates_.end() || !it->second.initialPointForDrag) continue;
            const auto d = o->displayObject();
            const platform::Point to{d->x(), d->y()};
            // Without a recorded original the start falls back to the end position, so the
            // comparison below finds no movement and no command is made.
            const platform::Point from = it->second.originalPosition.value_or(to);
            // shared_from_this requires the canvas to be owned by a shared_ptr. The command gets a
            // pointer to the canvas, so it can move the object again later.
            if (from.x != to.x || from.y != to.y)
                moves.push_back(std::make_shared<commands::MovePitchObjectCommand>(
                    std::static_pointer_cast<PitchArea>(shared_from_this()), o, from, to));
            // With the entry gone, a second listing of the same object is skipped by the test
            // above and makes no second move.
            dragStates_.erase(it);
        }
    dragStates_.clear();
    if (!moves.empty())
        dispatchCommand(std::make_shared<commands::MultiplexCommand>(std::move(moves), "Move Selected Pitch Objects"));
    removeStageEvents();
}

// Can be called with no drag under way: the list is then empty and there is nothing to remove. The
// displays are held weakly, so one that is gone by now is passed over.
void PitchArea::removeStageEvents() {
    for (const auto& d : draggedDisplays_)
        if (const auto display = d.lock()) display->setDragged(false);
    draggedDisplays_.clear();
    if (auto* s = stage()) {
        s->removeEventListener(platform::MouseEvent::MOUSE_MOVE,
                               platform::listener(this, &PitchArea::startMovingSelectedObjects));
        s->removeEventListener(platform::MouseEvent::MOUSE_UP,
                               platform::listener(this, &PitchArea::stopMovingSelectedObjects));
    }
}

void PitchArea::onStageKeyDown(platform::KeyboardEvent& event) {
    // The tests come before the key is used: otherwise typing or moving the caret in a text field
    // would also delete or move the selected objects. The Ctrl flag is left unchanged when one of
    // them stops the key.
    if (auto* s = stage(); s && dynamic_cast<platform::TextField*>(s->focus())) return;
    if (rightMenuTextFocused_) return;
    if (const auto owner = owner_.lock(); owner && !owner->pitchKeysAllowed()) return;
    isCtrlKeyDown_ = event.ctrlKey;
    if (event.keyCode == 8 || event.keyCode == 46) deleteSelectedObjects();
    else if (event.keyCode >= 37 && event.keyCode <= 40) moveSelectedObjectsUsingKeys(int(event.keyCode));
}

void PitchArea::onStageKeyUp(platform::KeyboardEvent&) { isCtrlKeyDown_ = false; }

void PitchArea::moveSelectedObjectsUsingKeys(int keyCode) {
    if (!selectedPitchObjects_) return;
    CommandList moves;
    for (const auto& o : *selectedPitchObjects_) {
        if (o->get_locked()) continue;
        const auto d = o->displayObject();
        double x = d->x(), y = d->y();
        if (keyCode == 37) x -= KEY_STEP;
        else if (keyCode == 39) x += KEY_STEP;
        else if (keyCode == 38) y -= KEY_STEP;
        else if (keyCode == 40) y += KEY_STEP;
        // Nothing moves here; the command carries both positions. With y at 40, key 38 gives a
        // target of 30, while the start comes from recordPosition.
        moves.push_back(std::make_shared<commands::MovePitchObjectCommand>(
            std::static_pointer_cast<PitchArea>(shared_from_this()), o, o->recordPosition(), platform::Point{x, y}));
    }
    if (!moves.empty())
        dispatchCommand(
            std::make_shared<commands::MultiplexCommand>(std::move(moves), "Move Selected Objects with Keyboard"));
}

// The pointer listeners' rectangle branch; while a pan or a rectangle runs the release is also caught on the
// stage, so a release outside the canvas still ends it, once.
void PitchArea::startPanning(platform::MouseEvent& event) {
    if (dynamic_cast<platform::TextField*>(event.target())) {
        event.stopPropagation();
        return;
    }
    // Kept in canvas coordinates, the same space doPanning converts to, so that panTo and
    // drawSelectionRectangle can compare the two points directly.
    startMousePosition_ = globalToLocal({event.stageX, event.stageY});
    if (allowPanning_) {
        startPitchPosition_ = {pitchAreaGroup_->x(), pitchAreaGroup_->y()};
        isPanning_ = true;
    } else {
        // While a line tool is current the press belongs to that tool, so no rectangle starts.
        allowMultiSelect_ = !currentLineTool_;
        setMultiGroupState(false);
    }
    if ((isPanning_ || allowMultiSelect_) && stage())
        stage()->addEventListener(platform::MouseEvent::MOUSE_UP, platform::listener(this, &PitchArea::onStageRelease));
}

void PitchArea::doPanning(platform::MouseEvent& event) {
    if (isPanning_) return panTo(globalToLocal({event.stageX, event.stageY}));
    if (allowMultiSelect_) drawSelectionRectangle(globalToLocal({event.stageX, event.stageY}));
}

void PitchArea::drawSelectionRectangle(const platform::Point& current) {
    const platform::Point start = startMousePosition_;
    auto& g = selectionArea_->graphics();
    g.clear();
    g.lineStyle(1, 0x000000, 0.5);
    g.beginFill(0x0000FF, 0.3);
    g.moveTo(start.x, start.y);
    g.lineTo(current.x, start.y);
    g.lineTo(current.x, current.y);
    g.lineTo(start.x, current.y);
    g.lineTo(start.x, start.y);
    g.endFill();
    // The rectangle has to be drawn before this point, because checkObjectCollision tests against
    // the shape now in selectionArea_. The selection is rebuilt on each move, so objects the
    // rectangle no longer touches drop out again.
    resetSelectedObjectList();
    for (const auto& o : pitchObjects_) {
        if (checkObjectCollision(o)) {
            o->set_isSelected(true);
            addToSelectedObjectsList(o);
            // When several objects are hit, the last one in the order of pitchObjects_ ends up as
            // the current one.
            currentPitchObject_ = o;
        } else {
            deselectPitchObject(o);
        }
    }
    changeBottomNavToggleButton();
}

void PitchArea::stopPanning(platform::MouseEvent&) { endPointerGesture(); }

void PitchArea::onStageRelease(platform::MouseEvent&) { endPointerGesture(); }

void PitchArea::endPointerGesture() {
    // Removed first, so a release the canvas has already handled is not handled again when it
    // reaches the stage.
    if (auto* s = stage())
        s->removeEventListener(platform::MouseEvent::MOUSE_UP, platform::listener(this, &PitchArea::onStageRelease));
    if (isPanning_) {
        // panTo moves the group without touching contentTopLeft_, so the corner is read back here.
        // The centre is then updated in its own call, because enforcePlacementRules does so only
        // when it moved the corner; a later zoom would otherwise start from the old centre.
        contentTopLeft_ = {pitchAreaGroup_->x(), pitchAreaGroup_->y()};
        enforcePlacementRules(get_fieldZoom());
        updatePanCentre();
    }
    isPanning_ = false;
    allowMultiSelect_ = false;
    selectionArea_->graphics().clear();
    reportSelection();
}

void PitchArea::reportSelection() {
    if (selectedPitchObjects_ && !selectedPitchObjects_->empty()) {
        if (playerSelectedCallback_) playerSelectedCallback_(allPitchObjectsPlayers(), pitchObjectsContainTools());
    } else if (pitchSelectedCallback_) {
        pitchSelectedCallback_();
    }
}

// The check runs with each frame event, so panels follow objects as they move and a hidden panel
// can come back without a call from elsewhere.
void PitchArea::onEnterFrame(platform::Event&) { separateSelectedPanels(); }

namespace {

// What a panel shows, in the space of the object layer: its hidden parts (an unlocked object's lock) take no room.
platform::Rectangle shownBounds(const platform::DisplayObject& panel, const platform::DisplayObject& space) {
    platform::Rectangle r;
    const auto* holder = dynamic_cast<const platform::DisplayObjectContainer*>(&panel);
    // A panel that is not a container has no children to sort out, so its own bounds are used.
    if (!holder) return panel.getBounds(&space);
    for (int i = 0; i < holder->numChildren(); ++i) {
        const auto child = holder->getChildAt(i);
        if (!child->visible()) continue;
        const auto b = child->getBounds(&space);
        if (!b.isEmpty()) r = r.isEmpty() ? b : r.unionWith(b);
    }
    return r;
}

} // namespace

// Shows the panels of selected objects one after another and hides each one that would overlap a
// panel already shown. If three panels on one row span 0 to 50, 40 to 90 and 80 to 130, the first
// and third show: the second is hidden, so it does not block the third.
void PitchArea::separateSelectedPanels() {
    const auto held = [this](const Item& o) {
        return std::any_of(heldPanels_.begin(), heldPanels_.end(), [&](const auto& w) { return w.lock() == o; });
    };
    std::vector<std::weak_ptr<PitchItem>> stillHeld;
    if (selectedPitchObjects_ && !selectedPitchObjects_->empty()) {
        ItemList order;
        // The current object goes first, so its panel has precedence over those of the others.
        if (currentPitchObject_ &&
            std::find(selectedPitchObjects_->begin(), selectedPitchObjects_->end(), currentPitchObject_) !=
                selectedPitchObjects_->end())
            order.push_back(currentPitchObject_);
        for (const auto& o : *selectedPitchObjects_)
            if (std::find(order.begin(), order.end(), o) == order.end()) order.push_back(o);
        std::vector<platform::Rectangle> shown;
        for (const auto& o : order) {
            const auto panel = o->controlsPanel();
            if (!panel || !o->get_isSelected()) continue;
            const bool wasHeld = held(o);
            // A hidden panel is reconsidered only if this method hid it on the previous pass;
            // heldPanels_ is the memory that tells the two cases apart.
            if (!panel->visible() && !wasHeld) continue;  // a kind that shows no panel while selected
            const auto r = shownBounds(*panel, *pitchObjectsHolder_);
            const bool clear = std::none_of(shown.begin(), shown.end(), [&](const auto& s) { return s.intersects(r); });
            panel->setVisible(clear);
            if (clear && !r.isEmpty()) shown.push_back(r);
            if (!clear) stillHeld.push_back(o);
        }
    }
    // Replaced as a whole on each pass, so objects that left the selection are forgotten.
    heldPanels_ = std::move(stillHeld);
}

void PitchArea::moveObjectsBackward() {
    if (!selectedPitchObjects_) return;
    // Each object in turn goes to index 0, so the last one handled ends up lowest: with A then B
    // selected, B is at 0 and A at 1. moveObjectsForward keeps the order, with B on top.
    for (const auto& o : *selectedPitchObjects_)
        if (!o->get_locked()) pitchObjectsHolder_->setChildIndex(o->displayObject(), 0);
}

void PitchArea::moveObjectsForward() {
    if (!selectedPitchObjects_) return;
    for (const auto& o : *selectedPitchObjects_)
        if (!o->get_locked())
            pitchObjectsHolder_->setChildIndex(o->displayObject(), pitchObjectsHolder_->numChildren() - 1);
}

void PitchArea::lockUnlockSelectedObjects(bool lock) {
    if (!selectedPitchObjects_) return;
    // No test for the lock here, since unlocking has to reach locked objects. Moving, deleting and
    // reordering the selection pass over them.
    for (const auto& o : *selectedPitchObjects_) o->set_locked(lock);
}

void PitchArea::deleteSelectedObjects() {
    CommandList deletes;
    if (selectedPitchObjects_) {
        // Erasing from the selection inside the loop above would invalidate its iterators, so the
        // objects are gathered first and taken out afterwards. Locked ones stay selected.
        ItemList taken;
        for (const auto& o : *selectedPitchObjects_) {
            if (o->get_locked()) continue;
            deletes.push_back(std::make_shared<commands::DeletePitchObjectCommand>(
                std::static_pointer_cast<PitchArea>(shared_from_this()), o));
            taken.push_back(o);
        }
        for (const auto& o : taken) {
            const auto it = std::find(selectedPitchObjects_->begin(), selectedPitchObjects_->end(), o);
            if (it != selectedPitchObjects_->end()) selectedPitchObjects_->erase(it);
        }
        // Called after the removal, so the owner hears about what is left of the selection.
        changeBottomNavToggleButton();
    }
    if (!deletes.empty())
        dispatchCommand(std::make_shared<commands::MultiplexCommand>(std::move(deletes), "Delete Selected Objects"));
}

void PitchArea::drawFormation(const std::vector<platform::Point>& formation) {
    dispatchCommand(std::make_shared<commands::DrawFormationCommand>(
        std::static_pointer_cast<PitchArea>(shared_from_this()), formation));
}

// Empties the canvas directly, with no command. The item pointers held for the current object and
// the selection go too, as does the drag map, whose keys would otherwise be addresses of items
// that may be gone.
void PitchArea::clearPitchObjectsX() {
    for (const auto& o : pitchObjects_) {
        o->dispose();
        pitchObjectsHolder_->removeChild(o->displayObject());
    }
    pitchObjects_.clear();
    currentPitchObject_.reset();
    selectedPitchObjects_.reset();
    dragStates_.clear();
    subsBench_->setVisible(false);
}

} // namespace editor::pitch
