#pragma once

#include "drill/nodes/MatchNode.h"
#include "drill/nodes/TrainingNode.h"

namespace drill::nodes {

// The "notes" element: the training notes, then the match notes.
class NotesNode : public Node {
    DRILL_DESCRIBED
public:
    static std::shared_ptr<NotesNode> create();

protected:
    NotesNode();

public:
    std::shared_ptr<TrainingNode> training;
    std::shared_ptr<MatchNode> match;
};

} // namespace drill::nodes
