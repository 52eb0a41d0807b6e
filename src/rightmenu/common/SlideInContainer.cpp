/*
 * Stacks sections vertically and keeps their positions right while their heights change. addTabs
 * subscribes to each section; a section's change event runs through onChange, which calls
 * alignTabs and checkAllMinimized before the container raises its own change. A complete event
 * refreshes only allMinimized before it is raised again. Removal from the stage leads to dispose,
 * which drops the subscriptions and empties the list, so height then returns 0.
 */
#include "rightmenu/common/SlideInContainer.h"

#include "platform/Listener.h"

namespace rightmenu::common {

std::shared_ptr<SlideInContainer> SlideInContainer::create(double width) {
    std::shared_ptr<SlideInContainer> stack(new SlideInContainer(width));
    stack->init();
    return stack;
}

void SlideInContainer::init() {
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     platform::listener(this, &SlideInContainer::removedFromStageHandler));
}

void SlideInContainer::addTabs(const std::vector<std::shared_ptr<SlideIn>>& sections) {
    for (const auto& section : sections) {
        tabs.push_back(section);
        addChild(section);
        // Both listeners are attached before the section is collapsed below, so a change raised by
        // the collapse already restacks the sections added so far.
        section->addEventListener(platform::Event::CHANGE, platform::listener(this, &SlideInContainer::onChange));
        section->addEventListener(platform::Event::COMPLETE, platform::listener(this, &SlideInContainer::onComplete));
        section->set_minimized(true);
    }
}

void SlideInContainer::alignTabs() {
    double y = 0;
    for (const auto& section : tabs) {
        // Sections 30, 100 and 30 high land at y 0, 30 and 130.
        section->setY(y);
        y += section->height();
    }
}

void SlideInContainer::checkAllMinimized() {
    allMinimized = true;
    for (const auto& section : tabs) {
        if (!section->get_minimized()) {
            allMinimized = false;
            break;
        }
    }
}

void SlideInContainer::onChange() {
    // Positions and allMinimized are settled before the event goes out, so whoever hears it reads
    // the finished state.
    alignTabs();
    checkAllMinimized();
    dispatchEvent(platform::Event(platform::Event::CHANGE));
}

void SlideInContainer::onComplete() {
    checkAllMinimized();
    dispatchEvent(platform::Event(platform::Event::COMPLETE));
}

double SlideInContainer::height() const {
    double sum = 0;
    // Summed on each call rather than cached, so the result follows the sections in
    // mid-transition.
    for (const auto& section : tabs) sum += section->height();
    return sum;
}

platform::Rectangle SlideInContainer::getBounds(const platform::DisplayObject*) const {
    return {0, 0, width(), height()};
}

void SlideInContainer::removedFromStageHandler() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &SlideInContainer::removedFromStageHandler));
    dispose();
}

void SlideInContainer::dispose() {
    for (const auto& section : tabs) {
        section->removeEventListener(platform::Event::CHANGE, platform::listener(this, &SlideInContainer::onChange));
        section->removeEventListener(platform::Event::COMPLETE,
                                     platform::listener(this, &SlideInContainer::onComplete));
    }
    tabs.clear();
}

} // namespace rightmenu::common
