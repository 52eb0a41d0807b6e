#pragma once

#include <pango/pango.h>

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Per-face metrics in font units.
struct FontMetrics {
    int unitsPerEm = 1000;
    double ascender = 0;          // above the baseline
    double descender = 0;         // below the baseline, positive
    double height = 0;            // ascender + descender + line gap
    double underlinePosition = 0; // below the baseline, positive
    double underlineThickness = 0;
};

// Fonts under the application's names. Each registered face is handed to Pango exactly (a private fontconfig set
// holds only these files plus the glyph fallbacks), so a bold or italic face is never synthesised. Main thread.
class FontRegistry {
public:
    struct Face {
        std::string name; // registered name; the file's own family name is never used
        std::string path;
        int index = 0;
        std::string family; // private family Pango selects this face by
        int weight = PANGO_WEIGHT_NORMAL;
        bool italic = false;
        FontMetrics metrics;
    };

    // Files face faceIndex of the font file under name (a relative path is taken from the program folder).
    // False when the file has no such face.
    static bool registerFont(const std::string& name, const std::string& path, int faceIndex = 0);
    // The faces registered under name lay their lines out with these ascender and descender (in em) instead of
    // their file's. False when no face has that name.
    static bool setLineMetrics(const std::string& name, double ascenderEm, double descenderEm);
    // Registered names in registration order.
    static std::vector<std::string> names();
    // A format's font (registered name, full path or file name) with bold/italic resolved through the registered
    // " Bold Italic", " Bold" and " Italic" names; else the name's own face; else a font file at that path; else
    // the platform default font.
    static const Face& resolve(std::string_view font, bool bold, bool italic);
    // Selects exactly that face at `size` px, with the glyph fallbacks (Noto Sans CJK SC, DejaVu Sans) after it.
    // The caller frees it.
    static PangoFontDescription* describe(const Face& face, double size);
    // The context all text is laid out in: the private font set, hinting off, glyph positions not rounded.
    static PangoContext* context();
};

} // namespace platform
