#pragma once

#include "base/Vec2.h"

namespace engine::testing {

// Feeds touches to the director's dispatcher through the same entry as the host's input, in
// design units with y up. Each call is delivered at once; no frame is stepped.
class TouchInjector {
public:
    static constexpr int kDefaultId = 0;

    void began(int id, const Vec2& point);
    void moved(int id, const Vec2& point);
    void ended(int id, const Vec2& point);
    void cancelled(int id);
    // Down and up at the same point.
    void tap(const Vec2& point, int id = kDefaultId);
    // Down at from, then steps evenly spaced moves ending at to, then up at to.
    void drag(const Vec2& from, const Vec2& to, int steps, int id = kDefaultId);
};

}  // namespace engine::testing
