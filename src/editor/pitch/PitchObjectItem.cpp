/*
 * Adapts a pitch object to the interface the canvas uses. Calls that only some kinds understand
 * probe the object's class with dynamic_cast and do nothing, or return 0, when it is another kind,
 * so callers need not check the kind first.
 */
#include "editor/pitch/PitchObjectItem.h"

#include "components/editor/players/PlayerBase.h"
#include "components/editor/tools/LineToolBase.h"
#include "components/editor/tools/TextToolBase.h"

#include <map>

namespace editor::pitch {

namespace {

using components::editor::players::PlayerBase;

PlayerBase* playerOf(const std::shared_ptr<PitchObjectItem::Object>& o) { return dynamic_cast<PlayerBase*>(o.get()); }

} // namespace

std::shared_ptr<PitchObjectItem> PitchObjectItem::of(const std::shared_ptr<Object>& object) {
    // The entries are weak, so an item dies with its last outside holder. A live item keeps its
    // object alive, so the address used as key cannot be reused meanwhile.
    static std::map<const Object*, std::weak_ptr<PitchObjectItem>> items;
    // Sweeps out dead entries on every call, so the map does not keep growing as objects come and
    // go.
    for (auto it = items.begin(); it != items.end();) it = it->second.expired() ? items.erase(it) : std::next(it);
    auto& slot = items[object.get()];
    if (auto item = slot.lock()) return item;
    auto item = std::make_shared<PitchObjectItem>(object);
    slot = item;
    return item;
}

std::shared_ptr<drill::Target> PitchObjectItem::drillTarget() {
    // Null when the object's class does not also derive from drill::Target.
    return std::dynamic_pointer_cast<drill::Target>(object_->sharedAs<Object>());
}

// A drawing has no figure: the whole object takes the presses.
std::shared_ptr<platform::DisplayObject> PitchObjectItem::get_baseMc() {
    if (auto figure = object_->get_baseMc()) return figure;
    return object_;
}

void PitchObjectItem::setPerspective(int pitchId, const PitchViewEntry* entry) {
    // Without an entry the call is dropped and the object keeps the view it has.
    if (entry) object_->setPerspective(pitchId, *entry);
}

void PitchObjectItem::dispose() {
    if (disposed_) return;
    // Set before the call, so a nested dispose returns at once.
    disposed_ = true;
    object_->dispose();
}

void PitchObjectItem::set_playerName(const std::string& name) {
    if (auto* p = playerOf(object_)) p->set_playerName(name);
}

void PitchObjectItem::set_placedOnBench(bool placed) {
    if (auto* p = playerOf(object_)) p->placedOnBench = placed;
}

double PitchObjectItem::get_currAngle() const {
    const auto* p = playerOf(object_);
    // A player with no heading yet reads as 0, the same as an object that is no player.
    return p ? p->get_currAngle().value_or(0) : 0;
}

void PitchObjectItem::set_currAngle(double degrees) {
    if (auto* p = playerOf(object_)) p->set_currAngle(degrees);
}

double PitchObjectItem::get_rotatorAngle() const {
    const auto* p = playerOf(object_);
    return p ? p->get_rotatorAngle() : 0;
}

void PitchObjectItem::set_rotatorAngle(double degrees) {
    if (auto* p = playerOf(object_)) p->updateRotator(degrees);
}

void PitchObjectItem::recreateTextField() {
    if (auto* p = playerOf(object_)) p->recreateTextField();
    if (auto* text = dynamic_cast<components::editor::tools::TextToolBase*>(object_.get())) text->recreateTextField();
}

} // namespace editor::pitch

namespace editor::pitch {

void PitchObjectItem::startDrawing() {
    if (auto* line = dynamic_cast<components::editor::tools::LineToolBase*>(object_.get())) line->startDrawing();
}

} // namespace editor::pitch
