#pragma once

#include "drill/DrillData.h"

#include <functional>
#include <memory>
#include <string>

namespace rightmenu::session {

// What the sessions section needs of the editor to open a picked drill, under the editor's own Open rules.
class DrillOpener {
public:
    virtual ~DrillOpener() = default;
    // Asks about unsaved changes when there are any; `proceed` runs only when the open may go on.
    virtual void confirmOpen(std::function<void()> proceed) = 0;
    // Shows the drill read from `path`, unchanged, with a fresh history, and takes the path as its file.
    virtual void openDrill(const std::shared_ptr<drill::DrillData>& drill, const std::string& path) = 0;
};

} // namespace rightmenu::session
