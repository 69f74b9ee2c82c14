#pragma once

#include "base/Ref.h"
#include "base/Vec2.h"

namespace engine {

// One finger from the moment it lands until it lifts. Locations are in design units with y
// up; the ...InView forms are the same points with y down, as a window reports them.
class Touch : public Ref {
public:
    static Touch* create(int id, const Vec2& location);

    int getId() const { return _id; }
    const Vec2& getLocation() const { return _location; }
    const Vec2& getPreviousLocation() const { return _previousLocation; }
    const Vec2& getStartLocation() const { return _startLocation; }
    Vec2 getDelta() const { return _location - _previousLocation; }
    Vec2 getLocationInView() const;
    Vec2 getPreviousLocationInView() const;
    Vec2 getStartLocationInView() const;

    // The finger moved; the old location becomes the previous one.
    void moveTo(const Vec2& location);

private:
    Touch(int id, const Vec2& location);

    int _id;
    Vec2 _location;
    Vec2 _previousLocation;
    Vec2 _startLocation;
};

}  // namespace engine
