/*
 * Refreshes the stage's text input state when the focused object reports a change.
 */
#include "platform/InteractiveObject.h"

#include "platform/Stage.h"

namespace platform {

void InteractiveObject::textInputChanged() {
    Stage* s = stage();
    if (s && s->focus() == this) s->updateTextInput();
}

} // namespace platform
