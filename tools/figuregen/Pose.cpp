/*
 * Loads the pose table and derives mirrored poses. readPoseTable() starts each line with a pose
 * whose angles are zero and lets field() turn a key into a pointer to the member to set, so keys
 * left out stay zero.
 */
#include "Pose.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace figuregen {

Pose Pose::mirrored() const {
    Pose m = *this;
    // Only turns with a left or right sense change sign. Pitch, lean and lift stay, and limb
    // angles move over unchanged with their limb, since outward on one side mirrors to outward on
    // the other.
    m.yaw = -yaw;
    m.roll = -roll;
    m.twist = -twist;
    m.bend = -bend;
    m.headYaw = -headYaw;
    std::swap(m.leftArm, m.rightArm);
    std::swap(m.leftLeg, m.rightLeg);
    return m;
}

namespace {

// A key without a dot names a whole-body value; lArm.flex is split into limb and joint. Null means
// an unknown key, and the pointer is valid only as long as p is.
double* field(Pose& p, const std::string& key) {
    static const std::map<std::string, double Pose::*> whole = {
        {"yaw", &Pose::yaw},     {"pitch", &Pose::pitch}, {"roll", &Pose::roll},       {"lift", &Pose::lift},
        {"lean", &Pose::lean},   {"twist", &Pose::twist}, {"bend", &Pose::bend},       {"headYaw", &Pose::headYaw},
        {"headPitch", &Pose::headPitch}};
    static const std::map<std::string, Limb Pose::*> limbs = {
        {"lArm", &Pose::leftArm}, {"rArm", &Pose::rightArm}, {"lLeg", &Pose::leftLeg}, {"rLeg", &Pose::rightLeg}};
    static const std::map<std::string, double Limb::*> joints = {
        {"flex", &Limb::flex}, {"abd", &Limb::abd}, {"bend", &Limb::bend}, {"foot", &Limb::foot}};
    if (auto w = whole.find(key); w != whole.end()) return &(p.*(w->second));
    auto dot = key.find('.');
    if (dot == std::string::npos) return nullptr;
    auto l = limbs.find(key.substr(0, dot));
    auto j = joints.find(key.substr(dot + 1));
    if (l == limbs.end() || j == joints.end()) return nullptr;
    return &((p.*(l->second)).*(j->second));
}

}  // namespace

PoseTable readPoseTable(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read pose table " + path);
    PoseTable table;
    std::string line;
    for (int lineNo = 1; std::getline(in, line); ++lineNo) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::string set;
        size_t frame = 0;
        Pose pose;
        if (!(words >> set)) continue;
        if (!(words >> frame >> pose.label) || (set != "outfield" && set != "keeper"))
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": expected <set> <frame> <label>");
        for (std::string kv; words >> kv;) {
            auto eq = kv.find('=');
            double* target = eq == std::string::npos ? nullptr : field(pose, kv.substr(0, eq));
            if (!target) throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": unknown key " + kv);
            *target = std::stod(kv.substr(eq + 1));
        }
        auto& list = set == "outfield" ? table.outfield : table.keeper;
        // Each set counts on its own: after two outfield frames the next outfield line must say 3,
        // so a gap or repeat stops the load.
        if (frame != list.size() + 1)
            throw std::runtime_error(path + ":" + std::to_string(lineNo) + ": frames must count up from 1");
        list.push_back(pose);
    }
    return table;
}

}  // namespace figuregen
