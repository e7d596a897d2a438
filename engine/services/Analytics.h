#pragma once

// Where the game reports level starts, finishes and failures and its custom events. The game calls
// the installed sink through getInstance(); the desktop installs a file sink, tests a recorder.
// Until one is installed, events go to the log at debug level.

#include <cstdint>
#include <memory>
#include <string>

namespace velk {

struct AnalyticsEvent {
    enum class Kind { StartLevel, FinishLevel, FailLevel, Event };
    Kind kind = Kind::Event;
    std::string name;   // the event name; for level reports the kind's name ("startLevel", ...)
    std::string label;  // the level label or the event's label
    bool hasLabel = false;
    int64_t time = 0;  // seconds since 1970, from Clock
    bool operator==(const AnalyticsEvent& other) const = default;
};

class Analytics {
public:
    static Analytics& getInstance();
    // Takes ownership; null puts the log sink back.
    static void setInstance(std::unique_ptr<Analytics> sink);

    virtual ~Analytics() = default;

    // Reports
    void startLevel(const std::string& label);
    void finishLevel(const std::string& label);
    void failLevel(const std::string& label);
    void event(const std::string& name);
    void event(const std::string& name, const std::string& label);

    static const char* kindName(AnalyticsEvent::Kind kind);

protected:
    // Receives every report; the base writes a debug log line.
    virtual void send(const AnalyticsEvent& event);

private:
    void report(AnalyticsEvent::Kind kind, const std::string& name, const std::string* label);
};

}  // namespace velk
