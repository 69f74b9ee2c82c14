#pragma once

#include <string>

#include "nodes/Sprite.h"

// The four-bell tree, rung in its order to grow its vine on a bridge site.
class MusicTree : public engine::Sprite {
public:
    static MusicTree* create(const std::string& musicOrder, int bridgeIndex);
    virtual bool init(const std::string& musicOrder, int bridgeIndex);

protected:
    MusicTree() = default;
};
