#pragma once

// What a line does with a read path, without its pictures: the sampled curve and the end
// hole's direction (GameLine::applyPath and placeEndHole).

#include "level/CurveInfo.h"
#include "level/PathData.h"

#include "engine/core/Ref.h"

namespace fuzz {

inline void useCurve(const PathData& data) {
    velk::RefPtr<CurveInfo> curve(CurveInfo::create());
    curve->setLenght(data.length > 0 ? data.length : 0);
    for (size_t k = 0; k < data.points.size(); ++k) curve->setInfo(data.points[k], static_cast<int>(k + 1));
    const int length = curve->getLenght();
    if (length >= 2) {
        curve->getPos(length - 1);
        velk::Vec2 t = curve->getTangent(length - 1);
        if (t.length() > 0) t.getNormalized();
    }
    for (const OverlapInfo& overlap : data.overlaps) {
        for (int step : overlap.steps) curve->getTangent(step);
    }
}

}  // namespace fuzz
