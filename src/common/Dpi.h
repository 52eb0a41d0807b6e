#pragma once

namespace common {

// The display scale recorded once at start (the display's DPI / 96); 1 until then.
class Dpi {
public:
    static void init(double scale) { scale_ = scale; }
    static double get_scale() { return scale_; }

private:
    static inline double scale_ = 1;
};

} // namespace common
