/*
 * Builds the equipment section of the right-hand menu and links its colour pickers to the
 * selection and the stored defaults. init fills five rows: eight tiles with a colour dot, then two
 * goals without one. A click on a tile dispatches an event that carries a new record. While no
 * equipment is selected, a picked colour becomes the default for its kind; a selected object shows
 * its own colour in the matching picker.
 */
#include "rightmenu/EquipmentSlideIn.h"

#include "common/ui/ColorPicker.h"
#include "components/editor/equipments/EquipmentSettingDefaults.h"
#include "editor/editor/data/EquipmentData.h"
#include "events/RightPanelEvent.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"

namespace rightmenu {

using ::common::ui::layout::LayoutItem;
using ::components::editor::equipments::EquipmentSettingDefaults;
using editor::editor::data::EquipmentData;

namespace {

std::uint32_t defaultColor(const char* key) {
    const auto& record = *EquipmentSettingDefaults::getInstance().get_defaults();
    // A value that is missing or not a number gives 0, black. The mask keeps the low 24 bits, so a
    // stored -1 becomes 0xFFFFFF, white.
    return static_cast<std::uint32_t>(drill::toInt(::components::editor::valueOf(record, key)).value_or(0)) & 0xFFFFFF;
}

} // namespace

std::shared_ptr<EquipmentSlideIn> EquipmentSlideIn::create(double width, double height) {
    std::shared_ptr<EquipmentSlideIn> section(new EquipmentSlideIn(width, height));
    section->init();
    return section;
}

void EquipmentSlideIn::init() {
    SlideIn::init();
    const double dy = COLOR_DOT_HEIGHT_OFFSET;
    // The first argument is the tile's slot in _dots, so each number may be used only once: a
    // repeat would overwrite the earlier entry, and the colour handlers would no longer find its
    // picker.
    _rows[0] = row(dotTile(0, EquipmentData::TYPE_FOOTBALL, "items:ball", "footballColor", dy, {-5, 5, 70, 70}),
                   dotTile(1, EquipmentData::TYPE_DISC, "items:disc", "discColor", dy, {-5, 5, 70, 70}));
    _rows[1] = row(dotTile(2, EquipmentData::TYPE_CONE, "items:cone", "coneColor", dy, {-5, -5, 70, 90}),
                   dotTile(3, EquipmentData::TYPE_HURDLE, "items:hurdle", "hurdleColor", dy, {-5, 5, 70, 70}));
    auto pole = dotTile(4, EquipmentData::TYPE_POLE, "items:pole", "poleColor", dy, {5, -5, 50, 90});
    auto ladder = dotTile(5, EquipmentData::TYPE_LADDER, "items:ladder", "ladderColor", dy, {5, -5, 50, 90});
    pole->set_marginLeft(-10);
    ladder->set_marginLeft(-5);
    _rows[2] = row(pole, ladder);
    auto wallman = dotTile(6, EquipmentData::TYPE_WALLMAN, "items:wallman", "wallmanColor", dy, {0, -5, 60, 90});
    auto ring = dotTile(7, EquipmentData::TYPE_RING, "items:ring", "ringColor", 2 * dy, {0, 0, 60, 60});
    wallman->set_marginLeft(-10);
    ring->set_marginLeft(0);
    _rows[3] = row(wallman, ring);
    // Slot 7 is filled by the ring's dotTile call, so this line can't move above it.
    _dots[7].tile.sprite->setY(-5); // the ring sits higher in its tile
    auto goal3d = goalTile(EquipmentData::TYPE_GOAL_3D, "items:goal3d", 50, {60, -10, 120, 60});
    auto goal = goalTile(EquipmentData::TYPE_GOAL, "items:goal", 40, {60, -15, 120, 60});
    goal3d->set_marginLeft(30);
    goal->set_marginLeft(55);
    _rows[4] = row(goal3d, goal);
    for (const auto& r : _rows) contentGroup()->add(std::make_shared<LayoutItem>(r));
    contentGroup()->invalidateLayout();
    addEventListener(events::RightPanelEvent::CHANGE_OBJECT_COLOR,
                     platform::listener(this, &EquipmentSlideIn::onPitchObjectColorChange));
}

std::shared_ptr<LayoutItem> EquipmentSlideIn::dotTile(std::size_t index, const char* type, const char* symbol,
                                                      const char* key, double dotOffset, platform::Rectangle hit) {
    auto tile = generateAssetWithColorDot(symbol, EQUIPMENT_SCALE_FACTOR, defaultColor(key), dotOffset);
    // The picker carries the equipment type, which is how onPitchObjectColorChange finds the
    // default to change.
    tile.dot->colorPicker()->set_type(type);
    // The rectangle is given as x, y, width, height: {-5, 5, 70, 70} reaches from -5 to 65 across
    // and from 5 to 75 down.
    tile.sprite->setHitArea(hit.x, hit.y, hit.width, hit.height);
    tile.sprite->addEventListener(platform::MouseEvent::CLICK, [this, kind = std::string(type)] { addToPitch(kind); });
    _dots[index] = {type, key, tile};
    _pictures[type] = tile.sprite;
    return std::make_shared<LayoutItem>(tile.container, "center", "middle");
}

// Goals are entered in _pictures but not in _dots, so dotOf gives null for them and selecting one
// leaves the pickers as they are.
std::shared_ptr<LayoutItem> EquipmentSlideIn::goalTile(const char* type, const char* symbol, double height,
                                                       platform::Rectangle hit) {
    auto sprite = components::AssetSprite::create(std::string(symbol), _width, height);
    sprite->setHitArea(hit.x, hit.y, hit.width, hit.height);
    sprite->addEventListener(platform::MouseEvent::CLICK, [this, kind = std::string(type)] { addToPitch(kind); });
    _pictures[type] = sprite;
    return std::make_shared<LayoutItem>(sprite, "center", "middle");
}

std::shared_ptr<common::RightMenuTwoItemRow> EquipmentSlideIn::row(const std::shared_ptr<LayoutItem>& left,
                                                                   const std::shared_ptr<LayoutItem>& right) {
    auto r = common::RightMenuTwoItemRow::create(_width);
    r->addItems(left, right);
    left->set_useHandCursor(true);
    right->set_useHandCursor(true);
    return r;
}

void EquipmentSlideIn::addToPitch(const std::string& type) {
    auto record = std::make_shared<EquipmentData>();
    record->type = type;
    events::RightPanelEvent event(events::RightPanelEvent::ADD_OBJECT_TO_PITCH);
    // The record travels as a pointer to the base ObjectData. Only its type is set here, not a
    // colour.
    event.data = std::shared_ptr<editor::editor::data::ObjectData>(record);
    dispatchEvent(event);
}

void EquipmentSlideIn::onPitchObjectColorChange(platform::Event& e) {
    // With equipment selected, a colour change concerns that object, so it must not reach the
    // defaults.
    if (_currentPitchObjectInstance) return;
    const auto* picker = e.targetAs<::common::ui::ColorPicker>();
    if (!picker) return;
    auto& defaults = EquipmentSettingDefaults::getInstance();
    const auto record = defaults.get_defaults();
    for (const auto& d : _dots)
        if (picker->get_type() == d.type) (*record)[d.defaultsKey] = static_cast<std::int32_t>(picker->get_color());
    defaults.updateDefaults(record);
}

void EquipmentSlideIn::onPitchObjectSelection(
    const std::shared_ptr<::components::editor::base::PitchObject>& pitchObject) {
    // An object that is not equipment counts as no selection, so the pickers go back to the
    // defaults.
    if (!pitchObject || !EquipmentData::isEquipment(pitchObject->get_type())) {
        _currentPitchObjectInstance = nullptr;
        showDefaults();
        return;
    }
    // Stored before the picker is set, so that a change event raised by set_color would return
    // early and leave the defaults alone.
    _currentPitchObjectInstance = pitchObject;
    if (const auto dot = dotOf(pitchObject->get_type()))
        dot->colorPicker()->set_color(static_cast<std::uint32_t>(pitchObject->get_color()) & 0xFFFFFF);
}

void EquipmentSlideIn::showDefaults() {
    // Uses the dot of each slot unchecked, so init must have filled them all.
    for (const auto& d : _dots) d.tile.dot->colorPicker()->set_color(defaultColor(d.defaultsKey));
}

common::AssetTile::Dot EquipmentSlideIn::dotOf(const std::string& type) const {
    for (const auto& d : _dots)
        if (type == d.type) return d.tile.dot;
    return nullptr;
}

// Finds goals as well as the tiles with dots; a type without a tile gives null.
std::shared_ptr<components::AssetSprite> EquipmentSlideIn::pictureOf(const std::string& type) const {
    const auto it = _pictures.find(type);
    return it == _pictures.end() ? nullptr : it->second;
}

void EquipmentSlideIn::resize(Size width, Size height) {
    // The base call comes first because the lines below take their sizes from _width and _height,
    // not from the arguments.
    SlideIn::resize(width, height);
    for (std::size_t i = 0; i < 4; ++i) _rows[i]->resize(_width, std::nullopt);
    contentGroup()->resize(_width, _height);
}

} // namespace rightmenu
