/*
 * Builds the pitch-options column from two constant tables and keeps its two headings in step with
 * the language. Each table row becomes an image button whose id is a FieldCompositor constant, and
 * the two switches carry PitchArea action ids, so the controls need no handlers here. create()
 * runs init(), which makes the controls, stacks them in one column and registers the language
 * callback; dispose() takes that callback away again.
 */
#include "editor/bottom/PitchSettings.h"

#include "common/ui/Col.h"
#include "common/ui/Grid.h"
#include "common/ui/Spacer.h"
#include "constants/Typography.h"
#include "editor/pitch/FieldCompositor.h"
#include "editor/pitch/PitchArea.h"
#include "language/LanguageManager.h"

namespace editor::bottom {

namespace {

using ::editor::pitch::FieldCompositor;

struct Option {
    const char* image;
    std::string_view id;
};

// Table order is button order. Laid out three to a row, the six entries fill two rows; a seventh
// would need a third row within the fixed COLUMN_HEIGHT of 280.
constexpr Option kGrass[] = {
    {"assets/img/btn_vertical_pitch_lines.png", FieldCompositor::GRASS_VERTICAL},
    {"assets/img/btn_horizontal_pitch_lines.png", FieldCompositor::GRASS_HORIZONTAL},
    {"assets/img/btn_both_pitch_lines.png", FieldCompositor::GRASS_BOTH},
    {"assets/img/btn_no_pitch_lines_light.png", FieldCompositor::GRASS_LIGHT},
    {"assets/img/btn_no_pitch_lines_dark.png", FieldCompositor::GRASS_DARK},
    {"assets/img/btn_no_pitch_lines_blue.png", FieldCompositor::GRASS_BLUE},
};
constexpr Option kBackgrounds[] = {
    {"assets/img/btn_blue_background.png", FieldCompositor::BACK_BLUE},
    {"assets/img/btn_grey_background.png", FieldCompositor::BACK_GREY},
};

using Buttons = std::vector<std::shared_ptr<common::ui::components::ImageButton>>;

Buttons makeButtons(const Option* begin, const Option* end) {
    Buttons buttons;
    for (auto it = begin; it != end; ++it)
        buttons.push_back(common::ui::components::ImageButton::create(it->image, {}, std::string(it->id)));
    return buttons;
}

// The inner braces build the grid's item list from the iterator range. The pointers are shared, so
// the grid shows the same buttons that the caller's vector keeps.
std::shared_ptr<common::ui::Grid> gridOf(const Buttons& buttons, int columns, double gap) {
    return common::ui::Grid::create({buttons.begin(), buttons.end()}, columns, gap, gap);
}

} // namespace

// The constructor leaves the labels and switches null and the button lists empty, so init() has to
// run before the drop is handed out.
std::shared_ptr<PitchSettings> PitchSettings::create() {
    auto drop = std::shared_ptr<PitchSettings>(new PitchSettings());
    drop->init();
    return drop;
}

void PitchSettings::init() {
    using language::LanguageManager;
    using ::editor::pitch::PitchArea;
    padding = PADDING;
    const auto format = constants::Typography::whiteLabel();
    _grassLabel = common::ui::Label::create("Grass Type", format);
    _backgroundLabel = common::ui::Label::create("Background", format);
    _grass = makeButtons(std::begin(kGrass), std::end(kGrass));
    _backgrounds = makeButtons(std::begin(kBackgrounds), std::end(kBackgrounds));
    _goals = common::ui::components::IconToggleButton::create(
        "assets:icon_goal", LanguageManager::t("Hide Goal", "619") + " ", LanguageManager::t("Show Goal", "620"), false,
        PitchArea::PITCH_ACTION_GOALS);
    _lines = common::ui::components::IconToggleButton::create(
        "assets:icon_pitchlines", LanguageManager::t("Hide Lines", "617") + " ", LanguageManager::t("Show Lines", "618"),
        false, PitchArea::PITCH_ACTION_LINES);
    const common::ui::Ordered::Items items{
        _grassLabel,
        gridOf(_grass, 3, GAP),
        common::ui::Spacer::create(SPACER_WIDTH, SPACER_HEIGHT),
        _backgroundLabel,
        gridOf(_backgrounds, 2, GAP),
        common::ui::Spacer::create(SPACER_WIDTH, SPACER_HEIGHT),
        common::ui::Grid::create({_goals}, 2),
        common::ui::Grid::create({_lines}, 2),
    };
    auto column = common::ui::Col::create(&items, COLUMN_WIDTH, COLUMN_HEIGHT);
    column->set_horizontalAlignment("left");
    column->set_verticalAlignment("top");
    set_content(column);
    // Stored in a member because dispose() must pass the same id to remove the callback registered
    // below.
    _languageId = LanguageManager::instanceId();
    // Weak pointers keep the registered callback from holding the labels alive; once a label is
    // gone its lock() gives null and that caption is skipped.
    std::weak_ptr<common::ui::Label> grass = _grassLabel, background = _backgroundLabel;
    LanguageManager::ll(
        [grass, background] {
            if (const auto label = grass.lock()) label->set_caption(LanguageManager::t("Grass Type", "615"));
            if (const auto label = background.lock()) label->set_caption(LanguageManager::t("Background", "616"));
        },
        true, _languageId);
}

// Ends only the language updates: the controls stay in place and the headings keep their last
// text.
void PitchSettings::dispose() { language::LanguageManager::remove_ll(_languageId); }

} // namespace editor::bottom
