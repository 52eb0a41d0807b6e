#pragma once

#include "common/ui/Col.h"

#include <memory>
#include <string>
#include <vector>

namespace popups::trainingMatchNotes {

// A label over one read-only, unselectable box per text, all of one width. Fixed once built.
class MultiInputListing : public common::ui::Col {
    PLATFORM_CLASS(MultiInputListing)

    static constexpr double BOX_HEIGHT = 35;

    static std::shared_ptr<MultiInputListing> create(const std::string& label, const std::vector<std::string>& texts,
                                                     double width);

protected:
    MultiInputListing() = default;
    void init(const std::string& label, const std::vector<std::string>& texts, double width);
};

} // namespace popups::trainingMatchNotes
