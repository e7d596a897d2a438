#pragma once

// A 64-bit FNV-1a fingerprint built from values added in a fixed order. Each value goes in with
// its size, so "1","23" and "12","3" differ; floats by their bits, so a difference in the last
// place shows. Not for security: for telling states and files apart.

#include <cstdint>
#include <string>

class Fingerprint {
public:
    void add(int64_t value);
    void add(float value);
    void add(const std::string& text);
    uint64_t value() const { return _hash; }

    // Sixteen lower-case hex digits.
    static std::string toText(uint64_t hash);

private:
    void addBytes(const void* data, size_t size);

    uint64_t _hash = 14695981039346656037ull;
};
