/*
 * Describes the training notes to the node base and gives new notes their starting state. The
 * scalar fields are named as attributes and the five long texts as child nodes, each a TextNode
 * created with its own tag name. A field to be stored needs its entry in the description and in
 * the matching name list.
 */
#include "drill/nodes/TrainingNode.h"

#include "drill/nodes/Today.h"

namespace drill::nodes {

const ClassDescription& TrainingNode::rtti() {
    static const ClassDescription d("drill.nodes.TrainingNode", typeid(TrainingNode),
                                    FieldsOf<TrainingNode>()
                                        .field("date", &TrainingNode::date)
                                        .field("duration", &TrainingNode::duration)
                                        .field("hour", &TrainingNode::hour)
                                        .field("level", &TrainingNode::level)
                                        .field("measurement", &TrainingNode::measurement)
                                        .field("min", &TrainingNode::min)
                                        .field("playersNo", &TrainingNode::playersNo)
                                        .field("coachingPoints", &TrainingNode::coachingPoints)
                                        .field("description", &TrainingNode::description)
                                        .field("objective", &TrainingNode::objective)
                                        .field("progression", &TrainingNode::progression)
                                        .field("title", &TrainingNode::title)
                                        .list(),
                                    &Node::rtti());
    return d;
}

std::shared_ptr<TrainingNode> TrainingNode::create() { return made<TrainingNode>(); }

// The date is taken at construction, so a clock set later does not change existing notes. The text
// nodes are never null after this, only empty.
TrainingNode::TrainingNode()
    : date(todayText()),
      coachingPoints(TextNode::create("coachingPoints")),
      description(TextNode::create("description")),
      objective(TextNode::create("objective")),
      progression(TextNode::create("progression")),
      title(TextNode::create("title")) {
    tagName = "training";
    // Both lists are built once and reused by later instances; their names match those in rtti.
    static const NameList names{"date", "duration", "hour", "level", "measurement", "min", "playersNo"};
    static const NameList children{"coachingPoints", "description", "objective", "progression", "title"};
    attributes = names;
    childNodes = children;
}

} // namespace drill::nodes
