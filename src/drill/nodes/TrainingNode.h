#pragma once

#include "drill/nodes/TextNode.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace drill::nodes {

// The training notes: numbers are positions in the notes popup's lists.
class TrainingNode : public Node {
    DRILL_DESCRIBED
public:
    // The pitch area of each `measurement` position.
    static constexpr std::array<std::string_view, 17> PITCH_AREAS{
        "10 x 10", "10 x 20", "10 x 30", "10 x 40", "20 x 20", "20 x 30", "20 x 40", "30 x 30", "30 x 40",
        "40 x 40", "60 x 40", "70 x 50", "18 Yard Box Area", "1 Third of a Pitch", "Half a Pitch",
        "2 Thirds of a Pitch", "Full Pitch"};
    // The age group of each position listed in `level` ("0, 4").
    static constexpr std::array<std::string_view, 5> AGE_GROUPS{"U5 - 7", "U8 - 10", "U11 - 14", "U15 - 18", "18+"};

    static std::shared_ptr<TrainingNode> create();

protected:
    TrainingNode();

public:
    std::string date;
    std::int32_t duration = 0;
    std::int32_t hour = 0;
    std::string level;
    std::int32_t measurement = 0;
    std::int32_t min = 0;
    std::int32_t playersNo = 0;
    std::shared_ptr<TextNode> coachingPoints;
    std::shared_ptr<TextNode> description;
    std::shared_ptr<TextNode> objective;
    std::shared_ptr<TextNode> progression;
    std::shared_ptr<TextNode> title;
};

} // namespace drill::nodes
