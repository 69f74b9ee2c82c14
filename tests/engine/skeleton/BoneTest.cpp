#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJsonReader.h"
#include "testing/EngineTest.h"

namespace engine {
namespace {

struct ReleaseData {
    void operator()(SkeletonData* data) const { data->release(); }
};
using ReadData = std::unique_ptr<SkeletonData, ReleaseData>;

// An arm with a hand; a forearm that IK aims at a target, with a finger posed after it; a rider
// that a transform constraint carries to the hand; a sword with a tip. The sword and the IK count
// only while the skeleton wears the knight skin.
struct BoneSetup {
    const char* name;
    const char* parentAndMore;
    Bone::Pose pose;
};
const BoneSetup kBones[] = {
    {"root", "", {}},
    {"arm", R"(, "parent": "root")", {10, 0, 30}},
    {"hand", R"(, "parent": "arm")", {20}},
    {"forearm", R"(, "parent": "arm", "length": 15)", {}},
    {"finger", R"(, "parent": "forearm")", {15}},
    {"target", R"(, "parent": "root")", {0, 40}},
    {"rider", R"(, "parent": "root")", {-5}},
    {"sword", R"(, "parent": "arm", "skin": true)", {0, 3}},
    {"tip", R"(, "parent": "sword")", {9}},
};

// Exact in JSON: nine digits give a float back bit for bit, and a negative zero is a double.
std::string exact(float value) {
    if (value == 0 && std::signbit(value)) {
        return "-0.0";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The arm set up at the given local values and mixes.
std::string armJson(const std::vector<Bone::Pose>& poses, float ikMix, float translateMix) {
    std::string bones;
    for (size_t i = 0; i < poses.size(); ++i) {
        const Bone::Pose& p = poses[i];
        bones += std::string(i ? ", " : "") + R"({"name": ")" + kBones[i].name + "\"" + kBones[i].parentAndMore +
                 R"(, "x": )" + exact(p.x) + R"(, "y": )" + exact(p.y) + R"(, "rotation": )" + exact(p.rotation) +
                 R"(, "scaleX": )" + exact(p.scaleX) + R"(, "scaleY": )" + exact(p.scaleY) + R"(, "shearX": )" +
                 exact(p.shearX) + R"(, "shearY": )" + exact(p.shearY) + "}";
    }
    return R"({"skeleton": {"spine": "3.8.99"}, "bones": [ )" + bones + R"( ],
        "ik": [ {"name": "aim", "bones": ["forearm"], "target": "target", "skin": true, "mix": )" +
           exact(ikMix) + R"(} ],
        "transform": [ {"name": "carry", "bones": ["rider"], "target": "hand", "rotateMix": 0, "translateMix": )" +
           exact(translateMix) + R"(} ],
        "skins": [ {"name": "default"}, {"name": "knight", "bones": ["sword"], "ik": ["aim"]} ]})";
}

std::vector<Bone::Pose> setupPoses() {
    std::vector<Bone::Pose> poses;
    for (const BoneSetup& bone : kBones) {
        poses.push_back(bone.pose);
    }
    return poses;
}

std::vector<Bone::Pose> posesOf(Skeleton& skeleton) {
    std::vector<Bone::Pose> poses;
    for (size_t i = 0; i < skeleton.getBoneCount(); ++i) {
        const Bone& b = skeleton.getBone(i);
        poses.push_back(
            {b.getX(), b.getY(), b.getRotation(), b.getScaleX(), b.getScaleY(), b.getShearX(), b.getShearY()});
    }
    return poses;
}

ReadData readArm(const std::string& json) {
    SkeletonJsonReader reader(nullptr);
    ReadData data(reader.readJson(json));
    EXPECT_TRUE(data) << reader.getError();
    return data;
}

using Bits = std::array<uint32_t, 6>;

Bits worldBits(const Bone& bone) {
    const float values[] = {bone.getA(), bone.getB(), bone.getC(), bone.getD(), bone.getWorldX(), bone.getWorldY()};
    Bits bits{};
    std::memcpy(bits.data(), values, sizeof values);
    return bits;
}

class BoneTest : public testing::EngineTest {};

// A bone keeps its world transform while its local pose and its parent's world transform stand.
// Each change that could leave a kept transform stale is made on a skeleton posed twice over,
// which must then stand exactly as a skeleton posed once from the same values.
TEST_F(BoneTest, KeptWorldTransformGivesWayToEveryChangeBeneathIt) {
    ReadData data = readArm(armJson(setupPoses(), 1, 1));
    ASSERT_TRUE(data);
    using Change = std::function<void(Skeleton&)>;
    auto arm = [](Skeleton& s) -> Bone& { return *s.findBone("arm"); };
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"x", [&](Skeleton& s) { arm(s).setX(11); }},
        {"y", [&](Skeleton& s) { arm(s).setY(-2); }},
        {"rotation", [&](Skeleton& s) { arm(s).setRotation(31); }},
        {"scaleX", [&](Skeleton& s) { arm(s).setScaleX(2); }},
        {"scaleY", [&](Skeleton& s) { arm(s).setScaleY(-1); }},
        {"shearX", [&](Skeleton& s) { arm(s).setShearX(5); }},
        {"shearY", [&](Skeleton& s) { arm(s).setShearY(5); }},
        {"x of -0", [](Skeleton& s) { s.findBone("root")->setX(-0.0f); }},
        {"parent turned", [](Skeleton& s) { s.findBone("root")->setRotation(15); }},
        {"world set by hand", [&](Skeleton& s) { arm(s).setWorldTransform(2, 0, 0, 2, 5, 5); }},
        {"back to setup",
         [&](Skeleton& s) {
             arm(s).setRotation(80);
             s.updateWorldTransform();
             s.setBonesToSetupPose();
         }},
        {"target moved under IK", [](Skeleton& s) { s.findBone("target")->setX(30); }},
        {"IK let go", [](Skeleton& s) { s.getIkConstraint(0).setMix(0); }},
        {"transform let go", [](Skeleton& s) { s.getTransformConstraint(0).setTranslateMix(0); }},
        {"skin off while the parent turns, then on",
         [&](Skeleton& s) {
             ASSERT_TRUE(s.setSkin(""));
             arm(s).setRotation(-45);
             s.updateWorldTransform();
             ASSERT_TRUE(s.setSkin("knight"));
         }},
        {"IK off, on and off again",
         [](Skeleton& s) {
             ASSERT_TRUE(s.setSkin(""));
             ASSERT_TRUE(s.setSkin("knight"));
             ASSERT_TRUE(s.setSkin(""));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Skeleton kept(*data);
        ASSERT_TRUE(kept.setSkin("knight"));
        kept.updateWorldTransform();
        kept.updateWorldTransform();
        c.change(kept);
        kept.updateWorldTransform();
        // Set up at the values reached, so that each of its bones is posed for the first time.
        ReadData reached = readArm(
            armJson(posesOf(kept), kept.getIkConstraint(0).getMix(), kept.getTransformConstraint(0).getTranslateMix()));
        ASSERT_TRUE(reached);
        Skeleton fresh(*reached);
        ASSERT_TRUE(fresh.setSkin(kept.getSkin() ? kept.getSkin()->getName() : ""));
        for (size_t i = 0; i < kept.getBoneCount(); ++i) {
            // A bone that does not count is not posed, and keeps whatever it stood at.
            if (kept.getBone(i).isActive()) {
                EXPECT_EQ(worldBits(kept.getBone(i)), worldBits(fresh.getBone(i))) << kept.getBone(i).getName();
            }
        }
    }
}

}  // namespace
}  // namespace engine
