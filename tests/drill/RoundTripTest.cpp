/*
 * Loads stored drills, moves their contents into fake pitch objects, writes them back and compares
 * the saved texts. twoSaves runs the whole path twice: DrillData::loadXml, then setDrillData to
 * place objects from the nodes, then populateDrillData to build new nodes from those objects, then
 * DrillData::getDrillXML. That last call is given no drill, so it depends on state held by the
 * DrillData class, and the order of the calls matters. One test asks that the second save equals
 * the first, the other checks what the first save may change.
 */
#include "drill/DrillData.h"
#include "drill/FakePitch.h"
#include "drill/Printer.h"
#include "drill/TestFiles.h"
#include "drill/XmlText.h"
#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/ToolNode.h"
#include "platform/Trace.h"
#include "documents/DrillValidator.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <regex>
#include <set>

namespace {

using drill::DrillData;
using drill::Value;
using drill_test::FakeRecord;

// Equipment of another type gets no pitch object, and since saving writes from placed objects, it
// disappears from the saved text.
const std::set<std::string> kEquipmentKinds{"ball", "cone", "disc", "goal", "goal_3d",
                                            "hurdle", "ladder", "pole", "ring", "wallman"};

// A stand-in for the editor's load and save loops, in their calling order, with stand-in pitch objects whose
// records and state follow what the nodes put in. The same loops with the real pitch objects come with them.
class StandInEditor {
public:
    // An accepted item goes through fixed steps: defaults into the record, the node's values over
    // them, the object's state from the record, then the target is set and toTarget runs. Defaults
    // must come first, because assigning values replaces the whole record. Objects are appended,
    // so each drill needs a new editor.
    void setDrillData(const DrillData& drill) {
        const bool shows[] = {drill.players->showName, drill.goalkeepers->showName, drill.subs->showName};
        const char* types[] = {"player", "goalkeeper", "subPlayer"};
        // The three arrays and showNames share the index l, so their order must stay players,
        // goalkeepers, subs.
        const drill::ListNode* lists[] = {drill.players.get(), drill.goalkeepers.get(), drill.subs.get()};
        for (int l = 0; l < 3; ++l) {
            showNames[l] = shows[l];
            for (const auto& item : lists[l]->itemsAs<drill::nodes::PlayerNode>()) {
                auto figure = std::make_shared<drill_test::FakePlayer>();
                figure->record.values = {{"type", std::string(types[l])}, {"name", shows[l]}, {"alpha", 1.0},
                                         {"scale", 2.62}, {"angle", 0.0}, {"xPos", 0.0}, {"yPos", 0.0},
                                         {"childIndex", -1}, {"isLocked", false}};
                item->toObjectData(&figure->record);
                placeFromRecord(*figure);
                figure->currAction = drill::toInt(figure->record.at("currAction"));
                figure->currentSwitch = drill::toInt(figure->record.at("currentSwitch"));
                figure->gender = drill::toInt(figure->record.at("gender"));
                figure->shirt = drill::toInt(figure->record.at("shirtCol"));
                figure->shorts = drill::toInt(figure->record.at("shortsCol"));
                figure->socks = drill::toInt(figure->record.at("socksCol"));
                figure->skinTone = drill::toInt(figure->record.at("skinTone"));
                figure->stripes = drill::toInt(figure->record.at("stripes"));
                figure->stripesColor = drill::toInt(figure->record.at("stripesColor"));
                item->set_targetPlayer(figure);
                item->toTarget();
                place(l == 0 ? Kind::Player : l == 1 ? Kind::Goalkeeper : Kind::Sub, figure);
            }
        }
        for (const auto& item : drill.equipments->itemsAs<drill::nodes::EquipmentNode>()) {
            auto equipment = std::make_shared<drill_test::FakeEquipment>();
            equipment->record.values = {{"alpha", 1.0}, {"scale", 2.62}, {"angle", 0.0}, {"xPos", 0.0},
                                        {"yPos", 0.0},  {"color", 0},    {"childIndex", -1}, {"isLocked", false}};
            item->toObjectData(&equipment->record);
            const auto type = drill::toText(equipment->record.at("type"));
            if (type && kEquipmentKinds.contains(*type)) {
                placeFromRecord(*equipment);
                item->set_targetEquipment(equipment);
                place(Kind::Equipment, equipment);
            }
            // Runs for refused kinds too, with no target set, so the node must accept that;
            // refused tools below skip it.
            item->toTarget();
        }
        for (const auto& item : drill.tools->itemsAs<drill::nodes::ToolNode>()) {
            auto tool = std::make_shared<drill_test::FakeTool>();
            tool->record.values = {{"alpha", 1.0}, {"scale", 2.62}, {"angle", 0.0}, {"xPos", 0.0},
                                   {"yPos", 0.0},  {"childIndex", -1}, {"isLocked", false}};
            item->toObjectData(&tool->record);
            const auto type = drill::toText(tool->record.at("type")).value_or("");
            // Compares with the mapped names, not the keys, so the record must already hold the
            // mapped name here. A missing type is compared as empty text.
            if (!std::any_of(drill::nodes::ToolNode::typeTransforms.begin(), drill::nodes::ToolNode::typeTransforms.end(),
                             [&](const auto& entry) { return entry.second == type; }))
                continue;
            placeFromRecord(*tool);
            tool->displayX = tool->posX;
            tool->displayY = tool->posY;
            item->set_targetTool(tool);
            item->toTarget();
            place(Kind::Tool, tool);
        }
        // The canvas restacks by the stored index.
        std::stable_sort(objects.begin(), objects.end(), [](const auto& a, const auto& b) {
            // An index that is missing or doesn't convert counts as -1 and sorts first. Equal
            // indexes keep their loading order because the sort is stable: players, goalkeepers,
            // subs, equipment, tools.
            return drill::toInt(a.target->pitchObjectData().getField("childIndex")).value_or(-1) <
                   drill::toInt(b.target->pitchObjectData().getField("childIndex")).value_or(-1);
        });
        // Renumbering closes gaps: stored indexes 7, -1 and 3 sort to -1, 3, 7 and become 0, 1, 2.
        // A second load then finds them already in order.
        for (std::size_t i = 0; i < objects.size(); ++i) objects[i].setIndex(static_cast<std::int32_t>(i));
    }

