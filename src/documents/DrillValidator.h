#pragma once

#include <pugixml.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace utils {

// The door through which the stores read drill (.drl) and session (.ses) files: reads, repairs a fixed list of
// attributes, writes the repair back when the file is still the one read, and returns the repaired text. Failures
// to read are utils::CorruptFile. Stateless; any thread.
class DrillValidator {
public:
    // Repaired text of the file; with `save`, the repair replaces the file (modification time kept) unless the file
    // changed since it was read. Throws CorruptFile.
    static std::string getContent(const std::string& path, bool save = true);
    // Reads and repairs the file ahead of its getContent, on any thread, and returns the repaired text: the next
    // read of the file that finds the same bytes takes this repair instead of making it again (the last few are
    // kept). Nothing for a file that does not read or parse: its getContent fails as it would have.
    static std::optional<std::string> prepare(const std::string& path);
    // Parse, repair and print the root element compactly. Let the parser's failure and "First xml element not
    // exists" through.
    static std::string validateDrill(std::string_view text);
    static std::string validateSession(std::string_view text);
    // Writes the new file name, without its extension, as the session's name; no write when nothing changes.
    // True when the name written changed the text.
    static bool renameSession(const std::string& path, const std::string& newFileName);

    static bool attributeIsNotValid(pugi::xml_node element, const char* name);
    static bool attributeIsNotValidOrContains(pugi::xml_node element, const char* name,
                                              const std::vector<std::string_view>& parts, bool integer = false);
    static void changeNotValidAttribute(pugi::xml_node element, const char* name, const char* value);
    static void changeNotValidOrContainsPartAttribute(pugi::xml_node element, const char* name,
                                                      const std::vector<std::string_view>& parts, bool integer,
                                                      const char* value);

    // Backslashes become slashes, "." segments go, ".." removes the segment before it, slash runs become one.
    static std::string normalizePath(std::string_view path);

private:
    // `arrowOnShapes` false leaves a shape without an arrow stroke as it is (one with an unusable stroke is still
    // repaired).
    static std::string repairDrill(std::string_view text, bool arrowOnShapes);
    // Whether the file's text needs no repair written back.
    static bool undamaged(const std::string& text, const std::string& repaired, bool drill);
};

} // namespace utils
