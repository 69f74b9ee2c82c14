/*
 * Creates touches and keeps their location history; the InView forms ask the director to convert
 * stored points at each call.
 */
#include "input/Touch.h"

#include "scene/Director.h"

namespace engine {

Touch::Touch(int id, const Vec2& location)
    : _id(id), _location(location), _previousLocation(location), _startLocation(location) {}

Touch* Touch::create(int id, const Vec2& location) {
    auto* touch = new Touch(id, location);
    touch->autorelease();
    return touch;
}

Vec2 Touch::getLocationInView() const { return Director::getInstance()->convertToUI(_location); }

Vec2 Touch::getPreviousLocationInView() const { return Director::getInstance()->convertToUI(_previousLocation); }

Vec2 Touch::getStartLocationInView() const { return Director::getInstance()->convertToUI(_startLocation); }

void Touch::moveTo(const Vec2& location) {
    // Must be saved before the overwrite: moving from (1, 1) to (4, 5) then gives a delta of (3,
    // 4).
    _previousLocation = _location;
    _location = location;
}

}  // namespace engine
