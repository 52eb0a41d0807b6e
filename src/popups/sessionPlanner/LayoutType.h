#pragma once

namespace popups::sessionPlanner {

// The notes a printed page has room for: Notes4 for one drill a page (layout "1"), Notes2 for every other layout.
enum class LayoutType { Notes2, Notes4 };

} // namespace popups::sessionPlanner
