/*
 * Lays out a bar with a name on the left and an export button on the right, both placed by one
 * layout group over a plain background. The title and the session model are set separately: the
 * title drives the text and the bar's visibility, while the model is only held until a click on
 * the button hands it to the planner screen. init() builds the children that the title setter and
 * resize() use, so create() is the way to make one.
 */
#include "rightmenu/session/SessionSlideInHeader.h"

#include "common/ui/Shell.h"
#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "managers/ScreenFactory.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"

namespace rightmenu::session {

using ::common::ui::layout::LayoutItem;

namespace {

// The name's part of the bar's width: a bar 300 wide gives it 210 and leaves the rest to the
// button and the padding.
constexpr double kNameShare = 0.7;
// Room below the size for descenders, which size + 2 cuts off at the bar's small font.
constexpr double kNameDescent = 6;

} // namespace

std::shared_ptr<SessionSlideInHeader> SessionSlideInHeader::create(double width, double height) {
    std::shared_ptr<SessionSlideInHeader> header(new SessionSlideInHeader(width, height));
    header->init();
    return header;
}

void SessionSlideInHeader::init() {
    // An empty model stands in until setSessionModel() is called, so an early export still passes
    // a non-null pointer.
    _sessionModel = std::make_shared<popups::sessionPlanner::SessionModel>();
    _sessionBg = ::common::ui::components::RectangleShape::create(_width, _height, BG_COLOR);
    addChild(_sessionBg);
    const auto format = constants::Typography::getFormatRightMenuSessionsHeader();
    _sessionNameText = platform::TextField::create();
    _sessionNameText->setDefaultTextFormat(format);
    _sessionNameText->setWidth(kNameShare * _width);
    // A format without a size counts as 0; a size of 12 gives a field 18 high.
    _sessionNameText->setHeight(format.size.value_or(0) + kNameDescent);
    _sessionNameText->setMouseEnabled(false);
    _sessionNameText->setEmbedFonts(true);
    _sessionNameText->setSelectable(false);
    // The button is square: at the default height of 30 its side is 30 - 10 = 20.
    const double button = _height - PADDING;
    _btnShareGray = components::AssetSprite::create(std::string("assets:icon_export"), button, button);
    _btnShareGray->addEventListener(platform::MouseEvent::CLICK,
                                    platform::listener(this, &SessionSlideInHeader::onExportClick));
    _btnShareGray->setButtonMode(true);
    _btnShareGray->setUseHandCursor(true);
    _contentGroup = ::common::ui::layout::LayoutGroup::create(_width, _height, PADDING);
    _contentGroup->add(std::make_shared<LayoutItem>(_sessionNameText, "left", "middle"));
    _contentGroup->add(std::make_shared<LayoutItem>(_btnShareGray, "right", "middle"));
    _contentGroup->invalidateLayout();
    addChild(_contentGroup);
}

void SessionSlideInHeader::setSessionModel(std::shared_ptr<popups::sessionPlanner::SessionModel> session) {
    _sessionModel = std::move(session);
}

const std::optional<std::string>& SessionSlideInHeader::set_sessionTitle(const std::optional<std::string>& value) {
    // Callers get the kept name back, so after a null title the result can still hold the earlier
    // one.
    if (value) {
        _sessionName = value;
        _sessionNameText->setText(*value);
    }
    setVisible(value.has_value());
    return _sessionName;
}

void SessionSlideInHeader::resize(Size width, Size height) {
    Component::resize(width, height);
    _sessionBg->resize(_width, _height);
    // The group does not know the name's share of the width, so it is worked out again before the
    // new layout.
    _sessionNameText->setWidth(kNameShare * _width);
    _contentGroup->resize(_width, _height);
    _contentGroup->invalidateLayout();
}

void SessionSlideInHeader::onExportClick() {
    ::common::ui::Shell::asyncMask(true, language::LanguageManager::t("Starting Session Planner"));
    // Captures nothing, so the planner may call it even after this bar is gone.
    const auto hide = [] { ::common::ui::Shell::noAsyncMask(); };
    const auto planner = managers::ScreenFactory::make(managers::ScreenFactory::SESSION_PLANNER_EXPORT,
                                                       SessionPlannerArgs{_sessionModel, hide});
    // With no planner made, nobody else would take the wait view down.
    if (!planner) hide();
}

} // namespace rightmenu::session
