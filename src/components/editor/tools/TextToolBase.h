#pragma once

#include "components/editor/base/ToolObject.h"
#include "platform/Shape.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"
#include "rightmenu/tools/TextAlign.h"

#include <optional>
#include <string>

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
    // Applies the style to the whole text and lays it out again.
    virtual void redrawText();
    // A fresh text field keeping the text, scroll, place, size and selection (after the pitch was rendered).
    virtual void recreateTextField();
    // Places the text inside the body: the subclass's layout.
    virtual void updateTextLabelSize() {}
    const std::string& get_text() const { return text_; }
    // Shows the text and records it; typing records without changing this value.
    void set_text(const std::string& value);
    void dispose() override;

    std::shared_ptr<platform::Sprite> drawSprite;
    std::shared_ptr<platform::Sprite> textContainer;
    std::shared_ptr<platform::Shape> textMask;
    std::shared_ptr<platform::TextField> textLabel;

protected:
    TextToolBase() = default;
    void init(std::shared_ptr<::editor::editor::data::ToolData> data, bool useUnicode);
    // The clipped text: a container masked by a shape, holding the editable field; added to parent.
    void buildText(platform::DisplayObjectContainer& parent);
    // The record's text, or the placeholder that follows the language until the coach types.
    void startText(const std::optional<std::string>& recordText);
    // The record's size, text and style (centred when it has no alignment), through the setters.
    void applyRecordText(const ::editor::editor::data::ToolData& data);
    void makeTextLabel();
    // The field's height becomes its text's plus 6, at most the body's height less the padding on both sides;
    // returns where a field that high starts to stand centred in the body.
    double fitTextHeight(double bodyHeight, double padding);
    void onTextChanged();
    void onTextClicked(platform::MouseEvent& e);
    void onTextKeyDown(platform::Event& e);
    // Drops the placeholder's language registration: the text is the coach's from now on.
    void keepText();

    bool useUnicode = false;
    int fontSize = 0;
    std::optional<TextAlign> textAlign;
    bool isBold = false;
    bool isItalic = false;
    bool isUnderline = false;
    std::string text_;
    std::string placeholderId_;
};

} // namespace components::editor::tools
