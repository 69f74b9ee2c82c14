/*
 * Looks up the first Thorn among the map's children once, at construction, and from then on prints
 * a line when its resting state changes. Without a ceiling or a cat a step does nothing.
 */
#include "ThornWatch.h"

#include <cstdio>

#include "hero/Cat.h"
#include "mechanisms/Thorn.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

namespace {

Thorn* ceilingOf(MapLayer* level) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        if (auto* ceiling = dynamic_cast<Thorn*>(child)) {
            return ceiling;
        }
    }
    return nullptr;
}

}  // namespace

ThornWatch::ThornWatch(MapLayer* mapLayer) : level(mapLayer), ceiling(ceilingOf(mapLayer)) {
    if (ceiling) {
        std::printf("thorn ceiling over x %.0f to %.0f\n", ceiling->getStartX(), ceiling->getEndX());
    }
}

void ThornWatch::step(int frame) {
    const Cat* cat = level->getCat();
    if (!ceiling || !cat) {
        return;
    }
    // resting holds the state last printed, so a ceiling that rests for 50 frames gives one line
    // and not 50.
    if (ceiling->isArriveButtom() != resting) {
        resting = ceiling->isArriveButtom();
        std::printf("%5d  thorn ceiling %s at y %.1f, hero x %.1f\n", frame, resting ? "resting" : "rising",
                    ceiling->getPositionY(), cat->getPositionX());
    }
}
