#pragma once

// Text forms of the saved lists and the arithmetic every store counter shares. Saved texts can
// be damaged (a crash mid-edit of an old profile, a hand-edited database): parsing keeps every
// sound piece and logs each piece it drops, naming the key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class StoreCodec {
public:
    // Numbers as the C conversion reads them (leading blanks, optional sign, digits; the rest
    // ignored; no digits reads 0), but saturated to the 32-bit range instead of overflowing.
    static int parseInt(std::string_view text);

    // The non-empty pieces of a saved list split at "|", with their place (from 1) for log lines.
    struct Piece {
        int index;
        std::string_view text;
    };
    static std::vector<Piece> splitList(std::string_view text);

    // Every number of a piece split at the separator ("1,x,3" gives 1, 0, 3).
    static std::vector<int> parseInts(std::string_view piece, char separator);

    // Id lists: ids joined by "|". Empty pieces are skipped; ids below 1 (including unreadable
    // pieces) and repeats are dropped with a log line, since no store id is 0 or below and the
    // lists are sets whose length is shown to the player.
    static std::vector<int> parseIdList(std::string_view text, const char* key);
    static std::string joinIdList(const std::vector<int>& ids);

    // value + n without overflow: the result is held to the 32-bit range.
    static int addSaturated(int value, int64_t n);

    // A saved time of day (seconds since 1970 kept in 32 bits). Saved times are written
    // truncated; reading them back as unsigned keeps them right until 2106.
    static int32_t truncateTime(int64_t seconds);
    static int64_t widenTime(int32_t stored);

    // A piece of saved text, shortened for a log line.
    static std::string quoteForLog(std::string_view piece);
};
