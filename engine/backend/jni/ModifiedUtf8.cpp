/*
 * Converts text between standard and modified UTF-8 one character at a time. Both directions read
 * with decode, whose flag selects the rules of the source form, and write through appendUtf8,
 * which fromUtf8 reaches by way of appendModified. Joining surrogate pairs is left to toUtf8, as
 * decode returns each half separately. Bad input never stops a conversion: decode steps over one
 * byte, and the caller writes a replacement character.
 */
#include "engine/backend/jni/ModifiedUtf8.h"

namespace velk {

namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Lies above 0x10FFFF, so it cannot be mistaken for a decoded character.
constexpr char32_t kInvalid = 0xFFFFFFFF;

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }
bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Reads one sequence at text[i] and moves i past it, or past the first byte when it is invalid
// (kInvalid). The modified form admits C0 80 for U+0000 and surrogates as characters of their
// own; the standard form admits neither, and four-byte sequences only there.
char32_t decode(std::string_view text, size_t& i, bool modified) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const unsigned char lead = at(0);
    size_t length = 0;
    char32_t c = 0;
    // The smallest value that needs this length. C1 81 decodes to 0x41, below 0x80, and is
    // therefore refused as overlong.
    char32_t least = 0;
    if (lead < 0x80) {
        i += 1;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0 && !modified) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        i += 1;
        return kInvalid;
    }
    // Only the lead byte is skipped, so the bytes after it are tried again as starts of their own.
    if (i + length > text.size()) {
        i += 1;
        return kInvalid;
    }
    for (size_t k = 1; k < length; ++k) {
        if (!isContinuation(at(k))) {
            i += 1;
            return kInvalid;
        }
        c = (c << 6) | (at(k) & 0x3F);
    }
    const bool nulPair = modified && length == 2 && c == 0;
    const bool surrogate = isHighSurrogate(c) || isLowSurrogate(c);
    if ((c < least && !nulPair) || c > 0x10FFFF || (surrogate && !modified)) {
        i += 1;
        return kInvalid;
    }
    i += length;
    return c;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendModified(std::string& out, char32_t c) {
    if (c == 0) {
        out += "\xC0\x80";
    } else if (c < 0x10000) {
        appendUtf8(out, c);
    } else {
        // For U+1F600, v is 0xF600: the upper ten bits give D83D, the lower ten DE00. Both are
        // below 0x10000, so appendUtf8 writes three bytes for each.
        const char32_t v = c - 0x10000;
        appendUtf8(out, 0xD800 | (v >> 10));
        appendUtf8(out, 0xDC00 | (v & 0x3FF));
    }
}

}  // namespace

std::string ModifiedUtf8::fromUtf8(std::string_view utf8) {
    std::string out;
    // Four bytes can grow to six, hence the extra half; zero bytes and replacements can exceed it,
    // and then the string simply grows.
    out.reserve(utf8.size() + utf8.size() / 2);
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = decode(utf8, i, false);
        appendModified(out, c == kInvalid ? kReplacement : c);
    }
    return out;
}

std::string ModifiedUtf8::toUtf8(std::string_view modified) {
    std::string out;
    out.reserve(modified.size());
    for (size_t i = 0; i < modified.size();) {
        char32_t c = decode(modified, i, true);
        if (isHighSurrogate(c)) {
            // A pair only when a low surrogate follows at once; otherwise the high one stands alone.
            size_t next = i;
            // Reads ahead with a copy of the position. If no low surrogate follows, i stays put
            // and that sequence is decoded again in the next round.
            const char32_t low = next < modified.size() ? decode(modified, next, true) : kInvalid;
            if (isLowSurrogate(low)) {
                // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i = next;
            } else {
                c = kInvalid;
            }
        } else if (isLowSurrogate(c)) {
            c = kInvalid;
        }
        appendUtf8(out, c == kInvalid ? kReplacement : c);
    }
    return out;
}

}  // namespace velk
