/*
 * Prints a line whenever something about the level's dark cat differs from what the last step saw.
 * The constructor picks the first such cat in the enemy list and retains it until the destructor,
 * so its state, parent and stones can still be read after the level has let it go. Each step then
 * checks its status, its place in the enemy list, the dropped card and its place on the map, in
 * that order. Without a cat the steps do nothing.
 */
#include "DarkCatWatch.h"

#include <cstdio>
#include <iterator>

#include "enemies/N00Cat.h"
#include "hero/Cat.h"
#include "hero/MagicCard.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

namespace {

// Indexed by the cat's status, so the order here must follow the status values.
const char* const kStatusNames[] = {"waits",
                                    "starts its fight",
                                    "stands",
                                    "walks",
                                    "jumps onto its stones",
                                    "jumps to the floor",
                                    "fires an aimed shot",
                                    "fires a special shot",
                                    "goes home",
                                    "cries",
                                    "fades away"};

const char* statusName(int status) {
    return status >= 0 && status < static_cast<int>(std::size(kStatusNames)) ? kStatusNames[status] : "?";
}

N00Cat* darkCatOf(MapLayer* level) {
    for (Enemy* enemy : level->enemies) {
        if (auto* cat = dynamic_cast<N00Cat*>(enemy)) {
            return cat;
        }
    }
    return nullptr;
}

const MagicCard* cardOf(MapLayer* level) {
    for (engine::Node* child : level->getMap()->getChildren()) {
        if (const auto* card = dynamic_cast<const MagicCard*>(child)) {
            return card;
        }
    }
    return nullptr;
}

}  // namespace

DarkCatWatch::DarkCatWatch(MapLayer* mapLayer) : level(mapLayer), cat(darkCatOf(mapLayer)) {
    if (!cat) {
        return;
    }
    cat->retain();
    listed = true;
    onMap = true;
    std::printf("dark cat at home (%.0f, %.0f), hp %d\n", cat->getPositionX(), cat->getPositionY(), cat->hp);
}

DarkCatWatch::~DarkCatWatch() {
    if (cat) {
        cat->release();
    }
}

void DarkCatWatch::step(int frame) {
    if (!cat) {
        return;
    }
    traceStatus(frame);
    // Leaving the enemy list and leaving the map are followed by separate flags, since the cat may
    // stay on the map after its defeat. Each flag is cleared on its first change, so each line is
    // printed once.
    if (listed && !level->enemies.contains(cat)) {
        listed = false;
        std::printf("%5d  dark cat beaten: out of the enemy list\n", frame);
    }
    traceCard(frame);
    if (onMap && !cat->getParent()) {
        onMap = false;
        // Counts the cat's stones that the level still lists as blocks; 0 means that all of them
        // have been taken out.
        size_t stonesListed = 0;
        for (engine::Sprite* stone : cat->getStones()) {
            stonesListed += level->blocks.contains(stone) ? 1 : 0;
        }
        std::printf("%5d  dark cat gone with its copy and its stones: %zu stones in the block list\n", frame,
                    stonesListed);
    }
}

void DarkCatWatch::traceStatus(int frame) {
    if (cat->getStatus() == status) {
        return;
    }
    status = cat->getStatus();
    std::printf("%5d  dark cat %s at (%.0f, %.0f)\n", frame, statusName(status), cat->getPositionX(),
                cat->getPositionY());
    // The stones and the copy are reported only on the change into the starting state; other
    // changes end with the status line.
    if (status != N00Cat::STATUS_START) {
        return;
    }
    size_t stonesListed = 0;
    for (engine::Sprite* stone : cat->getStones()) {
        stonesListed += level->blocks.contains(stone) ? 1 : 0;
    }
    const engine::SkeletonNode* shadow = cat->getShadow();
    // Without a copy, zeros are printed for its place and opacity.
    std::printf("%5d  dark cat calls %zu stones into the block list; its copy at (%.0f, %.0f), opacity %d\n", frame,
                stonesListed, shadow ? shadow->getPositionX() : 0.0f, shadow ? shadow->getPositionY() : 0.0f,
                shadow ? shadow->getOpacity() : 0);
}

void DarkCatWatch::traceCard(int frame) {
    const MagicCard* dropped = cardOf(level);
    // A card is reported only when it is not the one seen last step. With no card on the map the
    // remembered pointer becomes null, so the next one is reported again.
    if (dropped && dropped != card) {
        std::printf("%5d  hourglass card dropped at (%.0f, %.0f)\n", frame, dropped->getPositionX(),
                    dropped->getPositionY());
    }
    card = dropped;
}
