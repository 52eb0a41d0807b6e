#pragma once

namespace qv::collections {

// An empty class of the library; the dictionaries it hands out are standard text-keyed maps.
class XDict {};

} // namespace qv::collections
