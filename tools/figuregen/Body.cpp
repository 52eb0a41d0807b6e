/*
 * Builds a posed figure as a list of simple solids in 3-D. poseFigure runs a Builder that chains
 * rotations from the body to the torso, head and limbs, and appends capsules and convex blobs to
 * one Figure3D as it goes. Sizes come from one of two tables, picked by the build. Everything is
 * first placed relative to the pelvis; the last step, ground(), measures the finished solids and
 * moves them all so that the figure stands over the origin at the height the pose asks for.
 */
#include "Body.h"

#include <algorithm>
#include <limits>

namespace figuregen {
namespace {

// Cross-section of the chest or pelvis: height above the pelvis centre, half width, half depth.
struct Section {
    double h, a, b;
};

// The two tables below fill these fields by position, so adding or moving a field means changing
// both tables in the same place.
struct Dims {
    double shin, thigh, ankle, hipHalf, hipDrop;
    double shoulderHalf, shoulderH, neckH, headUp, headRx, headRy, neckR;
    double upperArm, forearm, armR0, armR1, foreR1, handR;
    double thighR0, thighR1, calfR, ankleR;
    double shoulderR, hipR;
    std::vector<Section> chest, pelvis;
};

// Chest sections run from hem to neck, and the neck must stay last: chestAndPelvis drops the final
// ring from the stripe rings.
const Dims kMale{20.0, 20.0, 3.0, 4.3, 1.0,
                 9.0, 20.5, 22.4, 9.0, 4.8, 5.6, 2.7,
                 13.6, 11.6, 2.75, 2.25, 1.8, 1.95,
                 4.5, 3.05, 3.25, 1.85,
                 3.4, 4.8,
                 {{1.5, 6.7, 4.7}, {7.5, 6.5, 4.6}, {13.5, 8.2, 5.3}, {18.0, 8.8, 4.9}, {21.2, 3.8, 3.2}},
                 {{7.0, 6.4, 4.5}, {1.0, 6.9, 4.7}, {-4.2, 2.8, 2.6}}};
const Dims kFemale{19.3, 19.3, 3.0, 4.6, 1.0,
                   7.6, 19.6, 21.5, 8.6, 4.6, 5.4, 2.25,
                   12.9, 11.0, 2.35, 1.95, 1.55, 1.75,
                   4.5, 2.85, 3.0, 1.7,
                   2.8, 5.0,
                   {{1.5, 6.8, 4.6}, {7.5, 5.6, 4.2}, {12.5, 6.9, 5.2}, {16.8, 7.5, 4.6}, {20.3, 3.4, 2.9}},
                   {{7.0, 5.9, 4.3}, {1.0, 7.3, 4.7}, {-4.0, 2.9, 2.6}}};

double lerp(double a, double b, double t) { return a + (b - a) * t; }
V3 lerp(const V3& a, const V3& b, double t) { return a + (b - a) * t; }

// Leaves points and radii empty, which is how ground() tells a capsule from a blob.
Segment capsule(Kind kind, Part part, int side, V3 a, V3 b, double ra, double rb) {
    return Segment{kind, part, side, a, b, ra, rb, {}, {}};
}

// An elliptic ring of a section, turned by the given frame about the pelvis centre.
Ring ring(const Section& s, const M3& frame, const V3& origin) {
    Ring r;
    for (int i = 0; i < kRingSamples; ++i) {
        // Sampling starts at the front and goes towards the figure's left: i = 0 gives (0, h, b),
        // and i = 12, a quarter of 48, gives (a, h, 0).
        double t = 2 * kPi * i / kRingSamples;
        r.points.push_back(origin + frame * V3{s.a * std::sin(t), s.h, s.b * std::cos(t)});
        // Dividing by the half axes gives the ellipse's true normal; the direction from the centre
        // would be off wherever a and b differ.
        r.normals.push_back((frame * V3{std::sin(t) / s.a, 0, std::cos(t) / s.b}).unit());
    }
    return r;
}

void addRing(Segment& blob, const Ring& r) {
    // Every third sample is enough for the hull: 16 of the 48 points, with radius 0 so that the
    // surface passes through them.
    for (size_t i = 0; i < r.points.size(); i += 3) {
        blob.points.push_back(r.points[i]);
        blob.radii.push_back(0);
    }
}

struct Builder {
    // Build and pose are held by reference, so both must outlive the Builder.
    const Dims& d;
    const Build& build;
    const Pose& pose;
    Figure3D fig;
    M3 body, torso;
    V3 pelvis;

