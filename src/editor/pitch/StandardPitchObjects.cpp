/*
 * Builds the concrete pitch objects from data records and hands each one out through
 * PitchObjectItem::of, so the canvas sees only PitchItem. A caller first takes an empty record
 * from newRecord, fills it, then passes it to the make method of the same kind, which casts it
 * back to the data class it needs. Players are chosen by flags, equipment by a name table and
 * drawings by comparing type strings; an unknown equipment or drawing name yields null, which
 * callers must handle.
 */
#include "editor/pitch/StandardPitchObjects.h"

#include "components/editor/equipments/Cone.h"
#include "components/editor/equipments/Disc.h"
#include "components/editor/equipments/Football.h"
#include "components/editor/equipments/Goal.h"
#include "components/editor/equipments/Goal3D.h"
#include "components/editor/equipments/Hurdle.h"
#include "components/editor/equipments/Ladder.h"
#include "components/editor/equipments/Pole.h"
#include "components/editor/equipments/Ring.h"
#include "components/editor/equipments/Wallman.h"
#include "components/editor/players/Goalkeeper.h"
#include "components/editor/players/Player.h"
#include "components/editor/tools/LineArcTool.h"
#include "components/editor/tools/LineArrowTool.h"
#include "components/editor/tools/RectangleTool.h"
#include "components/editor/tools/TextTool.h"
#include "components/editor/tools/TextToolBubble.h"
#include "components/editor/tools/WaveLineArrowTool.h"
#include "editor/editor/data/EquipmentData.h"
#include "editor/editor/data/PlayerData.h"
#include "editor/editor/data/ToolData.h"
#include "editor/pitch/PitchObjectItem.h"
#include "utils/Trace.h"

#include <functional>
#include <map>

namespace editor::pitch {

namespace {

namespace eq = components::editor::equipments;
using ::editor::editor::data::ObjectData;

// Null when the record is null or is not an ObjectData; the player and equipment makers pass that
// null on to create.
std::shared_ptr<ObjectData> asRecord(const std::shared_ptr<drill::Fielded>& record) {
    return std::dynamic_pointer_cast<ObjectData>(record);
}

} // namespace

std::shared_ptr<drill::Fielded> StandardPitchObjects::newRecord(Record kind) {
    using namespace ::editor::editor::data;
    switch (kind) {
    case Record::Player: return std::make_shared<PlayerData>();
    case Record::Goalkeeper: return std::make_shared<GoalKeeperData>();
    case Record::Equipment: return std::make_shared<EquipmentData>();
    case Record::Tool: return std::make_shared<ToolData>();
    }
    // Reached only by a value outside the four enumerators; the caller then still gets a plain
    // record rather than null.
    return std::make_shared<ObjectData>();
}

std::shared_ptr<PitchItem> StandardPitchObjects::makePlayer(const std::shared_ptr<drill::Fielded>& record,
                                                            bool goalkeeper, bool substitute) {
    using namespace components::editor::players;
    // The goalkeeper flag wins: when both flags are set, substitute is ignored.
    if (goalkeeper) return PitchObjectItem::of(Goalkeeper::create(asRecord(record)));
    return PitchObjectItem::of(Player::create(asRecord(record), true, substitute));
}

std::shared_ptr<PitchItem> StandardPitchObjects::makeEquipment(const std::string& kind,
                                                               const std::shared_ptr<drill::Fielded>& record) {
    using Make = std::function<std::shared_ptr<components::editor::base::PitchObject>(std::shared_ptr<ObjectData>)>;
    // Built once, on the first call. The lambdas give the differently typed create functions one
    // common signature, so a new kind needs just a new entry here.
    static const std::map<std::string, Make> kinds{
        {"ball", [](auto r) { return eq::Football::create(r); }}, {"cone", [](auto r) { return eq::Cone::create(r); }},
        {"disc", [](auto r) { return eq::Disc::create(r); }},     {"goal", [](auto r) { return eq::Goal::create(r); }},
        {"goal_3d", [](auto r) { return eq::Goal3D::create(r); }},
        {"hurdle", [](auto r) { return eq::Hurdle::create(r); }}, {"ladder", [](auto r) { return eq::Ladder::create(r); }},
        {"pole", [](auto r) { return eq::Pole::create(r); }},     {"ring", [](auto r) { return eq::Ring::create(r); }},
        {"wallman", [](auto r) { return eq::Wallman::create(r); }},
    };
    const auto it = kinds.find(kind);
    // An unknown kind leaves before the record is touched. Using find instead of the index
    // operator also fits the const map.
    if (it == kinds.end()) return nullptr;
    return PitchObjectItem::of(it->second(asRecord(record)));
}

std::shared_ptr<PitchItem> StandardPitchObjects::makeTool(const std::string& type,
                                                          const std::shared_ptr<drill::Fielded>& record) {
    namespace tools = components::editor::tools;
    using ::editor::editor::data::ToolData;
    auto data = std::dynamic_pointer_cast<ToolData>(record);
    // A missing record or one of another class is replaced by a fresh one. The drawing then works
    // on that new record, and the one the caller passed stays unchanged.
    if (!data) data = std::make_shared<ToolData>();
    // Written before any create call, because create receives nothing but the record. The argument
    // overrides whatever type the record held, and this happens even when the type turns out to be
    // unknown and null is returned.
    data->type = type;
    // The plain and dashed types share one class here and in the two pairs below, so data->type is
    // all that tells them apart.
    if (type == ToolData::TYPE_STRIGHT_LINE || type == ToolData::TYPE_STRIGHT_LINE_DASHED)
        return PitchObjectItem::of(tools::LineArrowTool::create(data));
    if (type == ToolData::TYPE_ARC_LINE || type == ToolData::TYPE_ARC_LINE_DASHED)
        return PitchObjectItem::of(tools::LineArcTool::create(data));
    if (type == ToolData::TYPE_WAVE_LINE || type == ToolData::TYPE_WAVE_LINE_DASHED)
        return PitchObjectItem::of(tools::WaveLineArrowTool::create(data));
    if (type == ToolData::TYPE_RECTANGLE_SHAPE) return PitchObjectItem::of(tools::RectangleTool::create(data));
    if (type == ToolData::TYPE_OVAL_SHAPE) return PitchObjectItem::of(tools::OvalTool::create(data));
    if (type == ToolData::TYPE_TEXT_TOOL_RECTANGLE) return PitchObjectItem::of(tools::TextTool::create(data));
    if (type == ToolData::TYPE_TEXT_TOOL_BUBBLE) return PitchObjectItem::of(tools::TextToolBubble::create(data));
    // No branch matched: the type is traced, and the caller gets null instead of an exception.
    utils::trace(utils::here("StandardPitchObjects", "makeTool"), type + " have no matches in ToolData");
    return nullptr;
}

} // namespace editor::pitch
