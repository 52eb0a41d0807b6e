#pragma once

#include "drill/Fielded.h"
#include "editor/pitch/PitchItem.h"

#include <memory>
#include <string>

namespace editor::pitch {

// Makes the pitch objects a drill's nodes describe. The pitch objects' package provides it; the canvas only
// fills records by field name ("type", "name") and places what it gets.
class PitchObjectFactory {
public:
    enum class Record { Player, Goalkeeper, Equipment, Tool };

    virtual ~PitchObjectFactory() = default;
    // A new empty data record of the kind.
    virtual std::shared_ptr<drill::Fielded> newRecord(Record kind) = 0;
    virtual std::shared_ptr<PitchItem> makePlayer(const std::shared_ptr<drill::Fielded>& record, bool goalkeeper,
                                                  bool substitute) = 0;
    // Null for a kind outside the ten.
    virtual std::shared_ptr<PitchItem> makeEquipment(const std::string& kind,
                                                     const std::shared_ptr<drill::Fielded>& record) = 0;
    // Null for an unknown drawing type.
    virtual std::shared_ptr<PitchItem> makeTool(const std::string& type,
                                                const std::shared_ptr<drill::Fielded>& record) = 0;
};

} // namespace editor::pitch
