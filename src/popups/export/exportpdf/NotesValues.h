#pragma once

#include <memory>
#include <string>

namespace drill::nodes {
class TextNode;
}

namespace popups::export_::exportpdf {

// The printed forms of stored notes values, shared by the pages and the PDF request.
struct NotesValues {
    // A stored hour or minute (0 unset, else value + 1): the literal "N/A" when unset, so that the time format,
    // which looks for that literal, reads the same in every language.
    static std::string timePart(int stored);
    // "09h : 05m", "09h : N/A", "N/A".
    static std::string trainingTime(int hour, int min);
    // "14 : 5"; an unset part reads the translated "N/A".
    static std::string matchTime(int hour, int min);
    // The minutes, or "N/A" for 0.
    static std::string duration(int minutes);
    // The pitch-area row's text, or "Unknown" outside the table.
    static std::string measurement(int index);
    static std::string players(int playersNo);
    // A text node's text; empty without a node.
    static std::string text(const std::shared_ptr<drill::nodes::TextNode>& node);
    // A drill-name or value field: stored text shown as text, never as markup.
    static std::string html(const std::string& stored);
    static std::string label(const std::string& text, const std::string& suffix = "</b> ");
};

} // namespace popups::export_::exportpdf
