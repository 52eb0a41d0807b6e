#pragma once

#include "common/keyboard/XFocusManager.h"
#include "common/ui/Ordered.h"
#include "platform/Sprite.h"

#include <memory>

namespace common::ui {

// The dark rounded panel under a bar button; while focused it holds the input focus alone (focus changes locked).
class DropContainer : public platform::Sprite {
    PLATFORM_CLASS(DropContainer)

    static std::shared_ptr<DropContainer> create();

    std::shared_ptr<Ordered> set_content(const std::shared_ptr<Ordered>& box);
    const std::shared_ptr<Ordered>& get_content() const { return content; }
    // Does nothing while already focused.
    void focus();
    // Does nothing while not focused.
    void unfocus();

    double padding = 20;
    std::shared_ptr<Ordered> content;
    std::unique_ptr<keyboard::XFocusManager> _focusManager;

protected:
    DropContainer() = default;
};

} // namespace common::ui
