/*
 * Stacks a gender header, the outfield options, a dividing line and the goalkeeper options in one
 * vertical group. A gender change raised on the header comes to onRightPanelGenderChange, which
 * passes the new gender to both option groups. The handler does not stop the event, so listeners
 * further up can still act on it. init() has to run before resize(), which uses each of the parts
 * without a null check.
 */
#include "rightmenu/PlayersSlideIn.h"

#include "editor/editor/data/PlayerData.h"
#include "events/RightPanelEvent.h"
#include "platform/Listener.h"

namespace rightmenu {

using ::common::ui::layout::LayoutItem;

std::shared_ptr<PlayersSlideIn> PlayersSlideIn::create(double width, double height) {
    std::shared_ptr<PlayersSlideIn> section(new PlayersSlideIn(width, height));
    section->init();
    return section;
}

void PlayersSlideIn::init() {
    SlideIn::init();
    _playersHeader = players::PlayersHeader::create(_width, HEADER_HEIGHT_GENDER);
    _playersHeader->addEventListener(events::RightPanelEvent::CHANGE_PLAYER_GENDER,
                                     platform::listener(this, &PlayersSlideIn::onRightPanelGenderChange));
    // Leaves room for the margins that inset() puts on both sides: a _width of 300 gives 260. The
    // header is added without margins and keeps the full width.
    const double inner = _width - 2 * SIDE_MARGIN;
    playerOptionsGroup = players::PlayerOptionsGroup::create(inner, "items:player");
    _hline = ::common::ui::components::Line::create(inner, 1, 1, LINE_COLOR);
    goalkeeperOptionsGroup = players::PlayerOptionsGroup::create(inner, "items:goalkeeper", true);
    for (const auto& group : {playerOptionsGroup, goalkeeperOptionsGroup}) {
        group->setUseHandCursor(true);
        group->setButtonMode(true);
    }
    const auto inset = [](std::shared_ptr<platform::DisplayObject> object) {
        auto item = std::make_shared<LayoutItem>(std::move(object));
        item->set_marginLeft(SIDE_MARGIN);
        item->set_marginRight(SIDE_MARGIN);
        return item;
    };
    contentGroup()->set_layoutType("vertical");
    contentGroup()->set_verticalGap(GROUP_GAP);
    contentGroup()->add(std::make_shared<LayoutItem>(_playersHeader));
    contentGroup()->add(inset(playerOptionsGroup));
    contentGroup()->add(inset(_hline));
    contentGroup()->add(inset(goalkeeperOptionsGroup));
    contentGroup()->invalidateLayout();
}

void PlayersSlideIn::onRightPanelGenderChange(platform::Event& e) {
    const auto* event = dynamic_cast<const events::RightPanelEvent*>(&e);
    if (!event || e.type() != events::RightPanelEvent::CHANGE_PLAYER_GENDER) return;
    // The cast matches the stored type exactly, so the sender must wrap a shared_ptr to
    // ObjectData; a shared_ptr to PlayerData would give null here. Other payloads, and records
    // that are not players, leave both groups unchanged.
    const auto* record = std::any_cast<std::shared_ptr<editor::editor::data::ObjectData>>(&event->data);
    const auto player = record ? std::dynamic_pointer_cast<editor::editor::data::PlayerData>(*record) : nullptr;
    if (!player) return;
    playerOptionsGroup->updatePlayerLookouts(player->gender, nullptr);
    goalkeeperOptionsGroup->updatePlayerLookouts(player->gender, nullptr);
}

void PlayersSlideIn::resize(Size width, Size height) {
    // The base class goes first, as the widths below are worked out from _width by the same sums
    // as in init().
    SlideIn::resize(width, height);
    _playersHeader->resize(_width, std::nullopt);
    _hline->resize(_width - 2 * SIDE_MARGIN, std::nullopt);
    playerOptionsGroup->resize(_width - 2 * SIDE_MARGIN, std::nullopt);
    goalkeeperOptionsGroup->resize(_width - 2 * SIDE_MARGIN, std::nullopt);
    contentGroup()->resize(_width, _height);
}

} // namespace rightmenu
