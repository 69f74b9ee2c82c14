/*
 * Checks rectangles, segments, vectors and affine transforms against results worked out by hand.
 * Comparisons are exact where the numbers are exact in binary, and use a tolerance where a
 * rotation brings in rounding.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "base/AffineTransform.h"
#include "base/Rect.h"
#include "base/Size.h"
#include "base/Vec2.h"

using engine::AffineTransform;
using engine::Rect;
using engine::Size;
using engine::Vec2;

// Edges belong to the rectangle: touching counts as containing or intersecting, even for a
// rectangle of zero height.
TEST(GeometryTest, RectTestsAreClosed) {
    const Rect box(0, 0, 10, 10);
    EXPECT_TRUE(box.containsPoint(Vec2(10, 10)));
    EXPECT_TRUE(box.containsPoint(Vec2(0, 5)));
    EXPECT_FALSE(box.containsPoint(Vec2(10.01f, 5)));
    EXPECT_TRUE(box.intersectsRect(Rect(10, 0, 5, 5)));
    EXPECT_TRUE(box.intersectsRect(Rect(2, 10, 3, 0)));
    EXPECT_FALSE(box.intersectsRect(Rect(10.5f, 0, 5, 5)));
    // The nearest point of the box is (10, 5), exactly 3 away, so the circle touches. In the next
    // check the nearest point is the corner (10, 10), about 4.24 away.
    EXPECT_TRUE(box.intersectsCircle(Vec2(13, 5), 3));
    EXPECT_FALSE(box.intersectsCircle(Vec2(13, 13), 3));
    // x runs from -5 to 10 and y from 0 to 22, which gives a size of 15 by 22.
    EXPECT_EQ(box.unionWithRect(Rect(-5, 2, 1, 20)), Rect(-5, 0, 15, 22));
}

TEST(GeometryTest, SegmentIntersection) {
    struct Case {
        Vec2 a, b, c, d;
        bool meets;
    };
    const Case cases[] = {
        {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true},  // crossing
        {{0, 0}, {10, 0}, {10, 0}, {10, 10}, true},  // touching at an end point
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false},   // parallel
        {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false},   // collinear overlap
        {{0, 0}, {0, 0}, {-1, -1}, {1, 1}, false},   // zero length
        {{0, 0}, {10, 0}, {5, 1}, {5, 10}, false},   // would meet beyond the segment
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vec2::isSegmentIntersect(c.a, c.b, c.c, c.d), c.meets);
    }
    EXPECT_EQ(Vec2::getIntersectPoint({0, 0}, {10, 10}, {0, 10}, {10, 0}), Vec2(5, 5));
    // The point is taken on the endless lines, so (5, 0) is found although the second segment
    // stops at y = 1. Parallel lines give Vec2::ZERO, the same value as a true meeting at the
    // origin.
    EXPECT_EQ(Vec2::getIntersectPoint({0, 0}, {10, 0}, {5, 1}, {5, 10}), Vec2(5, 0));
    EXPECT_EQ(Vec2::getIntersectPoint({0, 0}, {10, 0}, {0, 5}, {10, 5}), Vec2::ZERO);
}

TEST(GeometryTest, VectorHelpers) {
    // A zero vector has no direction and comes back unchanged, with no division by its length.
    EXPECT_EQ(Vec2::ZERO.getNormalized(), Vec2::ZERO);
    EXPECT_FLOAT_EQ(Vec2(3, 4).length(), 5);
    EXPECT_FLOAT_EQ(Vec2(0, 2).getAngle(), static_cast<float>(M_PI / 2));
    EXPECT_TRUE(Vec2(1, 0).rotate(Vec2::forAngle(static_cast<float>(M_PI / 2))).fuzzyEquals(Vec2(0, 1), 1e-6f));
}

TEST(GeometryTest, TransformsComposeAndInvert) {
    // concat applies the left transform first, so the order of the chain is the order of the
    // steps.
    const AffineTransform t = AffineTransform::scaling(2, 3)
                                  .concat(AffineTransform::rotationClockwise(90))
                                  .concat(AffineTransform::translation(10, 20));
    const Vec2 p = t.apply(Vec2(1, 1));
    // Scaled to (2, 3), turned a quarter clockwise to (3, -2), then moved.
    EXPECT_TRUE(p.fuzzyEquals(Vec2(13, 18), 1e-5f));
    EXPECT_TRUE(t.invert().apply(p).fuzzyEquals(Vec2(1, 1), 1e-5f));
    const Rect box = AffineTransform::rotationClockwise(90).apply(Rect(0, 0, 4, 2));
    EXPECT_NEAR(box.size.width, 2, 1e-5f);
    EXPECT_NEAR(box.size.height, 4, 1e-5f);
}

// Unturned transforms take a shorter way to a rectangle's box; it must still be the box around
// all four corners, mirrored or not.
TEST(GeometryTest, AnUnturnedTransformBoxesARectangleByItsCorners) {
    struct Case {
        AffineTransform transform;
        Rect box;
    };
    // Mirroring swaps the edges, so the smaller one must become the origin. In the fourth case y =
    // 7.5 maps to -31.5 and y = 332.5 to -1006.5; the box starts at -1006.5 and is 975 high.
    const Case cases[] = {
        {AffineTransform::IDENTITY, {-95, 7.5f, 190, 325}},
        {AffineTransform::translation(-35.5f, 80.25f), {-130.5f, 87.75f, 190, 325}},
        {AffineTransform::scaling(-1, 1).concat(AffineTransform::translation(1300, 201)), {1205, 208.5f, 190, 325}},
        {AffineTransform::scaling(2, -3).concat(AffineTransform::translation(7, -9)), {-183, -1006.5f, 380, 975}},
        {AffineTransform::scaling(-0.5f, -1.5f), {-47.5f, -498.75f, 95, 487.5f}},
    };
    for (const Case& c : cases) {
        const Rect box = c.transform.apply(Rect(-95, 7.5f, 190, 325));
        SCOPED_TRACE(testing::Message() << c.box.origin.x << " " << c.box.origin.y);
        EXPECT_EQ(box.origin, c.box.origin);
        EXPECT_EQ(box.size, c.box.size);
    }
}
