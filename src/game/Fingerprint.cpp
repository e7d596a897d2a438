/*
 * Folds each added value byte by byte into one running hash, so the result depends on both the
 * values and their order.
 */
#include "game/Fingerprint.h"

#include <cstdio>
#include <cstring>

void Fingerprint::add(int64_t value) { addBytes(&value, sizeof value); }

void Fingerprint::add(float value) {
    // Copying keeps the exact bits, so 0.0 and -0.0 give different hashes.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    add(int64_t{bits});
}

void Fingerprint::add(const std::string& text) {
    add(static_cast<int64_t>(text.size()));
    addBytes(text.data(), text.size());
}

std::string Fingerprint::toText(uint64_t hash) {
    // Sixteen digits plus the closing zero.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void Fingerprint::addBytes(const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        _hash ^= bytes[i];
        _hash *= 1099511628211ull;
    }
}
