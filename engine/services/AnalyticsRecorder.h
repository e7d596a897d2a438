#pragma once

// An analytics sink for tests: keeps every report in order.

#include "engine/services/Analytics.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velk {

class AnalyticsRecorder : public Analytics {
public:
    // Installs a fresh recorder as the game's sink and answers it (it lives until replaced).
    static AnalyticsRecorder& install();

    const std::vector<AnalyticsEvent>& events() const { return _events; }
    // Reports of a kind and name; with a label, only those carrying that label.
    size_t count(AnalyticsEvent::Kind kind, const std::string& name) const;
    size_t count(AnalyticsEvent::Kind kind, const std::string& name, const std::string& label) const;
    void clear() { _events.clear(); }

protected:
    void send(const AnalyticsEvent& event) override { _events.push_back(event); }

private:
    std::vector<AnalyticsEvent> _events;
};

}  // namespace velk
