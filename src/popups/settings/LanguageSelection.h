#pragma once

#include "popups/settings/LanguageEntry.h"
#include "popups/settings/SettingsBox.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace common::ui {
class Label;
}
namespace common::ui::components {
class RoundedButton;
}

namespace popups::settings {

class LanguageSelectionList;

// The "language" page: a heading with Save, the list of languages with the current one selected and an
// information line. Save applies the chosen language at once, or, for the languages whose screens cannot be
// re-laid out live, stores it for the next start and fades the information line in.
class LanguageSelection : public SettingsBox {
    PLATFORM_CLASS(LanguageSelection)

    static constexpr double PADDING = 64;
    static constexpr double LIST_HEIGHT_SHARE = 0.6;
    static constexpr double HEADING_WIDTH = 300, HEADING_HEIGHT = 30;
    static constexpr double SAVE_WIDTH = 128, SAVE_HEIGHT = 30;
    static constexpr double GAP_ABOVE_LIST = 40, GAP_BELOW_LIST = 30;
    static constexpr double INFO_SIZE = 18;
    static constexpr double FADE_SECONDS = 0.3;
    static constexpr const char* INFO_TEXT = "Info: This change will take effect on the next run";
    static constexpr int INFO_KEY = 10108;
    static constexpr const char* LANGUAGE_KEY = "language";
    static constexpr const char* LANGUAGE_NEXT_KEY = "language_next";

    static std::shared_ptr<LanguageSelection> create(std::shared_ptr<platform::DisplayObject> content, double width,
                                                     double height);

    // Builds the page; called once, after the page stands in its tab.
    void setup(const std::vector<LanguageEntry>& entries);
    // True for the languages applied only at the next start (any letter case).
    static bool appliesAtNextStart(const std::string& code);

    double get_panelWidth() const { return panelWidth; }
    double get_panelHeight() const { return panelHeight; }
    const std::shared_ptr<common::ui::components::RoundedButton>& get_saveButton() const { return saveButton; }
    const std::shared_ptr<LanguageSelectionList>& get_list() const { return list_; }
    const std::shared_ptr<common::ui::Label>& get_heading() const { return heading_; }
    const std::shared_ptr<common::ui::Label>& get_infoLine() const { return infoLine_; }

protected:
    LanguageSelection() = default;
    void init(std::shared_ptr<platform::DisplayObject> content, double width, double height);

private:
    void onRemovedFromStage();
    void onRowClicked();
    void onSave();
    void showInfoLine(const std::string& code);

    double panelWidth = 0;
    double panelHeight = 0;
    std::shared_ptr<common::ui::components::RoundedButton> saveButton;
    std::shared_ptr<LanguageSelectionList> list_;
    std::shared_ptr<common::ui::Label> heading_;
    std::shared_ptr<common::ui::Label> infoLine_;
    std::optional<std::string> languageId_;
};

} // namespace popups::settings
