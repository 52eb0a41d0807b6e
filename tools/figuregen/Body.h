#pragma once

#include "Math.h"
#include "Pose.h"

#include <vector>

// The figure in 3-D: a skeleton posed from a pose-table row, dressed as capsules (limbs), convex blobs (chest,
// pelvis) and an ellipsoid head. Coordinates are pixels: x to the figure's left, y up, z forward; the anchor (the
// ground point between the ankles) is the origin.
namespace figuregen {

enum class Kind { Torso, Pelvis, ShortsLeg, Thigh, Shin, Sock, Boot, Sleeve, UpperArm, Forearm, Hand, Glove, Neck,
                  Head, Ponytail };
enum class Part { Shirt, Shorts, Socks, Face, Arms, Legs, Boots, Gloves, Hair };

struct Segment {
    Kind kind;
    Part part;
    int side = 0;  // +1 left, -1 right, 0 centre
    // Capsule: a -> b with radii ra, rb. Blob: the hull of the spheres in points/radii. Head: centre a.
    V3 a, b;
    double ra = 0, rb = 0;
    std::vector<V3> points;
    std::vector<double> radii;
};

// A ring of the chest surface at one height: points and outward normals, sampled evenly around it.
struct Ring {
    std::vector<V3> points, normals;
};

struct Figure3D {
    std::vector<Segment> segments;
    std::vector<Ring> chest;  // hem to shoulders, for the shirt stripes
    M3 head;                  // orientation of the head
    double headRx = 0, headRy = 0;
    bool female = false;
};

struct Build {
    bool female = false, keeper = false;
};

Figure3D poseFigure(const Build& build, const Pose& pose);

constexpr int kRingSamples = 48;

}  // namespace figuregen
