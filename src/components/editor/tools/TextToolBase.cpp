/*
 * Holds a text field with its mask, its format and the record's copy of both, for tools that edit
 * text in place. The format setters store, record and call redrawText, which reformats the field
 * and hands over to the subclass's updateTextLabelSize for layout. Typing takes a shorter path
 * through onTextChanged. A non-empty placeholderId_ means the text is still the translated prompt;
 * the first edit ends that state. buildText must run before set_text, recreateTextField or
 * dispose, which use the field unchecked.
 */
#include "components/editor/tools/TextToolBase.h"

#include "components/editor/base/Language.h"
#include "constants/Typography.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"

#include <algorithm>

namespace components::editor::tools {

void TextToolBase::init(std::shared_ptr<::editor::editor::data::ToolData> data, bool unicode) {
    ToolObject::init(std::move(data));
    useUnicode = unicode;
}

void TextToolBase::set_fontSize(int value) {
    fontSize = value;
    toolData().textSize = value;
    redrawText();
}

void TextToolBase::set_textAlign(std::optional<TextAlign> value) {
    textAlign = value;
    toolData().textAlign = value;
    redrawText();
}

void TextToolBase::set_isBold(bool value) {
    isBold = value;
    toolData().textIsBold = value;
    redrawText();
}

void TextToolBase::set_isItalic(bool value) {
    isItalic = value;
    toolData().textIsItalic = value;
    redrawText();
}

void TextToolBase::set_isUnderline(bool value) {
    isUnderline = value;
    toolData().textIsUnderline = value;
    redrawText();
}

platform::TextFormat TextToolBase::getTextFormat(bool hyphen) const {
    using constants::Typography;
    const char* align = !textAlign || *textAlign == TextAlign::LEFT ? "left"
                        : *textAlign == TextAlign::CENTER          ? "center"
                                                                    : "right";
    std::string font = Typography::getFontForLangFromMap(Typography::FONT_NAME, Typography::LANG).getName();
    // The hyphen variant drops italic only when the text is bold as well; otherwise it equals the
    // normal format.
    const bool italic = hyphen && isBold ? false : isItalic;
    if (!useUnicode) {
        // The style is chosen through the font itself: bold italic gives "bi", and its hyphen
        // variant "b". at() throws if the map lacks the key.
        const char* style = isBold ? (italic ? "bi" : "b") : (italic ? "i" : "r");
        font = Typography::FONT_NAME_TEXT_TOOLS.at(style).getName();
    }
    platform::TextFormat format(font, fontSize, static_cast<std::uint32_t>(get_color()) & 0xFFFFFF, isBold, italic,
                                isUnderline);
    format.align = align;
    return format;
}

void TextToolBase::setHyphenFormat(platform::TextField& field) const {
    // Only bold italic text in the style fonts needs this, as in other cases both formats are the
    // same or the Unicode font is used.
    if (useUnicode || !isBold || !isItalic) return;
    const std::string text = field.text();
    if (text.find('-') == std::string::npos) return;
    const auto hyphen = getTextFormat(true);
    const auto plain = field.defaultTextFormat();
    // Positions count UTF-16 units: a character beyond the basic plane takes two.
    int index = 0;
    for (std::size_t byte = 0; byte < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[byte]);
        // The lead byte tells the length of a UTF-8 character, so the text must be well formed for
        // the loop to stay on character starts. For "a", a four-byte character and "-", the hyphen
        // is at byte 5 but at index 3.
        const std::size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const int units = bytes == 4 ? 2 : 1;
        // The other characters are set back to the plain format, so one that inherited the
        // hyphen's style is corrected.
        field.setTextFormat(c == '-' ? hyphen : plain, index, index + units);
        index += units;
        byte += bytes;
    }
}

void TextToolBase::buildText(platform::DisplayObjectContainer& parent) {
    textContainer = platform::Sprite::create();
    parent.addChild(textContainer);
    textMask = platform::Shape::create();
    textContainer->setMask(textMask);
    // The mask lives inside the container it clips, so its coordinates move with the text. It is
    // empty until a subclass draws it.
    textContainer->addChild(textMask);
    makeTextLabel();
}

void TextToolBase::makeTextLabel() {
    textLabel = platform::TextField::create();
    textLabel->setType("input");
    textLabel->setWordWrap(true);
    textLabel->setMultiline(true);
    textLabel->setTextColor(static_cast<std::uint32_t>(get_color()) & 0xFFFFFF);
    textLabel->setEmbedFonts(true);
    // Set while the field is empty, so text put in later takes this format.
    textLabel->setDefaultTextFormat(getTextFormat());
    textLabel->setSelectable(true);
    // These three listeners are removed in recreateTextField and dispose; one added here must be
    // removed in both.
    textLabel->addEventListener(platform::Event::CHANGE, platform::listener(this, &TextToolBase::onTextChanged));
    textLabel->addEventListener(platform::MouseEvent::MOUSE_DOWN, platform::listener(this, &TextToolBase::onTextClicked));
    textLabel->addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                platform::listener(this, &TextToolBase::onTextKeyDown));
    textContainer->addChild(textLabel);
}

