#include "level/CurveInfo.h"

#include <new>

const velk::Vec2 CurveInfo::kNoPoint{-100.0f, -100.0f};

CurveInfo* CurveInfo::create() {
    CurveInfo* curve = new (std::nothrow) CurveInfo();
    if (curve != nullptr) curve->autorelease();
    return curve;
}

void CurveInfo::setInfo(const velk::Vec2& pos, int step) { points.emplace(step, pos); }

const velk::Vec2& CurveInfo::getPos(int step) const {
    auto it = points.find(step);
    return it == points.end() ? kNoPoint : it->second;
}

velk::Vec2 CurveInfo::getTangent(int step) const {
    auto at = [this](int s) {
        auto it = points.find(s);
        return it == points.end() ? velk::Vec2() : it->second;
    };
    return at(step + 1) - at(step);
}
