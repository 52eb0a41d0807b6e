/*
 * Holds the starting style for new drawings in one shared record, which the constructor fills. The
 * first getInstance call creates the object and also registers it with drill::ToolDefaults, so
 * code that knows just the base class reads the same values. The numeric readers look in the
 * record at each call and therefore follow later changes.
 */
#include "components/editor/tools/ToolSettingDefaults.h"

#include "rightmenu/tools/TextAlign.h"

namespace components::editor::tools {

ToolSettingDefaults& ToolSettingDefaults::getInstance() {
    // A function-local static runs the lambda once, even when several threads make the first call,
    // so creation and registration cannot be repeated.
    static const std::shared_ptr<ToolSettingDefaults> instance = [] {
        std::shared_ptr<ToolSettingDefaults> made(new ToolSettingDefaults());
        drill::ToolDefaults::setInstance(made);
        return made;
    }();
    return *instance;
}

ToolSettingDefaults::ToolSettingDefaults() {
    // The alignment is stored by name, not as an enum value, so readers have to convert it back.
    const drill::Value center = rightmenu::tools::textAlignName(rightmenu::tools::TextAlign::CENTER);
    // The readers below dereference the record without a check, so whatever replaces it through
    // setDefaults must not be null.
    setDefaults(std::make_shared<DefaultsRecord>(DefaultsRecord{
        {"strightLineColor", COLOR_BLACK},
        {"strightLineDashedColor", COLOR_YELLOW},
        {"arcLineColor", COLOR_BLACK},
        {"arcLineDashedColor", COLOR_YELLOW},
        {"waveLineColor", COLOR_BLACK},
        {"waveLineDashedColor", COLOR_BLACK},
        {"lineStroke", PEN_LINE_STROKES[1]},
        {"arrowStroke", PEN_ARROW_STROKES[2]},
        {"waveLineWiggleCount", INITIAL_WAVE_LINE_WIGGLE_COUNT},
        {"waveLineWiggleAmplitude", INITIAL_WAVE_LINE_WIGGLE_AMPLITUDE},
        {"rectangleColor", COLOR_WHITE},
        {"rectangleColorBorder", COLOR_WHITE},
        {"rectangleStroke", PEN_LINE_STROKES[1]},
        {"ovalColor", COLOR_WHITE},
        {"ovalColorBorder", COLOR_WHITE},
        {"ovalStroke", PEN_LINE_STROKES[1]},
        {"textColor", COLOR_BLACK},
        {"textSize", 12},
        {"textAlign", center},
        {"textIsBold", false},
        {"textIsItalic", false},
        {"textIsUnderline", false},
        {"textBubbleColor", COLOR_BLACK},
        {"textBubbleColorBorder", COLOR_BLACK},
        {"textBubbleColorFill", COLOR_WHITE},
        {"textBubbleStroke", PEN_LINE_STROKES[0]},
        {"textBubbleSize", 14},
        {"textBubbleAlign", center},
        {"textBubbleIsBold", false},
        {"textBubbleIsItalic", false},
        {"textBubbleIsUnderline", false},
    }));
}

double ToolSettingDefaults::lineStroke() const {
    // The fallback serves a missing or unconvertible entry; a fresh record gives
    // PEN_LINE_STROKES[1].
    return drill::toDouble(valueOf(*defaultValues, "lineStroke")).value_or(INITIAL_LINE_STROKE);
}

std::int32_t ToolSettingDefaults::waveLineWiggleCount() const {
    return drill::toInt(valueOf(*defaultValues, "waveLineWiggleCount")).value_or(INITIAL_WAVE_LINE_WIGGLE_COUNT);
}

std::int32_t ToolSettingDefaults::waveLineWiggleAmplitude() const {
    return drill::toInt(valueOf(*defaultValues, "waveLineWiggleAmplitude"))
        .value_or(INITIAL_WAVE_LINE_WIGGLE_AMPLITUDE);
}

} // namespace components::editor::tools
