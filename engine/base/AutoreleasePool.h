#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// Holds one reference for each autoreleased object until the end of the frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();
    // Drains what is left, so a test ends with nothing pending.
    static void destroyInstance();

    void addObject(Ref* object);
    // Releases every pending object; objects autoreleased while draining wait for the next drain.
    void clear();
    bool contains(const Ref* object) const;
    size_t size() const { return _objects.size(); }

private:
    AutoreleasePool() = default;
    std::vector<Ref*> _objects;
};

}  // namespace engine
