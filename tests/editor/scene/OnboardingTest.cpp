#include "EditorStage.h"

#include "common/ui/components/RadioButton2.h"
#include "common/ui/components/RoundedButton.h"
#include "common/ui/components/ScrollContainer.h"
#include "platform/Assets.h"
#include "platform/TextField.h"
#include "language/LanguageManager.h"
#include "popups/onboarding/OnboardingPopup.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using popups::onboarding::OnboardingPopup;

// The onboarding over the editor, with the language list the catalogue offers.
struct OnboardingTest : editor_test::EditorStage {
    // Languages by code and name; each translates "Next" (9866) and the title (9912) to its own code.
    void offer(const std::vector<std::pair<std::string, std::string>>& languages) {
        auto records = nlohmann::ordered_json::array();
        for (const auto& [code, name] : languages)
            records.push_back({{"Code", code},
                               {"Name", name},
                               {"Translations", nlohmann::ordered_json::array({{{"Key", "9866"}, {"Value", "next " + code}},
                                                                               {{"Key", "9912"}, {"Value", "the onboarding title in " + code}}})}});
        store::Store::get_instance()->put(language::LanguageManager::LANGUAGES_KEY, records);
        auto manager = language::LanguageManager::getInstance();
        manager->loadFallback();
        manager->loadMessages("EN");
    }
    std::shared_ptr<OnboardingPopup> open() {
        auto popup = OnboardingPopup::create();
        managers::PopupManager::get_instance()->showPopup(popup);
        app->runFrames(2);
        return popup;
    }
    void choose(const OnboardingPopup& popup, std::size_t index) {
        popup.languageButtons().at(index)->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
        app->runFrames(2);
    }
    // Whether a text field under the object shows the text, whole.
    static bool shows(const platform::DisplayObject& object, const std::string& text) {
        if (const auto* field = dynamic_cast<const platform::TextField*>(&object); field && field->text() == text)
            return field->textWidth() + 4 <= field->width() + 0.5;
        if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object))
            for (int i = 0; i < container->numChildren(); ++i)
                if (shows(*container->getChildAt(i), text)) return true;
        return false;
    }
    static std::string code() {
        return language::LanguageManager::getInstance()->get_currentLanguageCode().value_or("");
    }
};

// Two columns, the first filled first: button i and button i + half share a row.
TEST_F(OnboardingTest, LanguagesFillTwoColumnsWhateverTheirNumber) {
    for (const int n : {1, 5, 17}) {
        SCOPED_TRACE(n);
        std::vector<std::pair<std::string, std::string>> languages{{"EN", "English"}};
        for (int i = 1; i < n; ++i) languages.emplace_back("L" + std::to_string(i), "Language " + std::to_string(i));
        offer(languages);
        const auto popup = open();
        const auto& buttons = popup->languageButtons();
        ASSERT_EQ(buttons.size(), std::size_t(n));
        const std::size_t half = (buttons.size() + 1) / 2;
        for (std::size_t i = 0; i + half < buttons.size(); ++i) {
            const auto left = buttons[i]->getBounds(&stage), right = buttons[i + half]->getBounds(&stage);
            EXPECT_DOUBLE_EQ(left.y, right.y) << i;
            EXPECT_LT(left.x, right.x) << i;
        }
        EXPECT_TRUE(buttons[0]->get_selected()) << "the language in force";
        popup->get_nextButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
        EXPECT_EQ(store::Store::get_instance()->get("language"), "EN") << "Next stores the language in force";
        closeAllPopups();
    }
}

// ZH and JA take effect for what is built next: the page keeps its texts and shows the notice. Another language
// re-translates the page and hides the notice. Next stores the language chosen last.
TEST_F(OnboardingTest, ChineseAndJapaneseWaitWithANoticeOthersSwitchAtOnce) {
    offer({{"EN", "English"}, {"DE", "Deutsch"}, {"ZH", "中文"}, {"JA", "日本語"}});
    const auto popup = open();
    const std::string english = popup->get_nextButton()->get_label();
    const struct {
        std::size_t button;
        const char* code;
        bool notice;
        std::string next;
    } steps[] = {{2, "ZH", true, english}, {3, "JA", true, english}, {1, "DE", false, "NEXT DE"},
                 {2, "ZH", true, "NEXT DE"}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.code);
        choose(*popup, s.button);
        EXPECT_EQ(code(), s.code);
        EXPECT_EQ(popup->notice()->visible(), s.notice);
        EXPECT_EQ(popup->get_nextButton()->get_label(), s.next);
        EXPECT_TRUE(shows(*popup, s.next == english ? "the onboarding title in EN" : "the onboarding title in DE")) << "the header's title";
    }
    popup->get_nextButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
    EXPECT_EQ(store::Store::get_instance()->get("language"), "ZH");
}

// A page opened while ZH is in force starts from English.
TEST_F(OnboardingTest, APageOpenedInChineseStartsInEnglish) {
    offer({{"EN", "English"}, {"ZH", "中文"}});
    language::LanguageManager::getInstance()->loadMessages("ZH");
    const auto popup = open();
    EXPECT_EQ(code(), "EN");
    EXPECT_TRUE(popup->languageButtons()[0]->get_selected());
    EXPECT_EQ(popup->get_nextButton()->get_label(), "NEXT EN");
}

// Buttons are listed as the catalogue names them, twins included; a name stands for the last language that has it.
TEST_F(OnboardingTest, TwinNamesKeepTheirButtonsAndPickTheLastLanguageOfThatName) {
    offer({{"EN", "English"}, {"DE", "Deutsch"}, {"AT", "Deutsch"}});
    const auto popup = open();
    ASSERT_EQ(popup->languageButtons().size(), 3u);
    choose(*popup, 1);
    EXPECT_EQ(code(), "AT");
}

// Terms that cannot be read leave a short notice and one trace line in their place; Accept still stores the
// acceptance, closes the page and asks for a fresh editor.
TEST_F(OnboardingTest, UnreadableTermsGiveANoticeAndAcceptStillWorks) {
    offer({{"EN", "English"}});
    int editorsOpened = 0;
    const testsupport::ScopedHook openEditor(OnboardingPopup::Services::openEditor, [&] { ++editorsOpened; });
    const auto popup = open();
    {
        const auto noAssets = testsupport::ScopedHook::viaSetter(
            platform::Assets::setRoot, home.library() + "/no-assets", platform::Assets::root()); // no such folder
        traces.clear();
        popup->get_nextButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
    }
    std::string shown;
    const std::function<void(const platform::DisplayObject&)> collect = [&](const platform::DisplayObject& object) {
        if (const auto* field = dynamic_cast<const platform::TextField*>(&object)) shown += field->text();
        if (const auto* container = dynamic_cast<const platform::DisplayObjectContainer*>(&object))
            for (int i = 0; i < container->numChildren(); ++i) collect(*container->getChildAt(i));
    };
    collect(*popup->get_terms()->get_content());
    EXPECT_NE(shown.find("could not be shown"), std::string::npos) << shown;
    EXPECT_EQ(std::count_if(traces.begin(), traces.end(),
                            [](const std::string& line) { return line.find("termsandconditions") != std::string::npos; }),
              1);
    popup->get_acceptButton()->dispatchEvent(platform::MouseEvent(platform::MouseEvent::CLICK));
    app->runFrames(2);
    EXPECT_EQ(store::Store::get_instance()->get("onboarding"), true);
    EXPECT_NE(topPopup(), popup);
    EXPECT_EQ(editorsOpened, 1);
}

} // namespace
