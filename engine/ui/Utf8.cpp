/*
 * Decodes UTF-8 with the caller's index as cursor; the index must be below the text's size on
 * entry.
 */
#include "engine/ui/Utf8.h"

namespace velk {

uint32_t nextCodePoint(const std::string& text, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F:
    // 0x2, then 0x82, then 0x20AC.
    uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= text.size() || (byte(i + k) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return cp;
}

}  // namespace velk
