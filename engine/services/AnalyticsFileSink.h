#pragma once

// The desktop's analytics sink: appends one JSON object per report to a file, one line each,
// {"time":1700000000,"kind":"event","name":"videofinish","label":"WinDialog"} (label null when
// the report has none). Each line is flushed at once, so a crash keeps what came before it.
// A file that cannot be opened is logged once and the reports are dropped.

#include "engine/services/Analytics.h"

#include <cstdio>
#include <string>

namespace velk {

class AnalyticsFileSink : public Analytics {
public:
    explicit AnalyticsFileSink(std::string path);
    ~AnalyticsFileSink() override;
    AnalyticsFileSink(const AnalyticsFileSink&) = delete;
    AnalyticsFileSink& operator=(const AnalyticsFileSink&) = delete;

    // "analytics.jsonl" in FileUtils' writable path (the profile folder).
    static std::string defaultPath();
    static std::string toJsonLine(const AnalyticsEvent& event);  // without the newline

    const std::string& getPath() const { return _path; }
    bool isOpen() const { return _file != nullptr; }

protected:
    void send(const AnalyticsEvent& event) override;

private:
    std::string _path;
    std::FILE* _file = nullptr;
};

}  // namespace velk
