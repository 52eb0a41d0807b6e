/*
 * Builds the right-hand column by nesting five sections in a tab stack, the stack in a scroll
 * container, and a separate logo layer above that. Changes in the stack come back as events, which
 * refresh the logo's visibility and, for CHANGE, the layout. Labels and the logo arrive through
 * callbacks registered under ids that the panel keeps until dispose. Removal from the stage
 * triggers dispose, which undoes these registrations.
 */
#include "RightPanel.h"

#include "components/editor/players/PlayerSettingDefaults.h"
#include "constants/AssetLibrary.h"
#include "language/LanguageManager.h"
#include "platform/Assets.h"
#include "platform/Bitmap.h"
#include "platform/Listener.h"
#include "platform/Trace.h"

namespace {

// A missing record, or a "name" value that does not convert to a bool, counts as not shown.
bool nameShown(const components::editor::DefaultsRecordPtr& record) {
    if (!record) return false;
    return drill::toBool(components::editor::valueOf(*record, "name")).value_or(false);
}

} // namespace

std::shared_ptr<RightPanel> RightPanel::create(double width, double height, std::optional<std::uint32_t> color,
                                               Word horizontalAlignment, Word verticalAlignment) {
    // The shared_ptr must own the panel before init runs, since init calls shared_from_this for
    // its callbacks.
    auto panel = std::shared_ptr<RightPanel>(new RightPanel());
    panel->init(width, height, color.value_or(0), std::move(horizontalAlignment), std::move(verticalAlignment));
    return panel;
}

void RightPanel::init(double width, double height, std::uint32_t color, Word horizontalAlignment,
                      Word verticalAlignment) {
    _logoContainer = platform::Sprite::create();
    Box::init(nullptr, width, height, color, 1, 0, 0, std::move(horizontalAlignment), std::move(verticalAlignment));
    platform::trace(": RightPanel: boxHeight: " + std::to_string(static_cast<int>(height)));
    _scrollContainer = common::ui::components::RightPanelScrollContainer::create(width, height - SCROLL_HEIGHT_INSET);
    const double sectionWidth = width - SECTION_INSET;
    _tabs = rightmenu::common::SlideInContainer::create(sectionWidth);
    buildSections(sectionWidth);
    _scrollContainer->set_content(_tabs);
    addChild(_scrollContainer);
    addChild(_logoContainer);
    // Only now can the logo be asked for: the answer may come at once, and onLogoLoaded needs both
    // _logoContainer and _tabs.
    registerLogo();
    _tabs->addTabs({_playersSlideIn, _equipmentSlideIn, _toolsSlideIn, _sessionSlideIn, _formationsSlideIn});
    _tabs->alignTabs();
    const auto& defaults = components::editor::players::PlayerSettingDefaults::getInstance();
    set_showPlayerName(nameShown(defaults.playerDefaults));
    set_showGoalkeeperName(nameShown(defaults.goalkeeperDefaults));
    set_showSubPlayerName(nameShown(defaults.subPlayerDefaults));
    _tabs->addEventListener(platform::Event::CHANGE, platform::listener(this, &RightPanel::changeHandler));
    _tabs->addEventListener(platform::Event::COMPLETE, platform::listener(this, &RightPanel::completeHandler));
    addEventListener(platform::Event::REMOVED_FROM_STAGE,
                     platform::listener(this, &RightPanel::removedFromStageHandler));
    _languageId = language::LanguageManager::instanceId();
    // The callback holds the panel weakly, so a language registration does not keep it alive, and
    // a late call finds nothing to do.
    std::weak_ptr<RightPanel> weak = std::static_pointer_cast<RightPanel>(shared_from_this());
    language::LanguageManager::ll(
        [weak] {
            const auto panel = weak.lock();
            if (!panel) return;
            using language::LanguageManager;
            panel->_playersSlideIn->set_label(LanguageManager::t("PLAYERS", "160"));
            panel->_equipmentSlideIn->set_label(LanguageManager::t("EQUIPMENT", "61"));
            panel->_toolsSlideIn->set_label(LanguageManager::t("TOOLS", "62"));
            panel->_sessionSlideIn->set_label(LanguageManager::t("SESSIONS", "64"));
            panel->_formationsSlideIn->set_label(LanguageManager::t("FORMATIONS", "65"));
        },
        true, _languageId);
}

void RightPanel::buildSections(double sectionWidth) {
    _playersSlideIn = rightmenu::PlayersSlideIn::create(sectionWidth, PLAYERS_HEIGHT);
    _equipmentSlideIn = rightmenu::EquipmentSlideIn::create(sectionWidth, EQUIPMENT_HEIGHT);
    _toolsSlideIn = rightmenu::ToolsSlideIn::create(sectionWidth, TOOLS_HEIGHT);
    _sessionSlideIn = rightmenu::SessionSlideIn::create(sectionWidth, SESSIONS_HEIGHT);
    _formationsSlideIn = rightmenu::FormationsSlideIn::create(sectionWidth, FORMATIONS_HEIGHT);
}

void RightPanel::registerLogo() {
    _logoId = language::LanguageManager::instanceId();
    std::weak_ptr<RightPanel> weak = std::static_pointer_cast<RightPanel>(shared_from_this());
    LogoSource::Callback callback = [weak](std::shared_ptr<platform::BitmapData> image) {
        if (const auto panel = weak.lock()) panel->onLogoLoaded(image);
    };
    // Without a source the callback runs right here with null, so the panel still gets the
    // program's own logo.
    if (LogoSource::add)
        LogoSource::add(_logoId, std::move(callback));
    else
        callback(nullptr);
}

