/*
 * Installs an in-memory analytics sink and counts its reports by scanning all that were kept since
 * the last clear.
 */
#include "engine/services/AnalyticsRecorder.h"

#include <memory>

namespace velk {

AnalyticsRecorder& AnalyticsRecorder::install() {
    auto recorder = std::make_unique<AnalyticsRecorder>();
    // Taken before the move, which leaves recorder null.
    AnalyticsRecorder& reference = *recorder;
    setInstance(std::move(recorder));
    return reference;
}

size_t AnalyticsRecorder::count(AnalyticsEvent::Kind kind, const std::string& name) const {
    size_t n = 0;
    for (const AnalyticsEvent& event : _events) {
        if (event.kind == kind && event.name == name) ++n;
    }
    return n;
}

size_t AnalyticsRecorder::count(AnalyticsEvent::Kind kind, const std::string& name,
                                const std::string& label) const {
    size_t n = 0;
    for (const AnalyticsEvent& event : _events) {
        // A report without a label never matches here, even when the label asked for is empty.
        if (event.kind == kind && event.name == name && event.hasLabel && event.label == label) {
            ++n;
        }
    }
    return n;
}

}  // namespace velk
