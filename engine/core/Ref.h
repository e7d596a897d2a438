#pragma once

// Reference counting for every engine object (nodes, actions, widgets) and for the few game
// objects that are shared (path curves). A new object starts with a count of 1; the creator
// either keeps it or hands it to the autorelease pool, which drops that first reference at the
// end of the frame. Parents, the scene stack and RefPtr hold the other references.

#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace velk {

class Ref {
public:
    void retain();
    void release();
    // Hands the creator's reference to the pool; the object dies at the end of the frame
    // unless somebody retained it by then.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

private:
    unsigned _referenceCount = 1;
};

// Objects handed over by autorelease(); the director clears it once per frame.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();

    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

// The one counted handle type. Holding a RefPtr keeps the object alive; it never adopts the
// creator's reference, it always adds its own.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* object) : _object(object) {
        if (_object) _object->retain();
    }
    RefPtr(const RefPtr& other) : RefPtr(other._object) {}
    RefPtr(RefPtr&& other) noexcept : _object(std::exchange(other._object, nullptr)) {}
    template <class U>
    RefPtr(const RefPtr<U>& other) : RefPtr(static_cast<T*>(other.get())) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& other) {
        RefPtr(other).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& other) noexcept {
        RefPtr(std::move(other)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* object) {
        RefPtr(object).swap(*this);
        return *this;
    }

    void reset() {
        if (T* old = std::exchange(_object, nullptr)) old->release();
    }
    void swap(RefPtr& other) noexcept { std::swap(_object, other._object); }

    T* get() const { return _object; }
    T* operator->() const { return _object; }
    T& operator*() const { return *_object; }
    explicit operator bool() const { return _object != nullptr; }
    operator T*() const { return _object; }

private:
    T* _object = nullptr;
};

// The create/init convention: construct, run init(args...), destroy at once if it answers
// false, otherwise autorelease. Classes with a public default constructor and an init() use it
// from their own static create().
template <class T, class... Args>
T* createWithInit(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object == nullptr) return nullptr;
    if (!object->init(std::forward<Args>(args)...)) {
        object->release();
        return nullptr;
    }
    object->autorelease();
    return object;
}

}  // namespace velk
