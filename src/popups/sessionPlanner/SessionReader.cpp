/*
 * Turns session XML into a SessionText by overlaying what the text holds on defaults given by the
 * caller. The header fields come from attributes of the session and of its notes/training element,
 * the drills from the session's direct drill children. Two callbacks decide what the text alone
 * cannot: which drills stay, and how times and durations are stored. No state is kept between
 * calls, and a failure leaves as an exception.
 */
#include "popups/sessionPlanner/SessionReader.h"

#include "drill/XmlText.h"
#include "platform/Numbers.h"
#include "platform/Trace.h"

#include <pugixml.hpp>

#include <stdexcept>

namespace popups::sessionPlanner {

namespace {

constexpr std::string_view kNotAvailable = "N/A";

// The fallback stands in only for an absent attribute; one that is present but empty gives an
// empty string.
std::string attribute(const pugi::xml_node& node, const char* name, std::string fallback) {
    const auto a = node.attribute(name);
    return a ? a.value() : fallback;
}

// A null parent has no children in pugixml, so the result is again a null node. That lets read
// chain the lookups for notes and training and test only the last one.
pugi::xml_node firstElement(const pugi::xml_node& parent, const char* name = nullptr) {
    for (auto child = parent.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && (!name || std::string_view(child.name()) == name)) return child;
    return {};
}

// The session element: the first element of the document; a declaration, comment or blank before it is skipped.
pugi::xml_node sessionElement(const pugi::xml_document& document) {
    const auto session = firstElement(document);
    if (!session) throw std::runtime_error("No session element");
    return session;
}

// A file of the earlier form wrote the hour and the minute one less, with 0 for none.
std::string legacyTime(const std::string& value) {
    // For example "9" becomes "10", while "0" and text that does not parse both become "N/A". The
    // sum is made in 64 bits so that the largest int cannot overflow.
    const int n = platform::parseInt(value).value_or(0);
    return n != 0 ? platform::formatInt(std::int64_t{n} + 1) : std::string(kNotAvailable);
}

// Looks at the part between the first and second slash, or all after the first when there is no
// second: "12/5/2014" tests "5", "12/May/2014" tests "May". A date without a slash is not numeric.
bool isNumericMonth(const std::string& date) {
    const auto first = date.find('/');
    if (first == std::string::npos) return false;
    const auto second = date.find('/', first + 1);
    const std::string month = date.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    if (!platform::parseInt(month)) return false;
    platform::trace(": month: " + month);
    return true;
}

} // namespace

SessionText SessionReader::read(std::string_view text, SessionText result, const Rules& rules) {
    const auto document = drill::xml::parse(text);
    const auto session = sessionElement(document);
    result.name = attribute(session, "name", result.name);
    result.layout = attribute(session, "layout", result.layout);
    // A missing version attribute marks the earlier form.
    const bool earlierForm = !session.attribute("version");
    const auto training = firstElement(firstElement(session, "notes"), "training");
    // Without a training element the other fields keep the caller's defaults and no drill is read.
    if (!training) return result;
    result.date = attribute(training, "date", result.date);
    std::string hour = attribute(training, "hour", "0");
    std::string min = attribute(training, "min", "0");
    // Both conditions are needed: an earlier file whose month is not a number keeps its hour and
    // minute as written.
    if (earlierForm && isNumericMonth(result.date)) {
        hour = legacyTime(hour);
        min = legacyTime(min);
    }
    result.hour = rules.toStored(hour);
    result.min = rules.toStored(min);
    result.duration = rules.toStored(attribute(training, "duration", std::string(kNotAvailable)));
    result.level = attribute(training, "level", "");
    const auto objective = firstElement(training, "objective");
    // An absent objective clears the field instead of keeping the default.
    result.objective = objective ? drill::xml::elementText(objective) : std::string();
    for (const auto& element : session.children("drill")) {
        std::string path = element.attribute("path").value();
        if (!rules.keepDrill(path)) continue;
        // Only the exact text "true" selects a note; a missing attribute reads as empty and so as
        // not selected.
        const auto selected = [&](const char* key) { return std::string_view(element.attribute(key).value()) == "true"; };
        result.drills.push_back({std::move(path),
                                 {.objective = selected("objectiveSelected"),
                                  .description = selected("descriptionSelected"),
                                  .coaching = selected("coachingSelected"),
                                  .progression = selected("progressionSelected")}});
    }
    return result;
}

// Applies no keepDrill rule, so a drill without a path still adds an empty string and duplicates
// stay.
std::vector<std::string> SessionReader::drillPaths(std::string_view text) {
    const auto document = drill::xml::parse(text);
    std::vector<std::string> paths;
    for (const auto& element : sessionElement(document).children("drill")) paths.emplace_back(element.attribute("path").value());
    return paths;
}

} // namespace popups::sessionPlanner
