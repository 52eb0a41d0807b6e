/*
 * Runs a figure on the pitch: it picks the sprite for direction, gender and mode, colours its
 * parts, and places shadow, rotator and name label around it. Most changes end in updateProps,
 * which rebuilds the displayed sprites from the stored fields. currAngle_ holds the heading
 * relative to the pitch, while angle_ holds only a sprite index; setPerspective and the rotator
 * drag convert between pitch and screen headings. Direction and action changes made by the user go
 * out as commands.
 */
#include "components/editor/players/PlayerBase.h"

#include "components/editor/players/PlayerSettingDefaults.h"
#include "constants/AssetLibrary.h"
#include "constants/Typography.h"
#include "editor/commands/SetPitchObjectAngleCommand.h"
#include "editor/commands/SetPlayerActionCommand.h"
#include "editor/editor/data/PlayerData.h"
#include "editor/utils/MathCalc.h"
#include "events/RightPanelEvent.h"
#include "platform/Assets.h"
#include "platform/Error.h"
#include "platform/Filters.h"
#include "platform/KeyboardEvent.h"
#include "platform/MouseEvent.h"
#include "platform/Stage.h"
#include "documents/Validation.h"

#include <cmath>

namespace components::editor::players {

using platform::MouseEvent;
using P = PlayerSettingDefaults;

namespace {

// Wraps once each way, as headings arrive within one turn of the range.
double wrapOnce(double t) {
    // 390 becomes 30 and -30 becomes 330. Exactly 360 stays as it is, and directionOf treats it
    // like 0.
    if (t > 360) t -= 360;
    if (t < 0) t += 360;
    return t;
}

// Direction index 0–7 of a screen heading, in 40° sectors with direction 0 spanning 330° to 50°.
int directionOf(double heading) {
    // 90° gives k = 9, rounded up from 2.25 to 3, so index 2. 335° gives k = 33, rounded up from
    // 8.25 to 9, which folds to 1, so index 0.
    if (!std::isfinite(heading)) return 0;
    const long k = long(std::trunc(std::fmod(heading, 3600.0) / 10));
    long e = long(std::ceil(double(k) * 0.25));
    e = e < 9 ? e : e - 8;
    if (e == 0) e = 1;
    if (e < 0) e += 8;
    return int(e - 1);
}

// A value in the record wins even when it is 0; the default is read only if the record has none,
// and 0 is the last resort.
std::int32_t pick(const std::optional<std::int32_t>& own, const DefaultsRecord& defaults, const char* key) {
    return own ? *own : drill::toInt(valueOf(defaults, key)).value_or(0);
}

bool pickFlag(const std::optional<bool>& own, const DefaultsRecord& defaults, const char* key) {
    return own ? *own : drill::toBool(valueOf(defaults, key)).value_or(false);
}

} // namespace

// The record must not be null: init reads its type straight away, and only the subclass factories
// make one from defaults.
std::shared_ptr<PlayerBase> PlayerBase::create(std::shared_ptr<ObjectData> data,
                                               std::shared_ptr<data::sprites::SpriteCollection> tree, bool interactive) {
    std::shared_ptr<PlayerBase> o(new PlayerBase());
    o->init(std::move(data), std::move(tree), interactive);
    return o;
}

// Order matters here. The rotator, shadow and combinedPlayer must exist before set_angle, because
// updateProps positions all three. The type flags come before the defaults are chosen and the
// first sprite is picked.
void PlayerBase::init(std::shared_ptr<ObjectData> data, std::shared_ptr<data::sprites::SpriteCollection> tree,
                      bool interactive) {
    auto& defaultsSingleton = PlayerSettingDefaults::getInstance();
    playerRotater = platform::MovieClip::create();
    tree_ = std::move(tree);
    combinedPlayer = platform::MovieClip::create();
    try {
        shadow = constants::AssetLibrary::getPlayerShadowSpriteCollection();
    } catch (const platform::Error&) {
        // An empty clip keeps the later shadow calls valid when the asset can't be loaded.
        shadow = platform::MovieClip::create();
    }
    isGoalKeeper = data->type == ::editor::editor::data::PlayerData::TYPE_GOALKEEPER;
    isSubPlayer = data->type == ::editor::editor::data::PlayerData::TYPE_PLAYER_SUB;
    PitchObject::init(data, combinedPlayer, interactive, false);
    set_currAction(data->currAction.value_or(0));
    combinedPlayer->setX(isGoalKeeper ? MC_OFFSET_X - 2.5 : MC_OFFSET_X);
    combinedPlayer->setY(y() + MC_OFFSET_Y);
    const auto& defaults = isGoalKeeper  ? *defaultsSingleton.goalkeeperDefaults
                           : isSubPlayer ? *defaultsSingleton.subPlayerDefaults
                                         : *defaultsSingleton.playerDefaults;
    set_angle(data->angle);
    set_gender(pick(data->gender, defaults, "gender"));
    set_currentSwitch(data->currentSwitch.value_or(1));
    set_stripes(pick(data->stripes, defaults, "stripes"));
    set_shirt(pick(data->shirtCol, defaults, "shirtColor"));
    set_shorts(pick(data->shortsCol, defaults, "shortsColor"));
    set_socks(pick(data->socksCol, defaults, "socksColor"));
    set_stripesColor(pick(data->stripesColor, defaults, "stripesColor"));
    set_skinTone(pick(data->skinTone, defaults, "skinColor"));
    currPos = {data->xPos, data->yPos};
    // The label doesn't exist yet, so this only stores the flag, which makeNameLabel reads when it
    // builds the field.
    set_playerNameVisible(pickFlag(data->name, defaults, "name"));
    set_playerShadowVisible(pickFlag(data->shadow, defaults, "shadow"));
    updateRotator(std::nullopt);
    // Index 0 puts the shadow beneath everything else; the rotator then goes in at index 1,
    // directly above it.
    addChildAt(shadow, 0);
    addAdditionalControls();
    // Has to follow addAdditionalControls, so that the real rotator is hidden and not the empty
    // clip.
    set_isSelected(false);
}

void PlayerBase::addAdditionalControls() {
    playerRotater = firstSprite("players:rotator");
    playerRotater->setButtonMode(true);
    playerRotater->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PlayerBase::startRotatingPlayer));
    addChildAt(playerRotater, 1);
    makeNameLabel("2");
    addSwitchControl();
    switchControl->addEventListener(MouseEvent::MOUSE_DOWN, platform::listener(this, &PlayerBase::onSwitchControl));
    setNameY();
    updateRotator(std::nullopt);
}

