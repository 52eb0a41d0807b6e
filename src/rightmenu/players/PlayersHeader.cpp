/*
 * Builds two gender buttons over a plain background and turns a click on either into an event that
 * carries a new player record. A click goes through choose(), which has changePlayerGender()
 * dispatch the event and then sets both opacities. Calling changePlayerGender() directly raises
 * the same event but leaves the opacities as they are.
 */
#include "rightmenu/players/PlayersHeader.h"

#include "components/editor/players/PlayerSettingDefaults.h"
#include "editor/editor/data/PlayerData.h"
#include "events/RightPanelEvent.h"
#include "platform/MouseEvent.h"

namespace rightmenu::players {

using ::common::ui::layout::LayoutItem;
using ::components::editor::players::PlayerSettingDefaults;

// The children exist only after init(), and resize() dereferences them, so a header must be
// obtained here.
std::shared_ptr<PlayersHeader> PlayersHeader::create(double width, double height) {
    std::shared_ptr<PlayersHeader> header(new PlayersHeader(width, height));
    header->init();
    return header;
}

void PlayersHeader::init() {
    const double h = _height;
    _bg = ::common::ui::components::RectangleShape::create(_width, h, BG_COLOR);
    addChild(_bg);
    _playerMaleButton = components::AssetSprite::create(std::string("items:btnGenderMale"), h, h);
    _playerFemaleButton = components::AssetSprite::create(std::string("items:btnGenderFemale2"), h, h);
    for (const auto& [button, gender] : {std::pair{_playerMaleButton, PlayerSettingDefaults::PLAYER_MALE_GENDER},
                                         std::pair{_playerFemaleButton, PlayerSettingDefaults::PLAYER_FEMALE_GENDER}}) {
        button->setScaleY(BUTTON_SCALE);
        button->setScaleX(BUTTON_SCALE);
        button->setButtonMode(true);
        // The gender is copied into the handler because the loop's bindings end with each pass.
        button->addEventListener(platform::MouseEvent::CLICK, [this, g = gender] { choose(g); });
    }
    // Male starts out as the chosen look, but no event is raised for it.
    _playerFemaleButton->setAlpha(UNCHOSEN_ALPHA);
    _contentGroup = ::common::ui::layout::LayoutGroup::create(2.5 * h, h - FEMALE_TOP);
    _contentGroup->add(std::make_shared<LayoutItem>(_playerMaleButton, "left", "middle"));
    auto female = std::make_shared<LayoutItem>(_playerFemaleButton, "right", "middle");
    female->set_marginTop(FEMALE_TOP);
    _contentGroup->add(female);
    _contentGroup->invalidateLayout();
    addChild(_contentGroup);
    resize(_width, _height);
}

void PlayersHeader::choose(std::int32_t gender) {
    changePlayerGender(gender);
    const bool male = gender == PlayerSettingDefaults::PLAYER_MALE_GENDER;
    _playerMaleButton->setAlpha(male ? 1 : UNCHOSEN_ALPHA);
    _playerFemaleButton->setAlpha(male ? UNCHOSEN_ALPHA : 1);
}

void PlayersHeader::changePlayerGender(std::int32_t gender) {
    auto record = std::make_shared<editor::editor::data::PlayerData>();
    record->type = editor::editor::data::PlayerData::TYPE_PLAYER;
    record->gender = gender;
    events::RightPanelEvent event(events::RightPanelEvent::CHANGE_PLAYER_GENDER);
    // Passed as a pointer to the base type, so a receiver must cast down to reach PlayerData's own
    // fields.
    event.data = std::shared_ptr<editor::editor::data::ObjectData>(record);
    dispatchEvent(event);
}

void PlayersHeader::resize(Size width, Size) {
    Component::resize(width, _height);
    _bg->resize(_width, _height);
    _contentGroup->resize(2.5 * _height, _height - FEMALE_TOP);
    _contentGroup->setX(_width * 0.5 - _contentGroup->width() * 0.5);
    _contentGroup->setY(_height * 0.5 - _contentGroup->height() * 0.5);
}

// Any value other than the male constant yields the female button.
const std::shared_ptr<components::AssetSprite>& PlayersHeader::button(std::int32_t gender) const {
    return gender == PlayerSettingDefaults::PLAYER_MALE_GENDER ? _playerMaleButton : _playerFemaleButton;
}

} // namespace rightmenu::players
