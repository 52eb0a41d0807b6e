/*
 * Provides small value types: V3 for points in space, P2 for points on the plane and M3 for
 * rotations, which start as the identity. The factories rx, ry and rz take degrees and convert
 * through rad(); their results are combined with the matrix product and applied to a V3.
 */
#pragma once

#include <cmath>

// Small 3-D vector and rotation helpers for posing the figures.
namespace figuregen {

constexpr double kPi = 3.14159265358979323846;
inline double rad(double deg) { return deg * kPi / 180.0; }

struct V3 {
    double x = 0, y = 0, z = 0;
    V3 operator+(const V3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    V3 operator-(const V3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    V3 operator*(double s) const { return {x * s, y * s, z * s}; }
    double dot(const V3& o) const { return x * o.x + y * o.y + z * o.z; }
    double length() const { return std::sqrt(dot(*this)); }
    // A zero vector stays zero instead of being divided by its length.
    V3 unit() const { double l = length(); return l > 0 ? *this * (1.0 / l) : V3{}; }
};

struct M3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    V3 operator*(const V3& v) const {
        return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    }
    // The right-hand factor acts first: (a * b) * v equals a * (b * v), so swapping factors gives
    // a different turn.
    M3 operator*(const M3& o) const {
        M3 r;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
        return r;
    }
    // Positive angles: rx tips +y towards +z (a forward lean), ry turns +z towards +x, rz tips -y towards +x.
    static M3 rx(double deg) {
        double c = std::cos(rad(deg)), s = std::sin(rad(deg));
        return {{{1, 0, 0}, {0, c, -s}, {0, s, c}}};
    }
    // ry(90) takes (0, 0, 1) to (1, 0, 0).
    static M3 ry(double deg) {
        double c = std::cos(rad(deg)), s = std::sin(rad(deg));
        return {{{c, 0, s}, {0, 1, 0}, {-s, 0, c}}};
    }
    static M3 rz(double deg) {
        double c = std::cos(rad(deg)), s = std::sin(rad(deg));
        return {{{c, -s, 0}, {s, c, 0}, {0, 0, 1}}};
    }
};

struct P2 {
    double x = 0, y = 0;
    P2 operator+(const P2& o) const { return {x + o.x, y + o.y}; }
    P2 operator-(const P2& o) const { return {x - o.x, y - o.y}; }
    P2 operator*(double s) const { return {x * s, y * s}; }
    double dot(const P2& o) const { return x * o.x + y * o.y; }
    // Positive when o lies counter-clockwise of this vector with y up, or clockwise with y down as
    // on the screen.
    double cross(const P2& o) const { return x * o.y - y * o.x; }
    double length() const { return std::sqrt(dot(*this)); }
};

}  // namespace figuregen
