#include "tilemap/TileObjectGroup.h"

namespace engine {

TileObjectGroup* TileObjectGroup::create(const ObjectGroupInfo& info) {
    auto* group = new TileObjectGroup();
    if (group->initWithInfo(info)) {
        group->autorelease();
        return group;
    }
    delete group;
    return nullptr;
}

bool TileObjectGroup::initWithInfo(const ObjectGroupInfo& info) {
    _groupName = info.name;
    _properties = info.properties;
    _objects = info.objects;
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
        if (it != fields.end() && it->second.asString() == name) {
            return fields;
        }
    }
    return ValueMap();
}

}  // namespace engine
