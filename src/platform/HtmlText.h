#pragma once

#include "platform/TextLayout.h"
#include "platform/TextFormat.h"

#include <string>
#include <string_view>
#include <vector>

// The HTML subset of text fields: <b> <i> <u> <font color size face> <a href target> <br> <p align> and entities.
namespace platform::html {

struct Parsed {
    std::string text;
    std::vector<TextRun> runs;
};

// Tags apply on top of `base`. Unknown tags are dropped with their content kept; malformed markup is read as far
// as it makes sense and never fails.
Parsed parse(std::string_view markup, const TextFormat& base);
// Markup for formatted text, naming only the attributes that differ from `base`.
std::string write(const std::string& text, const std::vector<TextRun>& runs, const TextFormat& base);

} // namespace platform::html
