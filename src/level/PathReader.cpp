/*
 * Turns the text or bytes of a path into a PathData, logging what it has to drop. The text route
 * finds brackets and commas with string searches and hands each piece to the lenient number
 * readers, while the binary route moves a bounds-checked cursor through the bytes in file order.
 * Points are positional, so a bad one ends or rejects the list, whereas overlaps are independent
 * and a bad one can often be skipped alone. Positions and rotations of overlaps pass through the
 * same range holding on both routes.
 */
#include "level/PathReader.h"

#include "engine/assets/DocumentNumber.h"
#include "engine/services/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The cast matters: isspace is undefined for a negative char, which bytes above 127 can be.
bool isBlank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of text (after blanks) that reads as a decimal number.
size_t numberPrefix(std::string_view text, size_t start, bool allowFraction) {
    size_t i = start;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (allowFraction && i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or dot has no digits; returning start is how callers recognise "no number".
    if (digits == 0) return start;
    if (allowFraction && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t expDigits = 0;
        while (j < text.size() && isDigit(text[j])) {
            ++j;
            ++expDigits;
        }
        // The exponent is taken only when it has digits: "12e+3" is read whole, "12e+" stops after
        // "12".
        if (expDigits > 0) i = j;
    }
    return i;
}

// Finds "(...)" at or after from inside item; false when either bracket is missing.
bool nextGroup(std::string_view item, size_t from, std::string_view& inner, size_t& after) {
    size_t open = item.find('(', from);
    if (open == std::string_view::npos) return false;
    size_t close = item.find(')', open + 1);
    if (close == std::string_view::npos) return false;
    inner = item.substr(open + 1, close - open - 1);
    after = close + 1;
    return true;
}

using velk::DocumentNumber;

// Points and overlap places beyond any picture are held to the coordinate range.
float heldCoordinate(float value, int& clamped) {
    // Values arrive from readFloat and are therefore finite, so the clamp has no NaN to deal with.
    // The caller passes one counter for the whole list.
    const auto range = DocumentNumber::kCoordinate;
    if (value >= range.lowest && value <= range.highest) return value;
    ++clamped;
    return static_cast<float>(std::clamp(double{value}, range.lowest, range.highest));
}

// Only the first comma divides the pair. In "10,20,30" the second part is "20,30", which readFloat
// ends at its comma, giving 10 and 20.
bool splitPair(std::string_view inner, float& a, float& b) {
    size_t comma = inner.find(',');
    if (comma == std::string_view::npos) return false;
    a = PathReader::readFloat(inner.substr(0, comma));
    b = PathReader::readFloat(inner.substr(comma + 1));
    return true;
}

// A cursor over bytes it does not own, so the vector must outlive it. A read that fails returns
// false and leaves both the offset and the output untouched.
class ByteReader {
public:
    explicit ByteReader(const std::vector<unsigned char>& bytes) : _bytes(bytes) {}
    size_t offset() const { return _offset; }
    // Cannot wrap below zero, because each read compares its size with this before it advances.
    size_t left() const { return _bytes.size() - _offset; }
    bool int16(int& out) {
        if (left() < 2) return false;
        // The low byte comes first, and going through int16_t restores the sign: bytes F6 FF make
        // 0xFFF6, which is -10.
        uint16_t raw = static_cast<uint16_t>(_bytes[_offset] | (_bytes[_offset + 1] << 8));
        out = static_cast<int16_t>(raw);
        _offset += 2;
        return true;
    }
    bool float32(float& out) {
        if (left() < 4) return false;
        uint32_t raw = static_cast<uint32_t>(_bytes[_offset]) |
                       (static_cast<uint32_t>(_bytes[_offset + 1]) << 8) |
                       (static_cast<uint32_t>(_bytes[_offset + 2]) << 16) |
                       (static_cast<uint32_t>(_bytes[_offset + 3]) << 24);
        // Copying the bits gives the float without breaking the aliasing rules.
        std::memcpy(&out, &raw, sizeof out);
        _offset += 4;
        return true;
    }
    // At most size bytes, up to the first zero.
    bool name(size_t size, std::string& out) {
        if (left() < size) return false;
        const unsigned char* start = _bytes.data() + _offset;
        size_t n = 0;
        while (n < size && start[n] != 0) ++n;
        out.assign(reinterpret_cast<const char*>(start), n);
        // The whole field is consumed however short the name is, otherwise the next value would be
        // read from the padding. A name that fills the field without a zero is accepted too.
        _offset += size;
        return true;
    }

private:
    const std::vector<unsigned char>& _bytes;
    size_t _offset = 0;
};

}  // namespace

// The comparison is case-sensitive and takes all the text after that dot, so a dot in a directory
// name counts as the first one.
PathReader::Format PathReader::formatForName(const std::string& name) {
    size_t dot = name.find('.');
    if (dot == std::string::npos) return Format::None;
    std::string rest = name.substr(dot + 1);
    if (rest == "xml") return Format::KeyValue;
    if (rest == "dat") return Format::Binary;
    return Format::None;
}

float PathReader::readFloat(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    size_t end = numberPrefix(text, start, true);
    if (end == start) return 0.0f;
    // strtof needs a terminated string, which a view does not promise, so the checked prefix is
    // copied. A number too large for a float, such as "1e99", becomes infinite and reads as 0.
    std::string number(text.substr(start, end - start));
    float value = std::strtof(number.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0f;
}

int PathReader::readInt(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && isBlank(text[start])) ++start;
    size_t end = numberPrefix(text, start, false);
    if (end == start) return 0;
    std::string number(text.substr(start, end - start));
    // strtoll stops at the long long limits on overflow, so the two range checks cover digit runs
    // of any length: "3000000000" reads as 2147483647. The fraction is not part of the prefix, so
    // "12.7" reads as 12.
    long long value = std::strtoll(number.c_str(), nullptr, 10);
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Appends to points, whose index gives the step, so the order of entries is the order along the
// path.
void PathReader::parseMapdata(std::string_view text, std::vector<velk::Vec2>& points,
                              const std::string& nameForErrors) {
    size_t pos = 0;
    int clamped = 0;
    while (pos < text.size()) {
        size_t close = text.find(')', pos);
        if (close == std::string_view::npos) break;
        // One opening character, then "x,y,u,v" up to the closing bracket.
        std::string_view entry = close > pos ? text.substr(pos + 1, close - pos - 1) : "";
        // A missing comma carries npos on to the later ones, so testing c3 covers all three. For
        // "(10,20,0,0)" the entry is "10,20,0,0" with commas at 2, 5 and 7; u and v must be
        // present but their values are not used.
        size_t c1 = entry.find(',');
        size_t c2 = c1 == std::string_view::npos ? c1 : entry.find(',', c1 + 1);
        size_t c3 = c2 == std::string_view::npos ? c2 : entry.find(',', c2 + 1);
        // Stopping here keeps points[k] on step k + 1. Skipping the entry would move each later
        // point one step forward.
        if (c3 == std::string_view::npos) {
            velk::logError("%s: mapdata entry %zu: expected (x,y,u,v); the points end here",
                           nameForErrors.c_str(), points.size() + 1);
            return;
        }
        points.emplace_back(heldCoordinate(readFloat(entry.substr(0, c1)), clamped),
                            heldCoordinate(readFloat(entry.substr(c1 + 1, c2 - c1 - 1)), clamped));
        pos = close + 1;
    }
    if (clamped > 0) {
        velk::logError("%s: mapdata: %d coordinates outside %g..%g held to that range", nameForErrors.c_str(),
                       clamped, DocumentNumber::kCoordinate.lowest, DocumentNumber::kCoordinate.highest);
    }
    // pos is now just past the last complete entry, so trailing blanks or a final newline pass
    // silently and an unclosed entry is reported.
    for (size_t i = pos; i < text.size(); ++i) {
        if (!isBlank(text[i])) {
            velk::logWarning("%s: mapdata: text after the last entry ignored", nameForErrors.c_str());
            break;
        }
    }
}

// Items are cut at "]" and numbered from 1 for the log, skipped ones included, so the number
// matches the item's place in the text.
void PathReader::parseOverlaps(std::string_view text, float depth, std::vector<OverlapInfo>& out,
                               const std::string& nameForErrors) {
    size_t pos = 0;
    int index = 0;
    while (pos < text.size()) {
        size_t close = text.find(']', pos);
        if (close == std::string_view::npos) break;
        std::string_view item = text.substr(pos, close - pos);
        pos = close + 1;
        ++index;

        OverlapInfo info;
        info.depth = depth;
        // The name starts at index 2, after "[(", so items have to follow each other without a
        // gap. In "[(a.png)(10,20)..." nameEnd is 7 and the name is characters 2 to 6.
        size_t nameEnd = item.size() > 2 ? item.find(')', 2) : std::string_view::npos;
        std::string_view xy, r, uv;
        size_t at = 0;
        bool ok = nameEnd != std::string_view::npos;
        if (ok) {
            info.image = std::string(item.substr(2, nameEnd - 2));
            // The groups must be searched in this order, since each search starts where the
            // previous one ended, in at. The (u,v) group is required only to find the steps behind
            // it.
            ok = nextGroup(item, nameEnd + 1, xy, at) && splitPair(xy, info.position.x, info.position.y) &&
                 nextGroup(item, at, r, at) && nextGroup(item, at, uv, at);
        }
        // Only the opening bracket of the steps is needed; an empty list is valid and gives an
        // overlap without steps.
        size_t stepsOpen = ok ? item.find('(', at) : std::string_view::npos;
        if (!ok || stepsOpen == std::string_view::npos) {
            velk::logError("%s: overlap %d: expected [(name)(x,y)(r)(u,v)(steps,)]; item skipped",
                           nameForErrors.c_str(), index);
            continue;
        }
        const std::string where = nameForErrors + ": overlap " + std::to_string(index);
        info.position.x =
            DocumentNumber::heldFloat(info.position.x, DocumentNumber::kCoordinate, 0.0f, where, "x");
        info.position.y =
            DocumentNumber::heldFloat(info.position.y, DocumentNumber::kCoordinate, 0.0f, where, "y");
        info.rotation = DocumentNumber::heldFloat(readFloat(r), DocumentNumber::kAngle, 0.0f, where, "r");
        // Every step is followed by a comma; text after the last comma is not read.
        std::string_view steps = item.substr(stepsOpen + 1);
        size_t start = 0;
        // "1,2,)" gives steps 1 and 2, and the bracket after the last comma is left over. "1,2)"
        // would give only step 1.
        for (size_t comma = steps.find(','); comma != std::string_view::npos;
             comma = steps.find(',', start)) {
            info.steps.push_back(readInt(steps.substr(start, comma - start)));
            start = comma + 1;
        }
        out.push_back(std::move(info));
    }
    for (size_t i = pos; i < text.size(); ++i) {
        if (!isBlank(text[i])) {
            velk::logWarning("%s: overlaps: text after the last ']' ignored", nameForErrors.c_str());
            break;
        }
    }
}

PathData PathReader::fromKeyValues(const int* lenght, const std::string* mapdata, const std::string* overlaps,
                                   const std::string& nameForErrors) {
    PathData data;
    data.hasCurve = true;  // a document always gives a curve, possibly empty
    data.length = lenght != nullptr ? *lenght : 0;
    if (lenght == nullptr) velk::logWarning("%s: no \"lenght\" key; length 0", nameForErrors.c_str());
    if (mapdata != nullptr) parseMapdata(*mapdata, data.points, nameForErrors);
    if (overlaps != nullptr) parseOverlaps(*overlaps, 200.0f, data.overlaps, nameForErrors);
    // A mismatch is only logged: length and points are both kept as read, so users of PathData
    // cannot take one for the other.
    if (data.length != static_cast<int>(data.points.size())) {
        velk::logWarning("%s: \"lenght\" %d differs from the %zu mapdata points", nameForErrors.c_str(),
                         data.length, data.points.size());
    }
    return data;
}

PathData PathReader::fromBinary(const std::vector<unsigned char>& bytes, const std::string& nameForErrors) {
    PathData data;
    if (bytes.empty()) return data;
    ByteReader in(bytes);
    int count = 0;
    if (!in.int16(count)) {
        velk::logError("%s: %zu bytes, too short for a point count", nameForErrors.c_str(), bytes.size());
        return data;
    }
    // A negative count is treated as zero, which yields an empty curve, and the overlap count is
    // then read from the next two bytes.
    int points = count > 0 ? count : 0;
    // A point takes 4 bytes, so 3 points need 12. Checking the whole section first is what lets
    // the loop below ignore the results of int16, and it keeps a false count from reserving
    // memory.
    if (in.left() < static_cast<size_t>(points) * 4) {
        velk::logError("%s: %d points announced but only %zu bytes follow; path rejected",
                       nameForErrors.c_str(), points, in.left());
        return data;
    }
    // Set only after the size check, so the early returns above report no curve.
    data.hasCurve = true;
    data.length = points;
    data.points.reserve(static_cast<size_t>(points));
    for (int i = 0; i < points; ++i) {
        int x = 0, y = 0;
        in.int16(x);
        in.int16(y);
        // Coordinates are stored in tenths: 1234 becomes 123.4.
        data.points.emplace_back(static_cast<float>(x) / 10.0f, static_cast<float>(y) / 10.0f);
    }
    int records = 0;
    if (!in.int16(records)) {
        velk::logWarning("%s: no overlap count after the points; no overlaps", nameForErrors.c_str());
        return data;
    }
    for (int k = 0; k < records; ++k) {
        size_t recordStart = in.offset();
        OverlapInfo info;
        int steps = 0;
        // The fixed head of a record is 32 + 3 * 4 + 2 = 46 bytes, and the fields must be read in
        // file order.
        bool ok = in.name(32, info.image) && in.float32(info.position.x) && in.float32(info.position.y) &&
                  in.float32(info.rotation) && in.int16(steps);
        if (ok && steps > 0) {
            // The step list is checked as a whole, so the reads in the loop cannot fail.
            ok = in.left() >= static_cast<size_t>(steps) * 2;
            for (int s = 0; ok && s < steps; ++s) {
                int step = 0;
                in.int16(step);
                info.steps.push_back(step);
            }
        }
        // Records have no marker to search for, so after a short one there is no known place to
        // resume. Those already added stay.
        if (!ok) {
            velk::logError("%s: overlap record %d of %d cut short at byte %zu; the rest dropped",
                           nameForErrors.c_str(), k + 1, records, recordStart);
            break;
        }
        // This test waits until the steps are consumed, so that continue finds the cursor at the
        // start of the next record.
        if (!std::isfinite(info.position.x) || !std::isfinite(info.position.y) ||
            !std::isfinite(info.rotation)) {
            velk::logError("%s: overlap record %d: position or rotation is not a number; skipped",
                           nameForErrors.c_str(), k + 1);
            continue;
        }
        const std::string where = nameForErrors + ": overlap record " + std::to_string(k + 1);
        info.position.x =
            DocumentNumber::heldFloat(info.position.x, DocumentNumber::kCoordinate, 0.0f, where, "x");
        info.position.y =
            DocumentNumber::heldFloat(info.position.y, DocumentNumber::kCoordinate, 0.0f, where, "y");
        info.rotation =
            DocumentNumber::heldFloat(info.rotation, DocumentNumber::kAngle, 0.0f, where, "rotation");
        data.overlaps.push_back(std::move(info));
    }
    if (in.left() > 0) {
        velk::logWarning("%s: %zu bytes after the last overlap record ignored", nameForErrors.c_str(),
                         in.left());
    }
    return data;
}
