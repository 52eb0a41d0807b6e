#pragma once

#include "Render.h"

#include <string>
#include <vector>

// A contact sheet: rows of labelled cells, each a symbol frame drawn on its ground, written as one PNG.
namespace artwork {

struct Cell {
    std::string label;
    Surface image{nullptr, &cairo_surface_destroy};
    uint32_t ground = 0xFFFFFF;
};

class Sheet {
public:
    // Rows wrap onto a new line when a cell would pass maxWidth.
    explicit Sheet(std::string title, int maxWidth = 1800) : title_(std::move(title)), maxWidth_(maxWidth) {}
    void newRow(const std::string& heading = "");
    void add(Cell cell);
    void write(const std::string& path) const;

private:
    struct Row {
        std::string heading;
        std::vector<Cell> cells;
    };
    std::string title_;
    int maxWidth_;
    std::vector<Row> rows_;
};

}  // namespace artwork
