/*
 * Keeps raw pointers and gives each entry exactly one release when drained. addObject does not
 * retain, so an entry stands for a reference already held, and an object added twice is released
 * twice.
 */
#include "base/AutoreleasePool.h"

#include <algorithm>

#include "base/Ref.h"

namespace engine {

namespace {
AutoreleasePool* sPool = nullptr;
}

AutoreleasePool* AutoreleasePool::getInstance() {
    if (!sPool) {
        sPool = new AutoreleasePool();
    }
    return sPool;
}

void AutoreleasePool::destroyInstance() {
    if (!sPool) {
        return;
    }
    // Releasing an object may autorelease others, so one drain may not empty the pool.
    while (!sPool->_objects.empty()) {
        sPool->clear();
    }
    delete sPool;
    sPool = nullptr;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> draining;
    // The list is swapped out first because a release may call addObject, which could reallocate
    // the vector being walked.
    draining.swap(_objects);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine
