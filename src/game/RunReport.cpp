/*
 * Turns a run's report into JSON text and back, and writes it to a file. toJson() and fromJson()
 * mirror each other key by key, so a new field has to be added to both, and unknown values travel
 * as null. The reading helpers return false with a reason, and fromJson() stops at the first
 * failure and passes that reason on.
 */
#include "game/RunReport.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace {

using Json = nlohmann::ordered_json;

// An empty optional becomes an explicit null, so the key is still written; readOptional() relies
// on this when it tells null from a missing key.
template <typename T>
Json orNull(const std::optional<T>& value) {
    return value ? Json(*value) : Json(nullptr);
}

// Reads one key; false with a reason when it is missing or of another kind.
template <typename T>
bool read(const Json& object, const char* key, T& out, std::string& error) {
    // find() is used because operator[] on a constant object must not be given a missing key.
    auto found = object.find(key);
    if (found == object.end()) {
        error = std::string("key \"") + key + "\" is missing";
        return false;
    }
    // get() throws when the value cannot be converted, for example text where a number is due. The
    // exception is turned into a reason that names the kind found, such as: key "score" holds
    // string.
    try {
        out = found->template get<T>();
    } catch (const Json::exception&) {
        error = std::string("key \"") + key + "\" holds " + found->type_name();
        return false;
    }
    return true;
}

// Null clears the value and counts as success. A missing key is still an error: it falls through
// to read(), which reports it.
template <typename T>
bool readOptional(const Json& object, const char* key, std::optional<T>& out, std::string& error) {
    auto found = object.find(key);
    if (found != object.end() && found->is_null()) {
        out.reset();
        return true;
    }
    T value{};
    if (!read(object, key, value, error)) return false;
    out = value;
    return true;
}

}  // namespace

std::string RunReport::toJson() const {
    // The ordered JSON type keeps keys in the order they are assigned, so the order of these lines
    // is the order in the file.
    Json json;
    json["mode"] = mode.empty() ? Json(nullptr) : Json(mode);
    json["level"] = level;
    json["seed"] = orNull(seed);
    json["result"] = result;
    json["score_at_aim"] = orNull(scoreAtAim);
    json["score"] = score;
    json["stars"] = stars;
    json["frames"] = frames;
    json["shots"] = shots;
    json["skills_used"] = skillsUsed;
    json["props_used"] = propsUsed;
    json["stage"] = orNull(stage);
    json["longest_shot_gap_s"] = longestShotGap;
    json["state_hash"] = stateHash;
    return json.dump(2) + "\n";
}

std::optional<RunReport> RunReport::fromJson(const std::string& text, std::string* error) {
    std::string reason;
    // With exceptions switched off, malformed text yields a discarded value, which the check below
    // turns into a reason.
    Json json = Json::parse(text, nullptr, false);
    RunReport report;
    bool ok = !json.is_discarded() && json.is_object();
    if (!ok) reason = "not a JSON object";
    std::optional<std::string> mode;
    // The && chain stops at the first key that fails, so reason names that key and is not
    // overwritten by later ones.
    ok = ok && readOptional(json, "mode", mode, reason) && read(json, "level", report.level, reason) &&
         readOptional(json, "seed", report.seed, reason) && read(json, "result", report.result, reason) &&
         readOptional(json, "score_at_aim", report.scoreAtAim, reason) &&
         read(json, "score", report.score, reason) && read(json, "stars", report.stars, reason) &&
         read(json, "frames", report.frames, reason) && read(json, "shots", report.shots, reason) &&
         read(json, "skills_used", report.skillsUsed, reason) &&
         read(json, "props_used", report.propsUsed, reason) &&
         readOptional(json, "stage", report.stage, reason) &&
         read(json, "longest_shot_gap_s", report.longestShotGap, reason) &&
         read(json, "state_hash", report.stateHash, reason);
    // A string of the right kind is not enough: the result must be one of the three known words.
    if (ok && report.result != "won" && report.result != "lost" && report.result != "unfinished") {
        reason = "result \"" + report.result + "\" is not won, lost or unfinished";
        ok = false;
    }
    if (!ok) {
        if (error != nullptr) *error = reason;
        return std::nullopt;
    }
    // Null in the text is the empty string in the struct, the reverse of toJson(), so a report
    // without a mode compares equal after a round trip.
    report.mode = mode.value_or("");
    return report;
}

bool RunReport::writeFile(const std::string& path, std::string* error) const {
    // Binary mode keeps each line break a single byte on every platform, and an existing file is
    // replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << toJson();
    // Closing flushes the buffer, so the test after it also catches an error that shows only at
    // the last write. A file that could not be opened fails the same test.
    out.close();
    if (!out) {
        if (error != nullptr) *error = "cannot be written";
        return false;
    }
    return true;
}
