#pragma once

#include "drill/nodes/PlayerNode.h"

namespace drill::nodes {

// A substitute on the bench ("sub"): a player without angle, gender, switch and action.
class SubNode : public PlayerNode {
    DRILL_DESCRIBED
public:
    static constexpr double BENCH_SCALE = 0.65;

    static std::shared_ptr<SubNode> create();

    // The table reaches the pitch-object fields of the grandparent too.
    const FieldTable& getRttiFields() const override;
    // A substitute without a scale of its own gets the bench scale.
    void toObjectData(Fielded* record) override;

protected:
    SubNode();
};

} // namespace drill::nodes
