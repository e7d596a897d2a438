#pragma once

// The engine's one log. Everything that goes wrong in content or at run time is reported here
// as a single line; tests swap the sink to assert on what a bad input produced.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velk {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel level);

using LogSink = std::function<void(LogLevel, std::string_view message)>;

// Writing. The printf-style forms take only formats written in code, never content texts.
void logMessage(LogLevel level, std::string_view message);
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Routing. The default sink writes "[level] message" to standard error.
void setLogSink(LogSink sink);
void resetLogSink();
void setLogMinLevel(LogLevel level);

// Collects every line logged while it lives, for tests; restores the previous sink on exit.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return _lines; }
    bool contains(std::string_view fragment) const;
    size_t count(std::string_view fragment) const;
    void clear() { _lines.clear(); }

private:
    std::vector<std::string> _lines;
    LogSink _previous;
    LogLevel _previousMin;
};

}  // namespace velk
