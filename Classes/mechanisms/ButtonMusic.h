#pragma once

#include <string>

#include "nodes/Sprite.h"
#include "scene/Node.h"

// A musical pressure plate of the plate-order puzzle: a base with a plate above it.
class ButtonMusic : public engine::Node {
public:
    static ButtonMusic* create(const std::string& musicPath);
    virtual bool init(const std::string& musicPath);

    engine::Sprite* getBaseSp() const { return base; }
    const std::string& getMusicPath() const { return musicPath; }

protected:
    ButtonMusic() = default;

private:
    engine::Sprite* base = nullptr;
    engine::Sprite* plate = nullptr;
    std::string musicPath;
};
