/*
 * Sends drill files through real pitch objects and compares the XML that comes out with what went
 * in. A text is parsed into a DrillData, RealPitch builds objects from its nodes, and saving fills
 * fresh nodes from those objects. The text is then read back through DrillData's static
 * getDrillXML, so the drill being filled has to be the current one. Known, intended differences
 * are removed from both sides before the comparison with the original; repeated passes are
 * compared as they are.
 */
#include "PitchStage.h"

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
#include "drill/DrillData.h"
#include "drill/XmlText.h"
#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/ToolNode.h"
#include "editor/editor/data/EquipmentData.h"
#include "editor/editor/data/PlayerData.h"
#include "editor/editor/data/ToolData.h"
#include "platform/Trace.h"
#include "documents/DrillValidator.h"
#include "support/ScopedHook.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>

using namespace components::editor;
using drill::DrillData;

namespace {

// Binary mode keeps the line endings as they are in the file, which matters because whole texts
// are compared. A file that cannot be opened gives an empty string.
std::string fixture(const std::string& name) {
    std::ifstream in(std::string(VELLORA_FIXTURES_DIR) + "/drl/" + name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

using Make = std::function<std::shared_ptr<base::PitchObject>(std::shared_ptr<editor::editor::data::ObjectData>)>;

// Keyed by the type text of the record and built once, on first use. A type that is not in the map
// has no factory, and load then makes no object for it.
const std::map<std::string, Make>& equipmentKinds() {
    static const std::map<std::string, Make> kinds{
        {"ball", [](auto r) { return equipments::Football::create(r); }},
        {"cone", [](auto r) { return equipments::Cone::create(r); }},
        {"disc", [](auto r) { return equipments::Disc::create(r); }},
        {"goal", [](auto r) { return equipments::Goal::create(r); }},
        {"goal_3d", [](auto r) { return equipments::Goal3D::create(r); }},
        {"hurdle", [](auto r) { return equipments::Hurdle::create(r); }},
        {"ladder", [](auto r) { return equipments::Ladder::create(r); }},
        {"pole", [](auto r) { return equipments::Pole::create(r); }},
        {"ring", [](auto r) { return equipments::Ring::create(r); }},
        {"wallman", [](auto r) { return equipments::Wallman::create(r); }}};
    return kinds;
}

// Solid and dashed variants share a class. A null result means the type is unknown, and load skips
// such a tool.
std::shared_ptr<base::PitchObject> makeTool(const std::shared_ptr<editor::editor::data::ToolData>& r) {
    using editor::editor::data::ToolData;
    if (r->type == ToolData::TYPE_STRIGHT_LINE || r->type == ToolData::TYPE_STRIGHT_LINE_DASHED)
        return tools::LineArrowTool::create(r);
    if (r->type == ToolData::TYPE_ARC_LINE || r->type == ToolData::TYPE_ARC_LINE_DASHED)
        return tools::LineArcTool::create(r);
    if (r->type == ToolData::TYPE_WAVE_LINE || r->type == ToolData::TYPE_WAVE_LINE_DASHED)
        return tools::WaveLineArrowTool::create(r);
    if (r->type == ToolData::TYPE_RECTANGLE_SHAPE) return tools::RectangleTool::create(r);
    if (r->type == ToolData::TYPE_TEXT_TOOL_RECTANGLE) return tools::TextTool::create(r, false);
    if (r->type == ToolData::TYPE_TEXT_TOOL_BUBBLE) return tools::TextToolBubble::create(r, false);
    if (r->type == ToolData::TYPE_OVAL_SHAPE) return tools::OvalTool::create(r);
    return nullptr;
}

// The editor's load and save loops over the real pitch objects, on one object layer.
class RealPitch {
public:
    explicit RealPitch(platform::DisplayObjectContainer& stage) : layer_(platform::Sprite::create()) {
        stage.addChild(layer_);
    }
    // A test makes several passes over the same canvas. Disposing the objects and taking the layer
    // off leaves the canvas without this pass's drawings for the next one.
    ~RealPitch() {
        for (const auto& o : objects_) o.object->dispose();
        if (layer_->parent()) layer_->parent()->removeChild(layer_);
    }

    void load(const DrillData& drill) {
        const char* types[] = {"player", "goalkeeper", "subPlayer"};
        // These three arrays run in parallel, and Kind(l) below turns the same index into the
        // kind, so their order must match the first three enumerators.
        const drill::ListNode* lists[] = {drill.players.get(), drill.goalkeepers.get(), drill.subs.get()};
        const bool shows[] = {drill.players->showName, drill.goalkeepers->showName, drill.subs->showName};
        for (int l = 0; l < 3; ++l) {
            showNames_[l] = shows[l];
            for (const auto& item : lists[l]->itemsAs<drill::nodes::PlayerNode>()) {
                // Goalkeepers need the derived record, held here through the player record's
                // pointer type.
                auto record = l == 1 ? std::make_shared<editor::editor::data::GoalKeeperData>()
                                     : std::make_shared<editor::editor::data::PlayerData>();
                record->type = types[l];
                record->name = shows[l];
                // The record has to be filled before the figure is made from it, and the figure
                // set as target before toTarget is called.
                item->toObjectData(record.get());
                std::shared_ptr<players::PlayerBase> figure;
                if (l == 1) figure = players::Goalkeeper::create(record);
                else figure = players::Player::create(record);
                item->set_targetPlayer(figure);
                item->toTarget();
                objects_.push_back({Kind(l), figure});
            }
        }
        for (const auto& item : drill.equipments->itemsAs<drill::nodes::EquipmentNode>()) {
            auto record = std::make_shared<editor::editor::data::EquipmentData>();
            item->toObjectData(record.get());
            const auto kind = equipmentKinds().find(record->type);
            // An unknown kind gets no target and no entry in objects_, so save writes no node for
            // it.
            if (kind != equipmentKinds().end()) {
                auto object = kind->second(record);
                item->set_targetEquipment(object);
                objects_.push_back({Kind::Equipment, object});
            }
            item->toTarget();
        }
        for (const auto& item : drill.tools->itemsAs<drill::nodes::ToolNode>()) {
            auto record = std::make_shared<editor::editor::data::ToolData>();
            item->toObjectData(record.get());
            auto tool = makeTool(record);
            if (!tool) continue;
            // The position is set here from the record, a step that the figure and equipment loops
            // do not have.
            tool->set_position({record->xPos, record->yPos});
            item->set_targetTool(tool);
            item->toTarget();
            objects_.push_back({Kind::Tool, tool});
        }
        // The lists are loaded kind by kind, but childIndex gives the stacking across kinds, and
        // the layer stacks children in the order they are added. The sort is stable, so equal
        // indices keep the load order: players, goalkeepers, substitutes, equipment, tools.
        std::stable_sort(objects_.begin(), objects_.end(), [](const Placed& a, const Placed& b) {
            return a.object->data().childIndex < b.object->data().childIndex;
        });
        for (const auto& o : objects_) layer_->addChild(o.object);
    }

    // Nodes are appended in the sorted order of objects_, so within a list they follow childIndex
    // and not their place in the loaded file. The given drill should have empty object lists,
    // since nothing is cleared here.
    void save(DrillData& drill) const {
        drill.players->showName = showNames_[0];
        drill.goalkeepers->showName = showNames_[1];
        drill.subs->showName = showNames_[2];
        for (const auto& [kind, object] : objects_) {
            std::shared_ptr<drill::nodes::PitchObjectNode> node;
            switch (kind) {
            case Kind::Player: node = add(*drill.players, drill::nodes::PlayerNode::create()); break;
            case Kind::Goalkeeper: node = add(*drill.goalkeepers, drill::nodes::PlayerNode::create()); break;
            case Kind::Sub: node = add(*drill.subs, drill::nodes::SubNode::create()); break;
            case Kind::Equipment: node = add(*drill.equipments, drill::nodes::EquipmentNode::create()); break;
            case Kind::Tool: node = add(*drill.tools, drill::nodes::ToolNode::create()); break;
            }
            // The node reads its values from the target, so the target comes first.
            node->set_targetPitchObject(object);
            node->fromTarget();
        }
    }

private:
    // Player, Goalkeeper and Sub must stay 0, 1 and 2: load casts its list index to this type.
    enum class Kind { Player, Goalkeeper, Sub, Equipment, Tool };
    struct Placed {
        Kind kind;
        std::shared_ptr<base::PitchObject> object;
    };
    // Adds the node and hands it back as the common base type, so save can fill nodes of different
    // classes with the same two calls.
    template <class N> static std::shared_ptr<drill::nodes::PitchObjectNode> add(drill::ListNode& list, std::shared_ptr<N> node) {
        list.addItem(node);
        return node;
    }

    std::shared_ptr<platform::Sprite> layer_;
    std::vector<Placed> objects_;
    // One flag for each figure list, carried from load to save and indexed like the lists in load.
    bool showNames_[3] = {false, false, false};
};

} // namespace

// Runs on the pitch stage with trace output swallowed. The hook goes in after the base SetUp and
// is released before the base TearDown, so set-up and clean-up mirror each other.
class DrillRoundTrip : public pitch_test::PitchStage {
protected:
    std::vector<testsupport::ScopedHook> hooks;

    void SetUp() override {
        PitchStage::SetUp();
        hooks.push_back(testsupport::scopedTraceSink([](const std::string&) {}));
    }
    void TearDown() override {
        hooks.clear();
        DrillData::blank();
        PitchStage::TearDown();
    }
    // A drill text through the real objects and back.
    std::string throughThePitch(const std::string& text) {
        auto loaded = DrillData::loadXml(drill::xml::parse(text), "d");
        RealPitch pitch(*canvas);
        pitch.load(*loaded);
        // Rendering between load and save means that a value changed by drawing would show up in
        // the saved text.
        app->renderFrame();
        auto current = DrillData::blankPitchObjects();
        // RealPitch carries the objects and the name flags, so the drill's own fields are copied
        // by name. A field that is not listed keeps what blankPitchObjects gives it.
        for (const char* a : {"backType", "field", "fieldZoom", "gender", "grassType", "panZoomCompXPos",
                              "panZoomCompYPos", "showGoals", "showLines", "version"})
            current->setField(a, loaded->getField(a));
        pitch.save(*current);
        return DrillData::getDrillXML();
    }
};

// What the real objects change on purpose: a straight or wavy line records its direction as its angle, and a figure
// loaded without a skin colour saves the default one (index 0).
std::string normalised(std::string text) {
    // Works inside a single tag, as the pattern cannot cross a closing bracket, and expects angle
    // before type. A tool with x="1" angle="0.5" type="penStraight" keeps x="1"
    // type="penStraight". The closing quote in the skin pattern keeps a value such as "01" or "10"
    // untouched.
    static const std::regex lineAngle(R"re((<tool [^>]*)angle="[^"]*" ([^>]*type="pen(Straight|Wiggle)))re");
    static const std::regex defaultSkin(R"re( skinTone="0")re");
    text = std::regex_replace(text, lineAngle, "$1$2");
    return std::regex_replace(text, defaultSkin, "");
}

TEST_F(DrillRoundTrip, RealObjectsGiveBackEveryValue) {
    // The thumbnail is not among the copied fields, so the saved drill has an empty element and
    // the expected text is brought to the same form.
    const std::regex thumbnail("<thumbnail><!\\[CDATA\\[[^\\]]*\\]\\]></thumbnail>");
    const auto original = fixture("full-b.drl");
    const auto saved = throughThePitch(original);
    const auto expected = std::regex_replace(original, thumbnail, "<thumbnail/>");
    EXPECT_EQ(normalised(utils::DrillValidator::validateDrill(saved)), normalised(expected));
    // The normalising above strips line angles from both texts, so the recorded one is checked
    // here on its own: a quarter of pi, 45 degrees in radians.
    EXPECT_NE(saved.find(R"(angle="0.785398163397448")"), std::string::npos) << "the line's direction";
    EXPECT_EQ(throughThePitch(saved), saved) << "a second pass changes nothing";
}

TEST_F(DrillRoundTrip, OddFilesSettleOnceTheirInvalidSkinsHaveFallenBack) {
    // An invalid skin index loads as colour 0, which has no index and is not saved; the next load then takes the
    // default skin. From there on the text stays as it is.
    for (const char* name : {"hex-colours.drl", "subs-forbidden.drl", "huge-numbers.drl", "unknown-kinds.drl"}) {
        // The first pass drops the invalid index, the second writes the default, and the third has
        // to repeat the second exactly, without normalising.
        const auto second = throughThePitch(throughThePitch(fixture(name)));
        EXPECT_EQ(throughThePitch(second), second) << name;
    }
}
