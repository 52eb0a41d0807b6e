/*
 * Drives the Node base class through two local node types: SampleNode, with fields the readers
 * handle, and OddNode, whose declared types they refuse. A node is parsed from a small XML text,
 * its attributes reach fields through attributes, attributesMap and the field table of its rtti(),
 * and printed() writes it back by both writers at once. Further tests cover snapshots, the
 * transfer to a bound target, and ListNode and TextNode, which read child elements and element
 * content. Each create() passes the new object to described(), which refuses a class that has no
 * description of its own.
 */
#include "drill/ListNode.h"
#include "drill/Printer.h"
#include "drill/XmlText.h"
#include "drill/nodes/TextNode.h"
#include "platform/Trace.h"
#include "support/ScopedHook.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using drill::Value;

// A node with a field of every declared kind the readers know.
class SampleNode : public drill::Node {
    DRILL_DESCRIBED
public:
    static std::shared_ptr<SampleNode> create() { return described(std::shared_ptr<SampleNode>(new SampleNode())); }

    std::string text = "initial";
    std::optional<std::string> maybeText;
    std::int32_t count = 5;
    std::optional<std::int32_t> maybeCount;
    double ratio = 1.5;
    std::optional<double> maybeRatio;
    bool flag = true;
    std::optional<types::Color> colour;
    std::shared_ptr<drill::nodes::TextNode> note = drill::nodes::TextNode::create("note");

protected:
    SampleNode() {
        tagName = "sample";
        // The order here is the order in which attributes are written. The name n exists in the
        // file only, and attributesMap leads it to maybeCount.
        attributes = {"text", "maybeText", "count", "n", "ratio", "maybeRatio", "flag", "colour"};
        attributesMap = {{"n", "maybeCount"}};
        childNodes = {"note"};
    }
};

// The field names are the keys that attributes and childNodes are looked up by, so a rename here
// must be made in the constructor too. The parent's description adds the fields of drill::Node,
// such as tagName.
const drill::ClassDescription& SampleNode::rtti() {
    static const drill::ClassDescription d("test.SampleNode", typeid(SampleNode),
                                           drill::FieldsOf<SampleNode>()
                                               .field("text", &SampleNode::text)
                                               .field("maybeText", &SampleNode::maybeText)
                                               .field("count", &SampleNode::count)
                                               .field("maybeCount", &SampleNode::maybeCount)
                                               .field("ratio", &SampleNode::ratio)
                                               .field("maybeRatio", &SampleNode::maybeRatio)
                                               .field("flag", &SampleNode::flag)
                                               .field("colour", &SampleNode::colour)
                                               .field("note", &SampleNode::note)
                                               .list(),
                                           &drill::Node::rtti());
    return d;
}

// Forgets its own description.
class UndescribedNode : public SampleNode {
public:
    // With no DRILL_DESCRIBED the class inherits SampleNode's rtti(), which carries
    // typeid(SampleNode), and described() throws std::logic_error for it.
    static std::shared_ptr<UndescribedNode> create() {
        return described(std::shared_ptr<UndescribedNode>(new UndescribedNode()));
    }
};

// Declares a field the reader has no case for, and a child field that is not a class.
class OddNode : public drill::Node {
    DRILL_DESCRIBED
public:
    static std::shared_ptr<OddNode> create() { return described(std::shared_ptr<OddNode>(new OddNode())); }
    std::int32_t raw = 0;

protected:
    OddNode() { tagName = "odd"; }
};

const drill::ClassDescription& OddNode::rtti() {
    using drill::DeclaredType;
    // All four properties share raw, since the tests depend on the declared type and not on the
    // value.
    auto get = [](const OddNode& n) { return Value(n.raw); };
    auto set = [](OddNode& n, const Value& v) { n.raw = drill::toInt(v).value_or(0); };
    static const drill::ClassDescription d(
        "test.OddNode", typeid(OddNode),
        drill::FieldsOf<OddNode>()
            .property("f32", DeclaredType::valueType("Float32"), get, set)
            .property("nullOfClass", DeclaredType::nullable(DeclaredType::classType("String")), get, set)
            .property("klass", DeclaredType::classType("Xml"), get, set)
            .property("plainChild", DeclaredType::valueType("Int"), get, set)
            .list(),
        &drill::Node::rtti());
    return d;
}

pugi::xml_node firstElement(const pugi::xml_document& doc) { return doc.document_element(); }

