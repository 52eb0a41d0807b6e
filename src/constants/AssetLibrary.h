#pragma once

#include "data/sprites/SpriteCollection.h"
#include "platform/Json.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>

namespace platform {
class Bitmap;
class MovieClip;
struct FontAsset;
} // namespace platform

namespace constants {

// A parsed XML document's first element, kept alive with its document.
struct XmlElement {
    std::shared_ptr<pugi::xml_document> document;
    pugi::xml_node element;
};

// Asset ids of the pictures and symbols the screens show, the loaders with their one never-evicting cache, and
// the builders of the figures' sprite trees. Main thread.
class AssetLibrary {
public:
    static constexpr const char* LOGO_QUENLIN = "assets:qnlogo";
    static constexpr const char* LOGO_VELLORA = "assets:vllogo_bitmap";
    static constexpr const char* LOGO_VELLORA_TEXT = "assets:vllogo_text";
    static constexpr const char* ICON_CLOSE = "assets:icon_close";
    static constexpr const char* ICON_NEW = "assets:icon_new";
    static constexpr const char* ICON_OPEN = "assets:icon_open";
    static constexpr const char* ICON_SAVE = "assets:icon_save";
    static constexpr const char* ICON_SAVE_AS = "assets:icon_saveas";
    static constexpr const char* ICON_PITCH = "assets:icon_pitch";
    static constexpr const char* ICON_NOTES = "assets:icon_notes";
    static constexpr const char* ICON_SESSION_PLANNER = "assets:icon_sessionplanner";
    static constexpr const char* ICON_EXPORT = "assets:icon_export";
    static constexpr const char* ICON_SETTINGS = "assets:icon_settings";
    static constexpr const char* ICON_MULTIGROUP = "assets:icon_multigroup";
    static constexpr const char* ICON_BRING_FORWARD = "assets:icon_bringforward";
    static constexpr const char* ICON_SEND_BACKWARD = "assets:icon_sendbackward";
    static constexpr const char* ICON_COPY = "assets:icon_copy";
    static constexpr const char* ICON_PASTE = "assets:icon_paste";
    static constexpr const char* ICON_UNDO = "assets:icon_undo";
    static constexpr const char* ICON_DELETE = "assets:icon_delete";
    static constexpr const char* ICON_LOCK = "assets:icon_lock";
    static constexpr const char* ICON_UNLOCK = "assets:icon_unlock";
    static constexpr const char* ICON_PITCH_SETTINGS = "assets:icon_pitchsettings";
    static constexpr const char* ICON_PITCH_NEXT = "assets:icon_pitchnext";
    static constexpr const char* ICON_PITCH_PREV = "assets:icon_pitchprev";
    static constexpr const char* ICON_PITCH_ZOOM = "assets:icon_pitchzoom";
    static constexpr const char* ICON_SCALE_UP = "assets:icon_scaleup";
    static constexpr const char* ICON_SCALE_DOWN = "assets:icon_scaledown";
    static constexpr const char* ICON_ACTION_NEXT = "assets:icon_actionnext";
    static constexpr const char* ICON_ACTION_PREV = "assets:icon_actionprev";
    static constexpr const char* ICON_SWITCH = "assets:icon_switch";
    static constexpr const char* ICON_GOAL = "assets:icon_goal";
    static constexpr const char* ICON_PITCH_LINES = "assets:icon_pitchlines";
    static constexpr const char* ICON_ACCEPT = "assets:icon_accept";
    static constexpr const char* ICON_REJECT = "assets:icon_reject";
    static constexpr const char* ICON_NEXT_ACTION = "assets:icon_nextaction";
    static constexpr const char* ICON_PREV_ACTION = "assets:icon_prevaction";
    static constexpr const char* ICON_SIZE_PLUS = "assets:icon_sizeplus";
    static constexpr const char* ICON_SIZE_MINUS = "assets:icon_sizeminus";
    static constexpr const char* ICON_SWITCHER = "assets:icon_switcher";
    static constexpr const char* ICON_LOCKED = "assets:icon_locked";
    static constexpr const char* ICON_UNLOCKED = "assets:icon_unlocked";
    static constexpr const char* TOOLTIP_STUD_TL = "assets:tooltip_stud_tl";
    static constexpr const char* TOOLTIP_STUD_TR = "assets:tooltip_stud_tr";
    static constexpr const char* TOOLTIP_STUD_BL = "assets:tooltip_stud_bl";
    static constexpr const char* TOOLTIP_STUD_BR = "assets:tooltip_stud_br";
    static constexpr const char* INTRO_PITCH = "assets:intro_pitch";
    static constexpr const char* INTRO_GRADIENT = "assets:gradient_1";
    static constexpr const char* LOADING_ANIMATION = "assets:loading_animation";
    static constexpr const char* EQUIPMENT_FOOTBALL = "assets:football_color";
    static constexpr const char* EQUIPMENT_CONE = "assets:cone";
    static constexpr const char* EQUIPMENT_GOAL = "assets:goal";
    static constexpr const char* EQUIPMENT_DISC = "assets:disc";
    static constexpr const char* EQUIPMENT_HURDLE = "assets:hurdle";
    static constexpr const char* EQUIPMENT_LADDER = "assets:ladder";
    static constexpr const char* EQUIPMENT_POLE = "assets:pole";
    static constexpr const char* EQUIPMENT_RING = "assets:ring";
    static constexpr const char* EQUIPMENT_WALLMAN = "assets:wallman";
    static constexpr const char* FIELD_SELECTION_BOX = "assets:field_selection";
    static constexpr const char* PLAYER_DUMMY = "assets:player_dummy";
    static constexpr const char* WINDOWS_ICON_FILE = "assets:cone";
    static constexpr const char* WINDOWS_ICON_FOLDER = "assets:icon_sendbackward";
    static constexpr const char* WINDOWS_ICON_DISCLOSURE = "assets:icon_nextaction";
    static constexpr const char* ITEM_BTN_MALE = "items:btnGenderMale";
    static constexpr const char* ITEM_BTN_FEMALE = "items:btnGenderFemale2";
    static constexpr const char* ITEM_EQUIPMENT_BALL = "items:ball";
    static constexpr const char* ITEM_EQUIPMENT_DISC = "items:disc";
    static constexpr const char* ITEM_EQUIPMENT_CONE = "items:cone";
    static constexpr const char* ITEM_EQUIPMENT_HURDLE = "items:hurdle";
    static constexpr const char* ITEM_EQUIPMENT_LADDER = "items:ladder";
    static constexpr const char* ITEM_EQUIPMENT_POLE = "items:pole";
    static constexpr const char* ITEM_EQUIPMENT_RING = "items:ring";
    static constexpr const char* ITEM_EQUIPMENT_WALLMAN = "items:wallman";
    static constexpr const char* ITEM_EQUIPMENT_GOAL = "items:goal";
    static constexpr const char* ITEM_TOOLS_BOLD = "tools:Bold";
    static constexpr const char* ITEM_TOOLS_ITALIC = "tools:Italic";
    static constexpr const char* ITEM_TOOLS_UNDERLINE = "tools:Underline";
    static constexpr const char* ITEM_TOOLS_LEFT_ALIGN = "tools:LeftAlign";
    static constexpr const char* ITEM_TOOLS_CENTER_ALIGN = "tools:CenterAlign";
    static constexpr const char* ITEM_TOOLS_RIGHT_ALIGN = "tools:RightAlign";
    static constexpr const char* ITEM_TOOLS_PEN_STRIGHT = "tools:PenStraight";
    static constexpr const char* ITEM_TOOLS_PEN_STRIGHT_DOT = "tools:PenStraightDotted";
    static constexpr const char* ITEM_TOOLS_PEN_ARC = "tools:PenArc";
    static constexpr const char* ITEM_TOOLS_PEN_ARC_DOT = "tools:PenArcDotted";
    static constexpr const char* ITEM_TOOLS_PEN_WIGGLE = "tools:PenWiggle";
    static constexpr const char* ITEM_TOOLS_PEN_WIGGLE_DOT = "tools:PenWiggleDotted";
    static constexpr const char* ITEM_TOOLS_POLYGON = "tools:Polygon";
    static constexpr const char* ITEM_TOOLS_CIRCLE = "tools:Circle";
    static constexpr const char* ITEM_TOOLS_TEXT = "tools:Text";
    static constexpr const char* ITEM_TOOLS_SPEECH_BUBLE = "tools:SpeechBubble";
    static constexpr const char* FIELD = "field:field";
    static constexpr const char* PLAYER_ROTATOR = "players:rotator";
    static constexpr const char* PLAYER = "players:player";
    static constexpr const char* PLAYER_FEMALE = "players:femalePlayer";
    static constexpr const char* PLAYER_SHADOW = "players:playerShadow";
    static constexpr const char* GOALKEEPER = "players:goalkeeper";
    static constexpr const char* GOALKEEPER_FEMALE = "players:femaleGoalkeeper";
    static constexpr const char* PLAYER_M_N_0_0 = "objects:southFront";
    static constexpr const char* LOGO = "img/logo.png";
    static constexpr const char* LOGO_SVG = "img/logo.svg";
    static constexpr const char* LANGUAGE_DEFAULT = "xml/messages.json";
    static constexpr const char* STATIC_MESSAGES = "xml/static.xml";

