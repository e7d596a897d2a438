/*
 * Counts references and deletes an object when its count reaches zero; autoreleased objects wait
 * in one shared pool, whose clear() drops one reference per entry.
 */
#include "engine/core/Ref.h"

#include <algorithm>
#include <cassert>

namespace velk {

Ref::~Ref() = default;

void Ref::retain() {
    assert(_referenceCount > 0);
    ++_referenceCount;
}

void Ref::release() {
    assert(_referenceCount > 0);
    if (--_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

// Takes no reference and accepts duplicates: an object added twice is released twice by clear().
void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may destroy objects whose destructors autorelease more; those wait for the
    // next frame.
    std::vector<Ref*> objects;
    // Iterating the swapped-out list keeps the loop's iterators valid while addObject() grows
    // _objects.
    objects.swap(_objects);
    for (Ref* object : objects) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace velk
