#pragma once

#include "editor/pitch/PitchObjectFactory.h"

namespace editor::pitch {

// The program's pitch objects: players, goalkeepers and substitutes from their figures, the equipment kinds.
class StandardPitchObjects : public PitchObjectFactory {
public:
    std::shared_ptr<drill::Fielded> newRecord(Record kind) override;
    std::shared_ptr<PitchItem> makePlayer(const std::shared_ptr<drill::Fielded>& record, bool goalkeeper,
                                          bool substitute) override;
    std::shared_ptr<PitchItem> makeEquipment(const std::string& kind,
                                             const std::shared_ptr<drill::Fielded>& record) override;
    std::shared_ptr<PitchItem> makeTool(const std::string& type, const std::shared_ptr<drill::Fielded>& record) override;
};

} // namespace editor::pitch