double TextToolBase::fitTextHeight(double bodyHeight, double padding) {
    // Comes before measuring, because the hyphen's other font can change the wrapping and so the
    // height.
    setHyphenFormat(*textLabel);
    double height = textLabel->textHeight() + 6;
    // With a body of 50 and padding 4 the limit is 42: a text height of 20 gives a field of 26 and
    // a returned top of 12, which centres it. A body below twice the padding makes the limit
    // negative, hence the clamp to 0.
    if (height > bodyHeight - 2 * padding) height = bodyHeight - 2 * padding;
    textLabel->setHeight(std::max(0.0, height));
    return bodyHeight / 2 - textLabel->height() / 2;
}

void TextToolBase::startText(const std::optional<std::string>& recordText) {
    using base::Language;
    // An empty string in the record counts as text, so a box that was emptied does not get the
    // prompt back.
    if (recordText) return set_text(*recordText);
    // Per tool, so a language switch re-translates only untouched placeholders of live tools.
    placeholderId_ = Language::instanceId("TextTool");
    std::weak_ptr<platform::EventDispatcher> weak = weak_from_this();
    Language::ll(placeholderId_, [weak] {
        if (auto self = std::dynamic_pointer_cast<TextToolBase>(weak.lock()))
            self->set_text(Language::t("Type your text", "253"));
    });
}

void TextToolBase::applyRecordText(const ::editor::editor::data::ToolData& data) {
    set_fontSize(data.textSize);
    // The text goes in before alignment and style, so the redrawText calls of those setters format
    // it. An absent alignment is recorded as centre here, although getTextFormat alone would treat
    // it as left.
    startText(data.text);
    set_textAlign(data.textAlign.value_or(TextAlign::CENTER));
    set_isBold(data.textIsBold);
    set_isItalic(data.textIsItalic);
    set_isUnderline(data.textIsUnderline);
}

void TextToolBase::set_text(const std::string& value) {
    text_ = value;
    textLabel->setText(value);
    toolData().text = value;
}

void TextToolBase::redrawText() {
    // The setters may run before buildText; the value is kept and makeTextLabel picks it up.
    if (!textLabel) return;
    const auto format = getTextFormat();
    // The default format serves characters typed later, setTextFormat those already there. The
    // second wipes the hyphen formatting, which fitTextHeight applies again during layout.
    textLabel->setDefaultTextFormat(format);
    textLabel->setTextFormat(format);
    updateTextLabelSize();
}

void TextToolBase::onTextChanged() {
    // Unregisters the prompt first, so a later language switch cannot overwrite what the user
    // typed.
    keepText();
    toolData().text = textLabel->text();
    updateTextLabelSize();
}

void TextToolBase::keepText() {
    // An empty id means there is nothing to unregister, so repeated edits and dispose can call
    // this freely.
    if (placeholderId_.empty()) return;
    base::Language::remove_ll(placeholderId_);
    placeholderId_.clear();
}

void TextToolBase::onTextClicked(platform::MouseEvent& e) {
    // While selected, a press places the caret and must not start a drag; otherwise it passes on,
    // so the tool can be selected.
    if (get_isSelected()) e.stopImmediatePropagation();
}

void TextToolBase::onTextKeyDown(platform::Event& e) { e.stopImmediatePropagation(); }

void TextToolBase::recreateTextField() {
    // This pointer keeps the old field alive after makeTextLabel replaces textLabel.
    const auto old = textLabel;
    const std::string text = old->text();
    const int scroll = old->scrollV();
    const double x = old->x(), y = old->y(), width = old->width(), height = old->height();
    const int begin = old->selectionBeginIndex(), end = old->selectionEndIndex();
    old->removeEventListener(platform::Event::CHANGE, platform::listener(this, &TextToolBase::onTextChanged));
    old->removeEventListener(platform::MouseEvent::MOUSE_DOWN, platform::listener(this, &TextToolBase::onTextClicked));
    old->removeEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &TextToolBase::onTextKeyDown));
    textContainer->removeChild(old);
    makeTextLabel();
    // Written to the field directly, not through set_text, so the record and the prompt's
    // registration stay as they are. Scroll and selection follow, since they refer to positions in
    // this text.
    textLabel->setText(text);
    textLabel->setScrollV(scroll);
    textLabel->setX(x);
    textLabel->setY(y);
    textLabel->setWidth(width);
    textLabel->setHeight(height);
    textLabel->setSelection(begin, end);
    updateTextLabelSize();
}

void TextToolBase::dispose() {
    ToolObject::dispose();
    textLabel->removeEventListener(platform::Event::CHANGE, platform::listener(this, &TextToolBase::onTextChanged));
    textLabel->removeEventListener(platform::MouseEvent::MOUSE_DOWN,
                                   platform::listener(this, &TextToolBase::onTextClicked));
    textLabel->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                   platform::listener(this, &TextToolBase::onTextKeyDown));
    // Drops the prompt's registration if the text was never edited, so Language does not keep a
    // callback for a disposed tool.
    keepText();
}

} // namespace components::editor::tools
