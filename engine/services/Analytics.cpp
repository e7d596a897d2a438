/*
 * Turns the game's level and event calls into AnalyticsEvent records and hands them to one
 * installed sink. The reporting calls all meet in report(), which fills in kind, name, label and
 * time and then calls the virtual send(), the point where a sink takes over delivery. The static
 * getInstance() and setInstance() share the one owning pointer behind installed().
 */
#include "engine/services/Analytics.h"

#include "engine/services/Clock.h"
#include "engine/services/Log.h"

namespace velk {
namespace {

// Built on first use, so it is ready even when another file's static initialiser asks for it.
std::unique_ptr<Analytics>& installed() {
    static std::unique_ptr<Analytics> sink = std::make_unique<Analytics>();
    return sink;
}

}  // namespace

Analytics& Analytics::getInstance() { return *installed(); }

void Analytics::setInstance(std::unique_ptr<Analytics> sink) {
    // The previous sink is destroyed here, so a reference kept from getInstance() must not be used
    // afterwards.
    installed() = sink ? std::move(sink) : std::make_unique<Analytics>();
}

const char* Analytics::kindName(AnalyticsEvent::Kind kind) {
    switch (kind) {
    case AnalyticsEvent::Kind::StartLevel: return "startLevel";
    case AnalyticsEvent::Kind::FinishLevel: return "finishLevel";
    case AnalyticsEvent::Kind::FailLevel: return "failLevel";
    case AnalyticsEvent::Kind::Event: return "event";
    }
    // Reached only by a value outside the enum.
    return "?";
}

void Analytics::startLevel(const std::string& label) {
    report(AnalyticsEvent::Kind::StartLevel, kindName(AnalyticsEvent::Kind::StartLevel), &label);
}

void Analytics::finishLevel(const std::string& label) {
    report(AnalyticsEvent::Kind::FinishLevel, kindName(AnalyticsEvent::Kind::FinishLevel), &label);
}

void Analytics::failLevel(const std::string& label) {
    report(AnalyticsEvent::Kind::FailLevel, kindName(AnalyticsEvent::Kind::FailLevel), &label);
}

void Analytics::event(const std::string& name) { report(AnalyticsEvent::Kind::Event, name, nullptr); }

void Analytics::event(const std::string& name, const std::string& label) {
    report(AnalyticsEvent::Kind::Event, name, &label);
}

void Analytics::report(AnalyticsEvent::Kind kind, const std::string& name, const std::string* label) {
    AnalyticsEvent event;
    event.kind = kind;
    event.name = name;
    // A null pointer means no label, which stays distinct from an empty one.
    event.hasLabel = label != nullptr;
    if (label) event.label = *label;
    event.time = Clock::getInstance().now();
    send(event);
}

void Analytics::send(const AnalyticsEvent& event) {
    logDebug("analytics: %s %s%s%s", kindName(event.kind), event.name.c_str(), event.hasLabel ? " " : "",
             event.label.c_str());
}

}  // namespace velk
