/*
 * Holds the one registered settings object and fills in the initial constants on the first request
 * without one.
 */
#include "drill/ToolDefaults.h"

namespace drill {
namespace {

class InitialDefaults : public ToolDefaults {
public:
    double lineStroke() const override { return INITIAL_LINE_STROKE; }
    std::int32_t waveLineWiggleCount() const override { return INITIAL_WAVE_LINE_WIGGLE_COUNT; }
    std::int32_t waveLineWiggleAmplitude() const override { return INITIAL_WAVE_LINE_WIGGLE_AMPLITUDE; }
};

std::shared_ptr<const ToolDefaults>& registered() {
    static std::shared_ptr<const ToolDefaults> instance;
    return instance;
}

} // namespace

// The caller shares ownership, so its settings stay valid after setInstance registers others.
std::shared_ptr<const ToolDefaults> ToolDefaults::getInstance() {
    if (!registered()) registered() = std::make_shared<InitialDefaults>();
    return registered();
}

// A null pointer brings the initial defaults back at the next getInstance.
void ToolDefaults::setInstance(std::shared_ptr<const ToolDefaults> instance) { registered() = std::move(instance); }

} // namespace drill
