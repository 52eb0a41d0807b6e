#pragma once

#include "platform/DisplayObject.h"
#include "platform/SvgLayer.h"

#include <memory>

namespace platform {

// An anonymous drawing layer of a symbol instance: draws a shared SvgLayer, measures by its ink and is hit
// where the drawing is not transparent.
class SymbolLayer : public DisplayObject {
    PLATFORM_CLASS(SymbolLayer)

    static std::shared_ptr<SymbolLayer> create(std::shared_ptr<SvgLayer> layer);
    const std::shared_ptr<SvgLayer>& layer() const { return layer_; }

protected:
    explicit SymbolLayer(std::shared_ptr<SvgLayer> layer) : layer_(std::move(layer)) {}
    void renderContent(RenderContext& ctx) override;
    Rectangle contentBounds(bool withStrokes) const override;
    bool hitTestContent(double localX, double localY) const override;

private:
    std::shared_ptr<SvgLayer> layer_;
};

} // namespace platform
