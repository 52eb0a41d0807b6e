/*
 * Fills a drill model with objects whose placement follows from a running index and a variant
 * number, then serializes it with pugixml and returns the XML text. generatedDrill does the
 * assembly: placedNode hands it an object with the common placement fields set, and the calling
 * loop adds what its kind needs. The index runs on through players, goalkeepers, substitutes,
 * equipment and tools, so childIndex goes from 0 to 99 without a repeat. The thumbnail is painted
 * from the same variant, and only on request.
 */
#pragma once

#include "drill/DrillData.h"
#include "drill/nodes/EquipmentNode.h"
#include "drill/nodes/PlayerNode.h"
#include "drill/nodes/SubNode.h"
#include "drill/nodes/ThumbnailNode.h"
#include "drill/nodes/ToolNode.h"
#include "platform/BitmapData.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>

// Drill documents for the benchmarks, written by the product's drill model so they read as saved drills.
namespace bench_support {

template <class N> std::shared_ptr<N> placedNode(int i, int variant) {
    auto node = N::create();
    node->alpha = 1;
    // Index 10 with variant 3 gives 453 % 360 = 93 degrees.
    node->angle = (i * 45 + variant) % 360;
    node->childIndex = i;
    node->isLocked = false;
    node->scale = 1 + i % 3 * 0.25;
    // For indexes 0 to 99 and variants from 0 up, x stays within 5 and 97.1 and y within 13.8 and
    // 95.
    node->xPos = 5 + i * 0.9 + variant % 7 * 0.5;
    node->yPos = 95 - i * 0.8 - variant % 5 * 0.5;
    return node;
}

// A pitch as a thumbnail shows it: mown stripes with a little grain, white lines and the players as dots.
inline std::shared_ptr<platform::BitmapData> pitchThumbnail(int variant) {
    constexpr int kWidth = 240, kHeight = 160;
    auto bitmap = std::make_shared<platform::BitmapData>(kWidth, kHeight, false, 0xFF2E8B3A);
    // The shifts and XORs in grain would keep a zero seed at zero for good. The multiplier is odd,
    // so the product is zero only for variant -1.
    std::uint32_t seed = 2654435761u * std::uint32_t(variant + 1);
    const auto grain = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        // About one pixel in 64 is brightened, by 8.
        return seed % 64 == 0 ? 8 : 0;
    };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const int shade = (x / 24) % 2 ? 12 : 0;
            // Green reaches at most 139 + 12 + 8 = 159, so no channel spills into its neighbour
            // when they are packed. grain also advances under the white lines, which therefore
            // don't shift the pattern after them.
            const int g = 139 + shade + grain(), r = 46 + shade / 2, b = 58;
            const bool line = x == 8 || x == kWidth - 9 || y == 8 || y == kHeight - 9 || x == kWidth / 2;
            bitmap->setPixel32(x, y, line ? 0xFFF4F4F4 : 0xFF000000u | std::uint32_t(r << 16 | g << 8 | b));
        }
    }
    for (int p = 0; p < 22; ++p) {
        // The centre stays within 14 to 225 across and 14 to 145 down, so a dot of radius 3 never
        // leaves the bitmap. Player 6 of variant 0 lands at 14 + 222 % 212 = 24 and 14 + 318 % 132
        // = 68.
        const int cx = 14 + (p * 37 + variant * 11) % (kWidth - 28), cy = 14 + (p * 53 + variant * 7) % (kHeight - 28);
        const std::uint32_t colour = p < 11 ? 0xFFD02020 : 0xFF2040D0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (dx * dx + dy * dy <= 9) bitmap->setPixel32(cx + dx, cy + dy, colour);
    }
    return bitmap;
}

// 100 objects: 30 players, 4 goalkeepers, 6 substitutes, 30 pieces of equipment (three of each kind) and 30
// drawings (three of each kind), notes with texts. Variant 0 without a thumbnail is the drill benchmark's document;
// other variants move the objects and name the drill after the variant.
inline std::string generatedDrill(int variant = 0, bool withThumbnail = false) {
    auto drill = drill::DrillData::create("bench");
    drill->backType = "blue_back";
    drill->fieldZoom = 1.5;
    drill->grassType = "vertical";
    drill->showGoals = drill->showLines = true;
    drill->version = "4.4.1";
    int index = 0;
    // Captures index by reference, so it must run before the loop header advances it. The auto
    // parameter lets it serve PlayerNode and SubNode alike.
    const auto player = [&](auto p) {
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
    using namespace drill::nodes;
    for (int i = 0; i < 30; ++i, ++index) drill->players->addItem(player(placedNode<PlayerNode>(index, variant)));
    for (int i = 0; i < 4; ++i, ++index) drill->goalkeepers->addItem(player(placedNode<PlayerNode>(index, variant)));
    for (int i = 0; i < 6; ++i, ++index) drill->subs->addItem(player(placedNode<SubNode>(index, variant)));
    const char* kinds[] = {"ball", "cone", "disc", "goal", "goal_3d", "hurdle", "ladder", "pole", "ring", "wallman"};
    for (int i = 0; i < 30; ++i, ++index) {
        auto e = placedNode<EquipmentNode>(index, variant);
        e->type = kinds[i % 10];
        e->color = 0xFF8800;
        drill->equipments->addItem(e);
    }
    const char* tools[] = {"penStraight", "penStraightDotted", "penArc", "penArcDotted", "penWiggle",
                           "penWiggleDotted", "polygon", "circle", "text", "speechBubble"};
    for (int i = 0; i < 30; ++i, ++index) {
        auto t = placedNode<ToolNode>(index, variant);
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
    drill->notes->training->title->text = variant ? "Rondo 4v2 no. " + std::to_string(variant) : "Rondo 4v2";
    drill->notes->training->description->text = "Two lines\nof description";
    drill->notes->training->coachingPoints->text = "Keep the shape";
    drill->notes->match->opposition->text = "FC Example";
    if (withThumbnail) drill->thumbnail->set_bitmapData(pitchThumbnail(variant));
    pugi::xml_document doc;
    // The qualified name calls Node's own serialize without virtual dispatch; doc has to be filled
    // before it is saved.
    drill->Node::serialize(doc);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

} // namespace bench_support
