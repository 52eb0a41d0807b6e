/*
 * Keeps the starting settings for outfield players, goalkeepers and substitutes behind one shared
 * instance. Callers read a record through its public pointer or swap in a whole new one; the
 * update methods simply forward to the setters. A replacement has to bring every key its readers
 * need, since nothing is carried over from the previous record.
 */
#pragma once

#include "components/editor/DefaultsRecord.h"

#include <cstdint>

namespace components::editor::players {

// The look and placement new outfield players, goalkeepers and substitutes take. One instance, memory only.
class PlayerSettingDefaults {
public:
    static constexpr double ALPHA = 1;
    static constexpr std::int32_t ANGLE = 0;
    static constexpr std::int32_t ACTION = 1;
    static constexpr std::int32_t SWITCH = 1;
    static constexpr double X_POS = 50.42;
    static constexpr double Y_POS = 95.35;
    static constexpr double PLAYER_SCALE = 0.65;
    static constexpr double GOALKEEPER_SCALE = 0.65;
    static constexpr std::int32_t SHIRT_NO_STRIPES = 0;
    static constexpr std::int32_t SHIRT_H_STRIPES = 1;
    static constexpr std::int32_t SHIRT_V_STRIPES = 2;
    static constexpr std::int32_t MAX_SKIN_PARTS = 6;
    // Genders count from 1, while the halves of the figure's sprite tree count from 0, so this
    // value is not itself a tree index.
    static constexpr std::int32_t PLAYER_MALE_GENDER = 1;
    static constexpr std::int32_t PLAYER_FEMALE_GENDER = 2;
    // An index into the skin palette, not a colour; the record receives the colour looked up from
    // it.
    static constexpr std::int32_t SKIN_TONE = 0;
    static constexpr std::int32_t GENDER = PLAYER_MALE_GENDER;
    static constexpr std::int32_t STRIPES = 0;
    static constexpr std::int32_t SHIRT_COLOR = 0x0000FF;
    static constexpr std::int32_t SHORTS_COLOR = 0xFFFFFF;
    static constexpr std::int32_t SOCKS_COLOR = 0xFFFFFF;
    static constexpr std::int32_t STRIPES_COLOR = 0xFFFFFF;
    static constexpr bool SHOW_PLAYER_NAME = true;
    static constexpr bool SHOW_GOALKEEPER_NAME = false;
    static constexpr bool SHOW_SHADOW = true;

    static PlayerSettingDefaults& getInstance();

    // Each stores the given record itself: no copy, no merge.
    void updateDefaults(DefaultsRecordPtr values) { setPlayerDefaults(std::move(values)); }
    void updateGoalkeeperDefaults(DefaultsRecordPtr values) { setGoalKeeperDefaults(std::move(values)); }
    void updateSubPlayerDefaults(DefaultsRecordPtr values) { setSubPlayerDefaults(std::move(values)); }
    void setPlayerDefaults(DefaultsRecordPtr values) { playerDefaults = std::move(values); }
    void setGoalKeeperDefaults(DefaultsRecordPtr values) { goalkeeperDefaults = std::move(values); }
    void setSubPlayerDefaults(DefaultsRecordPtr values) { subPlayerDefaults = std::move(values); }

    // All three are filled by the constructor and stay non-null unless a setter is given null.
    DefaultsRecordPtr playerDefaults;
    DefaultsRecordPtr subPlayerDefaults;
    DefaultsRecordPtr goalkeeperDefaults;

private:
    // Private, so the defaults are built inside getInstance(). Bind its result to a reference: a
    // copy would have its own three pointers and miss later replacements.
    PlayerSettingDefaults();
};

} // namespace components::editor::players
