#pragma once

#include "common/ui/components/ScrollContainer.h"
#include "common/ui/components/form/RoundedTextInput.h"

#include <memory>
#include <string>

namespace common::ui::components::form {

// The multi-line notes field: a rounded text input whose wrapping field grows with its text inside a scroll
// container. Up and Down scroll by one row at the visible edges. After every edit it records where the caret
// was, how far it moved and what was added, before any owner's "change" listener runs, so a screen can repeat
// the edit elsewhere. No blue frame, no "complete", no input-focus registration.
class TextArea : public RoundedTextInput {
    PLATFORM_CLASS(TextArea)

    static constexpr double VERTICAL_MARGIN = 8;
    static constexpr const char* TEXT_MARKER = "~_~";

    static std::shared_ptr<TextArea> create(double width = DEFAULT_WIDTH, double height = DEFAULT_HEIGHT);
    // Width, height.
    static std::shared_ptr<FormControl> fromArgs(const ControlArgs& args);

    void dispose() override;

    // The last edit: the caret before it, how far the caret moved (negative for deletions) and what it added.
    int addedTextIndex() const { return addedTextIndex_; }
    int addedTextLen() const { return addedTextLen_; }
    const std::string& addedText() const { return addedText_; }

    void setCaretIndex(int index);
    // Top-left of the caret in field coordinates, also after the last character; the text is left alone.
    platform::Point getCaretPos() const;
    int getCaretRow() const;
    int getTopScrollRow() const;
    int getBottomScrollRow() const;
    double getTextInputRowHeight() const;
    const std::shared_ptr<ScrollContainer>& scrollContainer() const { return scrollContainer_; }

protected:
    TextArea() = default;
    void init(double width, double height);
    void addEventListeners() override;
    void initTextInput() override;

private:
    double contentY() const;
    void mouseDownHandler();
    void enterFrameHandler();
    void textChangeHandler();
    void keyboardDownHandler(platform::KeyboardEvent& event);

    int addedTextIndex_ = 0;
    std::string addedText_;
    int addedTextLen_ = 0;
    std::shared_ptr<ScrollContainer> scrollContainer_;
    int previousCaretIndex_ = 0;
};

} // namespace common::ui::components::form
