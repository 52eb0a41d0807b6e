// Reading and writing a drill document against a plain XML parse and indented save of the same text.
// Prints both medians and their ratio (target: at most 4).
#include "drill/DrillData.h"
#include "drill/XmlText.h"
#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/ToolNode.h"
#include "platform/Trace.h"

#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <sstream>

namespace {

template <class N> std::shared_ptr<N> placed(int i) {
    auto node = N::create();
    node->alpha = 1;
    node->angle = (i * 45) % 360;
    node->childIndex = i;
    node->isLocked = false;
    node->scale = 1 + i % 3 * 0.25;
    node->xPos = 5 + i * 0.9;
    node->yPos = 95 - i * 0.8;
    return node;
}

// 100 objects: 30 players, 4 goalkeepers, 6 substitutes, 30 pieces of equipment (three of each kind) and 30
// drawings (three of each kind), notes with texts, an empty thumbnail.
std::string generatedDrill() {
    auto drill = drill::DrillData::create("bench");
    drill->backType = "blue_back";
    drill->fieldZoom = 1.5;
    drill->grassType = "vertical";
    drill->showGoals = drill->showLines = true;
    drill->version = "4.4.1";
    int index = 0;
    const auto player = [&](std::shared_ptr<drill::nodes::PlayerNode> p) {
        p->currentAction = index % 8 + 1;
        p->gender = 1 + index % 2;
        p->name = "Player " + std::to_string(index);
        p->shirtCol = types::Color{0xFF0000};
        p->shortsCol = types::Color{0xFFFFFF};
        p->socksCol = types::Color{0x0000FF};
        p->skinTone = index % 6;
        p->stripes = 0;
        p->stripesColor = types::Color{0};
        p->currentSwitch = "player.normalMode";
        return p;
    };
    for (int i = 0; i < 30; ++i, ++index) drill->players->addItem(player(placed<drill::nodes::PlayerNode>(index)));
    for (int i = 0; i < 4; ++i, ++index) drill->goalkeepers->addItem(player(placed<drill::nodes::PlayerNode>(index)));
    for (int i = 0; i < 6; ++i, ++index) drill->subs->addItem(player(placed<drill::nodes::SubNode>(index)));
    const char* kinds[] = {"ball", "cone", "disc", "goal", "goal_3d", "hurdle", "ladder", "pole", "ring", "wallman"};
    for (int i = 0; i < 30; ++i, ++index) {
        auto e = placed<drill::nodes::EquipmentNode>(index);
        e->type = kinds[i % 10];
        e->color = 0xFF8800;
        drill->equipments->addItem(e);
    }
    const char* tools[] = {"penStraight", "penStraightDotted", "penArc", "penArcDotted", "penWiggle",
                           "penWiggleDotted", "polygon", "circle", "text", "speechBubble"};
    for (int i = 0; i < 30; ++i, ++index) {
        auto t = placed<drill::nodes::ToolNode>(index);
        t->set_type(std::string(tools[i % 10]));
        t->set_type(t->originalType); // written under the file name, as after a save
        t->color = 0;
        t->points = "10.5,20.25,110,120.75";
        t->pointsBezier = "10,20,60,5,110,120";
        t->penArrowStroke = 5;
        t->penLineStroke = 1.8;
        t->wiggleCount = 30;
        t->wiggleAmplitude = 16;
        t->fontSize = 14;
        t->bold = t->italic = t->underline = false;
        drill->tools->addItem(t);
    }
    drill->notes->training->title->text = "Rondo 4v2";
    drill->notes->training->description->text = "Two lines\nof description";
    drill->notes->training->coachingPoints->text = "Keep the shape";
    drill->notes->match->opposition->text = "FC Example";
    pugi::xml_document doc;
    drill->Node::serialize(doc);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

const std::string& drillText() {
    static const std::string text = generatedDrill();
    return text;
}

void documentRoundTrip(benchmark::State& state) {
    for (auto _ : state) {
        drill::DrillData::loadXml(drill::xml::parse(drillText()), "bench");
        benchmark::DoNotOptimize(drill::DrillData::getDrillXML());
    }
}

void plainParseAndSave(benchmark::State& state) {
    for (auto _ : state) {
        const auto doc = drill::xml::parse(drillText());
        std::ostringstream out;
        doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration);
        benchmark::DoNotOptimize(out.str());
    }
}

BENCHMARK(documentRoundTrip)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);
BENCHMARK(plainParseAndSave)->Repetitions(15)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    platform::setTraceSink([](const std::string&) {});
    benchmark::Initialize(&argc, argv);
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double document = reporter.medians["documentRoundTrip"];
    const double plain = reporter.medians["plainParseAndSave"];
    std::printf("drill text -> DrillData -> getDrillXML median: %.1f us\n", document);
    std::printf("plain pugixml parse + indented save median:  %.1f us\n", plain);
    std::printf("ratio: %.2f (target <= 4)\n", plain > 0 ? document / plain : 0.0);
    return 0;
}
