#pragma once

// One member of the game context: an object made on first use by its owner's accessor and
// destroyed with the context. The context's header only declares the member types, so the
// slot keeps the way to destroy what it holds from where it was made.

#include <utility>

template <class T>
class Slot {
public:
    Slot() = default;
    ~Slot() { reset(); }
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;

    // The object, or null before its first use.
    T* find() const { return _object; }
    // The object, made by [make] (a function answering a new T) on first use.
    template <class Make>
    T& get(Make&& make) {
        if (_object == nullptr) {
            _object = std::forward<Make>(make)();
            _destroy = [](T* object) { delete object; };
        }
        return *_object;
    }
    // The object goes; the next get() makes a new one.
    void reset() {
        T* object = std::exchange(_object, nullptr);
        if (object != nullptr) _destroy(object);
    }

private:
    T* _object = nullptr;
    void (*_destroy)(T*) = nullptr;
};
