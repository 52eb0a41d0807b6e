#pragma once

#include "components/editor/DefaultsRecord.h"
#include "drill/ToolDefaults.h"

#include <cstdint>
#include <memory>

namespace components::editor::tools {

// The style new drawings start with (31 keys), changed by the tools menu. One instance, memory only; it is the
// document's source of the line-stroke and wave fallbacks.
class ToolSettingDefaults : public drill::ToolDefaults {
public:
    static constexpr auto PEN_LINE_STROKES = drill::ToolDefaults::PEN_LINE_STROKES;
    static constexpr auto PEN_ARROW_STROKES = drill::ToolDefaults::PEN_ARROW_STROKES;
    static constexpr std::int32_t COLOR_BLACK = 0x000000;
    static constexpr std::int32_t COLOR_WHITE = 0xFFFFFF;
    static constexpr std::int32_t COLOR_YELLOW = 0xFFFF00;

    static ToolSettingDefaults& getInstance();

    // The record itself: a change written into it is seen by the next reader.
    const DefaultsRecordPtr& get_defaults() const { return defaultValues; }
    void setDefaults(DefaultsRecordPtr values) { defaultValues = std::move(values); }
    void updateDefaults(DefaultsRecordPtr values) { setDefaults(std::move(values)); }

    double lineStroke() const override;
    std::int32_t waveLineWiggleCount() const override;
    std::int32_t waveLineWiggleAmplitude() const override;

private:
    ToolSettingDefaults();

    DefaultsRecordPtr defaultValues;
};

} // namespace components::editor::tools
