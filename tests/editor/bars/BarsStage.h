#pragma once

#include "common/Translations.h"
#include "common/ui/components/ToolTip.h"
#include "managers/ToolTipManager.h"
#include "rightmenu/RightMenuStage.h"

#include <memory>
#include <string>

namespace bars_test {

// The right-menu stage at the scene's size with the shared tooltip installed, and a hover that reads it.
struct BarsStage : rightmenu_test::RightMenuStage {
    static constexpr int kSceneWidth = 1080, kSceneHeight = 670;

    BarsStage() {
        input.resize(kSceneWidth, kSceneHeight);
        platform::Assets::registerLibrary("profile",
                                          (std::filesystem::path(VELLORA_BUILD_DIR) / "lib" / "profile").string());
        managers::ToolTipManager::init(common::ui::components::ToolTip::create(), stage, {});
    }

    // Offers English and the given language and switches to it, so that callbacks already registered run again
    // (a Translations object keeps the library folder for the scope).
    static void switchTo(const std::string& code, const std::vector<std::pair<std::string, std::string>>& texts) {
        auto entries = nlohmann::ordered_json::array();
        for (const auto& [key, value] : texts) entries.push_back({{"Key", key}, {"Value", value}});
        store::Store::get_instance()->put(
            language::LanguageManager::LANGUAGES_KEY,
            nlohmann::ordered_json::array({{{"Id", 1}, {"Code", "en"}, {"Translations", nlohmann::ordered_json::array()}},
                                           {{"Id", 2}, {"Code", code}, {"Translations", entries}}}));
        auto manager = language::LanguageManager::getInstance();
        manager->loadFallback();
        manager->loadMessages(code);
    }

    // The tooltip text shown while the pointer rests on the middle of target.
    std::string tooltipOver(const platform::DisplayObject& target) {
        const auto bounds = target.getBounds(&stage);
        input.mouseMove(bounds.x + bounds.width / 2, bounds.y + bounds.height / 2);
        app->runUntilIdle();
        const auto text = managers::ToolTipManager::getInstance()->get_tooltip()->text->text();
        input.mouseMove(kSceneWidth - 1, kSceneHeight - 1);
        app->runUntilIdle();
        return text;
    }
};

} // namespace bars_test
