/*
 * Ties a form control's disposal to leaving the stage, if asked to at setup.
 */
#include "common/ui/components/form/FormControl.h"

namespace common::ui::components::form {

std::shared_ptr<FormControl> FormControl::create(bool autoDispose) {
    std::shared_ptr<FormControl> control(new FormControl());
    control->init(autoDispose);
    return control;
}

void FormControl::init(bool autoDispose) {
    if (autoDispose)
        addEventListener(platform::Event::REMOVED_FROM_STAGE,
                         platform::listener(this, &FormControl::removedFromStageHandler));
}

void FormControl::removedFromStageHandler() {
    // Removed before disposal so that a control put back on the stage isn't disposed a second
    // time. The virtual call then runs the derived control's cleanup.
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &FormControl::removedFromStageHandler));
    dispose();
}

} // namespace common::ui::components::form
