// Turns the English catalogue table (CSV: Key, Value, Description; a header row; quoted fields may hold commas,
// line breaks and doubled quotes) into a header of string literals, checking every row on the way.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Row = std::vector<std::string>;

std::vector<Row> parseCsv(const std::string& text) {
    std::vector<Row> rows;
    Row row;
    std::string field;
    bool quoted = false, any = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < text.size() && text[i + 1] == '"') field += text[++i];
            else quoted = false;
        } else if (c == '"') {
            quoted = any = true;
        } else if (c == ',') {
            row.push_back(std::move(field));
            field.clear();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            row.push_back(std::move(field));
            rows.push_back(std::move(row));
            row.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    if (quoted) throw std::runtime_error("unterminated quoted field");
    if (any || !row.empty()) {
        row.push_back(std::move(field));
        rows.push_back(std::move(row));
    }
    return rows;
}

bool isKey(const std::string& key) {
    if (key.empty() || key[0] == '0') return false;
    for (char c : key) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Octal escapes for everything outside printable ASCII: they never swallow the characters that follow.
std::string literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f || c == '?') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\%03o", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

std::string header(const std::vector<Row>& rows) {
    std::ostringstream out;
    out << "// Generated from the English catalogue table; do not edit.\n#pragma once\n\n"
           "namespace language::generated {\n\nstruct CatalogueRow {\n    const char* key;\n"
           "    const char* value;\n    const char* description;\n};\n\n"
           "inline constexpr CatalogueRow kEnglishRows[] = {\n";
    for (std::size_t i = 1; i < rows.size(); ++i) {
        out << "    {" << literal(rows[i][0]) << ", " << literal(rows[i][1]) << ", " << literal(rows[i][2]) << "},\n";
    }
    out << "};\n\n} // namespace language::generated\n";
    return out.str();
}

void check(const std::vector<Row>& rows) {
    if (rows.empty() || rows[0] != Row{"Key", "Value", "Description"})
        throw std::runtime_error("the first row must be Key,Value,Description");
    std::set<std::string> seen;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const std::string where = "row " + std::to_string(i + 1);
        if (rows[i].size() != 3) throw std::runtime_error(where + ": expected 3 fields");
        if (!isKey(rows[i][0])) throw std::runtime_error(where + ": bad key \"" + rows[i][0] + "\"");
        if (!seen.insert(rows[i][0]).second) throw std::runtime_error(where + ": key " + rows[i][0] + " repeated");
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: langgen <catalogue.csv> <output.h>\n";
        return 2;
    }
    try {
        std::ifstream in(argv[1], std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        std::ostringstream text;
        text << in.rdbuf();
        const auto rows = parseCsv(text.str());
        check(rows);
        std::ofstream(argv[2], std::ios::binary | std::ios::trunc) << header(rows);
    } catch (const std::exception& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
