/*
 * Turns a page's query string into a PageOptions value. The parser walks the string pair by pair,
 * splits each at its first '=', decodes both halves and stores the result by name; the small
 * helpers judge numbers and switches. When a name is repeated, the later valid value replaces the
 * earlier one.
 */
#include "programs/web/PageOptions.h"

#include "engine/services/Log.h"

#include <cstdlib>
#include <vector>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Percent escapes and '+' as a space, as forms and addresses write them.
std::string decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Leaves out untouched on failure. The whole text must be consumed, so "7x" is refused. The upper
// limit fits an int and also rejects overflow, where strtol returns the largest long.
bool parseCount(const std::string& text, int& out) {
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || value < 0 || value > 1000000000L) return false;
    out = static_cast<int>(value);
    return true;
}

bool parseSwitch(const std::string& text) {
    // An empty value counts as on, so a bare "endless" works like "endless=1". Any other unlisted
    // word is off.
    return text == "1" || text == "true" || text == "on" || text.empty();
}

}  // namespace

PageOptions PageOptions::parse(const std::string& query) {
    PageOptions options;
    size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    while (start < query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        std::string pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        size_t equals = pair.find('=');
        // Splitting comes before decoding, so an escaped '&' or '=' inside a value stays part of
        // it. Without an '=' the whole pair is the name and the value is empty.
        std::string name = decode(pair.substr(0, equals));
        std::string value = equals == std::string::npos ? std::string() : decode(pair.substr(equals + 1));
        int number = 0;
        if (name == "autoplay") {
            // A plain switch word is tried first and leaves the default profile; other words are
            // looked up as profile names. The off words also fail both tests, so they are excluded
            // from the warning.
            options.autoplay = parseSwitch(value) || BotProfile::named(value, options.botProfile);
            if (!options.autoplay && value != "0" && value != "false" && value != "off")
                velk::logWarning("page: autoplay=%s is not a player profile; no automatic player",
                                 value.c_str());
        } else if (name == "endless") {
            options.endless = parseSwitch(value);
        } else if (name == "sound") {
            options.sound = parseSwitch(value);
        } else if (name == "level") {
            if (parseCount(value, number) && number >= 1) {
                options.level = number;
            } else {
                velk::logWarning("page: level=%s is not a level number; ignored", value.c_str());
            }
        } else if (name == "seed") {
            if (parseCount(value, number)) {
                // Zero is a valid seed, so a separate flag tells a given seed of 0 from none. For
                // the level, 0 is refused above and keeps meaning that none was chosen.
                options.seeded = true;
                options.seed = static_cast<unsigned>(number);
            } else {
                velk::logWarning("page: seed=%s is not a number; ignored", value.c_str());
            }
        } else if (name == "language") {
            options.language = value;
        } else if (name == "ads" || name == "interstitial" || name == "app-wall" || name == "banner-height" ||
                   name == "country") {
            DesktopHost::applyOption("--" + name, value, options.host);
        } else {
            velk::logWarning("page: option %s is not known here; ignored", name.c_str());
        }
    }
    return options;
}
