/*
 * Turns a comma-separated text of group indices into ticked check boxes and back, and formats the
 * same kind of text for print. The boxes are built once, stand in one row, and their change events
 * are passed on from the block as a whole. Setting a value and printing a level parse the text by
 * different rules: setting reads a number at the start of a piece, printing takes single digits
 * alone. Both rest on one table, whose order ties an index to a box, a label and an age range.
 */
#include "popups/trainingMatchNotes/AgeGroups.h"

#include "common/ui/Row.h"
#include "drill/nodes/TrainingNode.h"
#include "language/LanguageManager.h"

#include <cctype>
#include <optional>
#include <string_view>

namespace popups::trainingMatchNotes {

namespace {

using drill::nodes::TrainingNode;
using language::LanguageManager;

// The key and width serve the box's label and size, while start and end are the words from which a
// printed run is put together.
struct Group {
    const char* key;
    double width;
    const char* start; // empty for the open-ended group
    const char* end;
};

// Row i belongs to box i and to the stored index i, so reordering rows changes what stored values
// mean. Ages must ascend too, since a printed run takes its start from its first row and its end
// from its last.
constexpr std::array<Group, AgeGroups::GROUP_COUNT> kGroups{{
    {"154", 63, "U5", "U7"},
    {"155", 68, "U8", "U10"},
    {"156", 73, "U11", "U14"},
    {"157", 73, "U15", "U18"},
    {"158", 64, "", "18+"},
}};

// Yields one piece more than there are commas, so an empty text gives one empty piece and "1,,2"
// gives three. The pieces are views into the text, which must outlive them.
std::vector<std::string_view> splitAtCommas(std::string_view text) {
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0;;) {
        const auto comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos) return pieces;
        start = comma + 1;
    }
}

// 99 is above both bases in use, so a character that is no digit ends the number.
int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// The number a piece begins with, read as decimal or "0x" hexadecimal; trailing text is ignored.
std::optional<long long> leadingNumber(std::string_view piece) {
    std::size_t i = 0;
    while (i < piece.size() && std::isspace(static_cast<unsigned char>(piece[i]))) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    int base = 10;
    // The prefix counts only with a hex digit after it: "0x1F" reads as 31, while "0xg" stays
    // decimal and reads as 0.
    if (i + 2 < piece.size() && piece[i] == '0' && (piece[i + 1] == 'x' || piece[i + 1] == 'X') &&
        digitValue(piece[i + 2]) < 16) {
        base = 16;
        i += 2;
    }
    std::optional<long long> number;
    constexpr long long kCap = 1LL << 40; // far beyond any group; keeps the sum from overflowing
    // The number stays unset until a first digit is met, which keeps "abc" (no number) apart from
    // "0".
    for (; i < piece.size() && digitValue(piece[i]) < base; ++i)
        number = std::min(kCap, number.value_or(0) * base + digitValue(piece[i]));
    if (number && negative) *number = -*number;
    return number;
}

} // namespace

std::shared_ptr<AgeGroups> AgeGroups::create(int width, int height) {
    std::shared_ptr<AgeGroups> block(new AgeGroups());
    block->init(width, height);
    return block;
}

void AgeGroups::init(int width, int height) {
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        const auto label = LanguageManager::t(std::string(TrainingNode::AGE_GROUPS[i]), kGroups[i].key);
        boxes_[i] = AgeGroupsCheckBox::create(label, kGroups[i].width, BOX_HEIGHT, false, AgeGroupsCheckBox::TYPE_BLACK);
    }
    Col::init(nullptr, width, height, 0, 1, 0, {}, {}, 0);
    set_horizontalAlignment("left");
    set_verticalAlignment("middle");
    const Items items(boxes_.begin(), boxes_.end());
    row_ = common::ui::Row::create(&items);
    addItem(row_);
    addEventListener(platform::Event::REMOVED_FROM_STAGE, platform::listener(this, &AgeGroups::removedFromStageHandler));
    addListeners();
}

std::string AgeGroups::get_value() const {
    std::string value;
    for (std::size_t i = 0; i < boxes_.size(); ++i) {
        if (!boxes_[i]->get_value().get<bool>()) continue;
        if (!value.empty()) value += ", ";
        value += std::to_string(i);
    }
    return value;
}

std::string AgeGroups::set_value(const std::string& value) {
    // Clearing first makes the new value replace the old ticks instead of adding to them.
    for (const auto& box : boxes_) box->set_value(false);
    if (value.empty()) return value;
    // "0, 7, 2x" ticks boxes 0 and 2, as 7 is out of range. The given text is returned as it came,
    // so "3,1" comes back unchanged although get_value then reads "1, 3".
    for (const auto piece : splitAtCommas(value)) {
        const auto number = leadingNumber(piece);
        // A damaged or hostile file may name any number: only the five groups count.
        if (number && *number >= 0 && *number < GROUP_COUNT) boxes_[static_cast<std::size_t>(*number)]->set_value(true);
    }
    return value;
}

void AgeGroups::addListeners() {
    for (const auto& box : boxes_)
        box->addEventListener(platform::Event::CHANGE, platform::listener(this, &AgeGroups::changeHandler));
}

void AgeGroups::removeListeners() {
    for (const auto& box : boxes_)
        box->removeEventListener(platform::Event::CHANGE, platform::listener(this, &AgeGroups::changeHandler));
}

void AgeGroups::changeHandler(platform::Event& event) { dispatchEvent(event); }

// After this the boxes can still be ticked and read, but their changes are no longer passed on
// unless addListeners is called again.
void AgeGroups::removedFromStageHandler() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &AgeGroups::removedFromStageHandler));
    removeListeners();
}

// Works on flags, so order and duplicates in the text do not matter. Once spaces are dropped, a
// piece longer than one character is skipped.
std::string AgeGroups::getUserFacingLevel(const std::string& value) {
    std::string compact;
    for (const char c : value)
        if (c != ' ') compact += c;
    std::array<bool, GROUP_COUNT> present{};
    for (const auto piece : splitAtCommas(compact))
        if (piece.size() == 1 && piece[0] >= '0' && piece[0] < '0' + GROUP_COUNT) present[piece[0] - '0'] = true;
    std::string result;
    // The open-ended group has no start word, so a run beginning there prints its end alone; a run
    // from row 3 to row 4 prints "U15 - 18+" before translation.
    const auto closeRun = [&](int first, int last) {
        if (!result.empty()) result += ", ";
        const std::string start = kGroups[first].start;
        if (!start.empty()) result += LanguageManager::t(start) + " - ";
        result += LanguageManager::t(kGroups[last].end);
    };
    std::optional<int> runStart;
    // For "1, 2, 4" the run opened at 1 closes at i = 3 as "U8 - U14", and a new one opens at 4.
    for (int i = 0; i < GROUP_COUNT; ++i) {
        if (present[i] && !runStart) runStart = i;
        if (!present[i] && runStart) {
            closeRun(*runStart, i - 1);
            runStart.reset();
        }
    }
    // A run that reaches the last group meets no absent group to close it in the loop.
    if (runStart) closeRun(*runStart, GROUP_COUNT - 1);
    return result;
}

} // namespace popups::trainingMatchNotes