    Builder(const Build& b, const Pose& p) : d(b.female ? kFemale : kMale), build(b), pose(p) {
        fig.female = b.female;
        // The rightmost turn acts first: roll, then pitch, then yaw. The torso's own bend, lean
        // and twist are applied inside the body's frame, so they follow it when the body tips.
        body = M3::ry(p.yaw) * M3::rx(p.pitch) * M3::rz(p.roll);
        torso = body * M3::ry(p.twist) * M3::rx(p.lean) * M3::rz(p.bend);
    }

    // The chest turns gradually from the pelvis (hem) to the shoulders.
    M3 chestFrame(double h) const {
        // Up to height 2 the chest follows the pelvis, from 16 on it has the full torso turn, and
        // halfway, at 9, it has half of each angle.
        double w = std::clamp((h - 2.0) / 14.0, 0.0, 1.0);
        return body * M3::ry(pose.twist * w) * M3::rx(pose.lean * w) * M3::rz(pose.bend * w);
    }

    void chestAndPelvis() {
        Segment chest{Kind::Torso, Part::Shirt, 0, pelvis + torso * V3{0, 12, 0}, {}, 0, 0, {}, {}};
        for (const auto& s : d.chest) {
            fig.chest.push_back(ring(s, chestFrame(s.h), pelvis));
            addRing(chest, fig.chest.back());
        }
        fig.chest.pop_back();  // the neck ring rounds the hull but carries no stripes
        for (int side : {1, -1}) {
            chest.points.push_back(pelvis + torso * V3{side * d.shoulderHalf, d.shoulderH + 0.5, -0.2});
            chest.radii.push_back(d.shoulderR);
        }
        Segment hips{Kind::Pelvis, Part::Shorts, 0, pelvis, {}, 0, 0, {}, {}};
        for (const auto& s : d.pelvis) addRing(hips, ring(s, body, pelvis));
        for (int side : {1, -1}) {
            hips.points.push_back(pelvis + body * V3{side * d.hipHalf, -d.hipDrop, 0});
            hips.radii.push_back(d.hipR);
        }
        fig.segments.push_back(chest);
        fig.segments.push_back(hips);
    }

    void headAndNeck() {
        fig.head = torso * M3::ry(pose.headYaw) * M3::rx(pose.headPitch);
        fig.headRx = d.headRx;
        fig.headRy = d.headRy;
        V3 neckBase = pelvis + torso * V3{0, d.neckH, 0};
        V3 head = neckBase + fig.head * V3{0, d.headUp, 0.5};
        fig.segments.push_back(capsule(Kind::Neck, Part::Face, 0, pelvis + torso * V3{0, d.shoulderH - 2, -0.3},
                                       head + fig.head * V3{0, -3.6, -0.7}, d.neckR, d.neckR));
        fig.segments.push_back(Segment{Kind::Head, Part::Face, 0, head, head, d.headRx, d.headRy, {}, {}});
        if (build.female) {
            V3 tie = head + fig.head * V3{0, 0.3 * d.headRy, -0.95 * d.headRx};
            // The drop of 8.8 is added outside the head's frame, so the ponytail hangs straight
            // down however the head is turned or tipped.
            V3 end = tie + fig.head * V3{0, 0, -2.2} + V3{0, -8.8, 0};
            fig.segments.push_back(capsule(Kind::Ponytail, Part::Hair, 0, tie, end, 2.5, 1.5));
            // Hair falling past the ears frames the face from the front.
            for (int side : {1, -1})
                fig.segments.push_back(capsule(Kind::Ponytail, Part::Hair, side,
                                               head + fig.head * V3{side * 0.78 * d.headRx, 0.15 * d.headRy, -0.35 * d.headRx},
                                               head + fig.head * V3{side * 0.8 * d.headRx, -0.72 * d.headRy, -0.5 * d.headRx},
                                               1.7, 1.3));
        }
    }

