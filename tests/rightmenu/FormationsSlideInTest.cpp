/*
 * Drives the formations section through simulated clicks and a language change. The fixture hangs
 * a 300 by 500 section under the recording panel, so a formation click ends up in received, where
 * the list it carries can be compared with the section's own. The second case puts a translation
 * in the store, loads it through the language manager and watches which labels change. Store,
 * manager and typography language are shared by the whole process, so the fixture resets them
 * afterwards.
 */
#include "RightMenuStage.h"

#include "constants/Typography.h"
#include "language/LanguageManager.h"
#include "platform/Json.h"
#include "rightmenu/FormationsSlideIn.h"
#include "store/Store.h"

namespace {

using events::RightPanelEvent;
using language::LanguageManager;
using rightmenu::FormationsSlideIn;
using rightmenu::formations::FormationButton;

struct FormationsSection : rightmenu_test::RightMenuStage {
    std::shared_ptr<FormationsSlideIn> section = FormationsSlideIn::create(300, 500);
    FormationsSection() {
        panel->addChild(section);
        section->set_label("Formations");
    }
    // The language case resets section itself, hence the null check.
    ~FormationsSection() override {
        if (section) section->dispose();
        store::Store::get_instance()->remove(LanguageManager::LANGUAGES_KEY);
        LanguageManager::resetForTests();
        constants::Typography::LANG = "_";
    }
};

TEST_F(FormationsSection, AClickSendsTheFormationsOwnListEveryTime) {
    frame("formations-section");
    clickOn(*section->formation(2));
    clickOn(*section->formation(2));
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].type, RightPanelEvent::DRAW_FORMATION);
    const auto first = std::any_cast<FormationButton::Formation>(received[0].data);
    EXPECT_EQ(first, std::any_cast<FormationButton::Formation>(received[1].data)) << "the same list";
    EXPECT_EQ(first, section->FORMATIONS[2]);
    const auto& list352 = *section->FORMATIONS[0];
    // 3 + 5 + 2 makes ten points, and one more brings the list to eleven.
    ASSERT_EQ(list352.size(), 11u);
    EXPECT_EQ(list352.front(), platform::Point(50, 10));
    EXPECT_EQ(list352.back(), platform::Point(65, 73.43));
    EXPECT_EQ(section->formation(0)->get_label(), "3 - 5 - 2");

    EXPECT_EQ(section->formation(1)->width(), 280);
    EXPECT_EQ(section->subsTextField()->height(), 18);
    EXPECT_EQ(section->_playerOptionsGroup->width(), 200);
    EXPECT_EQ(section->_playerOptionsGroup->getOptionsPlayerType(), "subPlayer");
    section->resize(300, 500);
    // The group starts at 200 and takes the section's width less 20 only once resize runs: 300 -
    // 20 = 280.
    EXPECT_EQ(section->_playerOptionsGroup->width(), 280);

    panel->removeChild(section);
    panel->addChild(section);
    received.clear();
    clickOn(*section->formation(0));
    EXPECT_TRUE(received.empty()) << "a button that left the stage stays inert";
}

TEST_F(FormationsSection, OnlySubsFollowsTheLanguage) {
    EXPECT_EQ(section->subsTextField()->text(), "SUBS");
    const platform::Json german = platform::Json::array(
        {{{"Id", "1"}, {"Code", "DE"}, {"Name", "Deutsch"}, {"Translations", {{{"Key", "66"}, {"Value", "ERSATZ"}}}}}});
    store::Store::get_instance()->put(LanguageManager::LANGUAGES_KEY, german);
    auto manager = LanguageManager::getInstance();
    manager->loadFallback();
    manager->loadMessages("DE");
    EXPECT_EQ(section->subsTextField()->text(), "ERSATZ");
    EXPECT_EQ(section->formation(3)->get_label(), "4 - 5 - 1");
    frame("formations-german");
    std::weak_ptr<FormationsSlideIn> weak = section;
    section->dispose();
    panel->removeChild(section);
    // Both the child link and this pointer have to go before the weak pointer can show that
    // nothing else, such as a language listener, keeps the section alive.
    section.reset();
    EXPECT_TRUE(weak.expired());
    manager->loadMessages("DE"); // reaches no disposed label
}

} // namespace
