#pragma once

#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <memory>
#include <string>

namespace popups::export_::exportpdf {

// The text box of a notes row on a drill's page preview: read-only, wrapping, and held to the number of lines
// the row has on the printed page. How a text that does not fit is held depends on the note input mode: 0 refuses
// it whole, 1 cuts the first text only (later typing comes in through addTextAt), 2 and 3 cut every text to its
// longest fitting beginning, 4 shows it whole in red. Indexes count UTF-16 units, as the text field does.
class MultiLineTextField : public platform::TextField {
    PLATFORM_CLASS(MultiLineTextField)

    static constexpr int DEFAULT_MAX_LINES = 999999;
    static constexpr std::uint32_t ERROR_COLOR = 0xFF0000;

    static std::shared_ptr<MultiLineTextField> create(int maxLines = DEFAULT_MAX_LINES, int noteInputMode = 0);

    void setConstrainedText(const std::string& text);
    // Repeats one edit of a text area: `added` inserted at `index`, or -`lengthChange` units removed before it.
    // Keeps as much of the added text as fits; `removedText` is then one more than what was left out (0 when the
    // edit fitted).
    void addTextAt(const std::string& added, int index, int lengthChange);
    static std::string insertTextAt(const std::string& text, const std::string& insertion, int index);
    static std::string deleteTextAt(const std::string& text, int index, int count);

    static platform::TextFormat getTextFormatNormal();
    static platform::TextFormat getTextFormatError();

    bool overflowFlag() const { return _overflowFlag; }
    int removedText() const { return _removedText; }
    int maxLines() const { return _maxLines; }
    int noteInputMode() const { return _noteInputMode; }

protected:
    MultiLineTextField() = default;
    void init(int maxLines, int noteInputMode);
    // Lines of the text now set; every fit check is one layout.
    virtual int countLines() const { return numLines(); }

private:
    void truncateText();
    bool fits() const { return countLines() <= _maxLines; }
    // The largest n in 0..length whose candidate fits, halving first and then stepping down; leaves the
    // candidate for that n in the field.
    template <class Candidate> int longestFittingBeginning(int length, const Candidate& candidate);

    bool _overflowFlag = false;
    int _removedText = 0;
    int _maxLines = DEFAULT_MAX_LINES;
    int _noteInputMode = 0;
    std::string _newText;
    bool _firstTime = true;
};

} // namespace popups::export_::exportpdf
