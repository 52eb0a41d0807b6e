/*
 * Looks up a maker by its string id in one process-wide map and calls it with the caller's
 * arguments, so an id must be registered before it is made.
 */
#include "managers/ScreenFactory.h"

#include "platform/Trace.h"

#include <map>

namespace managers {

namespace {

// Main thread only, as every screen is.
std::map<std::string, ScreenFactory::Maker>& makers() {
    // Built on first use, so even a registration during static initialisation finds it ready.
    static std::map<std::string, ScreenFactory::Maker> registry;
    return registry;
}

} // namespace

void ScreenFactory::registerMaker(const std::string& id, Maker maker) { makers()[id] = std::move(maker); }

void ScreenFactory::unregisterMaker(const std::string& id) { makers().erase(id); }

std::shared_ptr<platform::DisplayObject> ScreenFactory::make(const std::string& id, const std::any& args) {
    const auto it = makers().find(id);
    if (it == makers().end()) {
        platform::trace("No screen registered for \"" + id + "\"");
        return nullptr;
    }
    return it->second(args);
}

} // namespace managers
