#pragma once

#include "platform/TextField.h"

#include <memory>

namespace popups::sessionPlanner {

// The session objective in a page header. Display only: the mouse passes to the page. The caller sets the format,
// wrapping, width and text; lines are neither counted nor limited.
class TextFieldWithMaxLines : public platform::TextField {
    PLATFORM_CLASS(TextFieldWithMaxLines)

    // maxLines is accepted for callers that pass it and has no effect.
    static std::shared_ptr<TextFieldWithMaxLines> create(int maxLines = 0);

protected:
    TextFieldWithMaxLines() = default;
};

// One note text of a drill on a page: wraps at its width. Display only: the mouse passes to the page.
class MutliLineTextField : public platform::TextField {
    PLATFORM_CLASS(MutliLineTextField)

    static std::shared_ptr<MutliLineTextField> create();

protected:
    MutliLineTextField() = default;
};

} // namespace popups::sessionPlanner
