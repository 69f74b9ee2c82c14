#pragma once

namespace engine {

// Reference-counted base of every engine object. A new object starts with one reference;
// release() deletes it when the count reaches zero.
class Ref {
public:
    virtual ~Ref();

    void retain();
    void release();
    // Hands the caller's reference to the current autorelease pool, which drops it at the
    // end of the frame.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned int _referenceCount = 1;
};

// Holds a reference for the length of a scope, around calls out to handlers that may drop
// every other reference to the object. A null object holds nothing.
class ScopedRetain {
public:
    explicit ScopedRetain(Ref* ref) : _ref(ref) {
        if (_ref) {
            _ref->retain();
        }
    }
    ~ScopedRetain() {
        if (_ref) {
            _ref->release();
        }
    }
    ScopedRetain(const ScopedRetain&) = delete;
    ScopedRetain& operator=(const ScopedRetain&) = delete;

private:
    Ref* _ref;
};

// Points a retaining member at value and drops its reference to the old object. The new one
// is retained first, so that setting the object the slot already holds never frees it, and
// the slot is already updated when a release frees the old object.
template <class T>
void setRetained(T*& slot, T* value) {
    if (value) {
        value->retain();
    }
    T* old = slot;
    slot = value;
    if (old) {
        old->release();
    }
}

// Drops a retaining member's reference, if it holds one, and leaves it null.
template <class T>
void clearRetained(T*& slot) {
    T* old = slot;
    slot = nullptr;
    if (old) {
        old->release();
    }
}

}  // namespace engine
