#pragma once

#include <map>
#include <string>
#include <vector>

// One action of a figure: joint angles in degrees (and a lift in pixels), read from the pose table.
namespace figuregen {

struct Limb {
    double flex = 0;  // forward swing at the shoulder or hip
    double abd = 0;   // outward swing to the side
    double bend = 0;  // elbow (forward) or knee (backward)
    double foot = 0;  // legs: toes pointing down, in degrees from flat
};

struct Pose {
    std::string label;
    double yaw = 0, pitch = 0, roll = 0;  // whole body about the pelvis
    double lift = 0;                      // lowest point above the ground
    double lean = 0, twist = 0, bend = 0; // chest against the pelvis
    double headYaw = 0, headPitch = 0;
    Limb leftArm, rightArm, leftLeg, rightLeg;

    // The same action with the other side leading.
    Pose mirrored() const;
};

struct PoseTable {
    std::vector<Pose> outfield;  // frames 1-8
    std::vector<Pose> keeper;    // frames 1-10
};

// Reads "<set> <frame> <label> key=value ..." lines; '#' starts a comment. Throws on a malformed line.
PoseTable readPoseTable(const std::string& path);

}  // namespace figuregen
