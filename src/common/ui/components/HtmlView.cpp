/*
 * Turns page text into a column of display objects: the text is cleaned, wrapped in a root
 * element, parsed and walked recursively. renderXHTML() stacks what blockFor() returns for each
 * child element, and blockFor() comes back to renderXHTML() through nested(), listBlock() and
 * listItem() for elements that hold others. lists_ is the stack of lists open at that point of the
 * walk, and labelSizes_ caches label measures for the length of one build. The text formats and
 * maxWidth_ must be set before the walk starts, as the blocks read them.
 */
#include "common/ui/components/HtmlView.h"

#include "constants/Typography.h"
#include "platform/Shape.h"
#include "platform/Trace.h"
#include "platform/Xml.h"

#include <cstring>

namespace common::ui::components {

namespace {

// The search resumes after the inserted text, so a replacement is not scanned again. The text to
// find must not be empty, or the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace

std::shared_ptr<HtmlView> HtmlView::create(const std::string& xhtml, double maxWidth) {
    std::shared_ptr<HtmlView> view(new HtmlView());
    view->init(xhtml, maxWidth);
    return view;
}

std::string HtmlView::cleanText(std::string text) {
    replaceAll(text, "\t", " ");
    // The pair goes first: removing the line feeds alone would leave the carriage returns behind.
    replaceAll(text, "\r\n", "");
    replaceAll(text, "\n", "");
    // One pass only halves a run, so passes repeat until nothing changes: five spaces become
    // three, then two, then one.
    for (std::string before; before != text;) {
        before = text;
        replaceAll(text, "  ", " ");
    }
    return text;
}

// Counts direct child elements; text and comments between them do not count.
int HtmlView::getElementCount(const pugi::xml_node& xhtml) {
    int count = 0;
    for (const auto& child : xhtml.children())
        if (child.type() == pugi::node_element) ++count;
    return count;
}

void HtmlView::init(const std::string& xhtml, double maxWidth) {
    const double sizes[] = {25, 19, 13, 11, 10, 9, 12};
    // Runs in step with the sizes: entry 0 makes headline 1 size 25, entry 6 makes the paragraph
    // size 12. A new entry must go into both arrays and the loop's limit.
    platform::TextFormat* formats[] = {&XHTML_HEADLINE_1_TEXTFORMAT, &XHTML_HEADLINE_2_TEXTFORMAT,
                                       &XHTML_HEADLINE_3_TEXTFORMAT, &XHTML_HEADLINE_4_TEXTFORMAT,
                                       &XHTML_HEADLINE_5_TEXTFORMAT, &XHTML_HEADLINE_6_TEXTFORMAT,
                                       &XHTML_PARAGRAPH_TEXTFORMAT};
    const std::string font = constants::Typography::get_fontNameItalic();
    for (int i = 0; i < 7; ++i) *formats[i] = platform::TextFormat(font, sizes[i], 0x000000);
    maxWidth_ = maxWidth;
    // The wrapper gives the page a single root, so several top-level elements can stand side by
    // side. The document is kept as a member because pugixml nodes are only handles into it.
    document_ = platform::parseXml("<xml>" + cleanText(xhtml) + "</xml>");
    xhtml_ = document_.first_child();
    lists_.clear();
    labelSizes_.clear();
    renderXHTML(xhtml_, *this, maxWidth_);
    labelSizes_.clear();
    // Drawn last, because the view's size is known only once its children are in place.
    auto& g = graphics();
    g.clear();
    g.beginFill(0x000000, 0);
    g.drawRect(0, 0, width(), height());
    g.endFill();
}

// Paddings add up and do not collapse: a 40-pixel headline 1 ends at 55 with its bottom padding,
// and a list after it starts at 60. Text directly inside a container is skipped, so page text
// shows only through headings and paragraphs.
void HtmlView::renderXHTML(const pugi::xml_node& xhtml, platform::DisplayObjectContainer& container,
                           double maxWidth) {
    double y = 0;
    for (const auto& child : xhtml.children()) {
        if (child.type() != pugi::node_element) continue;
        Block block = blockFor(child, maxWidth);
        if (!block.object) continue;
        block.object->setY(y + block.top);
        container.addChild(block.object);
        y += block.top + block.object->height() + block.bottom;
    }
}

HtmlView::Block HtmlView::blockFor(const pugi::xml_node& child, double maxWidth) {
    const std::string name = child.name();
    // The digit test keeps hr out of this branch; h1 gives level 0 and h6 level 5.
    if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6') {
        // Pointers rather than values, so a padding changed between two builds is read as it
        // stands at the time.
        static const double* paddings[6][2] = {
            {&XHTML_HEADLINE_1_VERTICALPADDING_TOP, &XHTML_HEADLINE_1_VERTICALPADDING_BOTTOM},
            {&XHTML_HEADLINE_2_VERTICALPADDING_TOP, &XHTML_HEADLINE_2_VERTICALPADDING_BOTTOM},
            {&XHTML_HEADLINE_3_VERTICALPADDING_TOP, &XHTML_HEADLINE_3_VERTICALPADDING_BOTTOM},
            {&XHTML_HEADLINE_4_VERTICALPADDING_TOP, &XHTML_HEADLINE_4_VERTICALPADDING_BOTTOM},
            {&XHTML_HEADLINE_5_VERTICALPADDING_TOP, &XHTML_HEADLINE_5_VERTICALPADDING_BOTTOM},
            {&XHTML_HEADLINE_6_VERTICALPADDING_TOP, &XHTML_HEADLINE_6_VERTICALPADDING_BOTTOM}};
        const platform::TextFormat* formats[] = {&XHTML_HEADLINE_1_TEXTFORMAT, &XHTML_HEADLINE_2_TEXTFORMAT,
                                                 &XHTML_HEADLINE_3_TEXTFORMAT, &XHTML_HEADLINE_4_TEXTFORMAT,
                                                 &XHTML_HEADLINE_5_TEXTFORMAT, &XHTML_HEADLINE_6_TEXTFORMAT};
        const int level = name[1] - '1';
        return {createTextField(*formats[level], innerMarkup(child)), *paddings[level][0], *paddings[level][1]};
    }
    if (name == "p") {
        // With an img as its one child element, the paragraph goes through nested(), where img has
        // no branch of its own: it is traced, and the paragraph takes up no padding.
        const pugi::xml_node only = child.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (getElementCount(child) == 1 && std::strcmp(only.name(), "img") == 0) return {nested(child, maxWidth), 0, 0};
        return {createTextField(XHTML_PARAGRAPH_TEXTFORMAT, innerMarkup(child)), XHTML_PARAGRAPH_VERTICALPADDING_TOP,
                XHTML_PARAGRAPH_VERTICALPADDING_BOTTOM};
    }
    if (name == "ul") {
        return {listBlock(child, {1, HtmlViewListElementListType::UNORDERED, HtmlViewListElementOrderType::NONE}, maxWidth),
                XHTML_UNORDEREDLIST_VERTICALPADDING_TOP, XHTML_UNORDEREDLIST_VERTICALPADDING_BOTTOM};
    }
    if (name == "ol") {
        // Without the attribute the type is empty and the items are numbered, as they are for
        // every type but a. Both cases of that letter give capital labels.
        std::string type = child.attribute("type").as_string();
        for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto order = type == "a" ? HtmlViewListElementOrderType::ALPHA : HtmlViewListElementOrderType::NUMBER;
        return {listBlock(child, {1, HtmlViewListElementListType::ORDERED, order}, maxWidth),
                XHTML_ORDEREDLIST_VERTICALPADDING_TOP, XHTML_ORDEREDLIST_VERTICALPADDING_BOTTOM};
    }
    if (name == "li") return {listItem(child, maxWidth), XHTML_LISTITEM_VERTICALPADDING_TOP, XHTML_LISTITEM_VERTICALPADDING_BOTTOM};
    if (name == "hr") {
        auto rule = platform::Shape::create();
        rule->graphics().lineStyle(XHTML_HORIZONTALRULE_THICKNESS, XHTML_HORIZONTALRULE_COLOR, 1);
        rule->graphics().drawRect(0, 0, maxWidth, 1);
        return {rule, XHTML_HORIZONTALRULE_VERTICALPADDING_TOP, XHTML_HORIZONTALRULE_VERTICALPADDING_BOTTOM};
    }
    if (name == "div") return {nested(child, maxWidth), 0, 0};
    platform::trace(name + ": not yet");
    // A block without an object makes renderXHTML() skip the element, leaving no gap.
    return {};
}

std::shared_ptr<platform::Sprite> HtmlView::nested(const pugi::xml_node& child, double maxWidth) {
    auto sprite = platform::Sprite::create();
    renderXHTML(child, *sprite, maxWidth);
    return sprite;
}

std::shared_ptr<platform::Sprite> HtmlView::listBlock(const pugi::xml_node& child, HtmlViewListElement list,
                                                      double maxWidth) {
    // Each list has its own entry, so an inner list counts from 1 and the outer one carries on
    // where it stopped.
    lists_.push_back(list);
    auto sprite = nested(child, maxWidth);
    lists_.pop_back();
    return sprite;
}

std::shared_ptr<platform::Sprite> HtmlView::listItem(const pugi::xml_node& child, double maxWidth) {
    // An item outside any list is drawn as an unordered one.
    const bool loose = lists_.empty();
    if (loose) lists_.push_back({});
    // An index, not a reference: lists nested in this item push onto the vector and may move its
    // elements.
    const std::size_t at = lists_.size() - 1;
    const HtmlViewListElement list = lists_[at];
    auto block = platform::Sprite::create();
    auto label = platform::TextField::create();
    label->setDefaultTextFormat(XHTML_PARAGRAPH_TEXTFORMAT);
    // Letters are counted from the character before A: counter 1 gives "A." and counter 3 gives
    // "C.".
    const std::string text = list.listType != HtmlViewListElementListType::ORDERED ? std::string("-")
                             : list.orderType == HtmlViewListElementOrderType::ALPHA
                                 ? std::string(1, static_cast<char>(64 + list.counter)) + "."
                                 : std::to_string(list.counter) + ".";
    label->setText(text);
    // The field's measure leaves out its two 2-px gutters, which the text needs to show whole. An unwrapped
    // line's size does not depend on the box, so one measure serves every label of the same text.
    auto [size, fresh] = labelSizes_.try_emplace(text);
    // The text alone is enough as a key, since all labels share the paragraph format.
    if (fresh) size->second = {label->textWidth() + 4, label->textHeight() + 4};
    label->setWidth(size->second.first);
    label->setHeight(size->second.second);
    auto content = platform::Sprite::create();
    content->setX(LIST_INDENT);
    block->addChild(label);
    block->addChild(content);
    renderXHTML(child, *content, maxWidth - LIST_INDENT);
    // By now the inner lists have been popped, so this advances the item's own list.
    ++lists_[at].counter;
    if (!loose) return block;
    lists_.pop_back();
    return block;
}

std::shared_ptr<platform::TextField> HtmlView::createTextField(const platform::TextFormat& format,
                                                               const std::string& text) {
    auto field = platform::TextField::create();
    field->setSelectable(false);
    field->setWordWrap(true);
    field->setMultiline(true);
    field->setDefaultTextFormat(format);
    field->setHtmlText(text);
    // The width comes before the height, because wrapped text gets its height from the width it is
    // given.
    field->setWidth(maxWidth_);
    field->setHeight(field->textHeight() + 10);
    return field;
}

// Prints the children without the node's own tags, so bold or link markup reaches the text field
// intact. Raw format adds no indents or line breaks.
std::string HtmlView::innerMarkup(const pugi::xml_node& node) {
    // Printed straight into one text: a stream per child cost more than the printing.
    struct Append : pugi::xml_writer {
        std::string markup;
        void write(const void* data, size_t size) override { markup.append(static_cast<const char*>(data), size); }
    } out;
    for (const auto& child : node.children())
        child.print(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return std::move(out.markup);
}

} // namespace common::ui::components
