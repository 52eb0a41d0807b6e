#pragma once

#include "Math.h"

#include <polyclipping/clipper.hpp>

#include <string>
#include <vector>

// Polygon sets on a 1/100 px grid, and the boolean operations the figures are cut with.
namespace figuregen {

using Region = ClipperLib::Paths;

Region region(const std::vector<P2>& outline);
Region unite(const Region& a, const Region& b);
Region subtract(const Region& a, const Region& b);
Region intersect(const Region& a, const Region& b);
Region grow(const Region& a, double by);  // round-joined offset in px
Region moved(const Region& a, P2 by);
// SVG path data with one decimal, relative steps; points closer than `tolerance` px to a straight run are dropped.
std::string pathData(const Region& r, double tolerance = 0.05);

}  // namespace figuregen