    // Empties the five lists and rebuilds them from the placed objects, so within a list the nodes
    // come out in stacking order, whatever their order was in the loaded drill.
    void populateDrillData(DrillData& drill) const {
        for (auto* list : {static_cast<drill::ListNode*>(drill.players.get()), static_cast<drill::ListNode*>(drill.goalkeepers.get()),
                           static_cast<drill::ListNode*>(drill.subs.get()), static_cast<drill::ListNode*>(drill.equipments.get()),
                           static_cast<drill::ListNode*>(drill.tools.get())})
            list->clear();
        drill.players->showName = showNames[0];
        drill.goalkeepers->showName = showNames[1];
        drill.subs->showName = showNames[2];
        for (const auto& [kind, target, setIndex] : objects) {
            std::shared_ptr<drill::nodes::PitchObjectNode> node;
            switch (kind) {
            case Kind::Player: node = add(*drill.players, drill::nodes::PlayerNode::create()); break;
            case Kind::Goalkeeper: node = add(*drill.goalkeepers, drill::nodes::PlayerNode::create()); break;
            case Kind::Sub: node = add(*drill.subs, drill::nodes::SubNode::create()); break;
            case Kind::Equipment: node = add(*drill.equipments, drill::nodes::EquipmentNode::create()); break;
            case Kind::Tool: node = add(*drill.tools, drill::nodes::ToolNode::create()); break;
            }
            // fromTarget is given no argument, so the target must be set first.
            node->set_targetPitchObject(target);
            node->fromTarget();
        }
    }

private:
    // Picks the list and node class when saving. Goalkeepers use PlayerNode as players do, so the
    // kind is what tells them apart.
    enum class Kind { Player, Goalkeeper, Sub, Equipment, Tool };
    struct Placed {
        Kind kind;
        std::shared_ptr<drill::PitchTarget> target;
        // Writes childIndex on the concrete object, whose type is lost in target.
        std::function<void(std::int32_t)> setIndex;
    };

    template <class T> void place(Kind kind, const std::shared_ptr<T>& object) {
        objects.push_back({kind, object, [object](std::int32_t i) { object->childIndex = i; }});
    }

    template <class T> static void placeFromRecord(T& object) {
        // Values outside the range are cut, so 1.5 becomes 1 and -0.2 becomes 0. The fallbacks
        // here serve values that don't convert to a number: such a scale becomes 1, not the 2.62
        // put in the record as a default.
        object.transparency = std::clamp(drill::toDouble(object.record.at("alpha")).value_or(1), 0.0, 1.0);
        object.scale = drill::toDouble(object.record.at("scale")).value_or(1);
        object.angle = drill::toDouble(object.record.at("angle")).value_or(0);
        object.posX = drill::toDouble(object.record.at("xPos")).value_or(0);
        object.posY = drill::toDouble(object.record.at("yPos")).value_or(0);
    }
    template <class N> static std::shared_ptr<drill::nodes::PitchObjectNode> add(drill::ListNode& list, std::shared_ptr<N> node) {
        list.addItem(node);
        return node;
    }

