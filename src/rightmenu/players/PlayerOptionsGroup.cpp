/*
 * Builds the option rows for one kind of player and keeps the controls, a tinted preview figure
 * and the stored defaults in step. Edits in the controls run through handlers that update the
 * preview or the stored defaults, and for the toggles and the name also raise a RightPanelEvent
 * for the listeners outside. onPitchObjectSelection works the other way, loading the selected
 * player's values, or the defaults, into the controls and the figure. The type flags set in create
 * decide which defaults record and player type are used throughout. The figure's parts are first
 * looked up in onAddedToStage, so tinting before that has no effect.
 */
#include "rightmenu/players/PlayerOptionsGroup.h"

#include "common/ui/ColorPicker.h"
#include "constants/AssetLibrary.h"
#include "constants/Colors.h"
#include "constants/Typography.h"
#include "components/editor/players/PlayerSettingDefaults.h"
#include "editor/editor/data/PlayerData.h"
#include "events/RightPanelEvent.h"
#include "language/LanguageManager.h"
#include "platform/ColorTransform.h"
#include "platform/FocusEvent.h"
#include "platform/KeyboardEvent.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"

namespace rightmenu::players {

using ::common::ui::layout::LayoutGroup;
using ::common::ui::layout::LayoutItem;
using ::components::editor::players::PlayerSettingDefaults;
using editor::editor::data::ObjectData;
using editor::editor::data::PlayerData;
using events::RightPanelEvent;

namespace {

constexpr double kDotSize = 12;
constexpr double kStripesDotHeight = 35;
constexpr double kToggleSize = 20;
constexpr double kPreviewWidth = 45, kPreviewHeight = 90;
constexpr double kShadowScale = 1.5;
constexpr int kReturn = 13;
const std::string kIcons = "assets/img/button_icons/";

// A missing key, or a value with no integer reading, counts as 0, which as a colour is black.
std::int32_t intIn(const ::components::editor::DefaultsRecord& record, const char* key) {
    return drill::toInt(::components::editor::valueOf(record, key)).value_or(0);
}
// A missing flag counts as false, so its switch shows as off.
bool flagIn(const ::components::editor::DefaultsRecord& record, const char* key) {
    return drill::toBool(::components::editor::valueOf(record, key)).value_or(false);
}
// Keeps the low 24 bits. A colour stored with a top byte is negative as a signed number: -1
// becomes 0xFFFFFFFF and then 0xFFFFFF.
std::uint32_t rgb(std::int32_t color) { return static_cast<std::uint32_t>(color) & 0xFFFFFF; }

// A layout item placed by its margins alone.
std::shared_ptr<LayoutItem> placed(std::shared_ptr<platform::DisplayObject> object, double left = 0, double top = 0) {
    auto item = std::make_shared<LayoutItem>(std::move(object));
    // A zero margin is not set at all, so the item keeps the margin it was created with.
    if (left) item->set_marginLeft(left);
    if (top) item->set_marginTop(top);
    return item;
}

std::shared_ptr<LayoutGroup> group(double width, double height, const char* layout,
                                   std::vector<std::shared_ptr<LayoutItem>> items) {
    auto g = LayoutGroup::create(width, height);
    g->set_layoutType(layout);
    for (const auto& item : items) g->add(item);
    // This layout runs with the group's initial gaps and padding, so callers that change those
    // afterwards have to invalidate it once more.
    g->invalidateLayout();
    return g;
}

} // namespace

std::shared_ptr<PlayerOptionsGroup> PlayerOptionsGroup::create(double width, const std::string& playerAsset,
                                                               bool isTypeGoalKeeper, bool isTypeSubPlayer) {
    std::shared_ptr<PlayerOptionsGroup> options(new PlayerOptionsGroup(width));
    // The flags have to be set before init, which reads them through getDefaults,
    // getColorPickerType and buildRows.
    options->isTypeGoalKeeper = isTypeGoalKeeper;
    options->isTypeSubPlayer = isTypeSubPlayer;
    options->init(playerAsset);
    return options;
}

void PlayerOptionsGroup::init(const std::string& playerAsset) {
    const auto record = getDefaults();
    _playerAsset = playerAsset;
    std::vector<std::uint32_t> skins(std::begin(constants::Colors::PALETTE_SKIN),
                                     std::end(constants::Colors::PALETTE_SKIN));
    // Only the skin dot is given a palette; the other dots leave that argument out.
    _skinColorDot = makeDot("skin", kDotSize, "skinColor", skins);
    buildNameField();
    _showPlayerNameToggleSwitch = components::ToggleSwitch::create();
    _showPlayerNameToggleSwitch->set_selected(true);
    _showPlayerNameToggleSwitch->addEventListener(components::ToggleSwitch::TOGGLED,
                                                  platform::listener(this, &PlayerOptionsGroup::onToggleSwitchChanged));
    // Uses both the name field and the switch, so it has to come after both are built.
    set_playerNameEnabled(get_showPlayerName());
    _shirtColorDot = makeDot("shirt", kDotSize, "shirtColor");
    _shortsColorDot = makeDot("shorts", kDotSize, "shortsColor");
    _socksColorDot = makeDot("socks", kDotSize, "socksColor");
    _playerAssetSprite = components::AssetSprite::create(_playerAsset, kPreviewWidth, kPreviewHeight);
    // The click area reaches past the 45 by 90 box by 20 on the left and right and by 10 above and
    // below: x runs from -20 to 65, y from -10 to 100.
    _playerAssetSprite->setHitArea(-20, -10, 85, 110);
    _playerAssetSprite->addEventListener(platform::MouseEvent::CLICK, [this] {
        auto added = std::make_shared<ObjectData>();
        // Only the type is filled in; whoever handles the event has to supply the rest of the new
        // object.
        added->type = getOptionsPlayerType();
        raise(RightPanelEvent::ADD_OBJECT_TO_PITCH, added);
    });
    _playerShadow = constants::AssetLibrary::getPlayerShadowSpriteCollection();
    _playerShadow->setScaleX(kShadowScale);
    _playerShadow->setScaleY(kShadowScale);
    _noStripesToggleSwitch = components::ImageToggleSwitch::create(
        kIcons + "no-stripes-selected.png", kIcons + "no-stripes-deselected.png", kToggleSize, kToggleSize);
    _stripesColor = makeDot("stripes", kStripesDotHeight, "stripesColor");
    _verticalStripesToggleSwitch = components::ImageToggleSwitch::create(
        kIcons + "ver-stripes-selected.png", kIcons + "ver-stripes-deselected.png", kToggleSize, kToggleSize);
    _horizontalStripesToggleSwitch = components::ImageToggleSwitch::create(
        kIcons + "hor-stripes-selected.png", kIcons + "hor-stripes-deselected.png", kToggleSize, kToggleSize);
    // Each picture switch starts in the off state, so one is turned on here to show a choice
    // before any record is loaded.
    _noStripesToggleSwitch->set_selected(true);
    const std::pair<std::shared_ptr<components::ImageToggleSwitch>, std::int32_t> toggles[] = {
        {_noStripesToggleSwitch, PlayerSettingDefaults::SHIRT_NO_STRIPES},
        {_verticalStripesToggleSwitch, PlayerSettingDefaults::SHIRT_V_STRIPES},
        {_horizontalStripesToggleSwitch, PlayerSettingDefaults::SHIRT_H_STRIPES}};
    // Each switch flips itself in a click listener added in its own init. This later listener then
    // assigns all three states, so a click on the one already on does not leave it off. That
    // relies on listeners running in the order they were added. The stripe value is copied into
    // the lambda, since the array ends with init.
    for (const auto& [toggle, stripes] : toggles)
        toggle->addEventListener(platform::MouseEvent::CLICK, [this, s = stripes] { onStripeToggle(s); });
    _showPlayerShadowToggleSwitch = components::ToggleSwitch::create();
    _showPlayerShadowToggleSwitch->set_selected(true);
    _showPlayerShadowToggleSwitch->addEventListener(
        components::ToggleSwitch::TOGGLED, platform::listener(this, &PlayerOptionsGroup::onShadowToggleChanged));
    set_playerShadowEnabled(get_playerShadowEnabled());
    // The layout items take the control pointers as they are now, so every control has to be built
    // before this call.
    _contentGroup = buildRows();
    addChild(_contentGroup);
    addEventListener(platform::Event::ADDED_TO_STAGE, platform::listener(this, &PlayerOptionsGroup::onAddedToStage));
}

// The starting colour comes from this group's record under the given key, while the part name goes
// into the picker's type, which onPlayerColorChange later uses to tell the dots apart.
PlayerOptionsGroup::Dot PlayerOptionsGroup::makeDot(const std::string& part, double height, const char* key,
                                                    std::optional<::common::ui::ColorPickerSelector::Palette> palette) {
    const auto record = getDefaults();
    const auto stored = drill::toInt(::components::editor::valueOf(*record, key));
    // Without the key the control keeps its own default colour.
    auto dot = ::common::ui::components::form::ColorPickerFormControl::create(kDotSize, height, 0xFFFFFF, palette);
    if (stored) dot->colorPicker()->set_color(rgb(*stored));
    dot->colorPicker()->set_type(getColorPickerType(part));
    return dot;
}

void PlayerOptionsGroup::buildNameField() {
    const auto format = constants::Typography::getFormatRighMenutPlayersName();
    _nameTextField = platform::TextField::create();
    _nameTextField->setDefaultTextFormat(format);
    _nameTextField->setText(placeholder());
    // The placeholder follows a change of language like the panel's other texts; a name typed in stays.
    _languageId = language::LanguageManager::instanceId();
    // The language callback is registered outside this object, so it holds the field weakly and
    // does nothing once the field is gone.
    std::weak_ptr<platform::TextField> weak = _nameTextField;
    language::LanguageManager::ll(
        // The callbacks run from copies: the placeholder last shown is kept outside them.
        [weak, shown = std::make_shared<std::string>(placeholder())] {
            const auto field = weak.lock();
            if (!field) return;
            const std::string now = language::LanguageManager::t(RIGHT_MENU_PLAYERS_NAME_DEFAULT, "59");
            // Compared with the placeholder of the previous language. If that was A and is now B,
            // a field still reading A changes to B and any other text stays; the stored copy then
            // becomes B for the next change.
            if (field->text() == *shown) field->setText(now);
            *shown = now;
        },
        false, _languageId);
    _nameTextField->setType("input");
    _nameTextField->setWidth(_width / 2);
    // The extra 8 leaves room around the text line: a 14-point format gives a field 22 high.
    _nameTextField->setHeight(format.size.value_or(0) + 8);
    _nameTextField->setBorder(false);
    _nameTextField->setMaxChars(NAME_MAX_CHARS);
    _nameTextField->setBorderColor(NAME_BORDER_COLOR);
    _nameTextField->setEmbedFonts(true);
    _nameTextField->setSelectable(true);
    _nameTextField->addEventListener(platform::FocusEvent::FOCUS_IN,
                                     platform::listener(this, &PlayerOptionsGroup::onNameTextFieldFocusIn));
    _nameTextField->addEventListener(platform::FocusEvent::FOCUS_OUT,
                                     platform::listener(this, &PlayerOptionsGroup::onNameTextFieldFocusOut));
    _nameTextField->addEventListener(platform::Event::CHANGE,
                                     platform::listener(this, &PlayerOptionsGroup::onNameTextFieldChange));
    _nameTextField->addEventListener(platform::KeyboardEvent::KEY_DOWN,
                                     platform::listener(this, &PlayerOptionsGroup::onNameTextFieldKey));
}

std::shared_ptr<LayoutGroup> PlayerOptionsGroup::buildRows() {
    const double w = _width, h = _height;
    _nameRow = group(w, 30, "none",
                     {placed(_skinColorDot, 7, 7), placed(_nameTextField, LEFT_SIDE_CONTROLS_SPACE),
                      placed(_showPlayerNameToggleSwitch, 165)});
    _nameRow->paddingLeft = _nameRow->paddingRight = PADDING_LEFT_RIGHT;
    _nameRow->invalidateLayout();
    _colorsGroup = group(
        w, h, "none", {placed(_shirtColorDot, 7, 17), placed(_shortsColorDot, 7, 47), placed(_socksColorDot, 7, 77)});
    // The shadow's top margin of 90 equals the preview height, so it begins where the figure's box
    // ends.
    auto figure = group(0, 0, "none", {placed(_playerAssetSprite), placed(_playerShadow, 23, 90)});
    _stripesHGroup = group(w, h, "horizontal", {placed(_noStripesToggleSwitch), placed(_stripesColor, 7, 7)});
    _stripesHGroup->set_horizontalGap(8);
    _stripesHGroup->invalidateLayout();
    _stripeStyleRow =
        group(w, h, "horizontal", {placed(_verticalStripesToggleSwitch), placed(_horizontalStripesToggleSwitch)});
    _stripeStyleRow->set_horizontalGap(4);
    _stripeStyleRow->invalidateLayout();
    _stripesAndShadowToggle = group(
        w, h, "none",
        {placed(_stripesHGroup, 0, 10), placed(_stripeStyleRow, 0, 37), placed(_showPlayerShadowToggleSwitch, 8, 72)});
    if (isTypeGoalKeeper) { // a goalkeeper's kit has no stripes
        // Hidden rather than left out, so the rest of the class can go on using these controls for
        // a goalkeeper without checks.
        _stripesHGroup->setVisible(false);
        _stripeStyleRow->setVisible(false);
    }
    _playerRow = group(w, 90, "none", {placed(_colorsGroup), placed(figure, 59), placed(_stripesAndShadowToggle, 156)});
    _playerRow->paddingLeft = _playerRow->paddingRight = PADDING_LEFT_RIGHT;
    _playerRow->invalidateLayout();
    auto content = group(w, h, "vertical", {placed(_nameRow), placed(_playerRow)});
    content->set_verticalGap(8);
    content->paddingLeft = 10;
    content->invalidateLayout();
    return content;
}

::components::editor::DefaultsRecordPtr PlayerOptionsGroup::getDefaults() const {
    // The goalkeeper flag is tested before the substitute flag here, in setDefaults and in
    // getOptionsPlayerType. The three have to agree, or a group with both flags set would read one
    // record and write another.
    auto& defaults = PlayerSettingDefaults::getInstance();
    if (isTypeGoalKeeper) return defaults.goalkeeperDefaults;
    if (isTypeSubPlayer) return defaults.subPlayerDefaults;
    return defaults.playerDefaults;
}

void PlayerOptionsGroup::setDefaults(const ::components::editor::DefaultsRecordPtr& record) {
    auto& defaults = PlayerSettingDefaults::getInstance();
    if (isTypeGoalKeeper)
        defaults.updateGoalkeeperDefaults(record);
    else if (isTypeSubPlayer)
        defaults.updateSubPlayerDefaults(record);
    else
        defaults.updateDefaults(record);
}

std::string PlayerOptionsGroup::getOptionsPlayerType() const {
    if (isTypeGoalKeeper) return PlayerData::TYPE_GOALKEEPER;
    if (isTypeSubPlayer) return PlayerData::TYPE_PLAYER_SUB;
    return PlayerData::TYPE_PLAYER;
}

// The key is the player type, the part and a fixed ending, for example the type followed by
// ".shirt.color". onPlayerColorChange searches it for the part name, so a new part has to be added
// in both places.
std::string PlayerOptionsGroup::getColorPickerType(const std::string& part) const {
    for (const char* known : {"shirt", "shorts", "skin", "socks", "stripes"})
        if (part == known) return getOptionsPlayerType() + "." + part + ".color";
    return "";
}

bool PlayerOptionsGroup::set_showPlayerName(bool value) {
    // Assigning the switch raises no TOGGLED, which lets onToggleSwitchChanged call this method
    // without running in a circle.
    _showPlayerNameToggleSwitch->set_selected(value);
    set_playerNameEnabled(value);
    return value;
}

bool PlayerOptionsGroup::set_playerNameEnabled(bool value) {
    // A dynamic field still shows its text but takes no typing; the half opacity makes that
    // visible.
    _nameTextField->setType(value ? "input" : "dynamic");
    _nameTextField->setAlpha(value ? 1 : 0.5);
    return value;
}

bool PlayerOptionsGroup::set_playerShadowEnabled(bool value) {
    _playerShadow->setVisible(value);
    return value;
}

std::string PlayerOptionsGroup::placeholder() const {
    return language::LanguageManager::t(RIGHT_MENU_PLAYERS_NAME_DEFAULT, "59");
}

void PlayerOptionsGroup::onAddedToStage() {
    if (_playerMale) return; // the figures are found once
    _skinColorDot->colorPicker()->setY(10);
    _shirtColorDot->colorPicker()->setY(10);
    _shortsColorDot->colorPicker()->setY(8);
    _socksColorDot->colorPicker()->setY(5);
    _stripesColor->colorPicker()->setX(_stripesColor->colorPicker()->x() + 8);
    // Both figures are named children of the one symbol. Without a clip or a matching child the
    // pointers stay null, and the code that uses them checks for that.
    if (const auto& clip = _playerAssetSprite->get_movieClip()) {
        _playerMale = clip->getChildByName("player0");
        _playerFemale = clip->getChildByName("player1");
    }
    _currentPlayerInstance = _playerMale;
    if (_playerFemale) _playerFemale->setVisible(false);
    // The listener sits on the group instead of on each picker; the handler finds out from the
    // event's target which dot was changed.
    addEventListener(RightPanelEvent::CHANGE_OBJECT_COLOR,
                     platform::listener(this, &PlayerOptionsGroup::onPlayerColorChange));
    showHideStripes(PlayerSettingDefaults::SHIRT_NO_STRIPES);
    // The figure wears the kit its colour dots show from the start, not only once a player was placed; the record
    // is read, not written.
    const auto record = getDefaults();
    // With no player and false as the last argument, the colours are taken from the record while
    // saveDefault returns at once.
    updatePlayerLookouts(drill::toInt(::components::editor::valueOf(*record, "gender")), nullptr, false);
}

void PlayerOptionsGroup::tint(const char* partName, std::uint32_t color) {
    // Only the current figure is tinted, so the other one keeps old colours until
    // updatePlayerLookouts switches to it and applies them again. A null figure casts to null, and
    // a part the figure lacks is skipped.
    const auto figure = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(_currentPlayerInstance);
    const auto part = figure ? figure->getChildByName(partName) : nullptr;
    if (!part) return;
    platform::ColorTransform transform;
    transform.setColor(color & 0xFFFFFF);
    part->setColorTransform(transform);
}

void PlayerOptionsGroup::saveDefault(const char* key, drill::Value value, bool saveToDefaults) {
    // While a pitch player is selected the controls describe that player, so its edits must not
    // become the defaults for new ones.
    if (!saveToDefaults || _selectedPitchPlayer) return;
    const auto record = getDefaults();
    (*record)[key] = std::move(value);
    // The value is written through the record pointer first; setDefaults then passes the record to
    // the update method for this group's kind.
    setDefaults(record);
}

void PlayerOptionsGroup::changeShirtColor(std::uint32_t color, bool saveToDefaults) {
    tint("shirt", color);
    // Values are stored as signed integers; a 24-bit colour fits, the largest being 16777215.
    saveDefault("shirtColor", static_cast<std::int32_t>(color), saveToDefaults);
}

void PlayerOptionsGroup::changeShortsColor(std::uint32_t color, bool saveToDefaults) {
    tint("shorts", color);
    saveDefault("shortsColor", static_cast<std::int32_t>(color), saveToDefaults);
}

void PlayerOptionsGroup::changeSocksColor(std::uint32_t color, bool saveToDefaults) {
    tint("socks", color);
    saveDefault("socksColor", static_cast<std::int32_t>(color), saveToDefaults);
}

void PlayerOptionsGroup::changeSkinColor(std::uint32_t color, bool saveToDefaults) {
    tint("skin_1", color);
    saveDefault("skinColor", static_cast<std::int32_t>(color), saveToDefaults);
}

void PlayerOptionsGroup::changeStripesColor(std::uint32_t color, bool saveToDefaults) {
    // Returning here also skips the save, so this method writes no stripe colour into a
    // goalkeeper's record.
    if (isTypeGoalKeeper) return;
    // Both patterns are tinted although at most one is meant to show, so changing the direction
    // later needs no new tint.
    tint("hstripes", color);
    tint("vstripes", color);
    saveDefault("stripesColor", static_cast<std::int32_t>(color), saveToDefaults);
}

void PlayerOptionsGroup::showHideStripes(std::int32_t stripes, bool saveToDefaults) {
    if (isTypeGoalKeeper) return;
    const auto figure = std::dynamic_pointer_cast<platform::DisplayObjectContainer>(_currentPlayerInstance);
    const auto vertical = figure ? figure->getChildByName("vstripes") : nullptr;
    const auto horizontal = figure ? figure->getChildByName("hstripes") : nullptr;
    // Both parts must exist and the value must lie in the known range; otherwise the visibilities
    // stay as they were. Choosing vertical shows that part and hides the horizontal one, and
    // choosing no stripes hides both.
    if (vertical && horizontal && stripes >= PlayerSettingDefaults::SHIRT_NO_STRIPES &&
        stripes <= PlayerSettingDefaults::SHIRT_V_STRIPES) {
        vertical->setVisible(stripes == PlayerSettingDefaults::SHIRT_V_STRIPES);
        horizontal->setVisible(stripes == PlayerSettingDefaults::SHIRT_H_STRIPES);
    }
    // Reached even when the figure has no stripe parts, so the choice is stored before the figures
    // have been looked up too.
    saveDefault("stripes", stripes, saveToDefaults);
}

void PlayerOptionsGroup::changePlayerShadow(bool visible, bool saveToDefaults) {
    // Handles the stored flag only; the shadow in the preview is switched by
    // set_playerShadowEnabled.
    saveDefault("shadow", visible, saveToDefaults);
}

void PlayerOptionsGroup::changeNameTag(bool visible, bool saveToDefaults) {
    // A selected pitch player does not hold this write back, unlike the writes that go through
    // saveDefault.
    if (!saveToDefaults) return;
    const auto record = getDefaults(); // written in both modes
    (*record)["name"] = visible;
    setDefaults(record);
}

// Dresses the figure from one of three sources. With fromDefaults the given gender is stored and
// the record supplies the rest. With a player and no fromDefaults, gender and kit come from the
// player. With neither, the record supplies the kit, the gender argument is used as given and
// nothing is stored.
void PlayerOptionsGroup::updatePlayerLookouts(std::optional<std::int32_t> gender,
                                              const std::shared_ptr<::components::editor::players::PlayerBase>& player,
                                              bool fromDefaults) {
    if (fromDefaults) {
        const auto record = getDefaults();
        (*record)["gender"] = gender ? drill::Value(*gender) : drill::Value();
        setDefaults(record);
    } else if (player) {
        gender = player->get_gender();
    }
    // An absent gender counts as not male, so the female figure is shown.
    const bool male = gender && *gender == PlayerSettingDefaults::PLAYER_MALE_GENDER;
    // The current figure has to be chosen before the colour calls below, because tint and
    // showHideStripes work on it.
    _currentPlayerInstance = male ? _playerMale : _playerFemale;
    if (_playerMale) _playerMale->setVisible(male);
    if (_playerFemale) _playerFemale->setVisible(!male);
    const auto record = getDefaults();
    const auto pick = [&](const char* key, std::optional<std::int32_t> fromPlayer) {
        // The player's value counts only when there is a player and fromDefaults is off; a value
        // the player does not have becomes 0.
        return fromDefaults || !player ? intIn(*record, key) : fromPlayer.value_or(0);
    };
    // The argument is evaluated before pick decides whether to use it, so the null check on player
    // is needed here as well.
    changeShirtColor(rgb(pick("shirtColor", player ? player->get_shirt() : std::nullopt)), fromDefaults);
    changeShortsColor(rgb(pick("shortsColor", player ? player->get_shorts() : std::nullopt)), fromDefaults);
    changeSocksColor(rgb(pick("socksColor", player ? player->get_socks() : std::nullopt)), fromDefaults);
    changeStripesColor(rgb(pick("stripesColor", player ? player->get_stripesColor() : std::nullopt)), fromDefaults);
    showHideStripes(pick("stripes", player ? player->get_stripes() : std::nullopt), fromDefaults);
    changeSkinColor(rgb(pick("skinColor", player ? player->get_skinTone() : std::nullopt)), fromDefaults);
    changePlayerShadow(fromDefaults || !player ? flagIn(*record, "shadow") : player->get_playerShadowVisible(),
                       fromDefaults);
}

void PlayerOptionsGroup::onPitchObjectSelection(
    const std::shared_ptr<::components::editor::base::PitchObject>& pitchObject) {
    const auto player = std::dynamic_pointer_cast<::components::editor::players::PlayerBase>(pitchObject);
    // A null object, an object that is not a player and a player of another type all fail this
    // test and send the panel back to its defaults.
    if (player && player->get_type() == getOptionsPlayerType()) {
        updateValuesOnSelection(player);
        return;
    }
    // Cleared before the figure is updated, because saveDefault refuses to write while a player is
    // still selected.
    _selectedPitchPlayer = nullptr;
    const auto record = getDefaults();
    const auto gender = drill::toInt(::components::editor::valueOf(*record, "gender"));
    // Passing true also writes the values just read back into the record, so a missing shirtColor
    // ends up stored as 0.
    updatePlayerLookouts(gender, nullptr, true);
    _shirtColorDot->colorPicker()->set_color(rgb(intIn(*record, "shirtColor")));
    _shortsColorDot->colorPicker()->set_color(rgb(intIn(*record, "shortsColor")));
    _socksColorDot->colorPicker()->set_color(rgb(intIn(*record, "socksColor")));
    _stripesColor->colorPicker()->set_color(rgb(intIn(*record, "stripesColor")));
    _skinColorDot->colorPicker()->set_color(rgb(intIn(*record, "skinColor")));
    _nameTextField->setText(placeholder());
    // The assignments raise no TOGGLED, so loading the record does not send show or hide events to
    // the pitch.
    _showPlayerNameToggleSwitch->set_selected(flagIn(*record, "name"));
    _showPlayerShadowToggleSwitch->set_selected(flagIn(*record, "shadow"));
    toggleStripeControls(intIn(*record, "stripes"));
}

void PlayerOptionsGroup::updateValuesOnSelection(
    const std::shared_ptr<::components::editor::players::PlayerBase>& player) {
    // From here on saveDefault ignores edits, so they leave the defaults for new players
    // unchanged.
    _selectedPitchPlayer = player;
    // The gender argument is empty because the player's own gender replaces it in this mode.
    updatePlayerLookouts(std::nullopt, player, false);
    _shirtColorDot->colorPicker()->set_color(rgb(player->get_shirt().value_or(0)));
    _shortsColorDot->colorPicker()->set_color(rgb(player->get_shorts().value_or(0)));
    _socksColorDot->colorPicker()->set_color(rgb(player->get_socks().value_or(0)));
    _stripesColor->colorPicker()->set_color(rgb(player->get_stripesColor().value_or(0)));
    _skinColorDot->colorPicker()->set_color(rgb(player->get_skinTone().value_or(0)));
    _nameTextField->setText(player->get_playerName().value_or(""));
    _showPlayerNameToggleSwitch->set_selected(player->get_playerNameVisible());
    _showPlayerShadowToggleSwitch->set_selected(player->get_playerShadowVisible());
    toggleStripeControls(player->get_stripes().value_or(0));
}

void PlayerOptionsGroup::toggleStripeControls(std::int32_t stripes) {
    // Gives the three independent switches their one-of-three behaviour by assigning all of them
    // from one value. A value matching none of the constants turns them all off.
    _noStripesToggleSwitch->set_selected(stripes == PlayerSettingDefaults::SHIRT_NO_STRIPES);
    _horizontalStripesToggleSwitch->set_selected(stripes == PlayerSettingDefaults::SHIRT_H_STRIPES);
    _verticalStripesToggleSwitch->set_selected(stripes == PlayerSettingDefaults::SHIRT_V_STRIPES);
}

const std::shared_ptr<components::ImageToggleSwitch>& PlayerOptionsGroup::stripeToggle(std::int32_t stripes) const {
    if (stripes == PlayerSettingDefaults::SHIRT_V_STRIPES) return _verticalStripesToggleSwitch;
    if (stripes == PlayerSettingDefaults::SHIRT_H_STRIPES) return _horizontalStripesToggleSwitch;
    // Any value other than vertical or horizontal falls back to the no-stripes switch, so the
    // reference returned is always one of the three members.
    return _noStripesToggleSwitch;
}

::common::ui::components::form::ColorPickerFormControl& PlayerOptionsGroup::dot(const std::string& part) const {
    if (part == "shirt") return *_shirtColorDot;
    if (part == "shorts") return *_shortsColorDot;
    if (part == "socks") return *_socksColorDot;
    if (part == "stripes") return *_stripesColor;
    // Any other part name, a misspelt one included, yields the skin dot.
    return *_skinColorDot;
}

void PlayerOptionsGroup::raise(const char* eventType, std::any data) {
    RightPanelEvent event(eventType);
    event.data = std::move(data);
    dispatchEvent(event);
}

void PlayerOptionsGroup::onStripeToggle(std::int32_t stripes) {
    // The switches are settled before the event goes out, so a listener that looks at them sees
    // the new choice.
    toggleStripeControls(stripes);
    changeStripes(stripes);
}

void PlayerOptionsGroup::changeStripes(std::int32_t stripes) {
    auto record = std::make_shared<PlayerData>();
    record->type = getOptionsPlayerType();
    // The record carries only the type and the one changed value.
    record->stripes = stripes;
    showHideStripes(stripes);
    // std::any keeps the exact type put into it, so the pointer is converted to the base type
    // first; a receiver asking for a shared_ptr to ObjectData would not get one to PlayerData.
    raise(RightPanelEvent::CHANGE_PLAYER_STRIPES, std::shared_ptr<ObjectData>(record));
}

void PlayerOptionsGroup::onToggleSwitchChanged() {
    const bool shown = _showPlayerNameToggleSwitch->get_selected();
    // The switch has this state already; the call is needed for the name field, which becomes
    // editable or read-only with it.
    set_showPlayerName(shown);
    auto record = std::make_shared<PlayerData>();
    record->type = getOptionsPlayerType();
    record->name = shown;
    changeNameTag(shown);
    raise(RightPanelEvent::SHOW_HIDE_PLAYER_NAME, std::shared_ptr<ObjectData>(record));
}

void PlayerOptionsGroup::onShadowToggleChanged() {
    const bool shown = _showPlayerShadowToggleSwitch->get_selected();
    // The preview changes here, while changePlayerShadow below only deals with the stored default.
    set_playerShadowEnabled(shown);
    auto record = std::make_shared<PlayerData>();
    record->type = getOptionsPlayerType();
    record->shadow = shown;
    changePlayerShadow(shown);
    raise(RightPanelEvent::SHOW_HIDE_PLAYER_SHADOW, std::shared_ptr<ObjectData>(record));
}

void PlayerOptionsGroup::onPlayerColorChange(platform::Event& e) {
    // The target is the picker that was used, not this group; a target of another type gives null
    // and the event is ignored.
    const auto* picker = e.targetAs<::common::ui::ColorPicker>();
    if (!picker) return;
    const std::string& key = picker->get_type();
    const std::uint32_t color = picker->get_color();
    // The branches look for the part name inside the key. None of the five names contains another,
    // so their order does not decide the result.
    if (key.find("shirt") != std::string::npos)
        changeShirtColor(color);
    else if (key.find("shorts") != std::string::npos)
        changeShortsColor(color);
    else if (key.find("socks") != std::string::npos)
        changeSocksColor(color);
    else if (key.find("skin") != std::string::npos)
        changeSkinColor(color);
    else if (key.find("stripes") != std::string::npos)
        changeStripesColor(color);
}

void PlayerOptionsGroup::onNameTextFieldFocusIn() {
    // A disabled field can still receive focus, so the border and the event are held back here and
    // in the focus-out handler.
    if (!get_playerNameEnabled()) return;
    _nameTextField->setBorder(true);
    // An untouched placeholder is removed for typing, and losing focus puts it back if the field
    // was left empty. A typed name equal to the placeholder is treated as untouched.
    if (_nameTextField->text() == placeholder()) _nameTextField->setText("");
    raise(RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_IN);
}

void PlayerOptionsGroup::onNameTextFieldFocusOut() {
    if (!get_playerNameEnabled()) return;
    _nameTextField->setBorder(false);
    if (_nameTextField->text().empty()) _nameTextField->setText(placeholder());
    raise(RightPanelEvent::PLAYER_TEXT_FIELD_FOCUS_OUT);
}

void PlayerOptionsGroup::onNameTextFieldChange(platform::Event& e) {
    // The field's plain change event stops here, so outer listeners get only CHANGE_PLAYER_NAME
    // with the text and the player type.
    e.stopImmediatePropagation();
    auto record = std::make_shared<PlayerData>();
    record->type = getOptionsPlayerType();
    record->playerName = _nameTextField->text();
    raise(RightPanelEvent::CHANGE_PLAYER_NAME, std::shared_ptr<ObjectData>(record));
}

void PlayerOptionsGroup::onNameTextFieldKey(platform::Event& e) {
    const auto* key = dynamic_cast<const platform::KeyboardEvent*>(&e);
    // Return ends the editing by dropping the focus, which leaves the border and placeholder to
    // the focus-out handler. Off the stage there is no focus to clear, hence the check.
    if (key && key->charCode == kReturn && stage()) stage()->setFocus(nullptr);
}

void PlayerOptionsGroup::resize(Size width, Size height) {
    // Has to run first, since the lines below pass on the _width and _height it updates.
    Component::resize(width, height);
    _nameTextField->setWidth(_width / 2);
    // The rows take the new width only; an absent height is passed for them, while the content
    // group gets both sizes.
    _nameRow->resize(_width, std::nullopt);
    _stripesAndShadowToggle->resize(_width, _height);
    _playerRow->resize(_width, std::nullopt);
    _colorsGroup->resize(_width, std::nullopt);
    _contentGroup->resize(_width, _height);
}

void PlayerOptionsGroup::dispose() {
    // Removes the language callback registered in buildNameField under this id, which would
    // otherwise stay in the manager after the group is gone.
    language::LanguageManager::remove_ll(_languageId);
    _showPlayerNameToggleSwitch->dispose();
    _showPlayerShadowToggleSwitch->dispose();
}

} // namespace rightmenu::players
