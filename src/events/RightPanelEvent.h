#pragma once

#include "platform/Event.h"

#include <any>
#include <memory>

namespace events {

// A pick or change from the right panel, or a name typed on the pitch, on its way up to the editor. `data` holds
// what the type needs and starts empty: a record as std::shared_ptr<editor::editor::data::ObjectData> (the
// player, add, draw-line and name types), a double (the pen strokes), an int (text size), a
// rightmenu::tools::TextAlign, a bool (bold, italic, underline), or the formation as
// std::shared_ptr<const std::vector<platform::Point>>; the colour and focus types carry nothing.
class RightPanelEvent : public platform::Event {
public:
    static constexpr const char* CHANGE_PLAYER_STRIPES = "events.rightpanel.change_player_stripes";
    static constexpr const char* CHANGE_PLAYER_GENDER = "events.rightpanel.change_player_gender";
    // A colour dot committed a colour; the target is the dot, which carries its type and colour.
    static constexpr const char* CHANGE_OBJECT_COLOR = "events.rightpanel.change_object_color";
    static constexpr const char* ADD_OBJECT_TO_PITCH = "events.rightpanel.add_object_to_pitch";
    static constexpr const char* SHOW_HIDE_PLAYER_NAME = "events.rightpanel.show_hide_player_name";
    static constexpr const char* SHOW_HIDE_PLAYER_SHADOW = "events.rightpanel.show_hide_player_shadow";
    static constexpr const char* CHANGE_PLAYER_NAME = "events.rightpanel.change_player_name";
    static constexpr const char* PLAYER_TEXT_FIELD_FOCUS_IN = "events.rightpanel.player_text_field_focus_in";
    static constexpr const char* PLAYER_TEXT_FIELD_FOCUS_OUT = "events.rightpanel.player_text_field_focus_out";
    static constexpr const char* CHANGE_PEN_LINE_STROKE = "events.rightpanel.change_pen_line_stroke";
    static constexpr const char* CHANGE_PEN_ARROW_STROKE = "events.rightpanel.change_pen_arrow_stroke";
    static constexpr const char* CHANGE_TEXT_SIZE = "events.rightpanel.change_text_size";
    static constexpr const char* CHANGE_TEXT_ALIGN = "events.rightpanel.change_text_align";
    static constexpr const char* CHANGE_TEXT_BOLD_STYLE = "events.rightpanel.change_text_bold_style";
    static constexpr const char* CHANGE_TEXT_ITALIC_STYLE = "events.rightpanel.change_text_italic_style";
    static constexpr const char* CHANGE_TEXT_UNDERLINE_STYLE = "events.rightpanel.change_text_underline_style";
    static constexpr const char* DRAW_LINE = "events.rightpanel.draw_line";
    static constexpr const char* DRAW_FORMATION = "events.rightpanel.draw_formation";

    explicit RightPanelEvent(std::string type, bool bubbles = true, bool cancelable = true)
        : Event(std::move(type), bubbles, cancelable) {}
    std::unique_ptr<platform::Event> clone() const override { return std::make_unique<RightPanelEvent>(*this); }

    std::any data;
};

} // namespace events
