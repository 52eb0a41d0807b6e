#pragma once

namespace drill {

// Anything a document node can be bound to. The pitch objects bind through the interfaces in PitchTarget.h;
// a target that is also a Fielded record takes part in the nodes' generic by-name transfer.
class Target {
public:
    virtual ~Target() = default;
};

} // namespace drill
