#pragma once

#include "drill/transforms/Transform.h"
#include "platform/CivilDateTime.h"

#include <array>

namespace drill::transforms {

// Day/month/year texts such as "1/Jan/2022", read as the local date at midnight.
class Date : public Transform {
public:
    static constexpr const std::array<const char*, 12>& months = platform::CivilDateTime::MONTHS_SHORT;

    // Out-of-range parts carry over as mktime does: month -1 is December of the year before.
    Value fromString(std::string_view text) const override;
    // Fails on a value that is not a date.
    std::optional<std::string> toString(const Value& value) const override;
    // The text of a local time: day without a leading zero, month abbreviation, four-digit year.
    static std::string format(std::time_t time);
};

} // namespace drill::transforms