    // The cached entry for id when it is a bitmap, nothing when it is another kind; else a new bitmap (without
    // data when the asset system has none), cached when asked.
    static std::shared_ptr<platform::Bitmap> getBitmap(const std::string& id, bool cache = false);
    // The same for movie clips. A new clip is drawn through a bitmap cache when cacheAsBitmap is set; a symbol the
    // asset system cannot make throws platform::Error naming the id.
    static std::shared_ptr<platform::MovieClip> getMovieClip(const std::string& id, bool cache = false,
                                                             bool cacheAsBitmap = false);
    // Delivers a new clip from a later pass; never called when the symbol cannot be made.
    static void getMovieClipAsync(const std::string& id,
                                  std::function<void(std::shared_ptr<platform::MovieClip>)> handler);
    // The font of "fonts/<name>.ttf", always cached; null (and not cached) when there is none.
    static std::shared_ptr<const platform::FontAsset> getFont(const std::string& name);
    // Text assets parsed; a missing or malformed text throws.
    static platform::Json getJson(const std::string& id);
    static std::shared_ptr<pugi::xml_document> getXML(const std::string& id);
    static XmlElement getXMLFast(const std::string& id);
    // Shows a bitmap drawn at twice the logical resolution at its logical size (halves its scale, smoothing on).
    static std::shared_ptr<platform::Bitmap> scaleHighResBitmap(std::shared_ptr<platform::Bitmap> bitmap);

    // New figure trees: root -> figure (0 male, 1 female) -> direction 0..8 -> pose (0 normal, 1 switched).
    // Nothing is loaded until a sprite is asked for.
    static std::shared_ptr<data::sprites::SpriteCollection> getPlayerSpriteCollection();
    // As the player's, but the overhead direction holds pose 0 only.
    static std::shared_ptr<data::sprites::SpriteCollection> getGoalKeeperSpriteCollection();
    static std::shared_ptr<platform::MovieClip> getPlayerShadowSpriteCollection();
    // root -> 0 -> sprite 0 of the symbol at (0, 0), scale 1.
    static std::shared_ptr<data::sprites::SpriteCollection> getSpriteCollectionFor(const std::string& symbolName);
    static std::shared_ptr<data::sprites::SpriteCollection> getGoalSpriteCollection();
    static std::shared_ptr<data::sprites::SpriteCollection> getHurdleSpriteCollection();
    static std::shared_ptr<data::sprites::SpriteCollection> getPoleSpriteCollection();
    static std::shared_ptr<data::sprites::SpriteCollection> getRingSpriteCollection();
    static std::shared_ptr<data::sprites::SpriteCollection> getWallmanSpriteCollection();
};

} // namespace constants