    void arm(int side, const Limb& l) {
        V3 shoulder = pelvis + torso * V3{side * d.shoulderHalf, d.shoulderH, 0};
        M3 upper = torso * M3::rz(side * l.abd) * M3::rx(-l.flex);
        V3 elbow = shoulder + upper * V3{0, -d.upperArm, 0};
        // The elbow turns about the same axis and in the same sense as the shoulder's flex, so the
        // two add up: flex 30 and bend 40 turn the forearm by 70.
        M3 fore = upper * M3::rx(-l.bend);
        V3 wrist = elbow + fore * V3{0, -d.forearm, 0};
        V3 down = fore * V3{0, -1, 0};
        // A keeper's shirt reaches the wrist and gloves replace the hands, so the bare-arm parts
        // below are skipped.
        if (build.keeper) {
            fig.segments.push_back(capsule(Kind::Sleeve, Part::Shirt, side, shoulder, elbow, d.armR0 + 0.6, d.armR1 + 0.6));
            fig.segments.push_back(capsule(Kind::Forearm, Part::Shirt, side, elbow, wrist, d.armR1 + 0.6, d.foreR1 + 0.6));
            fig.segments.push_back(capsule(Kind::Glove, Part::Gloves, side, wrist - down * 0.4, wrist + down * 2.8, 2.3, 2.6));
            return;
        }
        // The sleeve ends at 55% of the upper arm while the bare arm starts at 35%, so they
        // overlap and no gap opens at the hem. For the male sizes the hem radius is 2.475 + 0.7 =
        // 3.175, which keeps the cloth outside the arm.
        V3 hem = lerp(shoulder, elbow, 0.55);
        fig.segments.push_back(capsule(Kind::Sleeve, Part::Shirt, side, shoulder, hem, d.armR0 + 0.75,
                                       lerp(d.armR0, d.armR1, 0.55) + 0.7));
        fig.segments.push_back(capsule(Kind::UpperArm, Part::Arms, side, lerp(shoulder, elbow, 0.35), elbow,
                                       lerp(d.armR0, d.armR1, 0.35), d.armR1));
        fig.segments.push_back(capsule(Kind::Forearm, Part::Arms, side, elbow, wrist, d.armR1, d.foreR1));
        fig.segments.push_back(capsule(Kind::Hand, Part::Arms, side, wrist, wrist + down * 2.3, d.handR * 0.85, d.handR));
    }