// Serves both the first build and recreateTextField. The text is set before the width is read,
// since that width centres the label.
void PlayerBase::makeNameLabel(const std::string& text) {
    textName = platform::TextField::create();
    textName->setSelectable(true);
    textName->setDefaultTextFormat(constants::Typography::getPlayerName());
    textName->setHeight(16);
    textName->setMaxChars(14);
    textName->setText(text);
    textName->setType("input");
    textName->setX(-textName->width() / 2);
    textName->addEventListener(platform::Event::CHANGE, platform::listener(this, &PlayerBase::onPlayerNameChange));
    textName->addEventListener(platform::KeyboardEvent::KEY_DOWN, platform::listener(this, &PlayerBase::onPlayerNameKey));
    textName->setVisible(playerNameVisible_);
    textName->setFilters({std::make_shared<platform::GlowFilter>(0x000000, 0.7, 9, 9, 5)});
    addChild(textName);
}

// Takes a sprite index, not degrees: 0 to 7 for a direction, 8 for the token. Headings are turned
// into an index by directionOf first.
void PlayerBase::set_angle(double value) {
    data().angle = value;
    angle_ = value;
    updateProps();
}

// Fetches both gender sprites, puts them on the current action frame and shows the one that
// matches. The token path returns early after tinting its base, so it skips the updateRotator call
// at the end and keeps any rotation already set on combinedPlayer.
void PlayerBase::updateProps() {
    if (!tree_ || !combinedPlayer) return;
    // A direction that is no whole index 0–8 (a damaged record) shows no figure.
    const bool known = std::isfinite(angle_) && angle_ >= 0 && angle_ < 9;
    // A substitute uses direction 0 whatever its angle. Switch positions 1 and 2 map to modes 0
    // and 1.
    const int direction = isSubPlayer ? 0 : known ? int(angle_) : -1;
    const int mode = showsToken() ? 0 : currentSwitch_ - 1;
    male_ = spriteAt(0, direction, mode);
    female_ = spriteAt(1, direction, mode);
    combinedPlayer->removeChildren();
    for (const auto& s : {male_, female_})
        if (s) combinedPlayer->addChild(s);
    // Where the scale lies between its limits, 0 at the minimum and 1 at the maximum. The figure's
    // shadow factor thus runs from 0.6 through 2.2 at the middle to 3.8, the token's from 0.5 to
    // 3.5.
    const double r = (get_scale() - minScale()) / (maxScale() - minScale());
    if (!showsToken()) {
        const double s = (r - 0.5) * 3.2 + 2.2;
        shadow->setScaleX(s);
        shadow->setScaleY(s);
        shadow->setX(combinedPlayer->x() - 1.5 * s);
        shadow->setY(combinedPlayer->y());
        for (const auto& sp : {male_, female_})
            if (sp) sp->setRotation(0);
    } else {
        const double s = (r - 0.5) * 3 + 2;
        shadow->setScaleX(s);
        shadow->setScaleY(2.28 * s);
        shadow->setX(combinedPlayer->x());
        shadow->setY(combinedPlayer->y());
    }
    // Both sprites are hidden first because the clips are reused and may still be visible from an
    // earlier call.
    for (const auto& sp : {male_, female_})
        if (sp) {
            sp->gotoAndStop(currAction_);
            sp->setVisible(false);
        }
    if (male_ && gender_ == P::PLAYER_MALE_GENDER) male_->setVisible(true);
    if (female_ && gender_ == P::PLAYER_FEMALE_GENDER) female_->setVisible(true);
    // Measured on the male sprite whichever gender is shown, and read by setNameY right after, so
    // the two lines must stay in this order.
    playerRectangle = male_ ? male_->getBounds(combinedPlayer.get()) : platform::Rectangle{};
    setNameY();
    if (showsToken()) {
        for (const auto& sp : {male_, female_})
            if (auto base = partOf(sp, "base")) colorKits(base, shirt_);
        return;
    }
    updateRotator(std::nullopt);
    colourSprite(male_);
    colourSprite(female_);
}