// The printed tree; the text written straight must be the same.
std::string printed(const drill::Node& node) {
    pugi::xml_document doc;
    node.serialize(doc);
    const auto text = drill::Printer::print(doc);
    EXPECT_EQ(node.toXml(), text);
    return text;
}

TEST(NodeBase, ReadsEachDeclaredKind) {
    // Numbers read the leading part and drop the rest: 12abc gives 12 and, for a whole number, 1e3
    // gives 1. Without digits a plain integer becomes 0 but an optional one becomes null. Hex may
    // carry a sign, and 0xFFFFFFFF wraps to -1. Of the flag texts, only the exact word true gives
    // true.
    struct Case {
        const char* attribute;
        const char* text;
        Value expected;
    } cases[] = {
        {"text", "", std::string()},           {"maybeText", "x", std::string("x")},
        {"count", "12abc", 12},                {"count", "+5", 5},
        {"count", "0x1F", 31},                 {"count", "-0x10", -16},
        {"count", "1e3", 1},                   {"count", " 7", 7},
        {"count", "abc", 0},                   {"count", "", 0},
        {"count", "0xFFFFFFFF", -1},           {"n", "abc", Value()},
        {"n", "", Value()},                    {"n", "9", 9},
        {"ratio", "1e3", 1000.0},              {"ratio", "2,5", 2.0},
        {"flag", "true", true},                {"flag", "True", false},
        {"flag", "1", false},                  {"flag", "yes", false},
        {"flag", "", false},                   {"colour", "0xff0000", 16711680},
        {"colour", "16711680", 16711680},
    };
    for (const auto& c : cases) {
        auto node = SampleNode::create();
        const auto doc = drill::xml::parse(std::string("<s ") + c.attribute + "=\"" + c.text + "\"/>");
        node->parse(firstElement(doc));
        // getField() wants the field's name, so the attribute n is first turned into maybeCount.
        const auto field = node->attributesMap.contains(c.attribute) ? node->attributesMap.at(c.attribute)
                                                                     : std::string(c.attribute);
        EXPECT_EQ(node->getField(field), c.expected) << c.attribute << "=" << c.text;
    }
}

TEST(NodeBase, NumbersWithoutDigitsGiveNaNOrNothing) {
    auto node = SampleNode::create();
    // The element is a handle into the temporary document, which lives until the end of this
    // statement, long enough for parse().
    node->parse(firstElement(drill::xml::parse(R"(<s ratio="" maybeRatio="abc"/>)")));
    EXPECT_TRUE(std::isnan(node->ratio));
    ASSERT_TRUE(node->maybeRatio);
    // Unlike an optional integer, an optional double without digits holds NaN rather than nothing,
    // so it is also written.
    EXPECT_TRUE(std::isnan(*node->maybeRatio));
    EXPECT_EQ(printed(*node), R"(<sample text="initial" count="5" ratio="nan" maybeRatio="nan" flag="true"><note/></sample>)");
}

TEST(NodeBase, MissingAttributesKeepValuesAndNullsAreNotWritten) {
    auto node = SampleNode::create();
    node->note = nullptr;
    // The element's name is not checked, and attributes and children the node does not list are
    // passed over.
    node->parse(firstElement(drill::xml::parse(R"(<any unknown="1"><other/></any>)")));
    EXPECT_EQ(node->text, "initial");
    EXPECT_EQ(node->count, 5);
    ASSERT_TRUE(node->note); // a missing child element still leaves a node
    // The node made for the null field has TextNode's default tag, so it is written as text and no
    // longer as note.
    EXPECT_EQ(node->note->tagName, "text");
    EXPECT_EQ(printed(*node), R"(<sample text="initial" count="5" ratio="1.5" flag="true"><text/></sample>)");
}

TEST(NodeBase, WritesPlainFormsInListOrder) {
    auto node = SampleNode::create();
    // An empty string is a value and is written, unlike a null.
    node->text = "";
    node->maybeCount = -3;
    // The output shows 15 significant digits for a third, and -0.0 below loses its sign.
    node->ratio = 1.0 / 3;
    node->maybeRatio = -0.0;
    node->colour = types::Color{16711680};
    node->note = drill::nodes::TextNode::create("note", "a & b");
    // A nullable colour is read through the conversion but written in the plain integer form.
    EXPECT_EQ(printed(*node), R"(<sample text="" count="5" n="-3" ratio="0.333333333333333" maybeRatio="0" )"
                              R"(flag="true" colour="16711680"><note><![CDATA[a & b]]></note></sample>)");
}

