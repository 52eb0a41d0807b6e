/*
 * Offers the formations in six lists and translates between one flat index and a list with a row
 * in it. The flat index counts through the lists in order, so reading, setting and printing all
 * walk them while adding up their lengths. A pick in one list clears the others before the change
 * is passed on, which lets the reader stop at the first list with a selection. The outer control
 * wraps the whole choice for a form, and a small inner control holds each single list.
 */
#include "popups/trainingMatchNotes/MatchFormations.h"

#include "common/ui/FormGroup.h"
#include "common/ui/Row.h"
#include "common/ui/components/FixedSizeContainer.h"
#include "drill/nodes/MatchNode.h"
#include "platform/Listener.h"
#include "utils/Trace.h"

namespace popups::trainingMatchNotes {

using common::ui::components::DropDownList;

const std::array<nlohmann::ordered_json, 6>& MatchFormations::formationsDataSources() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const auto sources = [] {
        std::array<nlohmann::ordered_json, 6> lists;
        for (auto& list : lists) list = nlohmann::ordered_json::array();
        // The stored table runs the game sizes one after another, largest first: a new size starts a new list.
        std::size_t list = 0;
        std::string_view size = drill::nodes::MatchNode::FORMATIONS.front().gameSize;
        for (const auto& formation : drill::nodes::MatchNode::FORMATIONS) {
            if (formation.gameSize != size) {
                size = formation.gameSize;
                ++list;
            }
            // A seventh run of equal sizes makes at() throw instead of writing past the array.
            // Rows of one size must therefore stay together in the table, and their order fixes
            // the meaning of stored indices.
            lists.at(list).push_back(createFormation(std::string(formation.label)));
        }
        return lists;
    }();
    return sources;
}

std::string MatchFormations::getUserFacingFormation(int index) {
    // A negative index would pass the first comparison below and be used as a subscript, so it is
    // turned away here.
    if (index < 0) return "";
    int start = 0;
    // If the first two lists held 3 and 2 rows, index 4 would fail against 3, pass against 5, and
    // name row 4 - 3 = 1 of the second list.
    for (const auto& list : formationsDataSources()) {
        const int count = static_cast<int>(list.size());
        if (index < start + count) return list[index - start]["text"].get<std::string>();
        start += count;
    }
    return "";
}

nlohmann::ordered_json MatchFormations::createFormation(const std::string& formation) {
    // Each inner pair starts with a string, which makes the JSON library build an object and not
    // an array.
    return {{"data", formation}, {"text", formation}};
}

std::shared_ptr<DropDownList> MatchFormations::createDropDownList() { return DropDownList::create(160, 30); }

std::shared_ptr<MatchFormations> MatchFormations::create(int width) {
    std::shared_ptr<MatchFormations> choice(new MatchFormations());
    choice->init(width);
    return choice;
}

void MatchFormations::init(int width) {
    Ordered::init(nullptr, width, {}, 0, 1, 0, {}, {}, 0);
    // The lists must exist before the groups below, since each group wraps one of them.
    for (int i = 0; i < 6; ++i) _formations.push_back(createDropDownList());
    set_horizontalAlignment("left");
    set_verticalAlignment("middle");
    // Fields are taken two to a row, so their number must stay even.
    for (std::size_t k = 0; k < fields.size(); k += 2) {
        const auto group = [&](std::size_t entry) {
            using common::ui::components::form::ControlArgs;
            // The subscript 5 - entry reverses the order: entry 0, "5 v 5", gets list 5, and entry
            // 5, "11 v 11", gets list 0.
            return common::ui::FormGroupCompact::create(
                fields[entry].field, std::string(fields[entry].label), std::nullopt, std::nullopt, std::nullopt,
                &FormationControl::fromArgs,
                ControlArgs{std::static_pointer_cast<platform::DisplayObject>(_formations[5 - entry])});
        };
        const common::ui::Row::Items pair{group(k), group(k + 1)};
        const auto row = common::ui::Row::create(&pair, width, 40, 0, 1, 0, "spaceBetween");
        addItem(common::ui::components::FixedSizeContainer::create(row, width, ROW_HEIGHT));
    }
    const auto& sources = formationsDataSources();
    // Lists and sources share the largest-first order, so equal subscripts match. The listener is
    // added last, so emptying the selection here does not reach the handler.
    for (std::size_t j = 0; j < _formations.size(); ++j) {
        _formations[j]->set_dataSource(sources[j]);
        _formations[j]->set_selectedIndex(-1);
        _formations[j]->addEventListener(platform::Event::CHANGE,
                                         platform::listener(this, &MatchFormations::formationChangedHandler));
    }
}

