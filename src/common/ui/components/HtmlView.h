#pragma once

#include "platform/Sprite.h"
#include "platform/TextField.h"
#include "platform/TextFormat.h"

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace common::ui::components {

enum class HtmlViewListElementListType { ORDERED, UNORDERED };
enum class HtmlViewListElementOrderType { NONE, ALPHA, NUMBER };

// One list being laid out: the number of its next item and how items are labelled.
struct HtmlViewListElement {
    int counter = 1;
    HtmlViewListElementListType listType = HtmlViewListElementListType::UNORDERED;
    HtmlViewListElementOrderType orderType = HtmlViewListElementOrderType::NONE;
};

// A static, fixed-width view of a small XHTML subset, built once from the page text: headings, paragraphs,
// lists with dash, number or letter labels, rules and divisions stacked top to bottom. Inline markup inside a
// heading or paragraph is left to the text field; pictures are not drawn. An invisible fill over the whole view
// takes the mouse. Throws platform::XmlError for a page that is not well-formed.
class HtmlView : public platform::Sprite {
    PLATFORM_CLASS(HtmlView)

    static inline double XHTML_HEADLINE_1_VERTICALPADDING_TOP = 0, XHTML_HEADLINE_1_VERTICALPADDING_BOTTOM = 15;
    static inline double XHTML_HEADLINE_2_VERTICALPADDING_TOP = 0, XHTML_HEADLINE_2_VERTICALPADDING_BOTTOM = 12;
    static inline double XHTML_HEADLINE_3_VERTICALPADDING_TOP = 0, XHTML_HEADLINE_3_VERTICALPADDING_BOTTOM = 6;
    static inline double XHTML_HEADLINE_4_VERTICALPADDING_TOP = 0, XHTML_HEADLINE_4_VERTICALPADDING_BOTTOM = 0;
    static inline double XHTML_HEADLINE_5_VERTICALPADDING_TOP = 0, XHTML_HEADLINE_5_VERTICALPADDING_BOTTOM = 0;
    static inline double XHTML_HEADLINE_6_VERTICALPADDING_TOP = 0, XHTML_HEADLINE_6_VERTICALPADDING_BOTTOM = 0;
    static inline double XHTML_PARAGRAPH_VERTICALPADDING_TOP = 0, XHTML_PARAGRAPH_VERTICALPADDING_BOTTOM = 10;
    static inline double XHTML_UNORDEREDLIST_VERTICALPADDING_TOP = 5, XHTML_UNORDEREDLIST_VERTICALPADDING_BOTTOM = 15;
    static inline double XHTML_ORDEREDLIST_VERTICALPADDING_TOP = 5, XHTML_ORDEREDLIST_VERTICALPADDING_BOTTOM = 15;
    static inline double XHTML_LISTITEM_VERTICALPADDING_TOP = 5, XHTML_LISTITEM_VERTICALPADDING_BOTTOM = 15;
    static inline double XHTML_HORIZONTALRULE_VERTICALPADDING_TOP = 10, XHTML_HORIZONTALRULE_VERTICALPADDING_BOTTOM = 10;
    static inline double XHTML_HORIZONTALRULE_THICKNESS = 1;
    static inline std::uint32_t XHTML_HORIZONTALRULE_COLOR = 0xFCF1D3;
    static constexpr double LIST_INDENT = 20;

    static std::shared_ptr<HtmlView> create(const std::string& xhtml, double maxWidth);

    // Tabs become spaces, line breaks vanish, runs of spaces become one.
    static std::string cleanText(std::string text);
    static int getElementCount(const pugi::xml_node& xhtml);

    platform::TextFormat XHTML_HEADLINE_1_TEXTFORMAT, XHTML_HEADLINE_2_TEXTFORMAT, XHTML_HEADLINE_3_TEXTFORMAT,
        XHTML_HEADLINE_4_TEXTFORMAT, XHTML_HEADLINE_5_TEXTFORMAT, XHTML_HEADLINE_6_TEXTFORMAT,
        XHTML_PARAGRAPH_TEXTFORMAT;

protected:
    HtmlView() = default;
    void init(const std::string& xhtml, double maxWidth);

private:
    struct Block {
        std::shared_ptr<platform::DisplayObject> object;
        double top = 0, bottom = 0;
    };
    void renderXHTML(const pugi::xml_node& xhtml, platform::DisplayObjectContainer& container, double maxWidth);
    Block blockFor(const pugi::xml_node& child, double maxWidth);
    std::shared_ptr<platform::Sprite> nested(const pugi::xml_node& child, double maxWidth);
    std::shared_ptr<platform::Sprite> listBlock(const pugi::xml_node& child, HtmlViewListElement list, double maxWidth);
    std::shared_ptr<platform::Sprite> listItem(const pugi::xml_node& child, double maxWidth);
    std::shared_ptr<platform::TextField> createTextField(const platform::TextFormat& format, const std::string& text);
    static std::string innerMarkup(const pugi::xml_node& node);

    pugi::xml_document document_;
    pugi::xml_node xhtml_;
    double maxWidth_ = 0;
    std::vector<HtmlViewListElement> lists_;
    // Item labels repeat ("-", "1.", ...): each text is measured once per build, as its width and height.
    std::map<std::string, std::pair<double, double>> labelSizes_;
};

} // namespace common::ui::components
