/*
 * Checks the form classes from the single control up to the whole form, mostly without looking at
 * pixels. A Form walks its layout items, files each FormGroup it finds under its key, and passes
 * data records through those groups to their controls. Lifetime is tied to the stage: initialising
 * and disposing are triggered by adding and removing objects, so those tests count calls across
 * repeated cycles. Table-driven cases name themselves in the failure message.
 */
#include "UiStage.h"

#include "common/ui/Col.h"
#include "common/ui/Form.h"
#include "common/ui/FormGroup.h"
#include "common/ui/Row.h"
#include "common/ui/components/form/FormControl.h"
#include "common/ui/components/form/RoundedTextInput.h"
#include "constants/Typography.h"

using common::ui::Col;
using common::ui::Form;
using common::ui::FormGroup;
using common::ui::FormGroupCompact;
using common::ui::Row;
using common::ui::components::form::ControlArgs;
using common::ui::components::form::FormControl;
using common::ui::components::form::RoundedTextInput;
using Json = FormControl::Value;

namespace {

// Counts its disposals; holds a plain value.
class CountingControl : public FormControl {
public:
    // init() is a separate step after construction, and the autoDispose choice is passed there.
    static std::shared_ptr<CountingControl> make(bool autoDispose = true) {
        std::shared_ptr<CountingControl> c(new CountingControl());
        c->init(autoDispose);
        return c;
    }
    // Only counts and does not forward to the base class, so the number shows exactly how often
    // dispose() was called.
    void dispose() override { ++disposed; }
    int disposed = 0;
};

struct FormTest : uitest::UiStage {
    static std::shared_ptr<FormGroup> group(const std::string& key) { return FormGroup::create(key); }
    template <class... T> static Form::Items items(T... t) { return {t...}; }
    // Row::create takes the list by address. Callers here pass temporaries, which last until the
    // end of the full expression and so outlive the call.
    static std::shared_ptr<Row> row(const Form::Items& i) { return Row::create(&i); }
    static std::shared_ptr<Col> col(const Form::Items& i) { return Col::create(&i); }
    // Flattens a record into one comparable string. dump() keeps the JSON quotes, so {"a": "a"}
    // becomes a="a"; and a number would appear without quotes.
    static std::string keys(const Json& data) {
        std::string out;
        for (const auto& [k, v] : data.items()) out += k + "=" + v.dump() + ";";
        return out;
    }
};

TEST_F(FormTest, ControlIsDisposedOnceAtItsFirstDepartureOnly) {
    struct Case {
        const char* name;
        bool autoDispose;
        int removals; // remove, re-add, remove ...
        bool viaParent;
        int expected;
    };
    for (const Case& c : {Case{"own removal", true, 1, false, 1}, Case{"ancestor removal", true, 1, true, 1},
                          Case{"re-add and remove", true, 2, false, 1}, Case{"autoDispose false", false, 2, true, 0},
                          Case{"never shown", true, 0, false, 0}}) {
        auto control = CountingControl::make(c.autoDispose);
        auto parent = platform::Sprite::create();
        parent->addChild(control);
        // Without viaParent, one pass makes the control leave the stage twice: first by its own
        // removal, then, after being put back, together with its parent. "own removal" therefore
        // already proves that the second departure does not dispose again. With zero removals the
        // loop is skipped and the control never reaches the stage.
        for (int i = 0; i < c.removals; ++i) {
            stage.addChild(parent);
            if (c.viaParent) stage.removeChild(parent);
            else parent->removeChild(control), parent->addChild(control), stage.removeChild(parent);
        }
        EXPECT_EQ(control->disposed, c.expected) << c.name;
        control->dispose(); // the owner's call always runs
        EXPECT_EQ(control->disposed, c.expected + 1) << c.name;
    }
}

TEST_F(FormTest, BaseValueIsTheIntegerZeroNotNothing) {
    auto control = CountingControl::make();
    EXPECT_EQ(control->get_value(), Json(0));
    EXPECT_FALSE(control->get_value().is_null());
    // The base class ignores what is written: set_value answers with the unchanged 0, while
    // set_placeholder echoes its argument although the getter still returns an empty string.
    EXPECT_EQ(control->set_value("x"), Json(0));
    EXPECT_EQ(control->set_placeholder("hint"), "hint");
    EXPECT_EQ(control->get_placeholder(), "");
}

TEST_F(FormTest, LayoutsFindTheirGroupsAndReadAndWriteThem) {
    struct Case {
        const char* name;
        // A function rather than a finished form, so each form is built inside the loop, when its
        // case runs.
        std::function<std::shared_ptr<Form>()> build;
        const char* dataKeys; // after set_data of every key with its own name as the value
        size_t subforms;
    };
    const std::vector<Case> cases = {
        {"vertical, nested", [] { return Form::create(items(col(items(row(items(group("a"))))), group("b"))); },
         "a=\"a\";b=\"b\";", 0},
        {"horizontal", [] { return Form::create(items(group("a")), std::string(Form::HORIZONTAL)); }, "a=\"a\";", 0},
        {"sub-form kept apart",
         [] { return Form::create(items(Form::create(items(group("inner"))), group("b"))); }, "b=\"b\";", 1},
        {"form inside a row is neither entered nor listed",
         [] {
             auto inner = Form::create(items(group("inner")));
             return Form::create(items(row(items(inner)), group("b")));
         },
         "b=\"b\";", 0},
        {"no groups", [] { return Form::create(items(col({}))); }, "", 0},
    };
    for (const auto& c : cases) {
        auto form = c.build();
        Json data = Json::object();
        // Only keys the form itself has filed are written. In the sub-form case that is b alone,
        // since inner belongs to the nested form.
        for (const auto& [key, group] : form->formGroups()) data[key] = key;
        data["unknown"] = "u";
        // Cleared after building, so the single trace expected below can only come from set_data
        // or get_data.
        traces.clear();
        EXPECT_EQ(keys(form->set_data(data)), c.dataKeys) << c.name;
        EXPECT_EQ(keys(form->get_data()), c.dataKeys) << c.name;
        // Must be an ASSERT, because the next line indexes traces[0].
        ASSERT_EQ(traces.size(), 1u) << c.name;
        EXPECT_NE(traces[0].find("set_data: missing formgroup with key unknown"), std::string::npos) << traces[0];
        EXPECT_EQ(form->subforms().size(), c.subforms) << c.name;
    }
    // The type string picks the container, and leaving it out gives a Col. The match is
    // case-sensitive, as the capitalised name below throws.
    EXPECT_TRUE(std::dynamic_pointer_cast<Row>(Form::create({}, std::string("horizontal"))->formContainer()));
    EXPECT_TRUE(std::dynamic_pointer_cast<Col>(Form::create({})->formContainer()));
    try {
        Form::create({}, std::string("Horizontal"));
        // Reached only if create() did not throw.
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Unknown form type: Horizontal");
    }
}

TEST_F(FormTest, LaterDuplicateKeyWinsAndAnItemListedTwiceIsAddedOnce) {
    auto first = group("k");
    auto second = group("k");
    auto inner = row(items(first));
    // The row's items are filed before the row, then the later top-level group replaces the earlier one.
    auto form = Form::create(items(inner, second, second));
    EXPECT_EQ(form->formGroups().at("k"), second);
    // Three entries were passed, but the repeated group counts once: the row and the second group
    // make 2.
    EXPECT_EQ(form->formContainer()->get_children().size(), 2u);
    // The written record comes back as the control reports it: a single-line input turns a line break into a space.
    EXPECT_EQ(form->set_data(Json{{"k", "a\nb"}}), (Json{{"k", "a b"}}));
    // The replaced group is still in the layout, yet set_data no longer reaches it, so its control
    // stays empty.
    EXPECT_EQ(first->get_value(), "");
}

TEST_F(FormTest, InitializeAndDisposeRunOnceWithTheStage) {
    struct Counting : Form {
        int initialized = 0, disposed = 0;
        void initialize() override { ++initialized; }
        void dispose() override { ++disposed; }
        static std::shared_ptr<Counting> make() {
            std::shared_ptr<Counting> f(new Counting());
            // init() alone must not call initialize(); the count is still 0 until the form is
            // first added to the stage.
            f->init({}, {});
            return f;
        }
    };
    auto form = Counting::make();
    EXPECT_EQ(form->initialized, 0);
    // The second pass adds and removes the same form again, and both counts must stay at 1.
    for (int i = 0; i < 2; ++i) {
        stage.addChild(form);
        stage.removeChild(form);
    }
    EXPECT_EQ(form->initialized, 1);
    EXPECT_EQ(form->disposed, 1);
}

TEST_F(FormTest, GroupsReportTheirBoxSizeAndBuildTheirControlFromArguments) {
    auto sized = FormGroup::create("f", std::string("Caption"), std::string("hint"), 430);
    EXPECT_DOUBLE_EQ(sized->width(), 430);
    // The group reports the box it was given, not the extent of its children: no height was
    // passed, so it is 0 despite a caption and an input inside.
    EXPECT_DOUBLE_EQ(sized->height(), 0);
    auto input = std::dynamic_pointer_cast<RoundedTextInput>(sized->control);
    ASSERT_TRUE(input);
    EXPECT_DOUBLE_EQ(input->width(), 430);
    EXPECT_DOUBLE_EQ(input->height(), 35); // the input's own default
    EXPECT_EQ(input->get_placeholder(), "hint");
    EXPECT_EQ(sized->get_children().size(), 2u);
    // The control sits below the caption with a gap of 7.
    EXPECT_DOUBLE_EQ(input->y(), sized->get_children()[0]->height() + 7);

    // Explicit control arguments win over the group's box: the control is 200 × 20 although the
    // group was given 100 × 50.
    auto given = FormGroup::create("g", {}, {}, 100, 50, &RoundedTextInput::fromArgs, ControlArgs{200.0, 20.0});
    EXPECT_DOUBLE_EQ(given->control->width(), 200);
    EXPECT_DOUBLE_EQ(given->control->height(), 20);
    EXPECT_EQ(given->get_children().size(), 1u); // no caption: the control alone
    // An empty caption counts as no caption, so no blank label takes up space above the control.
    EXPECT_EQ(FormGroup::create("e", std::string())->get_children().size(), 1u);
}

TEST_F(FormTest, CompactCaptionIsBoldElevenAndNeedsABoldFont) {
    auto compact = FormGroupCompact::create("c", std::string("Date"));
    auto caption = std::dynamic_pointer_cast<common::ui::Label>(compact->get_children()[0]);
    ASSERT_TRUE(caption);
    const auto format = caption->textField->defaultTextFormat();
    EXPECT_EQ(format.size, 11);
    EXPECT_EQ(format.bold, true);
    // The bold flag is not enough on its own: the format must also name the bold font.
    EXPECT_EQ(format.font, constants::Typography::get_fontNameBold());
    // The compact variant uses a gap of 2 where the normal group uses 7.
    EXPECT_DOUBLE_EQ(compact->control->y(), caption->height() + 2);
}

} // namespace
