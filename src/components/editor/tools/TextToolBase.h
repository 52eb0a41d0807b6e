#pragma once

#include "components/editor/base/ToolObject.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "rightmenu/tools/TextAlign.h"

#include <optional>

namespace components::editor::tools {

// A drawing with a text: size, alignment, bold, italic and underline kept with the record, and the text format
// built from them (the language's font, or the text tools' own font family, one face per style).
class TextToolBase : public base::ToolObject {
    PLATFORM_CLASS(TextToolBase)

    using TextAlign = rightmenu::tools::TextAlign;

    // Each stores the value, writes the record and redraws the text.
    void set_fontSize(int value);
    void set_textAlign(std::optional<TextAlign> value);
    void set_isBold(bool value);
    void set_isItalic(bool value);
    void set_isUnderline(bool value);
    int get_fontSize() const { return fontSize; }
    std::optional<TextAlign> get_textAlign() const { return textAlign; }
    bool get_isBold() const { return isBold; }
    bool get_isItalic() const { return isItalic; }
    bool get_isUnderline() const { return isUnderline; }
    // Throws "Default font not set in map" when the language has no font and there is no default one.
    platform::TextFormat getTextFormat(bool hyphen = false) const;
    // In bold italic text of the tools' own fonts every hyphen is drawn upright.
    void setHyphenFormat(platform::TextField& field) const;
    virtual void redrawText() {}
    // A fresh text field keeping the text (after the pitch was rendered to a bitmap).
    virtual void recreateTextField() {}

    std::shared_ptr<platform::Sprite> drawSprite;

protected:
    TextToolBase() = default;
    void init(std::shared_ptr<::editor::editor::data::ToolData> data, bool useUnicode);

    bool useUnicode = false;
    int fontSize = 0;
    std::optional<TextAlign> textAlign;
    bool isBold = false;
    bool isItalic = false;
    bool isUnderline = false;
};

} // namespace components::editor::tools
