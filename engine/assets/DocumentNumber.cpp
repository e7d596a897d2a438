/*
 * Brings a document's number into a given range before other code uses it: the double version
 * decides and logs, the float and int versions only narrow its result.
 */
#include "engine/assets/DocumentNumber.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace velk {

// The fallback is returned as given, without a check against the range, so callers must pass one
// that fits.
double DocumentNumber::held(double value, Range range, double fallback, std::string_view where,
                            std::string_view key) {
    const std::string place(where);
    const std::string field(key);
    // Tested first because NaN compares false with both bounds and would otherwise pass as in
    // range.
    if (!std::isfinite(value)) {
        logError("%s: \"%s\" is not a finite number; read as %g", place.c_str(), field.c_str(), fallback);
        return fallback;
    }
    if (value < range.lowest || value > range.highest) {
        const double clamped = std::clamp(value, range.lowest, range.highest);
        logError("%s: \"%s\" %g is outside %g..%g; read as %g", place.c_str(), field.c_str(), value,
                 range.lowest, range.highest, clamped);
        return clamped;
    }
    return value;
}

float DocumentNumber::heldFloat(double value, Range range, float fallback, std::string_view where,
                                std::string_view key) {
    return static_cast<float>(held(value, range, fallback, where, key));
}

int DocumentNumber::heldInt(double value, Range range, int fallback, std::string_view where,
                            std::string_view key) {
    // Every range lies well inside int, so the held value converts safely.
    return static_cast<int>(held(value, range, fallback, where, key));
}

}  // namespace velk
