/*
 * Pins down how a curve stores points by step number and answers for steps it does not hold.
 * Points go in through setInfo, and positions and tangents are computed from neighbouring steps on
 * request. The declared length is kept apart from the stored points. No engine loop runs here, so
 * each test clears the autorelease pool itself.
 */
#include "level/CurveInfo.h"

#include "engine/core/Ref.h"

#include <gtest/gtest.h>

#include <climits>

TEST(CurveInfo, FirstPointOfAStepWinsAndMissingStepsAreOffScreen) {
    velk::RefPtr<CurveInfo> curve = CurveInfo::create();
    curve->setInfo({10, 20}, 1);
    curve->setInfo({11, 20}, 2);
    curve->setInfo({99, 99}, 1);
    EXPECT_EQ(curve->getPos(1), velk::Vec2(10, 20));
    EXPECT_EQ(curve->getPos(3), velk::Vec2(-100, -100));
    EXPECT_EQ(curve->getPos(0), velk::Vec2(-100, -100));
    // The tangent is the next point minus this one: (11, 20) - (10, 20) = (1, 0).
    EXPECT_EQ(curve->getTangent(1), velk::Vec2(1, 0));
    // A missing neighbour counts as (0, 0) in the difference.
    EXPECT_EQ(curve->getTangent(2), velk::Vec2(-11, -20));
    EXPECT_EQ(curve->getTangent(0), velk::Vec2(10, 20));
    velk::AutoreleasePool::getInstance().clear();
}

TEST(CurveInfo, StepsOutsideTheUsualRangeWorkTheSame) {
    velk::RefPtr<CurveInfo> curve = CurveInfo::create();
    // Floats hold whole numbers exactly up to 16777216, so 2000001 - 2000000 is still exactly 1.
    for (int step : {-5, -4, 2000000, 2000001}) curve->setInfo({static_cast<float>(step), 1}, step);
    curve->setInfo({0, 0}, -5);
    EXPECT_EQ(curve->getPos(-5), velk::Vec2(-5, 1));
    EXPECT_EQ(curve->getTangent(-5), velk::Vec2(1, 0));
    EXPECT_EQ(curve->getTangent(2000000), velk::Vec2(1, 0));
    EXPECT_EQ(curve->getPos(-6), velk::Vec2(-100, -100));
    // Neither the refused duplicate of -5 nor the lookup of -6 adds a point.
    EXPECT_EQ(curve->getPointCount(), 4u);
    // The last int step has no next step (it does not wrap round to the first one).
    curve->setInfo({7, 7}, INT_MIN);
    curve->setInfo({3, 4}, INT_MAX);
    // Wrapping round to INT_MIN would give (7, 7) - (3, 4) = (4, 3) instead.
    EXPECT_EQ(curve->getTangent(INT_MAX), velk::Vec2(-3, -4));
    velk::AutoreleasePool::getInstance().clear();
}

TEST(CurveInfo, CountStepIsTheLengthNotThePointCount) {
    velk::RefPtr<CurveInfo> curve = CurveInfo::create();
    EXPECT_EQ(curve->getLenght(), 0);
    curve->setLenght(5);
    curve->setInfo({1, 1}, 1);
    EXPECT_EQ(curve->getCountStep(), 5);
    EXPECT_EQ(curve->getPointCount(), 1u);
    velk::AutoreleasePool::getInstance().clear();
}
