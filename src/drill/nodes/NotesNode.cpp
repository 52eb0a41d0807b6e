/*
 * Groups the training and match notes under one element, creating both children in the constructor
 * so that neither pointer starts null; childNodes lists them under their field names.
 */
#include "drill/nodes/NotesNode.h"

namespace drill::nodes {

const ClassDescription& NotesNode::rtti() {
    static const ClassDescription d(
        "drill.nodes.NotesNode", typeid(NotesNode),
        FieldsOf<NotesNode>().field("training", &NotesNode::training).field("match", &NotesNode::match).list(),
        &Node::rtti());
    return d;
}

std::shared_ptr<NotesNode> NotesNode::create() { return made<NotesNode>(); }

NotesNode::NotesNode() : training(TrainingNode::create()), match(MatchNode::create()) {
    tagName = "notes";
    static const NameList children{"training", "match"};
    childNodes = children;
}

} // namespace drill::nodes