TEST(NodeBase, ChildElementsAreFoundByTheChildsTagAndOnlyTheFirstIsRead) {
    auto node = SampleNode::create();
    // Only direct children count, so the note inside x is passed over.
    node->parse(firstElement(drill::xml::parse(R"(<s><x><note>deep</note></x><note>one</note><note>two</note></s>)")));
    EXPECT_EQ(node->note->text, "one");
}

TEST(NodeBase, ErrorTexts) {
    auto sample = SampleNode::create();
    sample->attributes.push_back("ghost");
    // FAIL() leaves the test function by return, not by a throw, so the catch below does not
    // swallow it.
    try {
        sample->parse(firstElement(drill::xml::parse(R"(<s ghost="1"/>)")));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "test.SampleNode doesn't have the field: `ghost`");
    }
    sample->parse(firstElement(drill::xml::parse(R"(<s/>)"))); // the missing field matters only when present

    struct Case {
        const char* attribute;
        const char* message;
    } cases[] = {{"f32", "No case for Float32 []"},
                 {"nullOfClass", "Not covered"},
                 {"klass", "Can't parse class: Xml"}};
    for (const auto& c : cases) {
        auto odd = OddNode::create();
        odd->attributes = {c.attribute};
        try {
            odd->parse(firstElement(drill::xml::parse(std::string("<o ") + c.attribute + "=\"1\"/>")));
            ADD_FAILURE() << c.attribute;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
    auto odd = OddNode::create();
    // A child field must be of a class type; the error comes even though the element has no child.
    odd->childNodes = {"plainChild"};
    // The inner try checks the text and rethrows, so that EXPECT_THROW sees the type as well.
    EXPECT_THROW(
        try { odd->parse(firstElement(drill::xml::parse("<o/>"))); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Invalid type for Node's child Node: Int");
            throw;
        },
        std::runtime_error);
    // Without this the child field would still be listed, and the throws below could come from it
    // instead of klass.
    odd->childNodes.clear();
    odd->attributes = {"klass"};
    pugi::xml_document doc;
    EXPECT_THROW(odd->serialize(doc), std::runtime_error);
    EXPECT_THROW(odd->toXml(), std::runtime_error);
    EXPECT_THROW(UndescribedNode::create(), std::logic_error);
}

TEST(NodeBase, FieldTableIsOwnClassPlusDirectParent) {
    const auto node = SampleNode::create();
    EXPECT_TRUE(node->hasField("count"));
    EXPECT_TRUE(node->hasField("tagName")); // from drill.Node, the direct parent
    EXPECT_FALSE(node->hasField("nothing"));
    // Asking directly for an unknown field gives null, whereas parse() throws for one that is
    // listed and present.
    EXPECT_TRUE(drill::isNull(node->getField("nothing")));
    EXPECT_EQ(node->getRttiFields().at("maybeCount").type.toString(), "Null<Int>");
    EXPECT_EQ(node->getRttiFields().at("note").type.toString(), "drill.nodes.TextNode");
}

TEST(NodeBase, SnapshotRestoreAndDump) {
    auto node = SampleNode::create();
    node->maybeCount = 4;
    node->note->text = "kept out";
    const auto state = node->snapshot();
    node->count = 99;
    node->maybeCount.reset();
    node->restore(state);
    EXPECT_EQ(node->count, 5);
    EXPECT_EQ(node->maybeCount, 4);
    // The dump goes by the names in attributes without the map: n is no field, so it shows null
    // although maybeCount is 4. The child node note is left out.
    EXPECT_EQ(node->toString(), "test.SampleNode\n  text: initial\n  maybeText: null\n  count: 5\n  n: null\n"
                                "  ratio: 1.5\n  maybeRatio: null\n  flag: true\n  colour: null\n");
}

TEST(NodeBase, ReverseMapSearchSkipsExcludedKeys) {
    const std::vector<std::pair<std::string, std::string>> map{{"a", "x"}, {"b", "y"}, {"c", "x"}};
    // The pairs are searched in order, so the first key with the value wins; with a excluded the
    // search goes on to c.
    EXPECT_EQ(drill::Node::reverseMapSearch(map, std::string("x")), "a");
    EXPECT_EQ(drill::Node::reverseMapSearch(map, std::string("x"), {"a"}), "c");
    EXPECT_EQ(drill::Node::reverseMapSearch(map, std::string("z")), std::nullopt);
}

// A dynamic record as a target: the only kind that takes part in the generic transfer.
class RecordTarget : public drill::Target, public SampleNode {
public:
    RecordTarget() = default;
};

TEST(NodeBase, GenericTransferNeedsARecordTarget) {
    std::vector<std::string> lines;
    auto node = SampleNode::create();
    auto record = std::make_shared<RecordTarget>();
    {
        // The first two calls are made unbound and only leave trace lines; once record is bound,
        // fromTarget() copies its count of 42.
        const auto sink = testsupport::scopedTraceSink([&](const std::string& line) { lines.push_back(line); });
        node->toTarget();
        node->fromTarget();
        record->count = 42;
        node->set_targetObject(record);
        node->fromTarget();
    }
    EXPECT_EQ(node->count, 42);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[0].find("No target"), std::string::npos);
    EXPECT_NE(lines[2].find("targetObject == null"), std::string::npos);
    node->text = "sent";
    node->toTarget();
    EXPECT_EQ(record->text, "sent");
}

