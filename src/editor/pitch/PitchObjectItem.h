/*
 * Wraps one pitch object and forwards the canvas's calls to it, keeping no position, angle or
 * selection of its own. The only state added here is the disposed flag, which is why of() has to
 * return the same item for the same object: a second wrapper would not know that the first had
 * been disposed.
 */
#pragma once

#include "components/editor/base/PitchObject.h"
#include "editor/pitch/PitchItem.h"

#include <memory>

namespace editor::pitch {

// A pitch object as the canvas sees it. One item per object: of() hands out the same item for the same object.
class PitchObjectItem : public PitchItem {
public:
    using Object = components::editor::base::PitchObject;

    static std::shared_ptr<PitchObjectItem> of(const std::shared_ptr<Object>& object);
    // Public so that make_shared can reach it. Callers go through of(), since an item built
    // directly is not registered there.
    explicit PitchObjectItem(std::shared_ptr<Object> object) : object_(std::move(object)) {}

    const std::shared_ptr<Object>& object() const { return object_; }

    std::shared_ptr<platform::DisplayObject> displayObject() override { return object_; }
    std::shared_ptr<drill::Target> drillTarget() override;
    std::string get_type() const override { return object_->get_type(); }
    platform::Point get_currPos() const override { return object_->currPos; }
    // Assigns the object's currPos directly, while set_position goes through the object's own
    // setter.
    void set_currPos(const platform::Point& p) override { object_->currPos = p; }
    void set_position(const platform::Point& p) override { object_->set_position(p); }
    // Taken from the data record, so it is read independently of currPos.
    platform::Point recordPosition() const override { return {object_->data().xPos, object_->data().yPos}; }
    int savedChildIndex() const override { return object_->data().childIndex; }
    void set_isSelected(bool selected) override { object_->set_isSelected(selected); }
    bool get_isSelected() const override { return object_->get_isSelected(); }
    bool get_locked() const override { return object_->get_locked(); }
    void set_locked(bool locked) override { object_->set_locked(locked); }
    std::shared_ptr<platform::DisplayObject> get_baseMc() override;
    void setPerspective(int pitchId, const PitchViewEntry* entry) override;
    void dispose() override;
    // Tells only of a dispose made through this item, not of one called on the object itself.
    bool get_disposed() const override { return disposed_; }
    double get_angle() const override { return object_->get_angle(); }
    void set_angle(double angle) override { object_->set_angle(angle); }
    void set_playerName(const std::string& name) override;
    void set_placedOnBench(bool placed) override;
    double get_currAngle() const override;
    void set_currAngle(double degrees) override;
    double get_rotatorAngle() const override;
    void set_rotatorAngle(double degrees) override;
    void recreateTextField() override;
    void startDrawing() override;
    std::shared_ptr<platform::DisplayObject> controlsPanel() override { return object_->controlsHolder; }

private:
    // Shared ownership; must not be null, since the forwarding methods dereference it unchecked.
    std::shared_ptr<Object> object_;
    bool disposed_ = false;
};

} // namespace editor::pitch
