#pragma once

#include "drill/nodes/PitchObjectNode.h"
#include "types/Color.h"

#include <string>
#include <utility>
#include <vector>

namespace drill::nodes {

// An outfield player or a goalkeeper ("player" element); its "angle" is the figure's heading.
class PlayerNode : public PitchObjectNode {
    DRILL_DESCRIBED
public:
    // The figure's mode on file and in the record.
    static const std::vector<std::pair<std::string, std::int32_t>> switchTransform;

    static std::shared_ptr<PlayerNode> create();

    std::shared_ptr<PlayerTarget> get_targetPlayer() const;
    std::shared_ptr<PlayerTarget> set_targetPlayer(const std::shared_ptr<Target>& value);

    // Folds an outfield action above 8 into 2..8 with period 7.
    static std::int32_t transformPlayerCurrentAction(std::int32_t action);

    void toObjectData(Fielded* record) override;
    void toTarget() override;
    void fromTarget() override;

protected:
    PlayerNode();

public:
    std::optional<std::int32_t> currentAction;
    std::optional<std::int32_t> gender;
    std::optional<std::string> name;
    std::optional<types::Color> shirtCol;
    std::optional<types::Color> shortsCol;
    std::optional<std::int32_t> skinTone;
    std::optional<types::Color> socksCol;
    std::optional<types::Color> stripesColor;
    std::optional<std::string> currentSwitch;
    std::optional<std::int32_t> stripes;
};

} // namespace drill::nodes
