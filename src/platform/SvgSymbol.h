#pragma once

#include "platform/Geometry.h"
#include "platform/SvgLayer.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One drawing step of a symbol frame: an anonymous layer, or a named part with its own steps.
struct SymbolNode {
    std::string name; // empty for a layer
    Matrix transform; // a part's placement in its parent part
    std::shared_ptr<SvgLayer> layer;
    std::vector<SymbolNode> children;
    bool isPart() const { return !layer; }
};

// A symbol's SVG split into frames of layers and named parts, in document z-order. Named parts are groups with
// data-name or an id (an id's suffix from "__" on is dropped); frames are root groups with data-frame="N" or id
// "frameN"; everything else at the root shows on every frame. Immutable once parsed.
class SvgSymbol {
public:
    // Layers of the same text share one object: the symbols of a library pass one pool, so a piece that several
    // frames or symbols draw is read and rasterised once.
    using LayerPool = std::map<std::string, std::shared_ptr<SvgLayer>>;

    // Throws XmlError for bad XML and std::runtime_error for a document that is not SVG.
    static std::shared_ptr<const SvgSymbol> parse(std::string_view svgText, LayerPool* pool = nullptr);

    int totalFrames() const { return static_cast<int>(frames_.size()); }
    // Frame n from 1.
    const std::vector<SymbolNode>& frame(int n) const { return frames_.at(n - 1); }

private:
    std::vector<std::vector<SymbolNode>> frames_;
};

// An SVG transform attribute ("translate(10 5) rotate(30)") as a matrix; unreadable parts are skipped.
Matrix parseSvgTransform(std::string_view text);

} // namespace platform
