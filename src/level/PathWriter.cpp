/*
 * Encodes a PathData as a property-list document or as a byte vector, in the layouts PathReader
 * decodes. The text route trims each number, joins points and overlaps into two strings and wraps
 * them in the document, and it has no failure result. The binary route checks each count,
 * coordinate, name and step before writing it and stops at the first that does not fit. Neither
 * form stores the depth of an overlap.
 */
#include "level/PathWriter.h"

#include "engine/services/Markup.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::string number(float value, int decimals) {
    char buffer[64];
    // Even the largest float, with 39 digits, a sign and two decimals, fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(value));
    // Trim "12.50" to "12.5" and "12.00" to "12".
    std::string text(buffer);
    // Without this test the zeros of a whole number such as "100", written with no decimals, would
    // be trimmed away.
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
    if (text == "-0") text = "0";
    return text;
}

// The cast would drop high bits, so callers check the range first. -10 is written as F6 FF.
void putInt16(std::vector<unsigned char>& bytes, int value) {
    uint16_t raw = static_cast<uint16_t>(static_cast<int16_t>(value));
    bytes.push_back(static_cast<unsigned char>(raw & 0xff));
    bytes.push_back(static_cast<unsigned char>(raw >> 8));
}

void putFloat(std::vector<unsigned char>& bytes, float value) {
    uint32_t raw = 0;
    std::memcpy(&raw, &value, sizeof raw);
    // Shifting the value puts the low byte first whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<unsigned char>((raw >> (8 * i)) & 0xff));
}

bool fitsInt16(long value) { return value >= INT16_MIN && value <= INT16_MAX; }

}  // namespace

std::string PathWriter::mapdataText(const std::vector<velk::Vec2>& points) {
    std::string text;
    text.reserve(points.size() * 18);
    for (const velk::Vec2& p : points) {
        text += '(';
        text += number(p.x, 2);
        text += ',';
        text += number(p.y, 2);
        // The reader demands three commas per entry, so the two unused values have to be written.
        text += ",0,0)";
    }
    return text;
}

std::string PathWriter::overlapsText(const std::vector<OverlapInfo>& overlaps) {
    std::string text;
    for (const OverlapInfo& o : overlaps) {
        text += "[(" + o.image + ")(" + number(o.position.x, 2) + "," + number(o.position.y, 2) + ")(" +
                number(o.rotation, 2) + ")(0,0)(";
        // The comma after the last step is needed too, because the reader ignores text behind the
        // final comma.
        for (int step : o.steps) text += std::to_string(step) + ",";
        text += ")]";
    }
    return text;
}

std::string PathWriter::toKeyValueDocument(const PathData& data) {
    std::string doc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\">\n<dict>\n";
    doc += "  <key>lenght</key>\n  <integer>" + std::to_string(data.length) + "</integer>\n";
    doc += "  <key>mapdata</key>\n  <string>" + mapdataText(data.points) + "</string>\n";
    if (!data.overlaps.empty()) {
        // Image names may hold markup characters and need escaping; mapdata is made of numbers,
        // commas and brackets only.
        doc += "  <key>overlaps</key>\n  <string>" + velk::escapeMarkup(overlapsText(data.overlaps)) +
               "</string>\n";
    }
    doc += "</dict>\n</plist>\n";
    return doc;
}

// On false, bytes may hold the part encoded so far and must not be used. The count written is that
// of the points, not data.length.
bool PathWriter::toBinary(const PathData& data, std::vector<unsigned char>& bytes, std::string& error) {
    bytes.clear();
    if (data.points.size() > static_cast<size_t>(INT16_MAX)) {
        error = "more than 32767 points";
        return false;
    }
    putInt16(bytes, static_cast<int>(data.points.size()));
    for (const velk::Vec2& p : data.points) {
        // Rounding to tenths loses the second decimal: 12.34 becomes 123 and reads back as 12.3.
        long x = std::lround(p.x * 10.0f);
        long y = std::lround(p.y * 10.0f);
        if (!fitsInt16(x) || !fitsInt16(y)) {
            error = "a point lies outside [-3276.8, 3276.7]";
            return false;
        }
        putInt16(bytes, static_cast<int>(x));
        putInt16(bytes, static_cast<int>(y));
    }
    if (data.overlaps.size() > static_cast<size_t>(INT16_MAX)) {
        error = "too many overlaps";
        return false;
    }
    putInt16(bytes, static_cast<int>(data.overlaps.size()));
    for (const OverlapInfo& o : data.overlaps) {
        // The limit leaves at least one zero in the 32-byte field to end the name.
        if (o.image.size() > 31) {
            error = "overlap image name longer than 31 bytes: " + o.image;
            return false;
        }
        char name[32] = {};
        std::memcpy(name, o.image.data(), o.image.size());
        bytes.insert(bytes.end(), name, name + 32);
        putFloat(bytes, o.position.x);
        putFloat(bytes, o.position.y);
        putFloat(bytes, o.rotation);
        if (o.steps.size() > static_cast<size_t>(INT16_MAX)) {
            error = "too many overlap steps";
            return false;
        }
        putInt16(bytes, static_cast<int>(o.steps.size()));
        for (int step : o.steps) {
            if (!fitsInt16(step)) {
                error = "overlap step beyond 32767";
                return false;
            }
            putInt16(bytes, step);
        }
    }
    return true;
}
