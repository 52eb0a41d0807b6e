/*
 * Builds two rows of three buttons beside a size list, and turns clicks and picks into events that
 * carry the new value. A button click first goes through the matching setter, which stores the
 * value and moves the button's clip to the right frame, and then through raise(). Code that writes
 * values calls the same setters, which do not call raise() themselves. The size list reports
 * through its own change event, which onFontSizeChange() filters.
 */
#include "rightmenu/tools/TextOptions.h"

#include "events/RightPanelEvent.h"
#include "platform/Listener.h"
#include "platform/MouseEvent.h"

namespace rightmenu::tools {

using ::common::ui::layout::LayoutGroup;
using ::common::ui::layout::LayoutItem;

namespace {

constexpr double kButtonGap = 10;
constexpr double kHitInset = 5;
constexpr double kListWidth = 60;
constexpr double kColumnGap = 6;

} // namespace

std::shared_ptr<TextOptions> TextOptions::create(const std::string& type) {
    std::shared_ptr<TextOptions> options(new TextOptions());
    options->type = type;
    options->init();
    return options;
}

void TextOptions::init() {
    nlohmann::ordered_json sizes = nlohmann::ordered_json::array();
    // Rows follow the order of FONT_SIZES, so a row's index is the size's index in that array;
    // set_textSize() relies on this. "data" holds the number that is raised, "text" what the list
    // shows.
    for (const int size : FONT_SIZES) sizes.push_back({{"data", size}, {"text", std::to_string(size)}});
    // The order must match TextAlign, because button() and onAlignButton() convert between the
    // enum and the array index.
    const char* alignSymbols[] = {"tools:LeftAlign", "tools:CenterAlign", "tools:RightAlign"};
    for (std::size_t i = 0; i < 3; ++i) {
        _alignButtons[i] = createButton(alignSymbols[i]);
        _alignButtons[i]->addEventListener(platform::MouseEvent::CLICK,
                                           platform::listener(this, &TextOptions::onAlignButton));
    }
    const char* styleSymbols[] = {"tools:Bold", "tools:Italic", "tools:Underline"};
    for (std::size_t i = 0; i < 3; ++i) _styleButtons[i] = createButton(styleSymbols[i]);
    _styleButtons[0]->addEventListener(platform::MouseEvent::CLICK, [this] {
        // The setter returns the state it has just stored, so the event carries the flipped value
        // as a bool.
        raise(events::RightPanelEvent::CHANGE_TEXT_BOLD_STYLE, set_bold(!bold));
    });
    _styleButtons[1]->addEventListener(platform::MouseEvent::CLICK, [this] {
        raise(events::RightPanelEvent::CHANGE_TEXT_ITALIC_STYLE, set_italic(!italic));
    });
    _styleButtons[2]->addEventListener(platform::MouseEvent::CLICK, [this] {
        raise(events::RightPanelEvent::CHANGE_TEXT_UNDERLINE_STYLE, set_underline(!underline));
    });
    auto column = LayoutGroup::create();
    column->set_layoutType("vertical");
    column->set_verticalGap(TEXT_BUTTON_VGAP);
    column->add(std::make_shared<LayoutItem>(buttonRow(_alignButtons)));
    column->add(std::make_shared<LayoutItem>(buttonRow(_styleButtons)));
    column->invalidateLayout();

    _fontSizeList = ::common::ui::components::DarkDropDownList::create(kListWidth);
    _fontSizeList->set_dataSource(sizes);
    // Attached after the rows are in place, so filling the list cannot reach onFontSizeChange().
    _fontSizeList->addEventListener(platform::Event::CHANGE, platform::listener(this, &TextOptions::onFontSizeChange));

    _contentGroup = LayoutGroup::create(_width, _height);
    _contentGroup->set_horizontalGap(kColumnGap);
    _contentGroup->set_layoutType("horizontal");
    auto columnItem = std::make_shared<LayoutItem>(column, "center", "top");
    columnItem->set_marginLeft(10);
    _contentGroup->add(columnItem);
    auto listItem = std::make_shared<LayoutItem>(_fontSizeList, "center", "top");
    listItem->set_marginLeft(-10);
    listItem->set_marginTop(10);
    _contentGroup->add(listItem);
    _contentGroup->invalidateLayout();
    addChild(_contentGroup);
}

std::shared_ptr<LayoutGroup>
TextOptions::buttonRow(const std::array<std::shared_ptr<components::AssetSprite>, 3>& buttons) {
    auto row = LayoutGroup::create();
    row->set_layoutType("horizontal");
    row->set_horizontalGap(kButtonGap);
    for (const auto& b : buttons) row->add(std::make_shared<LayoutItem>(b, std::nullopt, std::nullopt));
    row->invalidateLayout();
    return row;
}

std::shared_ptr<components::AssetSprite> TextOptions::createButton(const std::string& asset) {
    auto button = components::AssetSprite::create(asset, TEXT_BUTTON_SIZE, TEXT_BUTTON_SIZE);
    // Widens the clickable area by 5 on each side, from 20 × 20 to 30 × 30. With a gap of 10 in a
    // row, neighbouring areas meet without overlapping.
    button->setHitArea(-kHitInset, -kHitInset, TEXT_BUTTON_SIZE + 2 * kHitInset, TEXT_BUTTON_SIZE + 2 * kHitInset);
    button->setUseHandCursor(true);
    // Keeps the button itself the target of a click rather than a part inside it; onAlignButton()
    // compares the target with the buttons.
    button->setMouseChildren(false);
    button->setButtonMode(true);
    showChosen(*button, false);
    return button;
}

void TextOptions::showChosen(const components::AssetSprite& button, bool chosen) {
    // A button without a clip has no frames to switch and is left as it is.
    if (const auto& clip = button.get_movieClip()) clip->gotoAndStop(chosen ? 2 : 1);
}

const std::shared_ptr<components::AssetSprite>& TextOptions::button(TextAlign align) const {
    // LEFT, CENTER and RIGHT convert to 0, 1 and 2.
    return _alignButtons[static_cast<std::size_t>(align)];
}

std::optional<TextAlign> TextOptions::set_align(std::optional<TextAlign> value) {
    _align = value;
    // Clearing all three first leaves at most one button chosen, whichever was chosen before.
    deselectAlignButtons();
    if (value) showChosen(*button(*value), true);
    return _align;
}

void TextOptions::deselectAlignButtons() {
    for (const auto& b : _alignButtons) showChosen(*b, false);
}

bool TextOptions::set_bold(bool value) {
    // The assignment inside the call stores the value and passes it on for display.
    showChosen(*_styleButtons[0], bold = value);
    return bold;
}

bool TextOptions::set_italic(bool value) {
    showChosen(*_styleButtons[1], italic = value);
    return italic;
}

bool TextOptions::set_underline(bool value) {
    showChosen(*_styleButtons[2], underline = value);
    return underline;
}

int TextOptions::set_textSize(int value) {
    _textSize = value;
    // A size of 14 selects row 5, counted from 0; 13 matches no row.
    for (std::size_t i = 0; i < std::size(FONT_SIZES); ++i)
        if (FONT_SIZES[i] == value) _fontSizeList->set_selectedIndex(static_cast<int>(i));
    return _textSize;
}

// The receiver must unpack the exact type put in: a bool for the styles, a TextAlign or an empty
// value for the alignment, an int for the size.
void TextOptions::raise(const char* eventType, std::any data) {
    events::RightPanelEvent event(eventType);
    event.data = std::move(data);
    dispatchEvent(event);
}

void TextOptions::onAlignButton(platform::Event& e) {
    // Clicking the chosen alignment again chooses it again and raises the event once more; unlike
    // the style buttons, these do not toggle off.
    for (std::size_t i = 0; i < 3; ++i)
        if (e.target() == _alignButtons[i].get()) set_align(static_cast<TextAlign>(i));
    raise(events::RightPanelEvent::CHANGE_TEXT_ALIGN, _align ? std::any(*_align) : std::any());
}

void TextOptions::onFontSizeChange() {
    // This switch covers the size list only; the buttons raise their events whatever it says.
    if (!dispatchEvents) return;
    const auto& item = _fontSizeList->get_selectedItem();
    if (!item) return;
    raise(events::RightPanelEvent::CHANGE_TEXT_SIZE, item->get_data().value("data", 0)); // an int
}

} // namespace rightmenu::tools
