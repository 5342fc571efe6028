// Reference counting for engine objects, with an autorelease pool drained once a frame.
#pragma once

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current pool: released when the pool drains (end of the frame).
    Ref* autorelease();
    unsigned int getReferenceCount() const { return referenceCount_; }

protected:
    Ref() = default;

private:
    unsigned int referenceCount_ = 1;
};

// Releases everything autoreleased since the last drain. The director drains it after each
// frame; tests and hosts may drain it themselves.
class AutoreleasePool {
public:
    static void drain();
    static unsigned int pendingCount();
};

}  // namespace engine
