#pragma once

#include "platform/MovieClip.h"
#include "platform/SvgSymbol.h"

#include <map>
#include <memory>
#include <string>

namespace platform {

// An instance of a vector symbol. Named parts are child MovieClips found by name (nested parts nest); a part
// that appears in several frames keeps its instance and whatever code set on it, taking its placement and
// drawing from the frame shown. It reports itself as a "MovieClip".
class SymbolClip : public MovieClip {
public:
    static std::shared_ptr<SymbolClip> create(std::shared_ptr<const SvgSymbol> symbol, bool play = false);
    int totalFrames() const override { return symbol_->totalFrames(); }

protected:
    explicit SymbolClip(std::shared_ptr<const SvgSymbol> symbol) : symbol_(std::move(symbol)) {}
    void showFrame(int n) override;

private:
    // Makes holder's symbol-made children those of `nodes`, in order below anything code added.
    void build(DisplayObjectContainer& holder, const std::vector<SymbolNode>& nodes, const std::string& path);
    bool madeHere(const DisplayObject& child) const;

    std::shared_ptr<const SvgSymbol> symbol_;
    // Every part instance made so far by name path, kept for later frames.
    std::map<std::string, std::shared_ptr<MovieClip>> parts_;
};

} // namespace platform
