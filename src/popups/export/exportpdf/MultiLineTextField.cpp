/*
 * Holds a text to a line limit by trial: each candidate is set into the field, laid out and
 * counted, so a fit check is only right for the text set just before it. setConstrainedText takes
 * whole texts and addTextAt single edits; both shorten through longestFittingBeginning, which
 * leaves its result in the field. The outcome of an edit is read afterwards from the overflow flag
 * and the removed count.
 */
#include "popups/export/exportpdf/MultiLineTextField.h"

#include "constants/Typography.h"
#include "platform/Utf16.h"

#include <cmath>
#include <cstdlib>

namespace popups::export_::exportpdf {

namespace {

// The first `units` UTF-16 units of the text, never half a pair.
std::string head(const std::string& text, int units) {
    return text.substr(0, platform::utf16::byteOffset(text, std::max(units, 0)));
}

// Cuts at the same byte offset as head, so head and tail at one index join back to the whole text;
// a negative index counts as 0.
std::string tail(const std::string& text, int units) {
    return text.substr(platform::utf16::byteOffset(text, std::max(units, 0)));
}

// Strips spaces and the control characters 9 to 13 byte by byte; bytes of a multi-byte UTF-8
// character never match, so none is split.
std::string trimEnd(std::string text) {
    while (!text.empty() && (text.back() == ' ' || (text.back() >= 9 && text.back() <= 13))) text.pop_back();
    return text;
}

platform::TextFormat baseFormat(std::uint32_t color) {
    platform::TextFormat format;
    format.font = constants::Typography::FONT_ARIAL_UNICODE_REGULAR.getName();
    format.size = 9;
    format.color = color;
    format.bold = false;
    format.align = platform::alignName(platform::TextFormatAlign::LEFT);
    return format;
}

} // namespace

std::shared_ptr<MultiLineTextField> MultiLineTextField::create(int maxLines, int noteInputMode) {
    auto field = std::shared_ptr<MultiLineTextField>(new MultiLineTextField());
    field->init(maxLines, noteInputMode);
    return field;
}

void MultiLineTextField::init(int maxLines, int noteInputMode) {
    TextField::init();
    _maxLines = maxLines;
    _noteInputMode = noteInputMode;
    setSelectable(false);
    setMouseEnabled(false);
    // Wrapped lines count towards the limit as well as typed line breaks.
    setMultiline(true);
    setWordWrap(true);
}

platform::TextFormat MultiLineTextField::getTextFormatNormal() { return baseFormat(0x000000); }
platform::TextFormat MultiLineTextField::getTextFormatError() { return baseFormat(ERROR_COLOR); }

void MultiLineTextField::setConstrainedText(const std::string& text) {
    switch (_noteInputMode) {
    case 0: {
        // Fitting can only be measured with the new text in the field, so the old one is kept for
        // putting back.
        const std::string previous = this->text();
        _overflowFlag = false;
        setText(text);
        if (!fits()) {
            setText(previous);
            _overflowFlag = true;
        }
        break;
    }
    case 1:
        // Later calls leave the field as it is, so edits made since through addTextAt are not
        // overwritten.
        if (!_firstTime) return;
        _newText = text;
        truncateText();
        _firstTime = false;
        break;
    case 2:
    case 3:
        _newText = text;
        truncateText();
        break;
    case 4:
        setText(text);
        setDefaultTextFormat(fits() ? getTextFormatNormal() : getTextFormatError());
        break;
    default: break;
    }
}

void MultiLineTextField::truncateText() {
    setText(_newText);
    if (fits()) {
        if (_overflowFlag) setDefaultTextFormat(getTextFormatNormal());
        _overflowFlag = false;
        return;
    }
    _overflowFlag = true;
    // Candidates are cut from _newText, not from text(), because each trial overwrites the field.
    longestFittingBeginning(platform::utf16::length(_newText), [this](int n) { return head(_newText, n); });
}

void MultiLineTextField::addTextAt(const std::string& added, int index, int lengthChange) {
    std::string previous = text();
    setText(lengthChange < 0 ? deleteTextAt(previous, index, lengthChange) : insertTextAt(previous, added, index));
    if (fits()) {
        _overflowFlag = false;
        _removedText = 0;
        return;
    }
    // Dropping trailing blanks makes room, so even the whole addition may fit now; the search
    // therefore still tries its full length.
    previous = trimEnd(std::move(previous));
    _overflowFlag = true;
    const int length = platform::utf16::length(added);
    const int kept = longestFittingBeginning(
        length, [&](int n) { return insertTextAt(previous, head(added, n), index); });
    // With 10 units added and 7 kept this gives 4.
    _removedText = length - kept + 1;
}

template <class Candidate> int MultiLineTextField::longestFittingBeginning(int length, const Candidate& candidate) {
    int lo = 0, hi = length;
    // Relies on a longer candidate never fitting where a shorter one fails. For length 10 with 6
    // fitting: 5 fits, 7 does not, and the gap of 2 ends the halving; stepping down from 7 then
    // finds 6.
    while (std::abs(hi - lo) > 2) {
        const int mid = static_cast<int>(std::trunc((lo + hi) * 0.5));
        setText(candidate(mid));
        (fits() ? lo : hi) = mid;
    }
    int n = hi;
    for (;;) {
        setText(candidate(n));
        // At 0 the search stops even if that candidate is still too long.
        if (fits() || n <= 0) return n;
        --n;
    }
}

std::string MultiLineTextField::insertTextAt(const std::string& text, const std::string& insertion, int index) {
    return head(text, index) + insertion + tail(text, index);
}

std::string MultiLineTextField::deleteTextAt(const std::string& text, int index, int count) {
    return head(text, index + count) + tail(text, index);
}

} // namespace popups::export_::exportpdf