// A mode without a definition falls back to mode 0. Null means that there is no such direction, no
// definition or no loadable asset, and callers have to check for it.
std::shared_ptr<platform::MovieClip> PlayerBase::spriteAt(int half, int direction, int mode) const {
    const auto halfTree = tree_->getCollection(half);
    const auto directions = halfTree ? halfTree->getCollection(direction) : nullptr;
    if (!directions) return nullptr;
    if (!directions->getDefinition(mode)) mode = 0;
    if (!directions->getDefinition(mode)) return nullptr;
    try {
        return directions->getSprite(mode);
    } catch (const platform::Error&) {
        return nullptr;  // traced by the asset system
    }
}

void PlayerBase::colourSprite(const std::shared_ptr<platform::MovieClip>& sprite) const {
    if (!sprite) return;
    const auto shirt = partOf(sprite, "shirt");
    colorKits(partOf(shirt, "base"), shirt_);
    const auto h = partOf(shirt, "hstripes");
    const auto v = partOf(shirt, "vstripes");
    // Both stripe layers are coloured and hidden, then at most one is shown. Any other stripes_
    // value leaves a plain shirt.
    for (const auto& layer : {h, v})
        if (layer) {
            layer->setVisible(false);
            colorKits(layer, stripesColor_);
        }
    if (h && stripes_ == P::SHIRT_H_STRIPES) h->setVisible(true);
    if (v && stripes_ == P::SHIRT_V_STRIPES) v->setVisible(true);
    colorKits(partOf(sprite, "socks"), socks_);
    colorKits(partOf(sprite, "shorts"), shorts_);
    // Skin parts are numbered from 1, and the highest one coloured is MAX_SKIN_PARTS - 1.
    for (int i = 1; i < P::MAX_SKIN_PARTS; ++i)
        colorKits(partOf(sprite, "skin_" + std::to_string(i)), skinTone_);
}

void PlayerBase::colorKits(const std::shared_ptr<platform::DisplayObject>& part, std::int32_t colour) {
    if (!part) return;
    platform::ColorTransform tint;
    // Keeps the low 24 bits, so a stored -1 becomes 0xFFFFFF and any bits above the RGB part are
    // dropped.
    tint.setColor(static_cast<std::uint32_t>(colour) & 0xFFFFFF);
    part->setColorTransform(tint);
}

// With a sprite top at -60, a scale of 0.5 and a label height of 16, the label goes to -46, just
// above the head. The token uses the scale alone: 0.5 gives -25.
void PlayerBase::setNameY() {
    if (!textName) return;
    if (showsToken())
        textName->setY(get_scale() * -50);
    else
        textName->setY(playerRectangle.y * combinedPlayer->scaleX() - textName->height());
}

void PlayerBase::updateRotator(std::optional<double> degrees) {
    if (showsToken()) {
        playerRotater->setX(combinedPlayer->x());
        playerRotater->setY(combinedPlayer->y());
        playerRotater->setScaleY(1);
        controlsHolder->setX(-19);
        controlsHolder->setY(45);
    } else {
        playerRotater->setX(combinedPlayer->x() - (isGoalKeeper ? 2 : 3));
        playerRotater->setY(combinedPlayer->y() - 1);
        // Flattened onto the ground in angled views.
        playerRotater->setScaleY(0.5);
        controlsHolder->setX(-22);
        controlsHolder->setY(22);
    }
    // No heading, or a substitute, means upright. A heading of 90 turns the clip to 270, as
    // headings run opposite to clip rotation.
    combinedPlayer->setRotation(degrees && !isSubPlayer ? 360 - *degrees : 0);
    setNameY();
}

