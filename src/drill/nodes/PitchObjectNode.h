#pragma once

#include "drill/Node.h"
#include "drill/PitchTarget.h"

#include <cstdint>
#include <optional>

namespace drill::nodes {

// The attributes every object on the pitch shares, and the binding to its live object.
class PitchObjectNode : public Node {
    DRILL_DESCRIBED
public:
    std::shared_ptr<PitchTarget> get_targetPitchObject() const;
    std::shared_ptr<PitchTarget> set_targetPitchObject(const std::shared_ptr<Target>& value);

    void set_xPos(std::optional<double> value) { xPos = value; }
    void set_yPos(std::optional<double> value) { yPos = value; }

    // Fills a data record (by field name) for creating the object; a null record does nothing.
    virtual void toObjectData(Fielded* record);
    // Applies transparency and position to the bound object, after the generic step.
    void toTarget() override;
    // Reads the bound object into the node (saving and copying).
    void fromTarget() override;

protected:
    PitchObjectNode();
    // Sets the record's field when the node's value is set.
    template <class T> static void copyIfSet(Fielded& record, const char* name, const std::optional<T>& value) {
        if (value) record.setField(name, Value(*value));
    }

public:
    std::optional<double> alpha;
    std::optional<double> angle;
    std::optional<std::int32_t> childIndex;
    std::optional<bool> isLocked;
    std::optional<double> scale;
    std::optional<double> xPos;
    std::optional<double> yPos;
};

} // namespace drill::nodes
