/*
 * Takes over the parsed name, properties and objects by move, so creating a group copies none of
 * its objects when the caller moves its info in. Lookups afterwards hand out copies, and changing
 * a result leaves the group as it was.
 */
#include "tilemap/TileObjectGroup.h"

#include <utility>

namespace engine {

TileObjectGroup* TileObjectGroup::create(ObjectGroupInfo info) {
    auto* group = new TileObjectGroup();
    if (group->initWithInfo(std::move(info))) {
        group->autorelease();
        return group;
    }
    delete group;
    return nullptr;
}

bool TileObjectGroup::initWithInfo(ObjectGroupInfo info) {
    _groupName = std::move(info.name);
    _properties = std::move(info.properties);
    _objects = std::move(info.objects);
    return true;
}

Value TileObjectGroup::getProperty(const std::string& name) const {
    auto it = _properties.find(name);
    return it == _properties.end() ? Value() : it->second;
}

ValueMap TileObjectGroup::getObject(const std::string& name) const {
    for (const Value& object : _objects) {
        const ValueMap& fields = object.asValueMap();
        auto it = fields.find("name");
        // An object without a name key is passed over rather than matched with an empty name.
        if (it != fields.end() && it->second.asString() == name) {
            return fields;
        }
    }
    return ValueMap();
}

}  // namespace engine