TEST(ListNode, ReadsEveryChildElementAndAppends) {
    class Texts : public drill::ListNode {
    public:
        std::shared_ptr<drill::Node> nodeFactory() const override { return drill::nodes::TextNode::create(); }
    };
    const auto doc = drill::xml::parse("<l>\n\t<a><![CDATA[1]]></a><!--c--><b>2</b></l>");
    auto base = std::shared_ptr<drill::ListNode>(new Texts());
    base->tagName = "list";
    base->parse(doc.document_element());
    // parse() adds to items without clearing them, two elements each time; the comment and the
    // white space do not become items.
    base->parse(doc.document_element()); // read twice: doubled
    ASSERT_EQ(base->items.size(), 4u);
    EXPECT_EQ(base->itemsAs<drill::nodes::TextNode>()[1]->text, "2");
    base->removeItem(base->items[0]);
    // Removing a node that is not in the list changes nothing.
    base->removeItem(drill::nodes::TextNode::create());
    EXPECT_EQ(base->items.size(), 3u);
    // Each item keeps its element's name, and the plain 2 comes back as CDATA.
    EXPECT_EQ(printed(*base), "<list><b><![CDATA[2]]></b><a><![CDATA[1]]></a><b><![CDATA[2]]></b></list>");
}

TEST(ListNode, BaseFactoryIsNotImplemented) {
    class Bare : public drill::ListNode {};
    Bare bare;
    try {
        bare.nodeFactory();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "drill.ListNode: nodeFactory() is not implemented!");
    }
}

TEST(TextNode, ReadsFirstChildAndTakesTheElementName) {
    // Only the first child counts: white space before a CDATA section hides the section, and a
    // comment gives its own text. Adjacent CDATA sections read as one, so a]] and >b become a]]>b.
    struct Case {
        const char* xml;
        const char* text;
    } cases[] = {{"<title/>", ""},
                 {"<title>plain</title>", "plain"},
                 {"<title><![CDATA[a]]]]><![CDATA[>b]]></title>", "a]]>b"},
                 {"<title>\n\t<![CDATA[x]]></title>", "\n\t"},
                 {"<title><!--c--></title>", "c"}};
    for (const auto& c : cases) {
        auto node = drill::nodes::TextNode::create("coachName");
        node->parse(drill::xml::parse(c.xml).document_element());
        EXPECT_EQ(node->text, c.text) << c.xml;
        EXPECT_EQ(node->tagName, "title");
    }
    auto node = drill::nodes::TextNode::create();
    EXPECT_EQ(node->tagName, "text");
    const auto doc = drill::xml::parse("<t><x/></t>");
    try {
        node->parse(doc.document_element());
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bad node type, unexpected Element");
    }
    try {
        // The document itself is a node of another type than an element, so a caller must pass
        // document_element().
        node->parse(doc);
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Bad node type, expected Element but found Document");
    }
}

TEST(TextNode, TextsHoldingTheCDataEndReadBackWhole) {
    // A CDATA section cannot contain its own end mark, so such a text must be split over sections
    // when written and joined when read. The samples place the mark alone, doubled and among extra
    // brackets.
    for (const std::string text : {"]]>", "a]]>b", "x]]>]]>y", "]]]]>>", "plain"}) {
        auto node = drill::nodes::TextNode::create("t", text);
        const auto once = printed(*node);
        auto back = drill::nodes::TextNode::create();
        back->parse(drill::xml::parse(once).document_element());
        EXPECT_EQ(back->text, text) << once;
    }
}

} // namespace
