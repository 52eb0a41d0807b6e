#pragma once

#include "common/ui/Box.h"
#include "common/ui/components/RightPanelScrollContainer.h"
#include "platform/BitmapData.h"
#include "platform/Sprite.h"
#include "rightmenu/EquipmentSlideIn.h"
#include "rightmenu/FormationsSlideIn.h"
#include "rightmenu/PlayersSlideIn.h"
#include "rightmenu/SessionSlideIn.h"
#include "rightmenu/ToolsSlideIn.h"
#include "rightmenu/common/SlideInContainer.h"

#include <functional>
#include <memory>
#include <string>

// The column beside the pitch: the five right-hand sections stacked in a scrolling container, the coach's logo in
// the empty lower area while every section is collapsed, and the three show-name switches the drill carries.
// Every right-panel event a section raises bubbles through it. Leaving the stage ends it for good.
class RightPanel : public common::ui::Box {
    PLATFORM_CLASS(RightPanel)
public:
    static constexpr double LOGO_WIDTH = 230;
    static constexpr double LOGO_HEIGHT = 140;
    static constexpr double LOGO_PADDING = 30;
    static constexpr double LOGO_ALPHA = 0.3;
    // Room the scroll container leaves below the stack at construction.
    static constexpr double SCROLL_HEIGHT_INSET = 128;
    static constexpr double SECTION_INSET = 50;
    static constexpr double SCROLL_BAR_ROOM = 10;
    static constexpr double SCROLL_EXTRA_WIDTH = 13;
    static constexpr double PLAYERS_HEIGHT = 500, EQUIPMENT_HEIGHT = 550, TOOLS_HEIGHT = 500, SESSIONS_HEIGHT = 300,
                            FORMATIONS_HEIGHT = 500;

    // Where the coach's logo comes from: add registers a callback (answered at once when a logo is known, and on
    // every change), remove drops it. Unset, the panel is answered "no logo" once, as a signed-out cache does.
    struct LogoSource {
        using Callback = std::function<void(std::shared_ptr<platform::BitmapData>)>;
        static inline std::function<void(const std::string& id, Callback)> add;
        static inline std::function<void(const std::string& id)> remove;
    };

    static std::shared_ptr<RightPanel> create(double width, double height, std::optional<std::uint32_t> color = {},
                                              Word horizontalAlignment = "center", Word verticalAlignment = "middle");

    // The box width given, not the content's bounds (the scroll container reaches wider).
    double width() const override;
    void resize(Size width, Size height) override;

    bool get_showPlayerName() const;
    bool set_showPlayerName(bool value);
    bool get_showGoalkeeperName() const;
    bool set_showGoalkeeperName(bool value);
    bool get_showSubPlayerName() const;
    bool set_showSubPlayerName(bool value);

    void updateLogoVisibleState();
    // The coach's logo, or the program's own when null.
    void onLogoLoaded(const std::shared_ptr<platform::BitmapData>& image);
    void dispose();

    const std::shared_ptr<rightmenu::PlayersSlideIn>& playersSlideIn() const { return _playersSlideIn; }
    const std::shared_ptr<rightmenu::EquipmentSlideIn>& equipmentSlideIn() const { return _equipmentSlideIn; }
    const std::shared_ptr<rightmenu::ToolsSlideIn>& toolsSlideIn() const { return _toolsSlideIn; }
    const std::shared_ptr<rightmenu::SessionSlideIn>& sessionSlideIn() const { return _sessionSlideIn; }
    const std::shared_ptr<rightmenu::FormationsSlideIn>& formationsSlideIn() const { return _formationsSlideIn; }
    const std::shared_ptr<rightmenu::common::SlideInContainer>& tabs() const { return _tabs; }
    const std::shared_ptr<common::ui::components::RightPanelScrollContainer>& scrollContainer() const {
        return _scrollContainer;
    }
    // Null until the first answer of the logo source.
    const std::shared_ptr<platform::DisplayObject>& logo() const { return _logo; }

protected:
    RightPanel() = default;
    void init(double width, double height, std::uint32_t color, Word horizontalAlignment, Word verticalAlignment);

private:
    void buildSections(double sectionWidth);
    void resizeSections(double sectionWidth);
    void registerLogo();
    void changeHandler();
    void completeHandler();
    void removedFromStageHandler();

    std::shared_ptr<rightmenu::SessionSlideIn> _sessionSlideIn;
    std::shared_ptr<rightmenu::FormationsSlideIn> _formationsSlideIn;
    std::shared_ptr<rightmenu::PlayersSlideIn> _playersSlideIn;
    std::shared_ptr<rightmenu::EquipmentSlideIn> _equipmentSlideIn;
    std::shared_ptr<rightmenu::ToolsSlideIn> _toolsSlideIn;
    std::shared_ptr<common::ui::components::RightPanelScrollContainer> _scrollContainer;
    std::shared_ptr<rightmenu::common::SlideInContainer> _tabs;
    std::shared_ptr<platform::DisplayObject> _logo;
    std::shared_ptr<platform::Sprite> _logoContainer;
    std::string _languageId;
    std::string _logoId;
    bool _disposed = false;
};
