/*
 * Exercises the controls of the notes forms one at a time: the drop-down choices that store a row
 * index, the six formation lists that share one flat index, the read-only name listings and the
 * captioned text areas. Controls are put on a stage first, because forwarding of CHANGE depends on
 * being there. The choice tests count events in one shared counter, which they set back to 0
 * before each part they measure.
 */
#include "common/UiStage.h"

#include "common/ui/Label.h"
#include "common/ui/Row.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "popups/trainingMatchNotes/IndexChoice.h"
#include "popups/trainingMatchNotes/MatchFormations.h"
#include "popups/trainingMatchNotes/MultiInputListing.h"
#include "popups/trainingMatchNotes/PitchAreaInput.h"
#include "popups/trainingMatchNotes/TextAreaFormGroup.h"

#include <functional>

using namespace popups::trainingMatchNotes;
using common::ui::components::DropDownList;

namespace {

struct NotesChoicesTest : uitest::UiStage {
    int changes = 0;
    // Listens on the control rather than on its inner list, so the counter shows what the control
    // forwards, not what the list raises.
    template <class T> std::shared_ptr<T> counted(std::shared_ptr<T> control) {
        show(control, 10, 10);
        control->addEventListener(platform::Event::CHANGE, [this] { ++changes; });
        return control;
    }
    static std::string shown(const DropDownList& list) {
        // With nothing selected the index is -1, which must not reach the lookup below: cast to
        // size_t it would be a huge position.
        return list.get_selectedIndex() < 0 ? "" : DropDownListItemText(list);
    }
    static std::string DropDownListItemText(const DropDownList& list) {
        return list.get_dataSource()[static_cast<std::size_t>(list.get_selectedIndex())]["text"].get<std::string>();
    }
};

// Each choice: a new control's value and row, a pick forwarded once, no event for the same row or from a value
// the list has no row for, which is reported back until a row is picked (a damaged file keeps its number).
TEST_F(NotesChoicesTest, ChoicesReportTheRowIndexAndKeepUnlistedValues) {
    // The pick is a row index, not the text shown: row 29 of the players list reads "30". It must
    // differ from 0, the row a new control starts on, or setting it would raise no event.
    struct Case {
        const char* name;
        std::function<std::shared_ptr<IndexChoiceControl>()> make;
        int rows;
        const char* first;
        int pick;
        const char* picked;
    };
    const std::vector<Case> cases{
        {"duration", [] { return DurationInputControl::create(); }, 61, "N/A", 45, "45"},
        {"players", [] { return NumPlayersInputControl::create(); }, 30, "01", 29, "30"},
        {"pitch area", [] { return PitchAreaInputControl::create(); }, 17, "10 x 10", 12, "18 Yard Box Area"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter belongs to the fixture, so the previous choice's events have to be dropped.
        changes = 0;
        const auto control = counted(c.make());
        const auto& list = control->list();
        EXPECT_EQ(list->get_itemsCount(), c.rows);
        EXPECT_EQ(control->get_value(), 0);
        EXPECT_EQ(shown(*list), c.first);
        EXPECT_EQ(control->set_value(c.pick), c.pick);
        EXPECT_EQ(shown(*list), c.picked);
        EXPECT_EQ(changes, 1);
        control->set_value(c.pick);
        EXPECT_EQ(changes, 1) << "the same row again";
        // Moving from the picked row to row 0 is a real change, which makes this the second event.
        EXPECT_EQ(control->set_value(nullptr), 0) << "a missing value is row 0";
        EXPECT_EQ(changes, 2);
        // The first value is the index just past the last row, 61 for the duration. -1 is tried as
        // well because it is also the list's own index for no selection; the control must still
        // report it as a stored value.
        for (const int unlisted : {c.rows, 1000, -1, -7}) {
            control->set_value(unlisted);
            EXPECT_EQ(control->get_value(), unlisted);
            EXPECT_EQ(list->get_selectedIndex(), -1);
            EXPECT_EQ(shown(*list), "");
        }
        EXPECT_EQ(changes, 2);
        // Row 3 exists in all three lists and none is selected at this point, so this counts as a
        // change, the third.
        control->set_value(3);
        EXPECT_EQ(control->get_value(), 3) << "a picked row replaces the unlisted value";
        EXPECT_EQ(changes, 3);
        // Off the stage the control stops forwarding.
        stage.removeChild(control);
        // Row 5 differs from the current row 3, so the list itself does change and a count still
        // at 3 shows that the control no longer listens.
        list->set_selectedIndex(5);
        EXPECT_EQ(changes, 3);
    }
}

TEST_F(NotesChoicesTest, PrintedValuesOfStoredIndexes) {
    // A duration prints as its index, except that 0 means none was given.
    EXPECT_EQ(DurationInputControl::getUserFacingValue(0), "N/A");
    EXPECT_EQ(DurationInputControl::getUserFacingValue(5), "5");
    EXPECT_EQ(DurationInputControl::getUserFacingValue(60), "60");
    // The number of players is the index plus one: 0 prints "1" and 29 prints "30". The printed
    // text has no leading zero, unlike the list's first row, "01".
    EXPECT_EQ(NumPlayersInputControl::getUserFacingValue(0), "1");
    EXPECT_EQ(NumPlayersInputControl::getUserFacingValue(29), "30");
    const std::vector<std::pair<int, std::string>> areas{
        {0, "10 x 10"}, {11, "70 x 50"}, {12, "18 Yard Box Area"}, {16, "Full Pitch"}, {17, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [index, text] : areas) EXPECT_EQ(PitchAreaInput::getUserFacingArea(index), text) << index;
    const auto a = PitchAreaInput::createPitchAreaTable();
    const auto b = PitchAreaInput::createPitchAreaTable();
    ASSERT_EQ(a.size(), 17u);
    // Two calls give separate tables, so rows changed by one user cannot show up at another.
    EXPECT_NE(a.data(), b.data());
    for (const auto& row : a) EXPECT_EQ(row.data, row.text);
}

// Six lists, at most one chosen, the flat index over them; one "change" at the outer listener per pick.
TEST_F(NotesChoicesTest, FormationsHoldOneChoiceAsAFlatIndex) {
    const auto control = counted(MatchFormationsControl::create(374));
    const auto& choice = *control->_matchFormations;
    const auto& lists = choice.formations();
    ASSERT_EQ(lists.size(), 6u);
    // -1 stands for no formation chosen, the state of a new control.
    EXPECT_EQ(control->get_value(), -1);
    for (const auto& list : lists) EXPECT_EQ(shown(*list), "");
    // Collects the captions depth first in child order, so the comparison also fixes their order,
    // smallest teams first. The walk is a std::function because a lambda cannot call itself by
    // name.
    const std::string captions = [&] {
        std::string text;
        std::function<void(const platform::DisplayObject&)> walk = [&](const platform::DisplayObject& o) {
            if (const auto* label = dynamic_cast<const common::ui::Label*>(&o)) text += label->get_caption() + "|";
            if (const auto* c = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
                for (const auto& child : c->children()) walk(*child);
        };
        walk(choice);
        return text;
    }();
    EXPECT_EQ(captions, "5 v 5|6 v 6|7 v 7|8 v 8|9 v 9|11 v 11|");
    EXPECT_EQ(choice.actualHeight, 210);

    struct Case {
        int index;
        std::size_t list;
        const char* text;
    };
    // Neighbouring cases lie in different lists, so each step has to clear the list used before
    // and select in another, and still raise a single event.
    for (const Case c : {Case{0, 0, "4-4-2"}, Case{17, 1, "3-2-1-2"}, Case{74, 5, "1-1-2"}, Case{51, 3, "3-2-1"}}) {
        changes = 0;
        control->_matchFormations->setFormation(c.index);
        EXPECT_EQ(control->get_value(), c.index);
        EXPECT_EQ(changes, 1) << c.index;
        // Checks all six lists: the expected one shows the text and the other five are blank.
        for (std::size_t j = 0; j < lists.size(); ++j) EXPECT_EQ(shown(*lists[j]), j == c.list ? c.text : "") << j;
    }
    // A pick with the mouse's path in another list: the control already reads the new value when it hears it.
    control->set_value(1);
    // -2 is no value the control reports here, so the check on 37 also fails if the listener is
    // not called at all.
    int heard = -2;
    changes = 0;
    control->addEventListener(platform::Event::CHANGE, [&] { heard = control->get_value().get<int>(); });
    // Row 0 of this list is flat index 37, because the two lists before it hold indexes 0 to 36.
    // Clearing the first list, where 1 was selected, must not add an event of its own.
    lists[2]->set_selectedIndex(0);
    EXPECT_EQ(heard, 37);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(shown(*lists[0]), "");
    lists[2]->set_selectedIndex(0);
    EXPECT_EQ(changes, 1) << "the formation already chosen";

    // The last formation is 74, so 75 is the first index out of range and the earlier 37 stays.
    control->set_value(75);
    EXPECT_EQ(control->get_value(), 37) << "75 or more changes nothing";
    // Index 2 lies in the 11 v 11 list, which gives the following -1 a selection to clear.
    control->set_value(2);
    control->set_value(-1);
    EXPECT_EQ(control->get_value(), -1) << "below 0 clears the 11 v 11 list";
    // A missing value counts as 0, the first formation, and not as the -1 of a new control.
    EXPECT_EQ(control->set_value(nullptr), 0);

    changes = 0;
    stage.removeChild(control);
    lists[4]->set_selectedIndex(3);
    EXPECT_EQ(changes, 0) << "nothing after removal";
}

TEST_F(NotesChoicesTest, FormationTextsOfFlatIndexes) {
    // The cases sit at the edges of the flat index: 36 and 37 lie on the two sides of a border
    // between lists, and 75 and -1 just outside the range, where the text is empty.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "4-4-2"},   {16, "5-4-1"}, {36, "1-2-1-3-1"}, {37, "3-3-1"}, {50, "1-4-2-1"}, {51, "3-2-1"},
        {59, "3-2"},    {68, "1-1-2-1"}, {69, "3-1"},     {74, "1-1-2"}, {75, ""},        {-1, ""}};
    for (const auto& [index, text] : cases) EXPECT_EQ(MatchFormations::getUserFacingFormation(index), text) << index;
    // Over a list that was given no rows, the control's value is an empty text.
    EXPECT_EQ(FormationControl::create(DropDownList::create(160, 30))->get_value(), "");
}

// A label over one read-only box per text; line breaks read as spaces; nothing can be typed or selected.
TEST_F(NotesChoicesTest, ListingsShowNamesReadOnly) {
    // Without names only the label remains.
    const auto empty = show(MultiInputListing::create("Subs", {}, 160), 10, 10);
    EXPECT_EQ(empty->get_children().size(), 1u);
    const auto listing = show(MultiInputListing::create("Team Line-up", {"Ann", "", "Two\nLines"}, 160), 200, 10);
    const auto& items = listing->get_children();
    // The label is child 0, so box(1) holds the first name, and an empty name still gets a box:
    // one label and three boxes.
    ASSERT_EQ(items.size(), 4u);
    const auto box = [&](std::size_t i) {
        return std::dynamic_pointer_cast<common::ui::components::form::RoundedTextInput>(items[i]);
    };
    EXPECT_EQ(box(1)->textField()->text(), "Ann");
    EXPECT_FALSE(box(1)->hintTextInput()->visible());
    // The hint shows only where the name is empty.
    EXPECT_TRUE(box(2)->hintTextInput()->visible());
    EXPECT_EQ(box(3)->textField()->text(), "Two Lines");
    // Each box adds 35 to the label's height, 105 for three.
    EXPECT_NEAR(listing->height(), items[0]->height() + 3 * 35, 0.5);
    const auto field = box(1)->textField();
    EXPECT_FALSE(field->selectable());
    EXPECT_NE(field->type(), "input");
    // Focus is set directly, so the typed letter has a field to go to and is refused because the
    // field is not an input.
    stage.setFocus(field);
    input.typeText("x");
    app->runFrames(1);
    EXPECT_EQ(field->text(), "Ann");
}

TEST_F(NotesChoicesTest, NotesGroupsShowTheirLineBudget) {
    using common::ui::components::form::ControlArgs;
    // The final argument, 6, is the number of lines the caption promises.
    const auto six = show(TextAreaFormGroup::create("description", std::string("Description"), std::nullopt, 374, 200,
                                                    &TextAreaSmallFont::fromArgs, ControlArgs{374.0, 200.0}, 2, 6),
                          10, 10);
    const auto row = std::dynamic_pointer_cast<common::ui::Row>(six->get_children().at(0));
    ASSERT_NE(row, nullptr);
    const auto caption = std::dynamic_pointer_cast<common::ui::Label>(row->get_children().at(0));
    const auto budget = std::dynamic_pointer_cast<common::ui::Label>(row->get_children().at(1));
    EXPECT_EQ(caption->get_caption(), "Description");
    EXPECT_EQ(budget->get_caption(), "(6 lines allowed)");
    // The caption takes a quarter of the row: 374 / 4 = 93.5.
    EXPECT_DOUBLE_EQ(caption->width(), 93.5);
    // Compares right edges in stage coordinates: the budget label must end 374 from the row's left
    // edge, flush with the group's width.
    EXPECT_NEAR(budget->localToGlobal({0, 0}).x + budget->width(), row->localToGlobal({0, 0}).x + 374, 0.5);
    const auto small = std::dynamic_pointer_cast<TextAreaSmallFont>(six->control);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->textField()->defaultTextFormat().size, 12);

    // No caption and no budget given: the row still stands, with 0 lines; the plain area keeps size 14.
    const auto bare = show(TextAreaFormGroup::create("notes", std::nullopt, std::nullopt, 300, 100,
                                                     &common::ui::components::form::TextArea::fromArgs),
                           10, 300);
    const auto bareRow = std::dynamic_pointer_cast<common::ui::Row>(bare->get_children().at(0));
    ASSERT_NE(bareRow, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<common::ui::Label>(bareRow->get_children().at(1))->get_caption(),
              "(0 lines allowed)");
    EXPECT_EQ(std::dynamic_pointer_cast<common::ui::components::form::TextArea>(bare->control)
                  ->textField()
                  ->defaultTextFormat()
                  .size,
              14);
}

} // namespace