    bool showNames[3] = {false, false, false};
    std::vector<Placed> objects;
};

// The first save after loading, and a second load and save of that text.
std::pair<std::string, std::string> twoSaves(const std::string& text) {
    std::string saved[2];
    std::string input = text;
    // out refers to a slot in saved, and input takes the same text at the end, so the second pass
    // loads what the first one saved.
    for (auto& out : saved) {
        StandInEditor editor;
        auto loaded = DrillData::loadXml(drill::xml::parse(input), "d");
        editor.setDrillData(*loaded);
        auto current = DrillData::blankPitchObjects();
        // These attributes have to be copied here, since the editor carries only the object lists
        // and the showName flags into current.
        for (const char* a : {"backType", "field", "fieldZoom", "gender", "grassType", "panZoomCompXPos",
                              "panZoomCompYPos", "showGoals", "showLines", "version"})
            current->setField(a, loaded->getField(a));
        editor.populateDrillData(*current);
        input = out = DrillData::getDrillXML();
    }
    return {saved[0], saved[1]};
}

class RoundTrip : public ::testing::Test {
protected:
    void SetUp() override { hooks.push_back(testsupport::scopedTraceSink([](const std::string&) {})); }
    void TearDown() override {
        hooks.clear();
        // The DrillData class keeps state between calls, so a blank drill takes the place of the
        // last fixture's before another test runs.
        DrillData::blank();
    }
    std::vector<testsupport::ScopedHook> hooks;
};

// The fixture itself isn't compared, because a first save may rewrite old forms; what counts is
// that a second pass changes nothing more.
TEST_F(RoundTrip, ASecondLoadAndSaveReproducesTheFirstText) {
    for (const char* name : {"full-b.drl", "full-a.drl", "legacy-tools.drl", "hex-colours.drl", "subs-forbidden.drl",
                             "unknown-kinds.drl", "huge-numbers.drl", "blank-b.drl"}) {
        const auto [first, second] = twoSaves(drill_test::fixture(name));
        EXPECT_EQ(first, second) << name;
    }
}

TEST_F(RoundTrip, TheFirstSaveKeepsEverythingButTheDocumentedNormalisations) {
    const auto [full, unused] = twoSaves(drill_test::fixture("full-b.drl"));
    // Every object and value of the stored drill, with the thumbnail left to the thumbnail step.
    const std::regex thumbnail("<thumbnail><!\\[CDATA\\[[^\\]]*\\]\\]></thumbnail>");
    // Only the fixture's thumbnail is emptied before comparing, so a difference anywhere else
    // fails.
    EXPECT_EQ(utils::DrillValidator::validateDrill(full),
              std::regex_replace(drill_test::fixture("full-b.drl"), thumbnail, "<thumbnail/>"));
    const auto [legacy, unused2] = twoSaves(drill_test::fixture("legacy-tools.drl"));
    EXPECT_EQ(legacy.find("NoArrow"), std::string::npos);
    EXPECT_NE(legacy.find(R"(type="penArcDotted")"), std::string::npos);
    EXPECT_NE(legacy.find(R"(penLineStroke="1.8")"), std::string::npos);
    const auto [hex, unused3] = twoSaves(drill_test::fixture("hex-colours.drl"));
    // Colours are saved in decimal: 0xff0000 is 16711680.
    EXPECT_NE(hex.find(R"(shirtCol="16711680")"), std::string::npos);
    EXPECT_EQ(hex.find("0x"), std::string::npos);
    EXPECT_NE(hex.find(R"(action="15" name="Keeper")"), std::string::npos) << "goalkeepers keep their action";
    EXPECT_NE(hex.find(R"(action="5" name="Folded")"), std::string::npos) << "outfield actions fold";
    const auto [subs, unused4] = twoSaves(drill_test::fixture("subs-forbidden.drl"));
    // Cuts off what comes before the subs, where other objects may have an angle. If no subs
    // element was saved, find gives npos and substr throws, which fails the test.
    const auto bench = subs.substr(subs.find("<subs"));
    EXPECT_EQ(bench.find("angle="), std::string::npos);
    EXPECT_EQ(bench.find("gender="), std::string::npos);
    EXPECT_NE(bench.find(R"(scale="0.8")"), std::string::npos);
    const auto [unknown, unused5] = twoSaves(drill_test::fixture("unknown-kinds.drl"));
    EXPECT_EQ(unknown.find("trampoline"), std::string::npos);
    EXPECT_EQ(unknown.find("laser"), std::string::npos);
    // A known kind in the same drill must survive, so an empty save can't pass on the two checks
    // above alone.
    EXPECT_NE(unknown.find(R"(type="cone")"), std::string::npos);
}

} // namespace
