/*
 * Declares the match notes and the fixed table that gives a formation number its meaning. Small
 * values sit directly in the node, while longer texts are separate TextNode children, so each can
 * be written as its own element.
 */
#pragma once

#include "drill/nodes/TextNode.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace drill::nodes {

// The match notes.
class MatchNode : public Node {
    DRILL_DESCRIBED
public:
    // Both views point at string literals, which live as long as the program. A formation is
    // stored as a number, so inserting or reordering table entries changes what existing numbers
    // mean. For example, FORMATIONS[16] is the last "11 v 11" entry, "5-4-1", and FORMATIONS[17]
    // opens "9 v 9" with "3-2-1-2".
    struct Formation {
        std::string_view gameSize;
        std::string_view label;
    };
    // The formation of each `formation` position: the lists of the game sizes one after another, largest first.
    static constexpr std::array<Formation, 75> FORMATIONS{{
        {"11 v 11", "4-4-2"}, {"11 v 11", "4-3-3"}, {"11 v 11", "3-5-2"}, {"11 v 11", "3-4-3"},
        {"11 v 11", "4-1-4-1"}, {"11 v 11", "4-2-3-1"}, {"11 v 11", "4-2-4"}, {"11 v 11", "4-4-1-1"},
        {"11 v 11", "4-1-3-2"}, {"11 v 11", "5-3-2"}, {"11 v 11", "4-3-1-2"}, {"11 v 11", "3-4-2-1"},
        {"11 v 11", "3-4-1-2"}, {"11 v 11", "3-3-4"}, {"11 v 11", "4-5-1"}, {"11 v 11", "4-3-2-1"},
        {"11 v 11", "5-4-1"}, {"9 v 9", "3-2-1-2"}, {"9 v 9", "3-3-1-1"}, {"9 v 9", "5-2-1"}, {"9 v 9", "3-1-4"},
        {"9 v 9", "2-3-2-1"}, {"9 v 9", "4-3-1"}, {"9 v 9", "4-2-2"}, {"9 v 9", "4-1-2-1"}, {"9 v 9", "3-4-1"},
        {"9 v 9", "3-3-2"}, {"9 v 9", "3-2-3"}, {"9 v 9", "3-2-2-1"}, {"9 v 9", "3-1-2-2"}, {"9 v 9", "2-5-1"},
        {"9 v 9", "2-4-2"}, {"9 v 9", "2-3-3"}, {"9 v 9", "2-2-3-1"}, {"9 v 9", "2-1-3-2"}, {"9 v 9", "1-2-3-2"},
        {"9 v 9", "1-2-1-3-1"}, {"8 v 8", "3-3-1"}, {"8 v 8", "3-2-2"}, {"8 v 8", "3-1-2-1"}, {"8 v 8", "3-2-1-1"},
        {"8 v 8", "4-2-1"}, {"8 v 8", "4-1-2"}, {"8 v 8", "2-3-2"}, {"8 v 8", "2-1-3-1"}, {"8 v 8", "1-2-3-1"},
        {"8 v 8", "2-1-2-2"}, {"8 v 8", "1-2-2-2"}, {"8 v 8", "1-2-1-4"}, {"8 v 8", "1-4-1-2"}, {"8 v 8", "1-4-2-1"},
        {"7 v 7", "3-2-1"}, {"7 v 7", "2-3-1"}, {"7 v 7", "2-2-2"}, {"7 v 7", "2-1-2-1"}, {"7 v 7", "1-2-1-2"},
        {"7 v 7", "1-2-2-1"}, {"7 v 7", "2-1-3"}, {"7 v 7", "3-1-2"}, {"6 v 6", "3-2"}, {"6 v 6", "3-1-1"},
        {"6 v 6", "2-3"}, {"6 v 6", "2-2-1"}, {"6 v 6", "2-1-2"}, {"6 v 6", "1-3-1"}, {"6 v 6", "1-2-2"},
        {"6 v 6", "1-2-1-1"}, {"6 v 6", "1-1-3"}, {"6 v 6", "1-1-2-1"}, {"5 v 5", "3-1"}, {"5 v 5", "2-2"},
        {"5 v 5", "2-1-1"}, {"5 v 5", "1-3"}, {"5 v 5", "1-2-1"}, {"5 v 5", "1-1-2"}}};

    static std::shared_ptr<MatchNode> create();

protected:
    MatchNode();

public:
    // Kept as text, not as a LocalDate.
    std::string date;
    // A new match starts at 1, not 0; nothing in this class checks the number against the table
    // size.
    std::int32_t formation = 1;
    // The time is held as two separate integers without a range check here.
    std::int32_t hour = 0;
    std::int32_t min = 0;
    // The five text nodes are shared pointers set by the constructor; code that replaces one
    // decides whether it stays non-null.
    std::shared_ptr<TextNode> coachName;
    std::shared_ptr<TextNode> notes;
    std::shared_ptr<TextNode> opposition;
    std::shared_ptr<TextNode> title;
    std::shared_ptr<TextNode> venue;
};

} // namespace drill::nodes