    V3 leg(int side, const Limb& l) {
        V3 hip = pelvis + body * V3{side * d.hipHalf, -d.hipDrop, 0};
        M3 thigh = body * M3::rz(side * l.abd) * M3::rx(-l.flex);
        V3 knee = hip + thigh * V3{0, -d.thigh, 0};
        // The knee folds against the hip's flex, so the angles subtract: flex 30 with bend 40
        // leaves the shin turned 10 the other way.
        M3 shin = thigh * M3::rx(l.bend);
        V3 ankle = knee + shin * V3{0, -d.shin, 0};
        // The foot hangs from the body's frame, not the shin's, so its slope depends on the pose's
        // foot angle and not on how the knee is bent.
        M3 foot = body * M3::ry(side * 8.0);
        // At 0 ahead points forward and up points up; at 90 ahead points straight down, so a
        // larger angle lowers the toes.
        V3 ahead = foot * V3{0, -std::sin(rad(l.foot)), std::cos(rad(l.foot))};
        V3 up = foot * V3{0, std::cos(rad(l.foot)), std::sin(rad(l.foot))};
        double kneeR = d.thighR1 * 0.92;
        fig.segments.push_back(capsule(Kind::ShortsLeg, Part::Shorts, side, hip, lerp(hip, knee, 0.38), d.thighR0 + 0.9,
                                       lerp(d.thighR0, d.thighR1, 0.38) + 0.8));
        fig.segments.push_back(capsule(Kind::Thigh, Part::Legs, side, lerp(hip, knee, 0.3), knee,
                                       lerp(d.thighR0, d.thighR1, 0.3), d.thighR1));
        fig.segments.push_back(capsule(Kind::Shin, Part::Legs, side, knee, lerp(knee, ankle, 0.32), kneeR,
                                       lerp(kneeR, d.calfR, 0.9)));
        fig.segments.push_back(capsule(Kind::Sock, Part::Socks, side, lerp(knee, ankle, 0.28), ankle, d.calfR + 0.35,
                                       d.ankleR + 0.35));
        fig.segments.push_back(capsule(Kind::Boot, Part::Boots, side, ankle - ahead * 1.0 - up * 1.0,
                                       ankle + ahead * 7.0 - up * 1.6, 2.0, 1.45));
        // ground() needs the ankle to weigh this foot.
        return ankle;
    }

    // Puts the lowest point at the pose's lift and the ground point between the feet over the origin: the feet
    // weigh by how near the ground they are, so a runner stands over his planted foot.
    void ground(const V3& left, const V3& right) {
        double lowest = std::numeric_limits<double>::max();
        for (const auto& s : fig.segments) {
            if (s.kind == Kind::Head) {
                // The head is taken as upright here: its vertical radius is used whatever its
                // tilt.
                lowest = std::min(lowest, s.a.y - s.rb);
            } else if (s.points.empty()) {
                lowest = std::min({lowest, s.a.y - s.ra, s.b.y - s.rb});
            } else {
                for (size_t i = 0; i < s.points.size(); ++i) lowest = std::min(lowest, s.points[i].y - s.radii[i]);
            }
        }
        // An ankle at its standing height above the lowest point weighs 1, one 3 higher weighs
        // 0.5, and from 6 higher it weighs nothing. With weights 1 and 0.5 the anchor lies a third
        // of the way from the first ankle to the second.
        auto weight = [&](const V3& ankle) { return std::max(0.0, 1 - (ankle.y - d.ankle - lowest) / 6.0); };
        double wl = weight(left), wr = weight(right);
        // When neither foot is near the lowest point the weights sum to 0, so the plain midpoint
        // is used instead of dividing by zero.
        V3 between = wl + wr > 0 ? (left * wl + right * wr) * (1 / (wl + wr)) : (left + right) * 0.5;
        // With the lowest point at -46 and a lift of 2, everything moves up by 48.
        V3 shift{-between.x, pose.lift - lowest, -between.z};
        for (auto& s : fig.segments) {
            s.a = s.a + shift;
            s.b = s.b + shift;
            for (auto& p : s.points) p = p + shift;
        }
        // The stripe rings are separate copies of the chest points, so they need the same shift to
        // stay on the shirt.
        for (auto& r : fig.chest)
            for (auto& p : r.points) p = p + shift;
    }
};

}  // namespace

// The order matters at the end: ground() takes the lowest point over all segments and needs both
// ankles, so any new body part must be added before it.
Figure3D poseFigure(const Build& build, const Pose& pose) {
    Builder b(build, pose);
    b.chestAndPelvis();
    b.headAndNeck();
    b.arm(1, pose.leftArm);
    b.arm(-1, pose.rightArm);
    V3 left = b.leg(1, pose.leftLeg), right = b.leg(-1, pose.rightLeg);
    b.ground(left, right);
    return b.fig;
}

}  // namespace figuregen
