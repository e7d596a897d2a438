#pragma once

// A weighted draw over indices 1..n, on the engine's shared generator.

#include <cstdint>
#include <vector>

class rand_rer {
public:
    rand_rer() = default;
    explicit rand_rer(std::vector<uint32_t> list) : weights(std::move(list)) {}

    void setWeights(std::vector<uint32_t> list) { weights = std::move(list); }
    const std::vector<uint32_t>& getWeights() const { return weights; }

    // Index k (1-based) with probability w_k / sum; -1 when there are no weights or all are 0.
    int get_rand_index() const;

private:
    std::vector<uint32_t> weights;
};
