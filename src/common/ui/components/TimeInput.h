#pragma once

#include "common/ui/Row.h"
#include "common/ui/components/DropDownList.h"

#include <memory>
#include <string>

namespace common::ui::components {

// Hours and minutes as two 55-px lists with a colon between; each list starts with a translated "N/A" entry
// (data -1) meaning no time.
class TimeInput : public Row {
    PLATFORM_CLASS(TimeInput)

    static constexpr double LIST_WIDTH = 55;
    static constexpr double LIST_HEADER_HEIGHT = 32;
    static constexpr double SEPARATOR_WIDTH = 10;
    static constexpr int NOT_AVAILABLE = -1;

    static std::shared_ptr<TimeInput> create();

    // "" without a choice, "N/A" (always English) for the N/A entry, else "00" to "23".
    std::string get_hrs() const { return valueOf(*timeInputListHrs_); }
    std::string get_min() const { return valueOf(*timeInputListMin_); }
    // Two digits below 10, else the number.
    static std::string format(unsigned value);

    const std::shared_ptr<DropDownList>& timeInputListHrs() const { return timeInputListHrs_; }
    const std::shared_ptr<DropDownList>& timeInputListMin() const { return timeInputListMin_; }

protected:
    TimeInput() = default;
    void init();

private:
    static std::string valueOf(const DropDownList& list);
    static nlohmann::ordered_json entries(const nlohmann::ordered_json& notAvailable, int count);

    std::shared_ptr<DropDownList> timeInputListHrs_;
    std::shared_ptr<DropDownList> timeInputListMin_;
};

} // namespace common::ui::components
