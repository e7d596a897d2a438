/*
 * Turns saved text into numbers and id lists and back, and supplies the saturating sum and the
 * 32-bit time conversions that the progress stores use. List parsing splits the text into views,
 * reads each piece as a number and filters the result. The functions keep no state.
 */
#include "progress/StoreCodec.h"

#include "engine/services/Log.h"

#include <algorithm>
#include <climits>
#include <unordered_set>

namespace {

int clampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX)); }

// Calls visit(piece, index) for each piece of text split at the separator, empty ones included.
template <typename Visit>
void forEachPiece(std::string_view text, char separator, Visit visit) {
    size_t start = 0;
    int index = 0;
    while (true) {
        // An empty text still yields one empty piece, and a trailing separator yields an empty
        // last one.
        const size_t end = text.find(separator, start);
        const std::string_view piece =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        visit(piece, index++);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
}

}  // namespace

int StoreCodec::parseInt(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping after each digit keeps the 64-bit value from overflowing on long input. The cap
        // is one above INT_MAX so that -2147483648 is still read exactly.
        if (value > int64_t{INT_MAX} + 1) value = int64_t{INT_MAX} + 1;  // saturated below
    }
    return clampToInt(negative ? -value : value);
}

std::vector<StoreCodec::Piece> StoreCodec::splitList(std::string_view text) {
    std::vector<Piece> pieces;
    if (text.empty()) return pieces;
    forEachPiece(text, '|', [&](std::string_view piece, int index) {
        // Skipped pieces still count towards the place: in 5||7 the 7 is reported as piece 3. The
        // views point into the caller's text, which has to outlive the result.
        if (!piece.empty()) pieces.push_back(Piece{index + 1, piece});
    });
    return pieces;
}

std::vector<int> StoreCodec::parseInts(std::string_view piece, char separator) {
    std::vector<int> numbers;
    forEachPiece(piece, separator, [&](std::string_view part, int) { numbers.push_back(parseInt(part)); });
    return numbers;
}

std::vector<int> StoreCodec::parseIdList(std::string_view text, const char* key) {
    std::vector<int> ids;
    // Repeats are found in a set: a long saved list must not take quadratic time at start.
    std::unordered_set<int> seen;
    // First occurrences keep their order: 3|x|3|5 gives 3 and 5, with log lines for pieces 2 and
    // 3.
    for (const Piece& piece : splitList(text)) {
        const int id = parseInt(piece.text);
        if (id < 1) {
            velk::logWarning("profile: %s: piece %d %s is not an id; dropped", key, piece.index,
                             quoteForLog(piece.text).c_str());
        } else if (!seen.insert(id).second) {
            velk::logWarning("profile: %s: piece %d repeats id %d; dropped", key, piece.index, id);
        } else {
            ids.push_back(id);
        }
    }
    return ids;
}

std::string StoreCodec::joinIdList(const std::vector<int>& ids) {
    std::string text;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) text += '|';
        text += std::to_string(ids[i]);
    }
    return text;
}

int StoreCodec::addSaturated(int value, int64_t n) {
    // n itself may be near the 64-bit ends only in theory; clamp it first so the sum is exact.
    const int64_t step = std::clamp<int64_t>(n, -(int64_t{1} << 40), int64_t{1} << 40);
    return clampToInt(int64_t{value} + step);
}

int32_t StoreCodec::truncateTime(int64_t seconds) {
    // Keeps the low 32 bits: 3000000000 is stored as -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(seconds)));
}

// The unsigned step prevents sign extension, so -1294967296 comes back as 3000000000.
int64_t StoreCodec::widenTime(int32_t stored) { return static_cast<int64_t>(static_cast<uint32_t>(stored)); }

std::string StoreCodec::quoteForLog(std::string_view piece) {
    constexpr size_t kMax = 40;
    std::string quoted = "\"";
    // The limit counts bytes, not characters. Copying also gives callers a terminated string,
    // which a view does not promise.
    quoted.append(piece.substr(0, kMax));
    if (piece.size() > kMax) quoted += "...";
    quoted += '"';
    return quoted;
}
