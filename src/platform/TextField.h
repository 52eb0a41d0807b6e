#pragma once

#include "platform/InteractiveObject.h"
#include "platform/TextFormat.h"
#include "platform/TextLayout.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class KeyboardEvent;
class MouseEvent;

// Text display and input. Every index and count (caret, selection, maxChars, line offsets) is in UTF-16 code
// units. Text lies inside a 2-px gutter; drawing is clipped to the box.
class TextField : public InteractiveObject {
    PLATFORM_CLASS(TextField)

    static std::shared_ptr<TextField> create();
    ~TextField() override;

    // Content. Neither setter is an edit: no "change" event, no restrict or maxChars.
    const std::string& text() const { return text_; }
    void setText(std::string_view text);
    std::string htmlText() const;
    void setHtmlText(std::string_view markup);
    int length() const;
    TextFormat defaultTextFormat() const { return defaultFormat_; }
    // Merges the set attributes into the default and applies them to the whole current text.
    void setDefaultTextFormat(const TextFormat& format);
    // Set attributes to [begin, end): the whole text when both are -1, one character when only begin is given.
    void setTextFormat(const TextFormat& format, int begin = -1, int end = -1);
    // The attributes common to the range (others unset); the default format's (12 px, black, left) where none set.
    TextFormat getTextFormat(int begin = -1, int end = -1) const;
    uint32_t textColor() const { return defaultFormat_.color.value_or(0); }
    void setTextColor(uint32_t rgb);

    // Box: width and height set its size and never scale.
    void setWidth(double v) override;
    void setHeight(double v) override;
    // "none" | "left" | "center" | "right".
    const std::string& autoSize() const { return autoSize_; }
    void setAutoSize(std::string_view mode);
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool v);
    bool multiline() const { return multiline_; }
    void setMultiline(bool v) { multiline_ = v; }
    bool selectable() const { return selectable_; }
    void setSelectable(bool v) { selectable_ = v; }
    bool border() const { return border_; }
    void setBorder(bool v);
    uint32_t borderColor() const { return borderColor_; }
    void setBorderColor(uint32_t rgb);
    bool background() const { return background_; }
    void setBackground(bool v);
    uint32_t backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(uint32_t rgb);
    // Accepted without effect: registered fonts are always used.
    bool embedFonts() const { return embedFonts_; }
    void setEmbedFonts(bool v) { embedFonts_ = v; }
    // "input" | "dynamic".
    const std::string& type() const { return type_; }
    void setType(std::string_view type);
    int maxChars() const { return maxChars_; }
    void setMaxChars(int n) { maxChars_ = std::max(n, 0); }
    // Characters typing and pasting may add; nullopt allows all.
    const std::optional<std::string>& restrict() const { return restrict_; }
    void setRestrict(std::optional<std::string> spec) { restrict_ = std::move(spec); }
    bool displayAsPassword() const { return password_; }
    void setDisplayAsPassword(bool v);

    // Measures of the laid-out text.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Throws std::out_of_range for a line that does not exist.
    LineMetrics getLineMetrics(int line) const;
    int getLineOffset(int line) const; // -1 when there is no such line
    int getLineLength(int line) const;
    std::string getLineText(int line) const;
    int getLineIndexOfChar(int index) const;
    // The character's box in field coordinates; none at or after the end.
    std::optional<Rectangle> getCharBoundaries(int index) const;
    int getCharIndexAtPoint(double x, double y) const; // -1 outside every character
    Rectangle caretRect(int index) const;
    // "ltr" or "rtl": the direction of the first strong character.
    std::string textDirection() const;

    int scrollV() const;
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;
    double scrollH() const;
    void setScrollH(double px);
    double maxScrollH() const;

    int caretIndex() const;
    int selectionBeginIndex() const;
    int selectionEndIndex() const;
    // Equal ends place the caret.
    void setSelection(int begin, int end);
    // Programmatic edits: no events.
    void replaceSelectedText(std::string_view text);
    void replaceText(int begin, int end, std::string_view text);

    // Opens http(s) links nobody prevented; tests replace it. The default asks the system.
    static void setUrlOpener(std::function<void(const std::string&)> opener);

    void onTextInput(const std::string& text) override;
    void onTextEditing(const std::string& preedit, int cursor) override;
    // Editing and caret keys, after the field's own "keyDown" listeners let them through.
    void keyDownDefault(KeyboardEvent& e) override;
    bool wantsTextInput() const override;
    Rectangle textInputRect() const override;
    bool takesFocusOnPress() const override { return selectable_ || type_ == "input"; }
    std::optional<CursorKind> cursorHint() const override;

protected:
    TextField() = default;
    void init();
    void renderContent(RenderContext& ctx) override;
    Rectangle contentBounds(bool withStrokes) const override;
    bool hitTestContent(double localX, double localY) const override;

private:
    // Laying out is lazy; every reader makes sure it is current.
    const TextLayout& laid() const;
    void layOut();
    void changed();
    bool focused() const;
    bool editable() const { return type_ == "input"; }
    size_t byteOf(int index) const;
    int indexOf(size_t byte) const;
    size_t displayOf(size_t byte) const;
    size_t modelOf(size_t displayByte) const;
    size_t caretAtPoint(double x, double y) const;
    double scrollTop() const;
    void replaceBytes(size_t begin, size_t end, std::string_view text);
    void moveCaret(size_t to, bool extend);
    void scrollToCaret();
    bool userInsert(std::string text, bool restricted = true);
    void userDelete(size_t begin, size_t end);
    void onMouseDown(MouseEvent& e);
    void onMouseMove(MouseEvent& e);
    void onClick(MouseEvent& e);
    void onFocus(bool in);
    void onFrame();

    std::string text_;
    std::vector<TextRun> runs_;
    TextFormat defaultFormat_;
    double boxWidth_ = 100;
    double boxHeight_ = 100;
    std::string autoSize_ = "none";
    std::string type_ = "dynamic";
    bool wordWrap_ = false, multiline_ = false, selectable_ = true;
    bool border_ = false, background_ = false, embedFonts_ = false, password_ = false;
    uint32_t borderColor_ = 0, backgroundColor_ = 0xFFFFFF;
    int maxChars_ = 0;
    std::optional<std::string> restrict_;
    size_t anchor_ = 0, caret_ = 0; // selection ends, model bytes
    int scrollV_ = 1;
    double scrollH_ = 0;
    std::string preedit_;
    bool dragging_ = false;
    double lastPressMs_ = -1e9;
    std::optional<ListenerId> blinking_;
    bool caretShown_ = true;
    double caretSinceMs_ = 0;
    bool dirty_ = true;
    std::string display_;            // what is laid out: masked, with the IME pre-edit
    std::vector<size_t> displayMap_; // model byte → display byte
    TextLayout layout_;
};

} // namespace platform
