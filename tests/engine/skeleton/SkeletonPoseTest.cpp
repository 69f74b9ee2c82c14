/*
 * Checks how skeleton JSON becomes a pose: inverse kinematics, transform constraints, transform
 * modes, skins, animation keys, bounds, and what the reader refuses or reports as not read. Each
 * test feeds a JSON string to the reader, builds a Skeleton on the resulting data, and compares
 * world transforms or bounds with values worked out by hand. A new skeleton is expected to be
 * posed already, so tests call updateWorldTransform only after changing bones or applying an
 * animation. The data must be checked for null before a skeleton is built from it, and the fixture
 * keeps the reader's message for that check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "skeleton/Bone.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonJsonReader.h"
#include "skeleton/SkeletonNode.h"
#include "testing/EngineTest.h"
#include "testing/MemoryFiles.h"

namespace engine {
namespace {

// Lets a unique_ptr give data back through release() instead of delete. A unique_ptr skips its
// deleter when it holds null, so a failed read needs no special handling here.
struct ReleaseData {
    void operator()(SkeletonData* data) const { data->release(); }
};
using ReadData = std::unique_ptr<SkeletonData, ReleaseData>;

// Absolute tolerance, used for positions, degrees and axis lengths alike. Expected values written
// to four decimals, such as 6.0173, are rounded by at most 0.00005 and stay well inside it.
constexpr float kNear = 1e-3f;

// Googletest builds a new fixture object for each test, so error starts empty and nothing read in
// one test reaches the next.
class SkeletonPoseTest : public testing::EngineTest {
protected:
    // Returns null when the reader yields no data. The message is taken after readJson and stored
    // in the fixture because the reader is destroyed on return; each call replaces the message of
    // the one before.
    ReadData read(const std::string& json) {
        SkeletonJsonReader reader(nullptr);
        ReadData data(reader.readJson(json));
        error = reader.getError();
        return data;
    }
    static float degreesOf(float radians) { return radians * 180 / 3.14159265358979f; }
    // (a, c) is the first column of the world matrix, the direction in which the bone's local x
    // axis points. The result lies within −180° to 180° and includes any mirroring: a bone at
    // rotation 0 with scaleX −1 gives (−1, 0), a half turn.
    static float xAxisAngle(const Bone& bone) { return degreesOf(std::atan2(bone.getC(), bone.getA())); }
    // The length of the same column is the world scale along the bone's x axis, whatever its
    // rotation: 1 for an unscaled bone, 1.6 for one stretched from 50 to 80.
    static float xAxisLength(const Bone& bone) { return std::hypot(bone.getA(), bone.getC()); }
    // Negative when the world matrix mirrors, which neither the angle nor the length of the x axis
    // can show when only y is flipped.
    static float determinant(const Bone& bone) { return bone.getA() * bone.getD() - bone.getB() * bone.getC(); }
    // Where the bones "lower" (the elbow) and "hand" stand.
    static void expectChain(Skeleton& skeleton, const Vec2& elbow, const Vec2& hand) {
        // The elbow is checked along with the tip because two different bends can put the hand on
        // the same point.
        EXPECT_NEAR(skeleton.findBone("lower")->getWorldX(), elbow.x, kNear);
        EXPECT_NEAR(skeleton.findBone("lower")->getWorldY(), elbow.y, kNear);
        EXPECT_NEAR(skeleton.findBone("hand")->getWorldX(), hand.x, kNear);
        EXPECT_NEAR(skeleton.findBone("hand")->getWorldY(), hand.y, kNear);
    }
    // Compares the four edges, not origin and size, so an error on the far side is reported at the
    // edge where it occurs.
    static void expectNear(const Rect& box, const Rect& expected) {
        EXPECT_NEAR(box.getMinX(), expected.getMinX(), kNear);
        EXPECT_NEAR(box.getMinY(), expected.getMinY(), kNear);
        EXPECT_NEAR(box.getMaxX(), expected.getMaxX(), kNear);
        EXPECT_NEAR(box.getMaxY(), expected.getMaxY(), kNear);
    }

    // Message of the latest read(), streamed into failed assertions and searched by the tests that
    // expect a read to be refused.
    std::string error;
};

// Builds a straight arm along x: shoulder at (0, 0), elbow at (100, 0), hand at (200, 0), with the
// target at (100, 100). The argument is pasted as it stands into the "ik" array, so it must be a
// complete JSON object.
std::string armWithIk(const std::string& ik) {
    return R"({"bones": [ {"name": "root"},
        {"name": "upper", "parent": "root", "length": 100},
        {"name": "lower", "parent": "upper", "x": 100, "length": 100},
        {"name": "hand", "parent": "lower", "x": 100},
        {"name": "target", "parent": "root", "x": 100, "y": 100} ],
        "ik": [ )" +
           ik + " ] }";
}

TEST_F(SkeletonPoseTest, TwoBoneIkBendsTheChainSoItsTipReachesTheTarget) {
    // The target is √(100² + 100²) ≈ 141.4 from the shoulder, which two links of 100 span with a
    // right angle at the elbow. That leaves two solutions, elbow at (100, 0) or at (0, 100), and
    // bendPositive picks between them. With mix 0 the chain keeps its straight setup pose.
    const struct {
        const char* ik;
        Vec2 elbow;
        Vec2 hand;
    } cases[] = {
        {R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})", Vec2(100, 0), Vec2(100, 100)},
        {R"({"name": "arm", "bones": ["upper", "lower"], "target": "target", "bendPositive": false})", Vec2(0, 100),
         Vec2(100, 100)},
        {R"({"name": "arm", "bones": ["upper", "lower"], "target": "target", "mix": 0})", Vec2(100, 0), Vec2(200, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ik);
        ReadData data = read(armWithIk(c.ik));
        // A failed ASSERT returns from the test body, so the null data is never dereferenced on
        // the next line.
        ASSERT_TRUE(data) << error;
        // Declared after the data and therefore destroyed before it. The checks follow without an
        // updateWorldTransform call, so construction itself must have run the constraint.
        Skeleton skeleton(*data);
        expectChain(skeleton, c.elbow, c.hand);
        // The local pose is left as posed.
        EXPECT_FLOAT_EQ(skeleton.findBone("lower")->getRotation(), 0);
    }
}

TEST_F(SkeletonPoseTest, TwoBoneIkFollowsAMovedTargetAndPointsStraightOutOfReach) {
    ReadData data = read(armWithIk(R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})"));
    ASSERT_TRUE(data) << error;
    Skeleton skeleton(*data);
    Bone* target = skeleton.findBone("target");
    // The target moves to (0, 300), beyond the chain's reach of 200. The links should line up
    // along y and the hand stop at (0, 200), with 100 still missing.
    target->setX(0);
    target->setY(300);
    // The setters change the target's local pose; this call brings the world transforms and the
    // constraint that follows the target up to date.
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("hand")->getWorldX(), 0, kNear);
    EXPECT_NEAR(skeleton.findBone("hand")->getWorldY(), 200, kNear);
}

// The upper bone stretched (2, 1): the lower link's tip sweeps the ellipse
// (20 + 20 cos t, 10 sin t) around the elbow in the upper bone's space. At the distance 30,
// (20 + 20c)² + 100(1 − c²) = 900 gives 3c² + 8c − 4 = 0, c = (√112 − 8) / 6, so the tip
// stands at (28.610, ±9.026) there and the upper bone turns 90° − atan(9.026 / 28.610).
// Under a root stretched (2, 1) instead, the chain is solved in the root's space.
TEST_F(SkeletonPoseTest, TwoBoneIkUnderAnUnevenScaleReachesItsTarget) {
    // Both skeleton texts break off inside the target bone, right after "y":, so each case can
    // append its own height and then close the bone list.
    const std::string upperStretched = R"({"bones": [ {"name": "root"},
        {"name": "upper", "parent": "root", "length": 10, "scaleX": 2},
        {"name": "lower", "parent": "upper", "x": 10, "length": 10},
        {"name": "hand", "parent": "lower", "x": 10},
        {"name": "target", "parent": "root", "y": )";
    const std::string rootStretched = R"({"bones": [ {"name": "root", "scaleX": 2},
        {"name": "upper", "parent": "root", "length": 10},
        {"name": "lower", "parent": "upper", "x": 10, "length": 10},
        {"name": "hand", "parent": "lower", "x": 10},
        {"name": "target", "parent": "root", "x": 10, "y": )";
    // With the upper bone stretched to 20, its elbow lands at 20 · (cos 72.49°, sin 72.49°) =
    // (6.0173, 19.0733), and the other bend mirrors x. The third row asks for stretching with the
    // target within reach and expects the same pose as the first, so stretch must not alter a
    // chain that already reaches.
    const struct {
        const std::string* bones;
        float targetY;
        const char* ik;
        Vec2 elbow;
        Vec2 hand;
    } cases[] = {
        {&upperStretched, 30, "", Vec2(6.0173f, 19.0733f), Vec2(0, 30)},
        {&upperStretched, 30, R"(, "bendPositive": false)", Vec2(-6.0173f, 19.0733f), Vec2(0, 30)},
        {&upperStretched, 30, R"(, "stretch": true)", Vec2(6.0173f, 19.0733f), Vec2(0, 30)},
        // Out of reach the straight chain points at the target; stretching 1.25 times reaches it.
        {&upperStretched, 50, "", Vec2(0, 20), Vec2(0, 40)},
        {&upperStretched, 50, R"(, "stretch": true)", Vec2(0, 25), Vec2(0, 50)},
        // In the root's space the target stands at (10, 10): a right angle at the elbow.
        {&rootStretched, 10, "", Vec2(20, 0), Vec2(20, 10)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.bones + std::to_string(c.targetY) + c.ik);
        // The first piece supplies the target's y, 30 becoming "30.000000". The ik text is either
        // empty or starts with a comma, because it continues the constraint object that is still
        // open after "target".
        ReadData data =
            read(*c.bones + std::to_string(c.targetY) +
                 R"(} ], "ik": [ {"name": "leg", "bones": ["upper", "lower"], "target": "target")" + c.ik + "} ] }");
        ASSERT_TRUE(data) << error;
        Skeleton skeleton(*data);
        expectChain(skeleton, c.elbow, c.hand);
    }
}

// Scaled by −1 along x, the arm's length runs half a turn from its rotation.
TEST_F(SkeletonPoseTest, OneBoneIkPointsAMirroredBoneAtItsTarget) {
    // Left open inside the constraint object, so each case can add a further property before the
    // closing brackets.
    const std::string bones = R"({"bones": [ {"name": "root"},
        {"name": "arm", "parent": "root", "length": 50, "scaleX": -1}, {"name": "tip", "parent": "arm", "x": 50},
        {"name": "target", "parent": "root", "y": 80} ], "ik": [ {"name": "aim", "bones": ["arm"], "target": "target")";
    // The arm is 50 long and the target 80 away. Without stretch the tip stops at 50 on the line
    // to the target; with it the arm grows 80 / 50 = 1.6 times and the tip lands on the target.
    const struct {
        const char* ik;
        float tipY;
    } cases[] = {{"", 50}, {R"(, "stretch": true)", 80}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ik);
        ReadData data = read(bones + c.ik + "} ] }");
        ASSERT_TRUE(data) << error;
        Skeleton skeleton(*data);
        EXPECT_NEAR(skeleton.findBone("tip")->getWorldX(), 0, kNear);
        EXPECT_NEAR(skeleton.findBone("tip")->getWorldY(), c.tipY, kNear);
        // The measured axis already contains the mirroring. It points at 90° when the bone itself
        // is turned to −90°: scaled by −1, (cos −90°, sin −90°) becomes (0, 1). Aiming the
        // unmirrored direction would send the tip to y = −50.
        EXPECT_NEAR(xAxisAngle(*skeleton.findBone("arm")), 90, kNear);
    }
}

// The translate constraint carries the arm to (100, 0); the IK after it turns the arm there
// toward the target straight above.
TEST_F(SkeletonPoseTest, IkAfterATransformConstraintStartsWhereTheConstraintPutTheBone) {
    // The "order" values make the transform constraint run before the IK. Its translateMix is left
    // out and counts as full, while the other mixes are 0, so it moves the arm without turning it.
    ReadData data = read(R"({"bones": [ {"name": "root"}, {"name": "arm", "parent": "root", "length": 50},
        {"name": "tip", "parent": "arm", "x": 50}, {"name": "mover", "parent": "root", "x": 100},
        {"name": "target", "parent": "root", "x": 100, "y": 50} ],
        "transform": [ {"name": "carry", "order": 0, "bones": ["arm"], "target": "mover",
                        "rotateMix": 0, "scaleMix": 0, "shearMix": 0} ],
        "ik": [ {"name": "aim", "order": 1, "bones": ["arm"], "target": "target"} ] })");
    ASSERT_TRUE(data) << error;
    Skeleton skeleton(*data);
    const Bone* arm = skeleton.findBone("arm");
    EXPECT_NEAR(arm->getWorldX(), 100, kNear);
    EXPECT_NEAR(arm->getWorldY(), 0, kNear);
    // Shows that the IK measured from the moved position. From the arm's setup place at (0, 0) the
    // target at (100, 50) would lie at about 26.6°, not 90°.
    EXPECT_NEAR(xAxisAngle(*arm), 90, kNear);
    EXPECT_NEAR(skeleton.findBone("tip")->getWorldX(), 100, kNear);
    EXPECT_NEAR(skeleton.findBone("tip")->getWorldY(), 50, kNear);
    // Constraints act on the world transform only: the arm stands at world x 100 while its local x
    // is still the 0 it was posed with.
    EXPECT_FLOAT_EQ(arm->getX(), 0);
}

TEST_F(SkeletonPoseTest, OneBoneIkTurnsByItsMixAndStretchesToReach) {
    const std::string bones = R"({"bones": [ {"name": "root"}, {"name": "arm", "parent": "root", "length": 50},
        {"name": "tip", "parent": "arm", "x": 50}, {"name": "target", "parent": "root", "y": 80} ], "ik": [ )";
    // The target is straight above, so a full mix turns the arm by 90° and a mix of 0.5 by 45°.
    // Stretching to a target 80 away scales the 50 long arm by 1.6, read below as the length of
    // its x axis.
    const struct {
        const char* ik;
        float angle;
        float scaleX;
    } cases[] = {
        {R"({"name": "aim", "bones": ["arm"], "target": "target"})", 90, 1},
        {R"({"name": "aim", "bones": ["arm"], "target": "target", "mix": 0.5})", 45, 1},
        {R"({"name": "aim", "bones": ["arm"], "target": "target", "stretch": true})", 90, 1.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ik);
        ReadData data = read(bones + c.ik + " ] }");
        ASSERT_TRUE(data) << error;
        Skeleton skeleton(*data);
        const Bone* arm = skeleton.findBone("arm");
        EXPECT_NEAR(xAxisAngle(*arm), c.angle, kNear);
        EXPECT_NEAR(xAxisLength(*arm), c.scaleX, kNear);
    }
    // The loop looks at the arm's own axis only; this second read checks that the stretch carries
    // through to the child bone, putting the tip on the target.
    ReadData stretched = read(bones + R"({"name": "aim", "bones": ["arm"], "target": "target", "stretch": true} ] })");
    ASSERT_TRUE(stretched);
    Skeleton skeleton(*stretched);
    EXPECT_NEAR(skeleton.findBone("tip")->getWorldX(), 0, kNear);
    EXPECT_NEAR(skeleton.findBone("tip")->getWorldY(), 80, kNear);
}

// A parent turned a quarter turn and doubled, or mirrored; the child 10 along its x axis.
TEST_F(SkeletonPoseTest, TransformModesTakeOnlyTheirShareOfTheParent) {
    // The "scaleY": −2 rows flip the parent's y axis and leave its x axis alone, so angle and
    // length match the unflipped rows. Only the mirrored column tells noScale, which keeps the
    // flip, from noScaleOrReflection, which drops it.
    const struct {
        const char* mode;
        const char* parent;
        float angle;
        float length;
        bool mirrored;
    } cases[] = {
        {"normal", R"("rotation": 90, "scaleX": 2, "scaleY": 2)", 90, 2, false},
        {"onlyTranslation", R"("rotation": 90, "scaleX": 2, "scaleY": 2)", 0, 1, false},
        {"noRotationOrReflection", R"("rotation": 90, "scaleX": 2, "scaleY": 2)", 0, 2, false},
        {"noScale", R"("rotation": 90, "scaleX": 2, "scaleY": 2)", 90, 1, false},
        {"noScaleOrReflection", R"("rotation": 90, "scaleX": 2, "scaleY": 2)", 90, 1, false},
        {"noScale", R"("rotation": 90, "scaleX": 2, "scaleY": -2)", 90, 1, true},
        {"noScaleOrReflection", R"("rotation": 90, "scaleX": 2, "scaleY": -2)", 90, 1, false},
        {"noRotationOrReflection", R"("rotation": 90, "scaleX": 2, "scaleY": -2)", 0, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " under " + c.parent);
        ReadData data =
            read(std::string(R"({"bones": [ {"name": "root", )") + c.parent +
                 R"(}, {"name": "child", "parent": "root", "x": 10, "transform": ")" + c.mode + R"("} ] })");
        ASSERT_TRUE(data) << error;
        Skeleton skeleton(*data);
        const Bone& child = *skeleton.findBone("child");
        // The position is the same in each row because a mode limits only what the child's axes
        // inherit. Its origin still passes through the whole parent: 10 along x, doubled and
        // turned by 90°, is (0, 20).
        EXPECT_NEAR(child.getWorldX(), 0, kNear);
        EXPECT_NEAR(child.getWorldY(), 20, kNear);
        EXPECT_NEAR(xAxisAngle(child), c.angle, kNear);
        EXPECT_NEAR(xAxisLength(child), c.length, kNear);
        // The sign alone is compared, since the size of the determinant changes with the scale
        // that a mode lets through.
        EXPECT_EQ(determinant(child) < 0, c.mirrored);
    }
    // An unknown mode name fails the whole read instead of falling back to a default, and the
    // message must quote the name.
    EXPECT_FALSE(read(R"({"bones": [ {"name": "root", "transform": "sideways"} ] })"));
    EXPECT_NE(error.find("sideways"), std::string::npos);
}

TEST_F(SkeletonPoseTest, TransformConstraintMovesBonesTowardItsTargetByEachMix) {
    const std::string bones = R"({"bones": [ {"name": "root"}, {"name": "follower", "parent": "root"},
        {"name": "leader", "parent": "root", "x": 50, "rotation": 30, "scaleX": 3} ], "transform": [ )";
    // Mixes left out count as 1, so the first row copies the leader completely. In the second,
    // halves give x 25 and 15°, and scaleMix 0 keeps length 1. In the third, the offset x 10 lies
    // in the leader's space: tripled and turned by 30° it adds about (25.98, 15), while the
    // rotation becomes 30° + 60° = 90°.
    const struct {
        const char* constraint;
        Vec2 position;
        float angle;
        float length;
    } cases[] = {
        {R"({"name": "t", "bones": ["follower"], "target": "leader"})", Vec2(50, 0), 30, 3},
        {R"({"name": "t", "bones": ["follower"], "target": "leader", "rotateMix": 0.5, "translateMix": 0.5,
             "scaleMix": 0})",
         Vec2(25, 0), 15, 1},
        {R"({"name": "t", "bones": ["follower"], "target": "leader", "rotation": 60, "x": 10, "scaleMix": 0})",
         Vec2(50 + 10 * std::cos(0.5235988f) * 3, 10 * std::sin(0.5235988f) * 3), 90, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.constraint);
        ReadData data = read(bones + c.constraint + " ] }");
        ASSERT_TRUE(data) << error;
        Skeleton skeleton(*data);
        const Bone& follower = *skeleton.findBone("follower");
        EXPECT_NEAR(follower.getWorldX(), c.position.x, kNear);
        EXPECT_NEAR(follower.getWorldY(), c.position.y, kNear);
        EXPECT_NEAR(xAxisAngle(follower), c.angle, kNear);
        EXPECT_NEAR(xAxisLength(follower), c.length, kNear);
    }
}

// Vertex 1 on bone a alone, vertex 2 half on each, vertex 3 on bone b alone.
const char* const kWeightedMesh = R"({"bones": [ {"name": "a"}, {"name": "b", "parent": "a", "x": 100} ],
    "slots": [ {"name": "body", "bone": "a", "attachment": "skin"}, {"name": "copy", "bone": "a"} ],
    "skins": {"default": {
        "body": {"skin": {"type": "mesh", "uvs": [0, 0, 0.5, 0.5, 1, 1], "triangles": [0, 1, 2], "hull": 3,
                 "vertices": [1, 0, -10, -10, 1,   2, 0, 50, 10, 0.5, 1, -50, 10, 0.5,   1, 1, 20, 30, 1]},
                 "plain": {"type": "mesh", "uvs": [0, 0, 1, 1], "triangles": [0, 1, 0], "hull": 2,
                 "vertices": [5, 5, 15, 25]},
                 "linked": {"type": "linkedmesh", "parent": "skin"}}}}})";

// In the weighted vertex list each vertex gives its bone count, then bone index, x, y and weight
// per bone. At setup both halves of vertex 2 agree on (50, 10), and vertex 3 stands at (100 + 20,
// 30) = (120, 30), which sets the right and top edges.
TEST_F(SkeletonPoseTest, MeshesCountInTheBoundsAsTheirBonesPoseThem) {
    ReadData data = read(kWeightedMesh);
    ASSERT_TRUE(data) << error;
    Skeleton skeleton(*data);
    Rect box;
    ASSERT_TRUE(skeleton.getBounds(&box));
    EXPECT_NEAR(box.getMinX(), -10, kNear);
    EXPECT_NEAR(box.getMaxX(), 120, kNear);
    EXPECT_NEAR(box.getMinY(), -10, kNear);
    EXPECT_NEAR(box.getMaxY(), 30, kNear);

    // With b turned by 90°, vertex 3 goes to (100 − 30, 20) = (70, 20). The b half of vertex 2
    // goes to (100 − 10, −50) = (90, −50), and averaged with (50, 10) from bone a gives (70, −20).
    // Vertex 1 hangs on a alone and stays at (−10, −10).
    skeleton.findBone("b")->setRotation(90);
    skeleton.updateWorldTransform();
    ASSERT_TRUE(skeleton.getBounds(&box));
    EXPECT_NEAR(box.getMinX(), -10, kNear);
    EXPECT_NEAR(box.getMaxX(), 70, kNear);
    EXPECT_NEAR(box.getMinY(), -20, kNear);
    EXPECT_NEAR(box.getMaxY(), 20, kNear);

    const std::string plain = "plain";
    // The plain mesh has as many vertex numbers as uvs, so they are simple x, y pairs on the
    // slot's bone. Bone a is at the origin and unturned, which leaves them as they are: (5, 5) and
    // (15, 25).
    skeleton.setAttachment(0, &plain);
    ASSERT_TRUE(skeleton.getBounds(&box));
    EXPECT_NEAR(box.getMinX(), 5, kNear);
    EXPECT_NEAR(box.getMaxX(), 15, kNear);
    EXPECT_NEAR(box.getMinY(), 5, kNear);
    EXPECT_NEAR(box.getMaxY(), 25, kNear);

    const std::string linked = "linked";
    const std::string original = "skin";
    // Swapping attachments moves no bone, so the bounds can be asked for without another
    // updateWorldTransform. Bone b is still turned here, which makes the comparison cover a posed
    // mesh.
    skeleton.setAttachment(0, &linked);
    Rect linkedBox;
    ASSERT_TRUE(skeleton.getBounds(&linkedBox));
    skeleton.setAttachment(0, &original);
    ASSERT_TRUE(skeleton.getBounds(&box));
    // Compared exactly: a linked mesh uses its parent's vertices and weights, so the same
    // arithmetic should give the same numbers.
    EXPECT_EQ(linkedBox, box);
}

TEST_F(SkeletonPoseTest, ANodeOfAMeshSkeletonHasTheMeshAsItsBox) {
    testing::MemoryFiles::add("mesh.json", std::string(kWeightedMesh));
    // The atlas describes a page and no regions, and the node is still expected to be created,
    // since the box depends on the vertices alone.
    testing::MemoryFiles::add("mesh.atlas", std::string("mesh.png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\n"
                                                        "repeat: none\n"));
    SkeletonNode* node = SkeletonNode::createWithFiles("mesh.json", "mesh.atlas", 1);
    ASSERT_NE(node, nullptr);
    node->setPosition(1000, 500);
    node->update(0);
    // The setup bounds run from (−10, −10) to (120, 30). Moved by the node's position they start
    // at (990, 490) and keep their size of 130 by 40.
    EXPECT_EQ(node->getBoundingBox(), Rect(990, 490, 130, 40));
}

// The sword bone and the constraint that hangs the crest on it belong to the knight skin,
// which brings no attachments of its own; the blade hangs on the sword in the default skin.
const char* const kSkinBones = R"({"skeleton": {"spine": "3.8.99"},
    "bones": [ {"name": "root"}, {"name": "sword", "parent": "root", "x": 100, "skin": true},
               {"name": "crest", "parent": "root"} ],
    "transform": [ {"name": "hold", "bones": ["crest"], "target": "sword", "rotateMix": 0, "scaleMix": 0,
                    "shearMix": 0, "skin": true} ],
    "slots": [ {"name": "body", "bone": "root", "attachment": "body"},
               {"name": "weapon", "bone": "sword", "attachment": "blade"},
               {"name": "crest", "bone": "crest", "attachment": "crest"} ],
    "skins": [ {"name": "default", "attachments": {
                   "body": {"body": {"type": "boundingbox", "vertexCount": 2, "vertices": [-10, -10, 10, 10]}},
                   "weapon": {"blade": {"type": "boundingbox", "vertexCount": 2, "vertices": [0, 0, 20, 5]}},
                   "crest": {"crest": {"type": "boundingbox", "vertexCount": 2, "vertices": [-1, 30, 1, 32]}}}},
               {"name": "knight", "bones": ["sword"], "transform": ["hold"]} ]})";

TEST_F(SkeletonPoseTest, SkinBonesAndConstraintsCountOnlyWhileTheirSkinIsWorn) {
    ReadData data = read(kSkinBones);
    ASSERT_TRUE(data) << error;
    // The knight skin lists only a bone and a constraint, so this makes sure that a skin without
    // attachments is kept.
    ASSERT_NE(data->findSkin("knight"), nullptr);
    Skeleton skeleton(*data);
    // With the sword active the blade spans x 100 to 120, and the crest, carried along, stands
    // around x 100; the box grows to −10..120, a width of 130. Otherwise only the body and the
    // crest at the root count: x −10..10 and y −10..32, hence 20 by 42.
    const struct {
        const char* skin;
        Rect bounds;
        bool swordActive;
    } cases[] = {
        {"knight", Rect(-10, -10, 130, 42), true},
        {"", Rect(-10, -10, 20, 42), false},
    };
    Rect box;
    // Checked before a skin is set: the blade is in the default skin, yet it must not count while
    // its bone is inactive.
    ASSERT_TRUE(skeleton.getBounds(&box));
    EXPECT_EQ(box, Rect(-10, -10, 20, 42));
    // The rows share one skeleton and run in order, so the second also proves that leaving the
    // knight skin takes the sword out again and returns the crest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.skin);
        ASSERT_TRUE(skeleton.setSkin(c.skin));
        ASSERT_TRUE(skeleton.getBounds(&box));
        EXPECT_EQ(box, c.bounds);
        EXPECT_EQ(skeleton.findBone("sword")->isActive(), c.swordActive);
    }
    // An unknown skin name is reported by the return value.
    EXPECT_FALSE(skeleton.setSkin("wizard"));
}

// Over one second the IK mix goes 1 -> 0, the translate mix 0 -> 1 (omitted: 1) and the
// flag's second vertex (15, 25) moves by up to (10, 10).
const char* const kConstraintKeys = R"({"bones": [ {"name": "root"}, {"name": "arm", "parent": "root", "length": 50},
        {"name": "target", "parent": "root", "y": 80}, {"name": "mover", "parent": "root", "x": 40},
        {"name": "rider", "parent": "root"} ],
    "ik": [ {"name": "aim", "bones": ["arm"], "target": "target"} ],
    "transform": [ {"name": "carry", "bones": ["rider"], "target": "mover"} ],
    "slots": [ {"name": "flag", "bone": "root", "attachment": "flag"} ],
    "skins": {"default": {"flag": {"flag": {"type": "mesh", "uvs": [0, 0, 1, 1], "triangles": [0, 1, 0], "hull": 2,
                                            "vertices": [5, 5, 15, 25]}}}},
    "animations": {"relax": {
        "ik": {"aim": [ {"time": 0}, {"time": 1, "mix": 0} ]},
        "transform": {"carry": [ {"time": 0, "translateMix": 0}, {"time": 1} ]},
        "deform": {"default": {"flag": {"flag": [ {"time": 0}, {"time": 1, "offset": 2, "vertices": [10, 10]} ]}}}}}})";

TEST_F(SkeletonPoseTest, ConstraintMixAndDeformKeysMoveThePoseAndItsBounds) {
    ReadData data = read(kConstraintKeys);
    ASSERT_TRUE(data) << error;
    Skeleton skeleton(*data);
    const SkeletonAnimation* relax = data->findAnimation("relax");
    ASSERT_NE(relax, nullptr);
    // Halfway, the IK mix 0.5 turns the arm by 45° of 90°, and the translate mix 0.5 moves the
    // rider 20 of 40. The deform key's offset 2 skips the first vertex's x and y, so the second
    // goes from (15, 25) to (20, 30), making the box 15 by 25.
    const struct {
        float time;
        float armAngle;
        float riderX;
        Rect bounds;
    } cases[] = {
        {0, 90, 0, Rect(5, 5, 10, 20)},
        {0.5f, 45, 20, Rect(5, 5, 15, 25)},
        {1, 0, 40, Rect(5, 5, 20, 30)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Applying the animation sets mixes and deforms; the bones take their new places in the
        // updateWorldTransform that must follow.
        relax->apply(skeleton, c.time);
        skeleton.updateWorldTransform();
        EXPECT_NEAR(xAxisAngle(*skeleton.findBone("arm")), c.armAngle, kNear);
        EXPECT_NEAR(skeleton.findBone("rider")->getWorldX(), c.riderX, kNear);
        Rect box;
        ASSERT_TRUE(skeleton.getBounds(&box));
        expectNear(box, c.bounds);
    }
    // After the last row the mix is 0 and the mesh is deformed, so both have something to restore.
    // No updateWorldTransform follows, so the reset must also refresh the world transforms.
    skeleton.setToSetupPose();
    EXPECT_NEAR(xAxisAngle(*skeleton.findBone("arm")), 90, kNear);
    Rect setup;
    ASSERT_TRUE(skeleton.getBounds(&setup));
    expectNear(setup, Rect(5, 5, 10, 20));

    // The node has to reach the middle row's bounds by playing the animation for half a second,
    // instead of having it applied by hand.
    SkeletonNode* node = SkeletonNode::createWithData(data.get());
    ASSERT_NE(node, nullptr);
    node->setAnimation(0, "relax", false);
    node->update(0.5f);
    expectNear(node->getBoundingBox(), Rect(5, 5, 15, 25));
}

// The weighted mesh's fourth (x, y) pair, vertex 3's on bone b, moves by (10, 0).
TEST_F(SkeletonPoseTest, DeformKeysMoveWeightedVerticesInTheirBonesSpace) {
    const std::string mesh(kWeightedMesh);
    // Cuts off the mesh text's final brace, which closes the root object, so "animations" can be
    // added before it is closed again. For weighted meshes the offset counts the x, y pairs of
    // each bone influence: vertex 2 has two, so 6 skips three pairs and reaches vertex 3.
    ReadData data = read(mesh.substr(0, mesh.size() - 1) + R"(, "animations": {"bend": {"deform": {"default": {
        "body": {"skin": [ {"time": 0, "offset": 6, "vertices": [10, 0]} ]}}}}}})");
    ASSERT_TRUE(data) << error;
    Skeleton skeleton(*data);
    data->findAnimation("bend")->apply(skeleton, 0);
    skeleton.updateWorldTransform();
    Rect box;
    ASSERT_TRUE(skeleton.getBounds(&box));
    // Bone b is unturned, so 10 along its x axis is 10 in the world, and the right edge goes from
    // 120 to 130.
    EXPECT_NEAR(box.getMaxX(), 130, kNear);
    const std::string linked = "linked";
    skeleton.setAttachment(0, &linked);
    // The keys name the attachment "skin", but they must also deform the mesh linked to it while
    // the slot shows that one.
    data->findAnimation("bend")->apply(skeleton, 0);
    ASSERT_TRUE(skeleton.getBounds(&box));
    EXPECT_NEAR(box.getMaxX(), 130, kNear);
}

// On a bone under a moved parent: an upright box, the same box with a point inside it, a
// triangle, and a box that deform keys turn into a diamond.
const char* const kOutlines = R"({"bones": [ {"name": "root", "x": 7, "y": -3, "rotation": 17},
        {"name": "b", "parent": "root", "x": 11} ],
    "slots": [ {"name": "box", "bone": "b", "attachment": "box"}, {"name": "dotted", "bone": "b", "attachment": "dotted"},
               {"name": "triangle", "bone": "b", "attachment": "triangle"},
               {"name": "bent", "bone": "b", "attachment": "bent"} ],
    "skins": {"default": {
        "box": {"box": {"type": "boundingbox", "vertexCount": 4, "vertices": [-3, -2, -3, 5, 4.25, 5, 4.25, -2]}},
        "dotted": {"dotted": {"type": "boundingbox", "vertexCount": 5,
                              "vertices": [-3, -2, 1, 1, 4.25, 5, -3, 5, 4.25, -2]}},
        "triangle": {"triangle": {"type": "boundingbox", "vertexCount": 3, "vertices": [0, 0, 4, 1, 1, 3]}},
        "bent": {"bent": {"type": "boundingbox", "vertexCount": 4, "vertices": [-3, -2, -3, 5, 4.25, 5, 4.25, -2]}}}},
    "animations": {"bend": {"deform": {"default": {"bent": {"bent": [
        {"time": 0, "vertices": [3.5, 0, 0, 2, -3.5, 0, 0, -2]} ]}}}}}})";

// A box whose corners are among the vertices is measured from its edges; any transform gives the
// very floats that walking every vertex gives.
TEST_F(SkeletonPoseTest, UprightBoxesBoundLikeTheirVertices) {
    ReadData data = read(kOutlines);
    ASSERT_TRUE(data) << error;
    const SkeletonSkin& skin = *data->getDefaultSkin();
    EXPECT_TRUE(skin.findAttachment(0, "box")->upright);
    // The vertices may come in a different order and include an extra inner point; what counts is
    // that the four corners of their box are among them. The triangle lacks corners such as (4, 0)
    // and fails.
    EXPECT_TRUE(skin.findAttachment(1, "dotted")->upright);
    EXPECT_FALSE(skin.findAttachment(2, "triangle")->upright);
    // Plain, mirrored along x, unevenly scaled with y flipped, and sheared. Flips swap which edge
    // gives the minimum, and shear leaves the box's sides no longer perpendicular.
    const struct {
        float scaleX;
        float scaleY;
        float shearX;
        float shearY;
    } stretches[] = {{1, 1, 0, 0}, {-1, 1, 0, 0}, {2, -0.5f, 0, 0}, {1.5f, 1, 10, -20}};
    // Seven rotations, four stretches and four slots make 112 skeletons, each built afresh so no
    // setting carries over. The root is itself turned by 17°, so a rotation of 0 here is not
    // axis-aligned in the world.
    for (float rotation : {0.0f, 30.0f, 90.0f, 180.0f, -90.0f, 45.5f, 123.4f}) {
        for (const auto& stretch : stretches) {
            for (size_t shown = 0; shown < data->getSlots().size(); ++shown) {
                SCOPED_TRACE(::testing::Message() << "rotation " << rotation << ", scale " << stretch.scaleX << " "
                                                  << stretch.scaleY << ", slot " << shown);
                Skeleton skeleton(*data);
                Bone& bone = skeleton.getBone(1);
                bone.setRotation(rotation);
                bone.setScaleX(stretch.scaleX);
                bone.setScaleY(stretch.scaleY);
                bone.setShearX(stretch.shearX);
                bone.setShearY(stretch.shearY);
                // The keys move the "bent" box only: its first corner goes from (−3, −2) to (0.5,
                // −2), its second from (−3, 5) to (−3, 7). Measuring the undeformed edges would
                // then give a wrong box.
                data->findAnimation("bend")->apply(skeleton, 0);
                // getBounds covers the whole skeleton, so the other slots are emptied to leave
                // just the outline being measured.
                for (size_t hidden = 0; hidden < skeleton.getSlotCount(); ++hidden) {
                    if (hidden != shown) {
                        skeleton.setAttachment(hidden, nullptr);
                    }
                }
                skeleton.updateWorldTransform();
                float minX = std::numeric_limits<float>::max();
                float minY = minX;
                // lowest() is the most negative float. min() would be the smallest positive normal
                // one, and a box lying wholly at negative coordinates would get a wrong maximum.
                float maxX = std::numeric_limits<float>::lowest();
                float maxY = maxX;
                const Slot& slot = skeleton.getSlot(shown);
                // A deform that is present replaces the attachment's vertices: it is walked as
                // complete positions, not as offsets to add.
                const std::vector<float>& vertices =
                    slot.getDeform().empty() ? slot.getAttachment()->vertices : slot.getDeform();
                for (size_t i = 0; i + 1 < vertices.size(); i += 2) {
                    const Vec2 p = bone.localToWorld(Vec2(vertices[i], vertices[i + 1]));
                    minX = std::min(minX, p.x);
                    minY = std::min(minY, p.y);
                    maxX = std::max(maxX, p.x);
                    maxY = std::max(maxY, p.y);
                }
                Rect box;
                ASSERT_TRUE(skeleton.getBounds(&box));
                // Exact equality on purpose, with the size formed as maximum minus minimum. A
                // tolerance would hide a shortcut that rounds differently from the walk over the
                // vertices.
                EXPECT_EQ(box, Rect(minX, minY, maxX - minX, maxY - minY));
            }
        }
    }
}

TEST_F(SkeletonPoseTest, OnlyThreeXExportsAreRead) {
    EXPECT_TRUE(read(R"({"skeleton": {"spine": "3.8.99"}, "bones": [ {"name": "root"} ]})")) << error;
    // A skeleton that states no version is accepted.
    EXPECT_TRUE(read(R"({"bones": [ {"name": "root"} ]})")) << error;
    for (const char* version : {"4.0.64", "4.1.23", "2.1.27"}) {
        SCOPED_TRACE(version);
        // Emptied for each version, so the count below shows that one refused read logs exactly
        // one line.
        logCapture().clear();
        EXPECT_FALSE(read(std::string(R"({"skeleton": {"spine": ")") + version + R"("}, "bones": []})"));
        // The bone list is empty too, so the message must contain the version to show that this
        // was the reason for the refusal.
        EXPECT_NE(error.find(version), std::string::npos) << error;
        EXPECT_EQ(logCapture().lines().size(), 1u);
    }
}

// Unsupported features do not fail the read. The data still comes back, and the skipped kinds are
// gathered into a single log line.
TEST_F(SkeletonPoseTest, WhatIsNotReadIsNamedInOneLinePerSkeleton) {
    const char* const json = R"({"skeleton": {"spine": "3.7.94"},
        "bones": [ {"name": "root"}, {"name": "arm", "parent": "root", "length": 10} ],
        "slots": [ {"name": "s", "bone": "root"} ],
        "ik": [ {"name": "k", "bones": ["arm"], "target": "root", "softness": 5} ],
        "path": [ {"name": "p", "bones": ["arm"], "target": "s"} ],
        "skins": {"default": {"s": {
            "clip": {"type": "clipping", "end": "s", "vertexCount": 1, "vertices": [0, 0]},
            "trail": {"type": "path", "lengths": [10], "vertexCount": 1, "vertices": [0, 0]},
            "dot": {"type": "point", "x": 1, "y": 2}}},
          "red": {"s": {}}},
        "animations": {"wave": {"deform": {"default": {"s": {"clip": [ {"time": 0.25} ]}}}, "drawOrder": [ {"time": 1} ],
            "slots": {"s": {"color": [ {"time": 0.5, "color": "ff0000ff"} ]}}}}})";
    logCapture().clear();
    ReadData data = read(json);
    ASSERT_TRUE(data) << error;
    const auto lines = logCapture().lines();
    // An ASSERT, because the loop below indexes lines[0].
    ASSERT_EQ(lines.size(), 1u);
    for (const char* feature : {"not read:", "path constraints", "ik softness", "clipping attachments",
                                "path attachments", "point attachments", "deform timelines of attachments not read",
                                "drawOrder timelines", "slot color timelines"}) {
        EXPECT_NE(lines[0].find(feature), std::string::npos) << feature << " in " << lines[0];
    }
    // The last key, at time 1, belongs to the drawOrder timeline, which is not read; the deform
    // key is at 0.25 and the color key at 0.5. Skipped timelines therefore still count toward the
    // duration.
    EXPECT_FLOAT_EQ(data->findAnimation("wave")->getDuration(), 1);

    logCapture().clear();
    // The opposite case: a skeleton that is read completely must log nothing.
    EXPECT_TRUE(read(armWithIk(R"({"name": "arm", "bones": ["upper", "lower"], "target": "target"})")));
    EXPECT_TRUE(logCapture().lines().empty());
}

}  // namespace
}  // namespace engine
