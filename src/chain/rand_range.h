#pragma once

// A rising chance: succeeds when a draw r in 0..range is at most pro.

#include <cstdint>

class rand_range {
public:
    rand_range() = default;
    rand_range(uint32_t rangeValue, uint32_t proValue) : range(rangeValue), pro(proValue) {}

    bool get_rand() const;
    void addpro(uint32_t a) { pro += a; }
    void setpro(uint32_t a) { pro = a; }
    uint32_t getRange() const { return range; }
    uint32_t getPro() const { return pro; }

private:
    uint32_t range = 0;
    uint32_t pro = 0;
};
