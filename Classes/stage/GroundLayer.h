#pragma once

#include "scene/Layer.h"

// The still backdrop of a level's world, behind the scrolling map.
class GroundLayer : public engine::Layer {
public:
    static GroundLayer* create(int mapId, int levelId);
    virtual bool init(int mapId, int levelId);

    int getMapId() const { return mapId; }

protected:
    GroundLayer() = default;

private:
    void addForestDawn();
    void addRockCorner();
    void addSkyParticles();
    // A picture stretched across twice the window's width; only its width is scaled.
    void addWidePicture(const char* frameName);

    int mapId = 0;
};
