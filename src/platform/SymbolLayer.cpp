/*
 * Passes drawing, bounds and hit tests of a display object on to its SvgLayer, with the ink
 * rectangle when strokes count and the logical one otherwise.
 */
#include "platform/SymbolLayer.h"

#include "platform/RenderContext.h"

namespace platform {

std::shared_ptr<SymbolLayer> SymbolLayer::create(std::shared_ptr<SvgLayer> layer) {
    return std::shared_ptr<SymbolLayer>(new SymbolLayer(std::move(layer)));
}

void SymbolLayer::renderContent(RenderContext& ctx) { layer_->draw(ctx.cr); }

Rectangle SymbolLayer::contentBounds(bool withStrokes) const {
    return withStrokes ? layer_->inkRect() : layer_->logicalRect();
}

bool SymbolLayer::hitTestContent(double localX, double localY) const { return layer_->hits(localX, localY); }

} // namespace platform
