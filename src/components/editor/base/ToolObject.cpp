/*
 * Builds a drawing's draw area, handles its selection and runs the drag of its control handles. A
 * press on a handle stores the current shape and puts move and release listeners on the stage.
 * Moves go to onPointMove, and the release compares the shapes and sends one reshape command if
 * they differ. shapeAtPress_ and dragStage_ carry the drag between these steps, and dispose ends
 * it without a command.
 */
#include "components/editor/base/ToolObject.h"

#include "editor/commands/ReshapeToolObjectCommand.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

namespace components::editor::base {

using platform::MouseEvent;

void ToolObject::init(std::shared_ptr<::editor::editor::data::ToolData> data) {
    // The base gets no figure, so the draw area made next stands in for it. initialize() comes
    // last so that an override already finds drawArea in place.
    PitchObject::init(std::move(data), nullptr, false, true);
    drawAreaHolder = platform::Sprite::create();
    drawArea = platform::MovieClip::create();
    addChild(drawAreaHolder);
    drawAreaHolder->addChild(drawArea);
    drawAreaHolder->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &ToolObject::selectPitchObject));
    initialize();
}

void ToolObject::set_angle(double value) {
    data().angle = value;
    angle = value;
}

void ToolObject::set_isSelected(bool value) {
    if (iconLock) iconLock->setVisible(value && get_locked());
    isSelected_ = value;
}

void ToolObject::set_lineStroke(double value) {
    lineStroke = value;
    toolData().lineStroke = value;
    redrawGraphics();
}

void ToolObject::setupPointDrag(const std::shared_ptr<platform::Sprite>& handle) {
    const auto& type = get_type();
    handle->setButtonMode(type != ::editor::editor::data::ToolData::TYPE_STRIGHT_LINE &&
                          type != ::editor::editor::data::ToolData::TYPE_STRIGHT_LINE_DASHED);
    // Held weakly, since the handle keeps this listener and a shared pointer in it would keep the
    // handle alive forever.
    std::weak_ptr<platform::Sprite> weakHandle = handle;
    handle->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, "pointDrag", [this, weakHandle](MouseEvent& e) {
        e.stopImmediatePropagation();
        movingPointObject = weakHandle.lock();
        auto* stage = this->stage();
        if (!stage) return;
        // Drops the stage listeners of an earlier drag whose release never arrived, before
        // dragStage_ is overwritten.
        endPointDrag();
        shapeAtPress_ = shape();
        dragStage_ = stage->weak_from_this();
        stage->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &ToolObject::onPointUp));
        stage->addEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &ToolObject::onPointMove));
    }));
    handles_.push_back(handle);
}

ToolObject::Shape ToolObject::shape() const {
    const auto& record = toolData();
    return {record.points, record.pointsArray, record.pointsBezier};
}

void ToolObject::onPointUp(MouseEvent&) {
    const auto before = std::move(shapeAtPress_);
    // A moved-from optional still counts as filled, so it is emptied by hand.
    shapeAtPress_.reset();
    endPointDrag();
    // A press and release without a change of shape leaves no undo step.
    if (before && *before != shape())
        dispatchCommand(
            std::make_shared<::editor::commands::ReshapeToolObjectCommand>(sharedAs<ToolObject>(), *before, shape()));
}

void ToolObject::endPointDrag() {
    if (auto stage = dragStage_.lock()) {
        stage->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &ToolObject::onPointUp));
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &ToolObject::onPointMove));
    }
    dragStage_.reset();
}

void ToolObject::dispose() {
    PitchObject::dispose();
    drawAreaHolder->removeEventListener(MouseEvent::MOUSE_DOWN,
                                        platform::listener(this, &ToolObject::selectPitchObject));
    for (const auto& weak : handles_)
        if (auto handle = weak.lock()) handle->removeEventListener(MouseEvent::MOUSE_DOWN, platform::ListenerId{this, "pointDrag"});
    // A handle drag under way ends with the drawing.
    endPointDrag();
}

} // namespace components::editor::base
