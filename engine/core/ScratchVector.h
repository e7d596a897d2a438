#pragma once

// A vector borrowed for one scope from a buffer kept between calls, for the snapshots and work
// lists a per-frame walk needs: it allocates the first times only, not every frame. Safe when
// the walk calls itself again: the inner borrow finds the buffer taken and grows its own, and the
// larger of the two is kept. Emptied (its elements destroyed) when the scope ends.
//
//     ScratchVector<Ball*> moved(movedBuffer);
//     moved->push_back(ball);

#include <utility>
#include <vector>

namespace velk {

template <typename T>
class ScratchVector {
public:
    explicit ScratchVector(std::vector<T>& buffer) : _buffer(buffer) {
        _items.swap(buffer);
        _items.clear();
    }
    ~ScratchVector() {
        _items.clear();
        if (_items.capacity() > _buffer.capacity()) _items.swap(_buffer);
    }
    ScratchVector(const ScratchVector&) = delete;
    ScratchVector& operator=(const ScratchVector&) = delete;

    std::vector<T>& operator*() { return _items; }
    std::vector<T>* operator->() { return &_items; }

private:
    std::vector<T>& _buffer;
    std::vector<T> _items;
};

}  // namespace velk
