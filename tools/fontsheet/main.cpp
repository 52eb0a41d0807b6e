// Draws every registered font name in regular, bold and italic (as a text format asks for them) into one PNG, so
// that the faces the registry picks can be reviewed by eye.   fontsheet <build folder> <out.png>
#include "constants/FontFiles.h"
#include "platform/FontRegistry.h"

#include <pango/pangocairo.h>

#include <filesystem>
#include <iostream>
#include <string>

using platform::FontRegistry;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fontsheet <build folder> <out.png>\n";
        return 2;
    }
    // Made absolute so that the font paths do not depend on the working directory.
    const std::string root = std::filesystem::absolute(argv[1]).string() + "/";
    // A font that cannot be registered is only reported: its row is still drawn, with whatever
    // face the registry resolves for the name.
    for (const auto& font : constants::FontFiles::all())
        if (!FontRegistry::registerFont(font.name, root + font.file, font.faceIndex))
            std::cerr << "fontsheet: cannot register " << root + font.file << "\n";

    const auto& all = constants::FontFiles::all();
    const int rowHeight = 34, nameWidth = 260, columnWidth = 330;
    // One row more than there are fonts, for the headings: 10 fonts give 34 * 11 = 374 pixels, and
    // the width is 260 + 3 * 330 = 1250.
    const int width = nameWidth + 3 * columnWidth, height = rowHeight * (int(all.size()) + 1);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    // A new RGB24 surface is black, so the sheet is painted white first.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    const auto text = [&](const FontRegistry::Face& face, double size, const std::string& s, double x, double y) {
        PangoLayout* layout = pango_layout_new(FontRegistry::context());
        // The layout copies the description, so both can be released at the end of each call.
        PangoFontDescription* d = FontRegistry::describe(face, size);
        pango_layout_set_font_description(layout, d);
        pango_layout_set_text(layout, s.c_str(), -1);
        cairo_move_to(cr, x, y);
        pango_cairo_show_layout(cr, layout);
        pango_font_description_free(d);
        g_object_unref(layout);
    };
    const auto& label = FontRegistry::resolve("Arial", false, false);
    cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
    text(label, 13, "registered name", 8, 8);
    const char* heads[] = {"regular", "bold asked", "italic asked"};
    for (int c = 0; c < 3; ++c)
        text(label, 13, heads[c], nameWidth + c * columnWidth, 8);
    int y = rowHeight;
    for (const auto& font : all) {
        cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
        text(label, 13, font.name, 8, y + 8);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Column 0 asks for neither style, column 1 for bold and column 2 for italic, in the order
        // of the headings.
        for (int c = 0; c < 3; ++c) {
            const auto& face = FontRegistry::resolve(font.name, c == 1, c == 2);
            // The sample mixes Latin, digits, accented letters, Chinese and hiragana, to show how
            // each face copes with scripts it may not cover.
            text(face, 18, "Coach 42 Äß 中文 ひら", nameWidth + c * columnWidth, y + 4);
        }
        y += rowHeight;
    }
    cairo_destroy(cr);
    // A cairo surface keeps its first error, so a failed creation also shows up here as a failed
    // write and gives exit code 1.
    const bool ok = cairo_surface_write_to_png(surface, argv[2]) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok ? 0 : 1;
}
