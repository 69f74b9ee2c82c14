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

}  // namespace engine