double RightPanel::width() const { return boxWidth.value_or(Box::width()); }

// The sections give up 10 for the scroll bar while scrolling is on, and the container is always 13
// wider than they are. A width of 300 gives sections of 300 in a container of 313, or 290 in 303
// with scrolling. A missing width counts as 0.
void RightPanel::resize(Size width, Size height) {
    Box::resize(width, height);
    double sectionWidth = width.value_or(0);
    if (_scrollContainer->scrollEnabled) sectionWidth -= SCROLL_BAR_ROOM;
    _scrollContainer->resize(sectionWidth + SCROLL_EXTRA_WIDTH, height);
    resizeSections(sectionWidth);
}

void RightPanel::resizeSections(double sectionWidth) {
    _playersSlideIn->resize(sectionWidth, PLAYERS_HEIGHT);
    _equipmentSlideIn->resize(sectionWidth, EQUIPMENT_HEIGHT);
    _toolsSlideIn->resize(sectionWidth, TOOLS_HEIGHT);
    _sessionSlideIn->resize(sectionWidth, SESSIONS_HEIGHT);
    _formationsSlideIn->resize(sectionWidth, FORMATIONS_HEIGHT);
}

// The panel keeps no copy of the three switches; each getter and setter goes straight to the
// options group that owns the value.
bool RightPanel::get_showPlayerName() const { return _playersSlideIn->playerOptionsGroup->get_showPlayerName(); }
bool RightPanel::set_showPlayerName(bool value) {
    _playersSlideIn->playerOptionsGroup->set_showPlayerName(value);
    return value;
}
bool RightPanel::get_showGoalkeeperName() const {
    return _playersSlideIn->goalkeeperOptionsGroup->get_showPlayerName();
}
bool RightPanel::set_showGoalkeeperName(bool value) {
    _playersSlideIn->goalkeeperOptionsGroup->set_showPlayerName(value);
    return value;
}
// The substitutes' switch lives in the formations section, not in the players section like the
// other two.
bool RightPanel::get_showSubPlayerName() const {
    return _formationsSlideIn->_playerOptionsGroup->get_showPlayerName();
}
bool RightPanel::set_showSubPlayerName(bool value) {
    _formationsSlideIn->_playerOptionsGroup->set_showPlayerName(value);
    return value;
}

void RightPanel::updateLogoVisibleState() {
    if (_logo) _logo->setVisible(_tabs->allMinimized);
}

void RightPanel::onLogoLoaded(const std::shared_ptr<platform::BitmapData>& image) {
    // The source may answer again, so the previous logo is taken off first and two never overlap.
    if (_logo) _logoContainer->removeChild(_logo);
    if (image)
        _logo = platform::Bitmap::create(image, "auto", true);
    else
        _logo = platform::Assets::getMovieClip(constants::AssetLibrary::LOGO_QUENLIN);
    if (!_logo) return;
    _logoContainer->addChild(_logo);
    const double w = _logo->width(), h = _logo->height();
    // Fits the logo into 230 × 140 with its proportions kept. The box ratio is about 1.64: an
    // image of 100 × 100 has ratio 1 and is limited by height, giving 140 × 140, while 460 × 140
    // is limited by width, giving 230 × 70. A zero height takes the box ratio, which avoids
    // dividing by zero.
    const double ratio = h > 0 ? w / h : LOGO_WIDTH / LOGO_HEIGHT;
    if (ratio < LOGO_WIDTH / LOGO_HEIGHT) {
        _logo->setHeight(LOGO_HEIGHT);
        _logo->setWidth(LOGO_HEIGHT * ratio);
    } else {
        _logo->setWidth(LOGO_WIDTH);
        _logo->setHeight(LOGO_WIDTH / ratio);
    }
    _logo->setAlpha(LOGO_ALPHA);
    // Centred on the box width, which width() returns, so the wider scroll container does not
    // shift it. In a box of 300 × 700 a logo of 140 × 140 lands at x 80, y 530.
    _logo->setX((width() - _logo->width()) * 0.5);
    _logo->setY(boxHeight.value_or(0) - _logo->height() - LOGO_PADDING);
    updateLogoVisibleState();
}

void RightPanel::changeHandler() {
    _scrollContainer->set_content(_tabs);
    updateLogoVisibleState();
    // Running the layout again with the unchanged box size rereads scrollEnabled, so the sections
    // follow when the scroll bar's room is needed or freed.
    resize(boxWidth, boxHeight);
}

void RightPanel::completeHandler() { updateLogoVisibleState(); }

void RightPanel::removedFromStageHandler() {
    removeEventListener(platform::Event::REMOVED_FROM_STAGE,
                        platform::listener(this, &RightPanel::removedFromStageHandler));
    dispose();
}

void RightPanel::dispose() {
    // Dispose is public and also runs on leaving the stage, so a second call must do nothing.
    if (_disposed) return;
    _disposed = true;
    _tabs->removeEventListener(platform::Event::CHANGE, platform::listener(this, &RightPanel::changeHandler));
    _tabs->removeEventListener(platform::Event::COMPLETE, platform::listener(this, &RightPanel::completeHandler));
    // Mirrors registerLogo: with add unset nothing was registered, and calling an empty remove
    // would throw.
    if (LogoSource::remove && LogoSource::add) LogoSource::remove(_logoId);
    language::LanguageManager::remove_ll(_languageId);
}
