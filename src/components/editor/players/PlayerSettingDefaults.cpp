/*
 * Seeds the single PlayerSettingDefaults instance with its three records. The constructor builds
 * all of them through one helper, so they carry the same keys and differ just in scale, kit
 * colours and name visibility.
 */
#include "components/editor/players/PlayerSettingDefaults.h"

#include "constants/Colors.h"

namespace components::editor::players {

namespace {

using P = PlayerSettingDefaults;

std::int32_t defaultSkin() {
    // The skin constant is an index, so it is range-checked before the lookup: index 0 gives the
    // first palette entry, and an empty palette gives 0.
    const auto& palette = constants::Colors::PALETTE_SKIN;
    return P::SKIN_TONE >= 0 && std::size_t(P::SKIN_TONE) < palette.size()
               ? static_cast<std::int32_t>(palette[P::SKIN_TONE])
               : 0;
}

DefaultsRecordPtr makeRecord(double scale, std::int32_t shirt, std::int32_t shorts, std::int32_t socks, bool name) {
    return std::make_shared<DefaultsRecord>(DefaultsRecord{
        {"alpha", P::ALPHA},
        {"angle", P::ANGLE},
        {"xPos", P::X_POS},
        {"yPos", P::Y_POS},
        {"scale", scale},
        {"shirtColor", shirt},
        {"shortsColor", shorts},
        {"socksColor", socks},
        {"stripesColor", P::STRIPES_COLOR},
        {"stripes", P::SHIRT_NO_STRIPES},
        {"skinColor", defaultSkin()},
        {"gender", P::GENDER},
        {"currAction", P::ACTION},
        {"currentSwitch", P::SWITCH},
        {"name", name},
        {"shadow", P::SHOW_SHADOW},
    });
}

} // namespace

PlayerSettingDefaults& PlayerSettingDefaults::getInstance() {
    static PlayerSettingDefaults instance;
    return instance;
}

PlayerSettingDefaults::PlayerSettingDefaults() {
    setPlayerDefaults(makeRecord(PLAYER_SCALE, SHIRT_COLOR, SHORTS_COLOR, SOCKS_COLOR, SHOW_PLAYER_NAME));
    setGoalKeeperDefaults(makeRecord(GOALKEEPER_SCALE, 0xFFFF02, 0x000000, 0xFFFF02, SHOW_GOALKEEPER_NAME));
    // This starts with the same values as the outfield record but is a separate object, so
    // changing one leaves the other alone.
    setSubPlayerDefaults(makeRecord(PLAYER_SCALE, SHIRT_COLOR, SHORTS_COLOR, SOCKS_COLOR, SHOW_PLAYER_NAME));
}

} // namespace components::editor::players
