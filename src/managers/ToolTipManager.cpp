/*
 * Shows one shared view for many targets by listening to their mouse events. Registration stores
 * the text under the target's address and adds the over and out listeners; the move listener is
 * there only from a shown over to the following out or removal. Since an address can be reused
 * after its object dies, a lookup also compares the weak reference with the pointer before an
 * entry counts. The view comes from init, and until then the mouse handlers show nothing.
 */
#include "managers/ToolTipManager.h"

#include "common/ui/Shell.h"
#include "common/ui/components/IDisableable.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

#include <iterator>

namespace managers {

ToolTipManager* ToolTipManager::getInstance() {
    static ToolTipManager instance;
    return &instance;
}

void ToolTipManager::init(const std::shared_ptr<common::ui::components::ToolTip>& tooltip, platform::Stage& stage,
                          const platform::Rectangle&) {
    if (disabled) return;
    auto* manager = getInstance();
    manager->tooltip_ = tooltip;
    tooltip->remove();
    manager->_stage = &stage;
    tooltip->attach(stage);
}

void ToolTipManager::add(const std::shared_ptr<platform::DisplayObject>& target, const std::string& text,
                         bool withheldWhileDisabled) {
    if (disabled || !target) return;
    // Sweeping here keeps the map from growing with targets that died without being removed.
    forgetDestroyed();
    target->removeEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &ToolTipManager::mouseOver));
    target->removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &ToolTipManager::mouseOut));
    auto& entry = _list[target.get()];
    // A new object at a dead one's address starts afresh.
    if (entry.target.lock() != target) entry = Entry{target, {}, false};
    entry.text = text;
    // Only ever switched on: a later add that leaves the argument false changes the text but keeps
    // the withholding.
    if (withheldWhileDisabled) entry.withheld = true;
    target->addEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &ToolTipManager::mouseOver));
    target->addEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &ToolTipManager::mouseOut));
}

bool ToolTipManager::remove(const std::shared_ptr<platform::DisplayObject>& target) {
    if (!target || !entryOf(target.get())) return false;
    target->removeEventListener(platform::MouseEvent::MOUSE_OVER, platform::listener(this, &ToolTipManager::mouseOver));
    target->removeEventListener(platform::MouseEvent::MOUSE_OUT, platform::listener(this, &ToolTipManager::mouseOut));
    // The pointer may be over the target right now, so the move listener can still be attached.
    target->removeEventListener(platform::MouseEvent::MOUSE_MOVE, platform::listener(this, &ToolTipManager::mouseMove));
    _list.erase(target.get());
    return true;
}

bool ToolTipManager::isRegistered(const platform::DisplayObject* target) const {
    const auto found = _list.find(target);
    // Being const, this reports a stale entry as unregistered but leaves it in the map, where
    // entryOf would erase it.
    return found != _list.end() && found->second.target.lock().get() == target;
}

ToolTipManager::Entry* ToolTipManager::entryOf(const platform::DisplayObject* target) {
    const auto found = _list.find(target);
    if (found == _list.end()) return nullptr;
    if (found->second.target.lock().get() != target) {
        _list.erase(found);
        return nullptr;
    }
    return &found->second;
}

void ToolTipManager::forgetDestroyed() {
    for (auto it = _list.begin(); it != _list.end();) it = it->second.target.expired() ? _list.erase(it) : std::next(it);
}

void ToolTipManager::mouseOver(platform::MouseEvent& event) {
    auto* target = event.currentTargetAs<platform::DisplayObject>();
    const auto* entry = target ? entryOf(target) : nullptr;
    if (!entry) return;
    // The strong reference keeps the target alive for the rest of the handler.
    const auto object = entry->target.lock();
    _target = object;
    const auto* control = dynamic_cast<const common::ui::components::IDisableable*>(target);
    // Checked at each entry of the pointer, so enabling or disabling the control needs no new
    // registration. Leaving here also means no move listener is added.
    if (entry->withheld && control && control->get_disabled()) return;
    if (!tooltip_) return;
    object->addEventListener(platform::MouseEvent::MOUSE_MOVE, platform::listener(this, &ToolTipManager::mouseMove));
    tooltip_->setText(entry->text);
    // Text and position are set before the view is added, so it does not first appear with the
    // last target's text or place.
    follow(event);
    tooltip_->add();
}

void ToolTipManager::mouseMove(platform::MouseEvent& event) {
    if (tooltip_) follow(event);
}

void ToolTipManager::mouseOut(platform::MouseEvent& event) {
    auto* target = event.currentTargetAs<platform::DisplayObject>();
    if (!target) return;
    if (const auto* entry = entryOf(target)) _target = entry->target;
    // Taken off even when the entry is gone, so a stray move cannot go on placing the view.
    target->removeEventListener(platform::MouseEvent::MOUSE_MOVE, platform::listener(this, &ToolTipManager::mouseMove));
    if (tooltip_) tooltip_->remove();
}

void ToolTipManager::follow(const platform::MouseEvent& event) {
    // Event coordinates are the stage's; they are converted to the overlay's own space when that
    // layer exists and used as they are when it does not.
    _mousePoint = {event.stageX, event.stageY};
    if (const auto overlay = common::ui::Shell::layer(common::ui::Shell::contentAlignedOverlay))
        _mousePoint = overlay->globalToLocal(_mousePoint);
    tooltip_->setPosition(_mousePoint.x, _mousePoint.y);
}

} // namespace managers
