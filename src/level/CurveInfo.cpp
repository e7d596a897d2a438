/*
 * Keeps one position per step in two stores, a flat table for steps from 0 up to kDenseSteps and a
 * map for the rest, negative steps included. Storing and both lookups pick the store by the same
 * range test, so a step lives in just one of them. The tangent is built on those lookups.
 */
#include "level/CurveInfo.h"

#include <climits>
#include <new>

const velk::Vec2 CurveInfo::kNoPoint{-100.0f, -100.0f};

CurveInfo* CurveInfo::create() {
    CurveInfo* curve = new (std::nothrow) CurveInfo();
    if (curve != nullptr) curve->autorelease();
    return curve;
}

void CurveInfo::setInfo(const velk::Vec2& pos, int step) {
    if (step >= 0 && step < kDenseSteps) {
        size_t index = static_cast<size_t>(step);
        if (index >= dense.size()) {
            // Growing fills the gaps with default points, so only present tells a stored step from
            // a gap.
            dense.resize(index + 1);
            present.resize(index + 1, 0);
        }
        if (present[index]) return;
        present[index] = 1;
        dense[index] = pos;
        ++pointCount;
        return;
    }
    if (sparse.emplace(step, pos).second) ++pointCount;
}

bool CurveInfo::hasPos(int step) const {
    if (step >= 0 && step < kDenseSteps) {
        return static_cast<size_t>(step) < present.size() && present[static_cast<size_t>(step)];
    }
    return sparse.count(step) != 0;
}

const velk::Vec2& CurveInfo::getPos(int step) const {
    if (step >= 0 && step < kDenseSteps) {
        size_t index = static_cast<size_t>(step);
        return index < present.size() && present[index] ? dense[index] : kNoPoint;
    }
    auto it = sparse.find(step);
    return it == sparse.end() ? kNoPoint : it->second;
}

velk::Vec2 CurveInfo::getTangent(int step) const {
    auto at = [this](int s) { return hasPos(s) ? getPos(s) : velk::Vec2(); };
    // The step after the last int has no point (counted as (0, 0)); step + 1 would overflow.
    const velk::Vec2 next = step < INT_MAX ? at(step + 1) : velk::Vec2();
    // At the last stored step p = (300, 200) gives (-300, -200).
    return next - at(step);
}
