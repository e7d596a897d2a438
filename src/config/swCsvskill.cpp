/*
 * Looks up a per-level value with clamping: for {10, 20, 30}, level 5 gives 30.
 */
#include "config/swCsvskill.h"

int swCsvskill::entryAt(const std::vector<int>& list, int level) {
    if (list.empty()) return 0;
    if (level < 0) return list.front();
    if (level >= static_cast<int>(list.size())) return list.back();
    return list[static_cast<size_t>(level)];
}
