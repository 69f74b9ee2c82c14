#pragma once

#include <string>

#include "base/Ref.h"
#include "base/Value.h"
#include "tilemap/ObjectGroupInfo.h"

namespace engine {

// A map's object group. Each object is a ValueMap with "name", "type", "x", "y" (its
// bottom-left corner, y up from the map's bottom, for rectangles and tile objects alike),
// "width" and "height", and "id", "gid", "rotation", "visible" (a bool), "polylinePoints" or
// "polygonPoints" when the file has them. A tile object's "gid" is its tile without the flip
// bits, which it keeps as the bools "flippedHorizontally", "flippedVertically" and
// "flippedDiagonally". Its custom properties are merged in as texts and win over those keys. The points of a polyline
// or polygon are kept as the file gives them: relative to the object's own x and y in the file, with y growing
// downward, so a y-up user negates each y.
class TileObjectGroup : public Ref {
public:
    // The group takes the objects over; a map holds thousands in the crowded levels.
    static TileObjectGroup* create(ObjectGroupInfo info);
    virtual bool initWithInfo(ObjectGroupInfo info);

    const std::string& getGroupName() const { return _groupName; }
    const ValueMap& getProperties() const { return _properties; }
    Value getProperty(const std::string& name) const;
    // In file order.
    ValueVector getObjects() const { return _objects; }
    // The first object of that name, else an empty map.
    ValueMap getObject(const std::string& name) const;

protected:
    TileObjectGroup() = default;

private:
    std::string _groupName;
    ValueMap _properties;
    ValueVector _objects;
};

}  // namespace engine