// Shared by the drag, which passes no field, and by setPerspective. The heading is a screen
// heading in degrees.
void PlayerBase::updateRotatorAndPlayerDirection(std::optional<int> fieldId, double heading) {
    if (auto inner = partOf(playerRotater, "inner")) inner->setRotation(360 - heading);
    const int idx = directionOf(heading);
    // Compares sprite indexes, not degrees: with a directional sprite shown, turning from 60° to
    // 80° stays on index 1 and sends no command.
    if (idx != angle_ && !isSubPlayer)
        dispatchCommand(std::make_shared<::editor::commands::SetPitchObjectAngleCommand>(sharedAs<PitchObject>(), idx));
    // The lower bound is excluded and the upper one included. Without a field the last overhead
    // state stands.
    if (fieldId) isOverHead_ = *fieldId > START_2D_FRAMES && *fieldId <= START_EYE_LEVEL_FRAMES;
    // Must come before set_angle. For the token this rotation stays, because updateProps returns
    // early; for a directional sprite updateProps sets it back to 0, as the sprite itself shows
    // the direction.
    updateRotator(heading);
    set_angle(showsToken() ? 8 : idx);
}

void PlayerBase::setPerspective(int fieldId, const ::editor::pitch::PitchViewEntry& entry) {
    orientation_ = entry.face;
    // Pitch heading to screen heading: 120 becomes 390, wrapped to 30, for "horizRight", and -30,
    // wrapped to 330, for "horizLeft". currAngle_ itself is left alone, so repeated view changes
    // don't add up.
    double t = currAngle_;
    if (orientation_ == "horizRight") t = currAngle_ + 270;
    else if (orientation_ == "horizLeft") t = 90 - currAngle_;
    tempCurrAngle = wrapOnce(t);
    updateRotatorAndPlayerDirection(fieldId, tempCurrAngle);
}

double PlayerBase::get_rotatorAngle() const {
    const auto inner = partOf(playerRotater, "inner");
    return inner ? inner->rotation() : 0;
}

// The rotator appears only on a selected figure that can turn, which excludes substitutes.
void PlayerBase::set_isSelected(bool value) {
    PitchObject::set_isSelected(value);
    playerRotater->setVisible(value && !isSubPlayer);
    isSelected_ = value;
}

// Despite its name this steps through the actions, not the angle. Action 1 goes back to 10 for a
// goalkeeper and to 8 for others.
void PlayerBase::prevAngle(platform::Event& e) {
    e.stopImmediatePropagation();
    const int max = isGoalKeeper ? 10 : 8;
    const int next = currAction_ == 1 ? max : currAction_ - 1;
    dispatchCommand(std::make_shared<::editor::commands::SetPlayerActionCommand>(sharedAs<PlayerBase>(), next));
}

void PlayerBase::nextAngle(platform::Event& e) {
    e.stopImmediatePropagation();
    const int max = isGoalKeeper ? 10 : 8;
    const int next = currAction_ == max ? 1 : currAction_ + 1;
    dispatchCommand(std::make_shared<::editor::commands::SetPlayerActionCommand>(sharedAs<PlayerBase>(), next));
}

void PlayerBase::switchPitchObject() { set_currentSwitch(currentSwitch_ == 1 ? 2 : 1); }

void PlayerBase::onSwitchControl(MouseEvent& e) {
    e.stopImmediatePropagation();
    switchPitchObject();
}

void PlayerBase::scalePitchObject() {
    PitchObject::scalePitchObject();
    setNameY();
}

// The shadow size depends on the scale, so a resize needs the full updateProps, whereas
// scalePitchObject only moves the label.
void PlayerBase::resizePitchObject() {
    PitchObject::resizePitchObject();
    updateProps();
}

void PlayerBase::set_playerName(const std::string& value) {
    if (textName) textName->setText(value);
    playerName_ = value;
}

void PlayerBase::set_playerNameVisible(bool v) {
    if (textName) {
        textName->setVisible(v);
        // Written twice so the label lays itself out again.
        textName->setText(playerName_ + " ");
        textName->setText(playerName_);
    }
    playerNameVisible_ = v;
}

void PlayerBase::set_playerShadowVisible(bool v) {
    shadow->setVisible(v);
    playerShadowVisible_ = v;
}