// Inverse of getFormation: with lists of 3 and 2 rows, index 3 selects row 0 of the second. The
// lengths come from the lists, so their data sources must be set before this is called.
void MatchFormations::setFormation(int index) {
    int start = 0;
    for (const auto& list : _formations) {
        const int count = list->get_itemsCount();
        if (index < start + count) {
            list->set_selectedIndex(index - start);
            return;
        }
        start += count;
    }
}

// Returns the first selection found in largest-first order, and so relies on no more than one list
// holding a choice.
int MatchFormations::getFormation() const {
    int start = 0;
    for (const auto& list : _formations) {
        if (list->get_selectedIndex() != -1) return start + list->get_selectedIndex();
        start += list->get_itemsCount();
    }
    return -1;
}

void MatchFormations::formationChangedHandler(platform::Event& event) {
    utils::trace(utils::here("MatchFormations", "formationChangedHandler"), ": formation: changed: ");
    const auto* target = event.currentTargetAs<DropDownList>();
    // The others are cleared before the dispatch, as getFormation would otherwise report an older
    // pick in an earlier list to the handlers.
    for (const auto& list : _formations)
        if (list.get() != target) list->set_selectedIndex(-1);
    auto copy = event.clone();
    dispatchEvent(*copy);
}

void MatchFormations::dispose() {
    for (const auto& list : _formations)
        list->removeEventListener(platform::Event::CHANGE,
                                  platform::listener(this, &MatchFormations::formationChangedHandler));
    // With no lists left, getFormation returns -1 and setFormation has no effect.
    _formations.clear();
}

std::shared_ptr<MatchFormationsControl> MatchFormationsControl::create(int width) {
    std::shared_ptr<MatchFormationsControl> control(new MatchFormationsControl());
    control->init(width);
    return control;
}

std::shared_ptr<common::ui::components::form::FormControl> MatchFormationsControl::fromArgs(
    const common::ui::components::form::ControlArgs& args) {
    return create(static_cast<int>(args.number(0, 0)));
}

void MatchFormationsControl::init(int width) {
    FormControl::init(true);
    _matchFormations = MatchFormations::create(width);
    addChild(_matchFormations);
    _matchFormations->addEventListener(platform::Event::CHANGE,
                                       platform::listener(this, &MatchFormationsControl::relayChange));
}

// A value that is not a number selects the first formation, not "none", which is -1. The result is
// the index asked for, even if no list has a row for it.
MatchFormationsControl::Value MatchFormationsControl::set_value(const Value& value) {
    const int index = value.is_number() ? value.get<int>() : 0;
    _matchFormations->setFormation(index);
    return index;
}

void MatchFormationsControl::dispose() {
    _matchFormations->removeEventListener(platform::Event::CHANGE,
                                          platform::listener(this, &MatchFormationsControl::relayChange));
    // The relay is taken off first, then the choice lets go of its own listeners and lists.
    _matchFormations->dispose();
}

void MatchFormationsControl::relayChange(platform::Event& event) {
    auto copy = event.clone();
    dispatchEvent(*copy);
}

// Without a list the control is still made, only with no child.
std::shared_ptr<FormationControl> FormationControl::create(std::shared_ptr<platform::DisplayObject> list) {
    std::shared_ptr<FormationControl> control(new FormationControl());
    control->FormControl::init(true);
    if (list) control->addChild(list);
    return control;
}

std::shared_ptr<common::ui::components::form::FormControl> FormationControl::fromArgs(
    const common::ui::components::form::ControlArgs& args) {
    return create(args.object(0));
}

} // namespace popups::trainingMatchNotes
