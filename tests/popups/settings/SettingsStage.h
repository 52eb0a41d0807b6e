/*
 * Puts the settings window on a test stage with a known set of languages, so that tests can open
 * it, click in it and read back its texts and pixels. Constructing the stage stores five language
 * records and loads English; open() then shows the window and waits until the program is idle. The
 * language manager, the store and Typography::LANG are shared beyond one stage, so the destructor
 * closes the popups, resets the manager and puts the old language value back.
 */
#pragma once

#include "constants/Typography.h"
#include "language/FallbackLanguage2.h"
#include "language/LanguageManager.h"
#include "platform/TextField.h"
#include "popups/PopupStage.h"
#include "popups/settings/About.h"
#include "popups/settings/Settings.h"
#include "store/Store.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace settingstest {

using Texts = std::vector<std::pair<std::string, std::string>>;

// The texts become an array of Key/Value objects; an empty list gives an empty array, which is how
// a language without texts is offered. The Id is 1 in every record made here, so only code, name
// and texts tell them apart.
inline platform::Json record(const std::string& code, const std::string& name, const Texts& texts) {
    auto entries = platform::Json::array();
    for (const auto& [key, value] : texts) entries.push_back({{"Key", key}, {"Value", value}});
    return {{"Id", 1}, {"Code", code}, {"Name", name}, {"Translations", entries}};
}

inline const Texts GERMAN{{"9987", "Konto"},          {"9989", "Sprache"},
                          {"212", "Über"},            {"107", "Sprache auswählen"},
                          {"86", "Speichern"},        {"9916", "Bitte bis zum Knopf blättern"},
                          {"261", "Akzeptieren"},     {"132", "Nutzungsbedingungen"},
                          {"133", "Datenschutzerklärung"}, {"9915", "Nutzungsbedingungen!"},
                          {"201", "Entwickelt von"},  {"10117", "Gast"},
                          {"10108", "Info: Diese Änderung wird beim nächsten Start wirksam"}};
inline const char* const JAPANESE_INFO = "情報：この変更は次回の起動時に有効になります";

// The settings window over the program's root view, with English current and German, Japanese, Chinese (without
// an information text) and a lower-case "ja" on offer beside it.
struct SettingsStage : popuptest::PopupStage {
    // Initialised before the constructor's body loads a language, so it holds the value from
    // before the test.
    std::string savedLang = constants::Typography::LANG;

    SettingsStage() {
        // A copy of the fallback record, so the new name stays out of the fallback itself.
        auto english = language::FallbackLanguage2::getEN().front();
        english["Name"] = "English";
        offer({english, record("DE", "Deutsch", GERMAN), record("JA", "日本語", {{"10108", JAPANESE_INFO}}),
               record("ZH", "中文", {}), record("ja", "japanese (lower case)", {})});
    }
    // Popups go first, while the manager still has its languages. The language value is restored
    // last, so nothing the earlier steps do to it remains.
    ~SettingsStage() override {
        while (popups().currentPopup()) popups().closePopup();
        language::LanguageManager::resetForTests();
        constants::Typography::LANG = savedLang;
    }

    // Replaces the languages on offer. The old manager is dropped and the records are stored
    // before getInstance() is called, so the new manager cannot have started from an earlier list.
    void offer(const std::vector<platform::Json>& records) {
        language::LanguageManager::resetForTests();
        store::Store::get_instance()->put(language::LanguageManager::LANGUAGES_KEY, records);
        auto manager = language::LanguageManager::getInstance();
        manager->loadFallback();
        manager->loadMessages("EN");
    }
    static void switchTo(const std::string& code) { language::LanguageManager::getInstance()->loadMessages(code); }

    std::shared_ptr<popups::settings::Settings> open() {
        auto settings = popups::settings::Settings::create();
        popups().showPopup(settings);
        app->runUntilIdle();
        return settings;
    }
    void clickOn(const platform::DisplayObject& object) {
        // The bounds are in the object's own coordinates and need not begin at 0: x = -5 with
        // width 30 gives a centre of 10, which is then turned into a stage position for the mouse.
        const auto r = object.getBounds(&object);
        const auto p = object.localToGlobal({r.x + r.width / 2, r.y + r.height / 2});
        input.click(p.x, p.y);
        app->runUntilIdle();
    }
    // Every text field's text under the object, each followed by "|".
    static std::string textsIn(const platform::DisplayObject& root) {
        // The object's own text comes before its children's, in child order. An empty field still
        // adds its bar: "A", "" and "B" give "A||B|".
        std::string text;
        if (const auto* field = dynamic_cast<const platform::TextField*>(&root)) text += field->text() + "|";
        if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&root))
            for (const auto& child : container->children()) text += textsIn(*child);
        return text;
    }
    static std::uint32_t rgb(const platform::Image& image, double x, double y) {
        // Positions are truncated, so x = 10.9 reads column 10. The mask drops the top eight bits,
        // leaving three colour bytes to compare.
        return image.at(int(x), int(y)) & 0xFFFFFF;
    }
    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
};

} // namespace settingstest
