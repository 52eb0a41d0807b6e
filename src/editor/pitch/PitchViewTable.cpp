/*
 * Holds the fixed list of pitch views and looks one up by pitch id. Position alone ties an id to
 * its view, so inserting or reordering entries changes what existing ids show.
 */
#include "editor/pitch/PitchViewTable.h"

#include <stdexcept>

namespace editor::pitch {

const std::array<PitchViewEntry, 50>& pitchViewTable() {
    // Ids and frames differ: id 3 is frame 45 and id 10 is frame 5. Frame 1 stands at both ends,
    // so a search by frame from the front finds id 1 before id 50.
    static const std::array<PitchViewEntry, 50> table{{
        {1, "front"},          {2, "front"},          {45, "overheadFront"}, {46, "overheadFront"},
        {3, "horizRight"},     {4, "horizLeft"},      {47, "overheadFront"}, {48, "overheadFront"},
        {49, "front"},         {5, "front"},          {8, "horizLeft"},      {6, "front"},
        {7, "horizLeft"},      {9, "front"},          {10, "horizLeft"},     {11, "front"},
        {12, "horizLeft"},     {13, "front"},         {14, "horizLeft"},     {15, "front"},
        {16, "horizLeft"},     {17, "front"},         {31, "overheadFront"}, {32, "overheadFront"},
        {33, "overheadFront"}, {34, "overheadFront"}, {35, "overheadFront"}, {36, "overheadFront"},
        {37, "overheadFront"}, {38, "overheadFront"}, {39, "overheadFront"}, {40, "overheadFront"},
        {41, "overheadFront"}, {42, "overheadFront"}, {43, "overheadFront"}, {44, "horizLeft"},
        {18, "overheadFront"}, {19, "overheadFront"}, {22, "horizRight"},    {23, "horizLeft"},
        {20, "overheadFront"}, {21, "horizLeft"},     {24, "overheadFront"}, {25, "overheadFront"},
        {26, "overheadFront"}, {27, "overheadFront"}, {28, "overheadFront"}, {29, "overheadFront"},
        {30, "horizLeft"},     {1, "front"},
    }};
    return table;
}

const PitchViewEntry& pitchViewEntry(int pitchId) {
    // Checked before the subtraction and cast, since id 0 would otherwise turn into a huge index.
    if (pitchId < 1 || pitchId > 50) throw std::out_of_range("pitch id " + std::to_string(pitchId));
    return pitchViewTable()[static_cast<size_t>(pitchId - 1)];
}

} // namespace editor::pitch
