/*
 * Formats log lines, filters them by level and hands them to one replaceable sink. The
 * printf-style functions build their text in `logFormatted` and pass it to `logMessage`, which
 * calls the current sink. Sink and minimum level are process-wide, and LogCapture swaps both for
 * its lifetime.
 */
#include "engine/services/Log.h"

#include <cstdarg>
#include <cstdio>
#include <utility>

namespace velk {
namespace {

void writeToStderr(LogLevel level, std::string_view message) {
    // The view need not end in a null character, so its length is passed along.
    std::fprintf(stderr, "[%s] %.*s\n", logLevelName(level), static_cast<int>(message.size()),
                 message.data());
}

LogSink& currentSink() {
    static LogSink sink = writeToStderr;
    return sink;
}

LogLevel& minLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}

void logFormatted(LogLevel level, const char* format, va_list args) {
    if (level < minLevel()) return;
    va_list copy;
    // Measuring uses up an argument list, and the text is formatted from `args` afterwards, so the
    // first pass works on a copy.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0) return;
    std::string text(static_cast<size_t>(length), '\0');
    // The extra byte is for the terminating null, which lands on the string's own.
    std::vsnprintf(text.data(), text.size() + 1, format, args);
    logMessage(level, text);
}

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void logMessage(LogLevel level, std::string_view message) {
    if (level < minLevel()) return;
    // An empty sink drops the message.
    if (currentSink()) currentSink()(level, message);
}

#define VELK_LOG_FORWARD(name, level)      \
    void name(const char* format, ...) {   \
        va_list args;                      \
        va_start(args, format);            \
        logFormatted(level, format, args); \
        va_end(args);                      \
    }
VELK_LOG_FORWARD(logDebug, LogLevel::Debug)
VELK_LOG_FORWARD(logInfo, LogLevel::Info)
VELK_LOG_FORWARD(logWarning, LogLevel::Warning)
VELK_LOG_FORWARD(logError, LogLevel::Error)
#undef VELK_LOG_FORWARD

void setLogSink(LogSink sink) { currentSink() = std::move(sink); }
void resetLogSink() { currentSink() = writeToStderr; }
void setLogMinLevel(LogLevel level) { minLevel() = level; }

// The old sink and level are saved before the body replaces them. Captures may nest, but must end
// in reverse order, or an ended one's sink is put back.
LogCapture::LogCapture() : _previous(currentSink()), _previousMin(minLevel()) {
    minLevel() = LogLevel::Debug;
    currentSink() = [this](LogLevel level, std::string_view message) {
        _lines.push_back(std::string(logLevelName(level)) + ": " + std::string(message));
    };
}

LogCapture::~LogCapture() {
    currentSink() = std::move(_previous);
    minLevel() = _previousMin;
}

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

size_t LogCapture::count(std::string_view fragment) const {
    size_t n = 0;
    for (const auto& line : _lines) {
        if (line.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

}  // namespace velk