// Replaces the field but keeps its current text, which may differ from playerName_ if the user has
// typed. The old listeners come off before the field is removed.
void PlayerBase::recreateTextField() {
    const std::string text = textName ? textName->text() : playerName_;
    if (textName) {
        textName->removeEventListener(platform::Event::CHANGE,
                                      platform::listener(this, &PlayerBase::onPlayerNameChange));
        textName->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                      platform::listener(this, &PlayerBase::onPlayerNameKey));
        removeChild(textName);
    }
    makeNameLabel(text);
    setNameY();
}

// ---- rotator drag ----

void PlayerBase::startRotatingPlayer(MouseEvent& e) {
    auto* stage = this->stage();
    // An unselected figure leaves the event alone, so other listeners can still handle the press.
    if (!isSelected_ || !stage) return;
    e.stopImmediatePropagation();
    isRotating = true;
    // Turns the figure towards the press point at once, without waiting for the first move.
    calculateAngle();
    // The stage is remembered weakly so that the listeners can still be removed after the figure
    // has left it, without keeping the stage alive.
    dragStage_ = stage->weak_from_this();
    stage->addEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &PlayerBase::calculateAngle));
    stage->addEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &PlayerBase::stopRotatingPlayer));
}

void PlayerBase::calculateAngle() {
    // The bearing is taken from the figure's own origin to the pointer. A bearing of 90 gives a =
    // 270 and a screen heading of 90, which is index 2.
    const double bearing = ::editor::utils::MathCalc::inclineGrades({0, 0}, {mouseX(), mouseY()});
    const double a = std::fmod(bearing + 180, 360);
    currAngle_ = wrapOnce(360 - a);
    updateRotatorAndPlayerDirection(std::nullopt, currAngle_);
    // Until here currAngle_ held the screen heading; now it goes back to a pitch heading, the
    // reverse of setPerspective. For "horizRight" 30 becomes 120, and for "horizLeft" 330 becomes
    // -240, wrapped to 120.
    if (orientation_ == "horizRight") currAngle_ += 90;
    else if (orientation_ == "horizLeft") currAngle_ = 90 - currAngle_;
    currAngle_ = wrapOnce(currAngle_);
}

void PlayerBase::stopRotatingPlayer(MouseEvent& e) {
    e.stopImmediatePropagation();
    isRotating = false;
    removeDragListeners();
}

// Called when the drag ends and again from dispose. After the reset, or once the stage is gone, it
// does nothing.
void PlayerBase::removeDragListeners() {
    if (auto stage = dragStage_.lock()) {
        stage->removeEventListener(MouseEvent::MOUSE_MOVE, platform::listener(this, &PlayerBase::calculateAngle));
        stage->removeEventListener(MouseEvent::MOUSE_UP, platform::listener(this, &PlayerBase::stopRotatingPlayer));
    }
    dragStage_.reset();
}

// ---- name editing ----

void PlayerBase::onPlayerNameChange() {
    events::RightPanelEvent event(events::RightPanelEvent::CHANGE_PLAYER_NAME);
    auto record = std::make_shared<::editor::editor::data::PlayerData>();
    record->type = get_type();
    // The text is reduced to one line in the field itself first, so label and event carry the same
    // name.
    textName->setText(utils::Validation::oneLine(textName->text()));
    // The record is only a carrier for type and name, not the figure's own data.
    record->playerName = textName->text();
    event.data = std::shared_ptr<ObjectData>(record);
    dispatchEvent(event);
}

void PlayerBase::onPlayerNameKey(platform::KeyboardEvent& e) {
    // Enter (key code 13) ends editing by taking the focus off the field.
    if (e.keyCode == 13 && stage()) stage()->setFocus(nullptr);
}

void PlayerBase::dispose() {
    PitchObject::dispose();
    playerRotater->removeEventListener(MouseEvent::MOUSE_DOWN,
                                       platform::listener(this, &PlayerBase::startRotatingPlayer));
    if (textName) {
        textName->removeEventListener(platform::Event::CHANGE,
                                      platform::listener(this, &PlayerBase::onPlayerNameChange));
        textName->removeEventListener(platform::KeyboardEvent::KEY_DOWN,
                                      platform::listener(this, &PlayerBase::onPlayerNameKey));
    }
    if (switchControl)
        switchControl->removeEventListener(MouseEvent::MOUSE_DOWN,
                                           platform::listener(this, &PlayerBase::onSwitchControl));
    // A drag under way ends with the figure.
    isRotating = false;
    removeDragListeners();
}

} // namespace components::editor::players
