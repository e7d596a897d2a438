#pragma once

// Where a table keeps what its records point at: values handed out in runs that never move, taken
// from blocks that double in size, so a table of thousands of lists makes a handful of allocations
// and a small table stays small.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

template <typename T>
class swCsvBlocks {
public:
    // Room for `count` values in a row, to be written by the caller; stays put until the blocks go.
    std::span<T> take(size_t count) {
        if (count == 0) return {};
        if (count > _left) {
            _blockSize = std::min(_blockSize * 2, kLargestBlock);
            const size_t size = std::max(count, _blockSize);
            _blocks.emplace_back(new T[size]);  // left for the caller to write
            _next = _blocks.back().get();
            _left = size;
        }
        std::span<T> run(_next, count);
        _next += count;
        _left -= count;
        return run;
    }

private:
    static constexpr size_t kLargestBlock = 16384;

    size_t _blockSize = 64;

    std::vector<std::unique_ptr<T[]>> _blocks;
    T* _next = nullptr;
    size_t _left = 0;
};
