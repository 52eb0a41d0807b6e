/*
 * Describes the match notes to the generic node code: four plain values are listed as attributes
 * and five texts as child elements. The constructor fills in each text node, so a new match has no
 * null children.
 */
#include "drill/nodes/MatchNode.h"

#include "drill/nodes/Today.h"

namespace drill::nodes {

const ClassDescription& MatchNode::rtti() {
    // These names agree with the two lists in the constructor; renaming a field means changing
    // both places.
    static const ClassDescription d("drill.nodes.MatchNode", typeid(MatchNode),
                                    FieldsOf<MatchNode>()
                                        .field("date", &MatchNode::date)
                                        .field("formation", &MatchNode::formation)
                                        .field("hour", &MatchNode::hour)
                                        .field("min", &MatchNode::min)
                                        .field("coachName", &MatchNode::coachName)
                                        .field("notes", &MatchNode::notes)
                                        .field("opposition", &MatchNode::opposition)
                                        .field("title", &MatchNode::title)
                                        .field("venue", &MatchNode::venue)
                                        .list(),
                                    &Node::rtti());
    return d;
}

std::shared_ptr<MatchNode> MatchNode::create() { return made<MatchNode>(); }

// A new match starts with today's date, and each text node gets the same tag as its field name.
MatchNode::MatchNode()
    : date(todayText()),
      coachName(TextNode::create("coachName")),
      notes(TextNode::create("notes")),
      opposition(TextNode::create("opposition")),
      title(TextNode::create("title")),
      venue(TextNode::create("venue")) {
    tagName = "match";
    // Shared by all instances and built on the first construction.
    static const NameList names{"date", "formation", "hour", "min"};
    static const NameList children{"coachName", "notes", "opposition", "title", "venue"};
    attributes = names;
    childNodes = children;
}

} // namespace drill::nodes
