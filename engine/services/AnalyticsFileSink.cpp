/*
 * Turns each analytics report into one JSON line and appends it to a file that stays open for the
 * sink's lifetime. When opening fails the handle stays null, and both sending and closing test for
 * that.
 */
#include "engine/services/AnalyticsFileSink.h"

#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace velk {

AnalyticsFileSink::AnalyticsFileSink(std::string path) : _path(std::move(path)) {
    _file = std::fopen(_path.c_str(), "a");
    if (!_file) {
        logError("analytics: cannot open '%s': %s; reports are dropped", _path.c_str(), std::strerror(errno));
    }
}

AnalyticsFileSink::~AnalyticsFileSink() {
    if (_file) std::fclose(_file);
}

std::string AnalyticsFileSink::defaultPath() {
    return (std::filesystem::path(FileUtils::getInstance().getWritablePath()) / "analytics.jsonl").string();
}

std::string AnalyticsFileSink::toJsonLine(const AnalyticsEvent& event) {
    // The ordered type keeps the keys as inserted; the plain nlohmann type would sort them and put
    // "kind" before "time".
    nlohmann::ordered_json line;
    line["time"] = event.time;
    line["kind"] = kindName(event.kind);
    line["name"] = event.name;
    line["label"] = event.hasLabel ? nlohmann::ordered_json(event.label) : nullptr;
    // Texts that are not UTF-8 are mended rather than thrown on.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AnalyticsFileSink::send(const AnalyticsEvent& event) {
    if (!_file) return;
    const std::string line = toJsonLine(event) + "\n";
    // fflush runs only if fputs succeeded, so errno belongs to the first call that failed.
    if (std::fputs(line.c_str(), _file) < 0 || std::fflush(_file) != 0) {
        logError("analytics: cannot write to '%s': %s", _path.c_str(), std::strerror(errno));
    }
}

}  // namespace velk
