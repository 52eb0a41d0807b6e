#include "components/editor/tools/TextToolBase.h"

#include "constants/Typography.h"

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
    const bool italic = hyphen && isBold ? false : isItalic;
    if (!useUnicode) {
        const char* style = isBold ? (italic ? "bi" : "b") : (italic ? "i" : "r");
        font = Typography::FONT_NAME_TEXT_TOOLS.at(style).getName();
    }
    platform::TextFormat format(font, fontSize, static_cast<std::uint32_t>(get_color()) & 0xFFFFFF, isBold, italic,
                                isUnderline);
    format.align = align;
    return format;
}

void TextToolBase::setHyphenFormat(platform::TextField& field) const {
    if (useUnicode || !isBold || !isItalic) return;
    const std::string text = field.text();
    if (text.find('-') == std::string::npos) return;
    const auto hyphen = getTextFormat(true);
    const auto plain = field.defaultTextFormat();
    // Positions count UTF-16 units: a character beyond the basic plane takes two.
    int index = 0;
    for (std::size_t byte = 0; byte < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[byte]);
        const std::size_t bytes = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        const int units = bytes == 4 ? 2 : 1;
        field.setTextFormat(c == '-' ? hyphen : plain, index, index + units);
        index += units;
        byte += bytes;
    }
}

} // namespace components::editor::tools
