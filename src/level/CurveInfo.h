#pragma once

// The sampled path of one chain: one position per integer step. Steps run from 1 (where balls
// come into view) to the length (the end hole). A line retains its curve for its whole life.

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

#include <map>
#include <vector>

class CurveInfo : public velk::Ref {
public:
    static CurveInfo* create();

    // The first point stored for a step wins.
    void setInfo(const velk::Vec2& pos, int step);
    // Steps without a point answer the shared off-screen point (-100, -100).
    const velk::Vec2& getPos(int step) const;
    bool hasPos(int step) const;
    // p(step + 1) - p(step), a missing point counting as (0, 0); not normalised.
    velk::Vec2 getTangent(int step) const;

    void setLenght(int value) { lenght = value; }
    int getLenght() const { return lenght; }
    // The length, not the number of stored points.
    int getCountStep() const { return lenght; }
    size_t getPointCount() const { return pointCount; }

    static const velk::Vec2 kNoPoint;

private:
    CurveInfo() = default;

    int lenght = 0;
    // Steps 0..kDenseSteps-1 (every path file's) sit in a flat table, looked up every frame for
    // every ball; any other step goes to the map.
    static constexpr int kDenseSteps = 1 << 20;
    std::vector<velk::Vec2> dense;
    std::vector<unsigned char> present;
    std::map<int, velk::Vec2> sparse;
    size_t pointCount = 0;
};
